#pragma once
// The kinds of full-screen panel the game scene's interface is made of.
#include <cstdint>
#include <span>

namespace StandardAssets {

enum class PanelType : std::int32_t { menu = 0, game = 1, win = 2, lose = 3, level = 4, coins = 5, settings = 6, dev = 7 };

inline std::span<const char* const> enumNames(PanelType) {
  static const char* const names[] = {"menu", "game", "win", "lose", "level", "coins", "settings", "dev"};
  return names;
}

// The kind's name, or "?" for a value outside the list.
inline const char* panelTypeName(PanelType type) {
  auto index = static_cast<std::size_t>(type);
  return index < enumNames(type).size() ? enumNames(type)[index] : "?";
}

}  // namespace StandardAssets
