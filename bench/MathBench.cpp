// Per-frame math: curve lookups (pop-in scales, speed boosts), Euler read-back (steering lock,
// camera) and turning towards a heading (cars).
#include "engine/math/Curve.h"
#include "engine/math/MathUtil.h"

#include <benchmark/benchmark.h>

namespace {

void BM_CurveEvaluate(benchmark::State& state) {
  engine::Curve curve = engine::Curve::smooth({{0, 0}, {0.5f, 1.1f}, {1, 1}, {1.5f, 0.8f}, {2, 2}});
  float t = 0.0f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(curve.evaluate(t));
    t += 0.013f;
    // The keys span 0 to 2, so sweeping t from -0.2 to 2.2 also times lookups before the first key
    // and after the last; one sweep takes about 185 steps of 0.013.
    if (t > 2.2f) t = -0.2f;
  }
}
BENCHMARK(BM_CurveEvaluate);

void BM_EulerAngles(benchmark::State& state) {
  glm::quat q = engine::eulerRotation({12, 250, 33});
  for (auto _ : state) {
    // Makes the compiler treat q as changed, so it cannot compute the constant angles once outside
    // the loop.
    benchmark::DoNotOptimize(q);
    benchmark::DoNotOptimize(engine::eulerAngles(q));
  }
}
BENCHMARK(BM_EulerAngles);

void BM_RotateTowards(benchmark::State& state) {
  glm::quat from = engine::eulerRotation({0, 10, 0});
  glm::quat to = engine::lookRotation({1, 0, -1});
  for (auto _ : state) {
    // The result is not stored back into from, so each pass times the same turn instead of closing
    // in on to.
    benchmark::DoNotOptimize(from);
    benchmark::DoNotOptimize(engine::rotateTowards(from, to, 3.0f));
  }
}
BENCHMARK(BM_RotateTowards);

}  // namespace
