// The real game at its menu, the street behind and the menu panel's texts in front, 720 × 1280:
// one headless frame (no drawing), and one drawn frame on whatever GL the display gives (under
// xvfb-run -a -s "-screen 0 720x1280x24" that is Mesa's software rasteriser; skipped without one).
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "app/UiOverlay.h"
#include "bench/AllocCounter.h"
#include "bench/BenchGame.h"
#include "bench/FrameTimes.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/render/offscreen/OffscreenGl.h"
#include "engine/ui/UiSystem.h"

namespace {

using bench::kHeight;
using bench::kWidth;

void BM_HeadlessFrame_Menu(benchmark::State& state) {
  bench::BenchGame game;
  if (!game.reachMenu()) {
    state.SkipWithError("the game scene did not load");
    return;
  }
  bench::AllocationMeter meter;
  std::int64_t frames = 0;
  for (auto _ : state) {
    game.frame();
    ++frames;
  }
  state.counters["allocs_per_frame"] = meter.perFrame(frames);
}
BENCHMARK(BM_HeadlessFrame_Menu)->Unit(benchmark::kMicrosecond);

void BM_RenderFrame_Menu(benchmark::State& state) {
  std::string why;
  auto gl = engine::OffscreenGl::create(kWidth, kHeight, why, /*allowNoDisplay=*/false);
  if (!gl) {
    state.SkipWithError(("skipped: " + why).c_str());
    return;
  }
  bench::BenchGame game;
  auto renderer = engine::Renderer::create(game.engine, kWidth, kHeight);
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
  glFinish();

  bench::timeFrames(state, [&] {
    game.frame();
    glFinish();
  });
  bench::reportFrameStats(state, *renderer);
  game.engine.setRenderer(nullptr);
  renderer->removeOverlay(&overlay);
}
BENCHMARK(BM_RenderFrame_Menu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
