// Frame time of the demo street grown to 300 boxes and 20 cars at 720 × 1280: the whole engine
// frame with the renderer's default settings (MSAA, shadow map; adapted on a software rasteriser),
// drawn into the window, waiting for the GPU each frame.
// Needs a display (run under xvfb-run -a -s "-screen 0 720x1280x24"); skipped without one.
#include <string>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "app/demo/DemoScene.h"
#include "bench/FrameTimes.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/offscreen/OffscreenGl.h"

namespace {

void BM_RenderFrame_Demo(benchmark::State& state) {
  constexpr int kWidth = 720, kHeight = 1280;
  std::string why;
  auto gl = engine::OffscreenGl::create(kWidth, kHeight, why, /*allowNoDisplay=*/false);
  if (!gl) {
    state.SkipWithError(("skipped: " + why).c_str());
    return;
  }
  engine::Engine e;
  e.screen().width = kWidth;
  e.screen().height = kHeight;
  e.screen().safeArea = {0, 0, kWidth, kHeight};
  app::buildBusyDemoScene(e);
  auto renderer = engine::Renderer::create(e, kWidth, kHeight);
  if (!renderer) {
    state.SkipWithError("skipped: the renderer cannot start on this context");
    return;
  }
  e.setRenderer(renderer.get());
  auto frame = [&] {
    e.input().beginFrame();
    e.frame(1.0f / 60.0f);
    glFinish();
  };
  // The driver compiles shaders on first use.
  for (int i = 0; i < 20; ++i) frame();

  bench::timeFrames(state, frame);
  bench::reportFrameStats(state, *renderer);
}
BENCHMARK(BM_RenderFrame_Demo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
