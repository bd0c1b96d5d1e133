#pragma once
// Kinds of haptic feedback the shell asks the platform for.
#include <cstdint>
#include <span>

namespace StandardAssets {

enum class HapticTypes : std::int32_t {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
  None = 7,
};

inline std::span<const char* const> enumNames(HapticTypes) {
  static const char* const names[] = {"Selection",   "Success",      "Warning",     "Failure",
                                      "LightImpact", "MediumImpact", "HeavyImpact", "None"};
  return names;
}

}  // namespace StandardAssets
