// A drawn frame of the busiest level (level 10, three roads) with the bot playing, from the moment
// the first car has crashed: the street, the traffic with crashed and breaking cars, their effects,
// the character and the game panel, 720 × 1280, on whatever GL the display gives (under xvfb-run -a
// -s "-screen 0 720x1280x24" that is Mesa's software rasteriser; skipped without one).
#include <algorithm>
#include <chrono>
#include <string>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "app/UiOverlay.h"
#include "bench/AllocCounter.h"
#include "bench/BenchGame.h"
#include "bench/FrameTimes.h"
#include "bot/Autoplay.h"
#include "engine/render/Renderer.h"
#include "engine/render/offscreen/OffscreenGl.h"
#include "engine/ui/UiSystem.h"
#include "traffic/RoadManager.h"

namespace {

bool aCarHasCrashed() { return traffic::RoadManager::scr && traffic::RoadManager::scr->anyCarCrashed(); }

constexpr int kBusiestLevel = 10;

void BM_RenderFrame_Level(benchmark::State& state) {
  std::string why;
  auto gl = engine::OffscreenGl::create(bench::kWidth, bench::kHeight, why, /*allowNoDisplay=*/false);
  if (!gl) {
    state.SkipWithError(("skipped: " + why).c_str());
    return;
  }
  bench::BenchGame game(kBusiestLevel);
  auto renderer = engine::Renderer::create(game.engine, bench::kWidth, bench::kHeight);
  if (!renderer) {
    state.SkipWithError("skipped: the renderer cannot start on this context");
    return;
  }
  app::UiOverlay overlay(*engine::ui::UiSystem::of(game.engine));
  renderer->addOverlay(&overlay);
  game.engine.setRenderer(renderer.get());
  if (!game.reachMenu(renderer.get(), &overlay.canvas())) {
    state.SkipWithError("the game scene did not load");
    return;
  }
  bot::Autoplay autoplay;
  auto frame = [&] {
    game.engine.input().beginFrame();
    autoplay.act(game.engine);
    game.engine.frame(bench::kStep);
    game.platform->afterFrame();
    glFinish();
  };
  // The bot presses PLAY and plays until the first crash (a minute of game time at most). These
  // frames meet each first of play (the panel, the first crash and its effects), so their worst
  // frame and allocations are reported beside the timed ones.
  bench::AllocationMeter leadInAllocs;
  double leadInMaxMs = 0;
  int leadIn = 0;
  for (; leadIn < 3600 && !aCarHasCrashed(); ++leadIn) {
    auto t0 = std::chrono::steady_clock::now();
    frame();
    leadInMaxMs = std::max(leadInMaxMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  if (!aCarHasCrashed()) {
    state.SkipWithError("no car crashed in a minute of play");
    return;
  }
  state.counters["lead_in_allocs_per_frame"] = leadInAllocs.perFrame(leadIn);
  state.counters["lead_in_max_ms"] = leadInMaxMs;

  // Over every timed frame, not only the last: the kept shadow map spares some frames and not others.
  double shadowTriangles = 0, keptCasters = 0;
  int timed = 0;
  bench::timeFrames(state, [&] {
    frame();
    shadowTriangles += renderer->lastFrameStats().shadowTriangles;
    keptCasters += renderer->lastFrameStats().keptShadowInstances;
    ++timed;
  });
  bench::reportFrameStats(state, *renderer);
  state.counters["mean_shadow_triangles"] = shadowTriangles / std::max(timed, 1);
  state.counters["mean_kept_shadow_casters"] = keptCasters / std::max(timed, 1);
  game.engine.setRenderer(nullptr);
  renderer->removeOverlay(&overlay);
}
BENCHMARK(BM_RenderFrame_Level)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
