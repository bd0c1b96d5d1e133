#pragma once
// The game scene's panel switcher, reduced to what the game state calls: each switch is traced as
// "panel" {"type", "on"}. Finding and showing the panel objects joins with the interface.
#include <cstdint>
#include <span>

#include "engine/core/Component.h"

namespace StandardAssets {

enum class PanelType : std::int32_t { menu = 0, game = 1, win = 2, lose = 3, level = 4, coins = 5, settings = 6, dev = 7 };

inline std::span<const char* const> enumNames(PanelType) {
  static const char* const names[] = {"menu", "game", "win", "lose", "level", "coins", "settings", "dev"};
  return names;
}

class PanelManager : public engine::Component {
 public:
  static PanelManager* manager;  // the current scene's manager; null when there is none

  void Activate(PanelType panelType, bool activate = true);
  void WinPanel();
  void LosePanel();

 protected:
  void onWake() override;
  void onDestroyed() override;
};

}  // namespace StandardAssets
