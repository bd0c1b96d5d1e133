#pragma once
// The one source of randomness: seedable, same sequence on every platform.
#include <cstdint>

namespace engine {

class Random {
 public:
  static void seed(std::uint64_t seed);
  // Integer uniform in [min, max); max itself is never returned. Returns min when max <= min.
  static int range(int min, int max);
  // Float uniform in [min, max], both ends included.
  static float range(float min, float max);
  // Float uniform in [0, 1], both ends included.
  static float value();
  static std::uint32_t nextU32();
};

}  // namespace engine
