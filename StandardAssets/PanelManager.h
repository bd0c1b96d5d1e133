#pragma once
// The game scene's panel switcher. On its first frame it finds every panel of its hierarchy (inactive
// ones too), hides them all and opens the menu; then the game state and the buttons switch them.
// A panel is on when its object is active. Each switch that changes a panel is traced as
// "panel" {"type", "on"}.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "StandardAssets/PanelType.h"

namespace StandardAssets {

class PanelTypeHolder;

class PanelManager : public engine::Component {
 public:
  static PanelManager* manager;  // the current scene's manager; null when there is none

  // Switches the first listed panel of the kind; a kind no panel carries only logs a warning.
  void Activate(PanelType panelType, bool activate = true);
  void DisableAll();
  void MenuPanel();
  void GamePanel();
  void WinPanel();
  void LosePanel();
  void SettingsPanel();
  void DevPanel();
  void StartGame();
  void NextScene();
  // Restart: ends the game state first, so no game runs on into the reloaded scene.
  void ReloadScene();
  // The game panel's restart: only while a level is played. Once the game has ended its end panel is
  // on the way (after the ending's delay), and a reload then would open it over the new level.
  void RestartDuringPlay();

  // The panels found on the first frame, in hierarchy order (destroyed ones drop out).
  const std::vector<PanelTypeHolder*>& panels();

  static void describe(engine::Fields<PanelManager>& f) {
    f.method("MenuPanel", &PanelManager::MenuPanel)
        .method("GamePanel", &PanelManager::GamePanel)
        .method("WinPanel", &PanelManager::WinPanel)
        .method("LosePanel", &PanelManager::LosePanel)
        .method("SettingsPanel", &PanelManager::SettingsPanel)
        .method("DevPanel", &PanelManager::DevPanel)
        .method("DisableAll", &PanelManager::DisableAll)
        .method("StartGame", &PanelManager::StartGame)
        .method("NextScene", &PanelManager::NextScene)
        .method("ReloadScene", &PanelManager::ReloadScene)
        .method("RestartDuringPlay", &PanelManager::RestartDuringPlay);
  }

 protected:
  void onWake() override;
  void onFirstFrame() override;
  void onDestroyed() override;

 private:
  void InitGameScenePanels();
  void GetAllPanels();
  void setPanel(PanelTypeHolder& panel, bool on);
  void DropDestroyedPanels();

  std::vector<PanelTypeHolder*> allPanels;
  std::vector<std::uint64_t> serials_;  // of allPanels, to tell a destroyed panel
};

}  // namespace StandardAssets
