#include "StandardAssets/PanelManager.h"

#include "engine/core/Trace.h"

namespace StandardAssets {

PanelManager* PanelManager::manager = nullptr;

void PanelManager::onWake() { manager = this; }

void PanelManager::onDestroyed() {
  if (manager == this) manager = nullptr;
}

void PanelManager::Activate(PanelType panelType, bool activate) {
  auto index = static_cast<size_t>(panelType);
  const char* name = index < enumNames(panelType).size() ? enumNames(panelType)[index] : "?";
  engine::trace("panel", {{"type", name}, {"on", activate}});
}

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

}  // namespace StandardAssets
