#pragma once
#include <cstdint>
#include <span>

namespace player {

// What a trigger volume belongs to.
enum class TriggerType : std::int32_t { none = 0, crashObject = 1, car = 2, player = 3 };

inline std::span<const char* const> enumNames(TriggerType) {
  static const char* const names[] = {"none", "crashObject", "car", "player"};
  return names;
}

}  // namespace player
