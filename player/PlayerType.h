#pragma once
#include <cstdint>
#include <span>

namespace player {

// The character's look: an index into PlayerController::meshes.
enum class PlayerType : std::int32_t { strongGuy = 0, dummy = 1 };

inline std::span<const char* const> enumNames(PlayerType) {
  static const char* const names[] = {"strongGuy", "dummy"};
  return names;
}

}  // namespace player
