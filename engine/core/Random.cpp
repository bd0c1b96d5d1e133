#include "engine/core/Random.h"

namespace engine {
namespace {
// PCG32: small, fast and fully specified, so traces match across compilers.
std::uint64_t g_state = 0x853c49e6748fea9bULL;
constexpr std::uint64_t kIncrement = 0xda3e39cb94b95bdbULL;
}  // namespace

void Random::seed(std::uint64_t seed) {
  g_state = 0;
  nextU32();
  g_state += seed;
  nextU32();
}

std::uint32_t Random::nextU32() {
  std::uint64_t old = g_state;
  g_state = old * 6364136223846793005ULL + kIncrement;
  auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<std::uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
}

int Random::range(int min, int max) {
  if (max <= min) return min;
  auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Lemire's multiply-shift keeps the draw unbiased enough for game use and branch-free.
  std::uint64_t r = (static_cast<std::uint64_t>(nextU32()) * span) >> 32;
  return static_cast<int>(min + static_cast<std::int64_t>(r));
}

float Random::value() {
  // 24 random bits over 2^24 - 1 steps: both 0 and 1 can come out.
  return static_cast<float>(nextU32() >> 8) / 16777215.0f;
}

float Random::range(float min, float max) {
  float v = min + (max - min) * value();
  return v > max && max >= min ? max : v;
}

}  // namespace engine
