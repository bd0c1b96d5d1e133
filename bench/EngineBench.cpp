// One frame of a scene of 1,000 objects with three components each.
#include <benchmark/benchmark.h>

#include "bench/AllocCounter.h"
#include "engine/core/Engine.h"
#include "engine/math/MathUtil.h"

namespace {

// Spin, Drift and Follow each override a different callback, so together they give the engine work
// in three kinds of update.
struct Spin : engine::Component {
  glm::quat step = engine::eulerRotation({0, 0.75f, 0});
  // The step is not scaled by deltaTime, so the total turn depends on the number of calls.
  void onFrame() override { transform().setLocalRotation(transform().localRotation() * step); }
};
struct Drift : engine::Component {
  glm::vec3 velocity{0, 0, 1};
  void onPhysicsStep() override {
    transform().setLocalPosition(transform().localPosition() + velocity * engine().time().deltaTime);
  }
};
struct Follow : engine::Component {
  glm::vec3 smoothed{0};
  // Writes only its own field and moves nothing.
  void onLateFrame() override { smoothed = engine::easeTowards(smoothed, transform().position(), 5, engine().time().deltaTime); }
};

void BM_EngineFrame_1000Objects(benchmark::State& state) {
  engine::Engine engine;
  for (int i = 0; i < 1000; ++i) {
    auto& o = engine.createObject("object");
    // Integer division makes rows of 40: object 85 stands at x 5, z 2, and the last, 999, at x 39,
    // z 24.
    o.transform().setPosition({static_cast<float>(i % 40), 0, static_cast<float>(i / 40)});
    o.addComponent<Spin>();
    o.addComponent<Drift>();
    o.addComponent<Follow>();
  }
  const float step = 1.0f / 60;
  engine.frame(step);  // first frame: every component starts
  // Starts counting after the first frame, which keeps allocations from creating and starting the
  // components out of the average.
  bench::AllocationMeter meter;
  std::int64_t frames = 0;
  for (auto _ : state) {
    engine.frame(step);
    ++frames;
  }
  state.counters["allocs_per_frame"] = meter.perFrame(frames);
}

}  // namespace

BENCHMARK(BM_EngineFrame_1000Objects)->Unit(benchmark::kMicrosecond);
