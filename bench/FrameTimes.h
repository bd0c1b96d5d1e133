#pragma once
// Times drawn frames by the wall clock (Google Benchmark's manual time), since much of a frame's
// work runs on the driver's threads; reports the median, the 90th percentile and the worst in ms and
// the heap allocations a frame.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/AllocCounter.h"
#include "engine/render/Renderer.h"

namespace bench {

template <class Frame>
void timeFrames(benchmark::State& state, Frame&& frame) {
  std::vector<double> ms;
  ms.reserve(static_cast<std::size_t>(std::max<benchmark::IterationCount>(state.max_iterations, 1)));
  AllocationMeter meter;
  std::int64_t frames = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    frame();
    double d = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(d);
    ms.push_back(d * 1000.0);
    ++frames;
  }
  state.counters["allocs_per_frame"] = meter.perFrame(frames);
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
  state.counters["max_ms"] = ms.back();
}

// What the last drawn frame held, beside its times, and which driver drew it.
inline void reportFrameStats(benchmark::State& state, const engine::Renderer& renderer) {
  const engine::RenderStats& stats = renderer.lastFrameStats();
  state.counters["draws"] = stats.drawCalls;
  state.counters["meshes"] = stats.instances;
  state.counters["shadow_casters"] = stats.shadowInstances;
  state.counters["triangles"] = stats.triangles;
  state.counters["shadow_triangles"] = stats.shadowTriangles;
  state.counters["kept_shadow_casters"] = stats.keptShadowInstances;
  state.counters["coarser"] = stats.coarser;
  state.SetLabel(renderer.glDescription());
}

}  // namespace bench
