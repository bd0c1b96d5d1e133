/*
 * Shows and hides the interface's panels by their kind. The first frame collects the holders,
 * hides them and opens the menu; later switches go through Activate or DisableAll, which drop
 * destroyed panels first and leave the change to setPanel. allPanels and serials_ run in parallel:
 * entry i of one belongs to entry i of the other, so they must change together. Starting and
 * reloading are handed to SA.
 */
#include "StandardAssets/PanelManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "StandardAssets/PanelTypeHolder.h"
#include "StandardAssets/SA.h"

namespace StandardAssets {

PanelManager* PanelManager::manager = nullptr;

void PanelManager::onWake() { manager = this; }

void PanelManager::onFirstFrame() { InitGameScenePanels(); }

void PanelManager::onDestroyed() {
  if (manager == this) manager = nullptr;
}

void PanelManager::InitGameScenePanels() {
  // Works on the current manager, not on `this`: if two have woken, the later one is set up.
  if (!manager) return;
  manager->GetAllPanels();
  manager->DisableAll();
  manager->MenuPanel();
}

void PanelManager::GetAllPanels() {
  // Climbs to the topmost parent, so that panels outside the manager's own branch are found too.
  engine::Transform* root = &transform();
  while (root->parent()) root = root->parent();
  std::vector<PanelTypeHolder*> found;
  root->object().getComponentsInChildren(found, true);
  allPanels = std::move(found);
  serials_.clear();
  // The serial is read while the panel surely exists; later its pointer may dangle.
  for (PanelTypeHolder* panel : allPanels) serials_.push_back(panel->serial());
}

// Compacts both lists in place and keeps their order: if the second of three panels is gone, entry
// 2 moves to 1 and both lists shrink to two.
void PanelManager::DropDestroyedPanels() {
  size_t kept = 0;
  for (size_t i = 0; i < allPanels.size(); ++i) {
    // IsLive has to come first: it only compares the pointer, while isDestroyed() reads the object
    // and needs it to exist. The second test drops panels already marked destroyed whose object is
    // still there.
    if (!PanelTypeHolder::IsLive(allPanels[i], serials_[i]) || allPanels[i]->isDestroyed()) continue;
    allPanels[kept] = allPanels[i];
    serials_[kept] = serials_[i];
    ++kept;
  }
  allPanels.resize(kept);
  serials_.resize(kept);
}

const std::vector<PanelTypeHolder*>& PanelManager::panels() {
  DropDestroyedPanels();
  return allPanels;
}

void PanelManager::setPanel(PanelTypeHolder& panel, bool on) {
  // A panel already in the wanted state is left alone, so the trace holds real changes only.
  if (panel.object().activeSelf() == on) return;
  panel.object().setActive(on);
  engine::trace("panel", [&] { return engine::TraceFields{{"type", panelTypeName(panel.panelType)}, {"on", on}}; });
}

void PanelManager::Activate(PanelType panelType, bool activate) {
  DropDestroyedPanels();
  for (PanelTypeHolder* panel : allPanels) {
    if (panel->panelType != panelType) continue;
    setPanel(*panel, activate);
    return;
  }
  engine::log::warning(std::string("SA: Panel not found: ") + panelTypeName(panelType), &object());
}

void PanelManager::DisableAll() {
  DropDestroyedPanels();
  for (PanelTypeHolder* panel : allPanels) setPanel(*panel, false);
}

void PanelManager::MenuPanel() {
  DisableAll();
  Activate(PanelType::menu, true);
  Activate(PanelType::level, true);
  Activate(PanelType::coins, true);
}

// Only the menu goes off; the level and coins panels that MenuPanel opened stay on during the
// game.
void PanelManager::GamePanel() {
  Activate(PanelType::menu, false);
  Activate(PanelType::game, true);
}

// The coins panel is not touched, so it stays on beside the end panel if it was on before.
void PanelManager::WinPanel() {
  Activate(PanelType::game, false);
  Activate(PanelType::level, false);
  Activate(PanelType::win, true);
}

void PanelManager::LosePanel() {
  Activate(PanelType::game, false);
  Activate(PanelType::level, false);
  Activate(PanelType::lose, true);
}

void PanelManager::SettingsPanel() {
  DisableAll();
  Activate(PanelType::settings, true);
}

void PanelManager::DevPanel() {
  DisableAll();
  Activate(PanelType::dev, true);
}

void PanelManager::StartGame() { SA::StartGame(true); }

void PanelManager::NextScene() { SA::ReloadScene(1); }

void PanelManager::ReloadScene() {
  SA::IsGame(false);
  SA::ReloadScene(1);
}

void PanelManager::RestartDuringPlay() {
  if (!SA::IsGame()) return;
  ReloadScene();
}

}  // namespace StandardAssets
