#include "app/HeadlessRun.h"

#include <cmath>
#include <csignal>
#include <cstdio>
#include <optional>

#include "app/InputScript.h"
#include "app/InvariantChecks.h"
#include "bot/Autoplay.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformServices.h"

namespace app {
namespace {

volatile std::sig_atomic_t g_stopRequested = 0;
void requestStop(int) { g_stopRequested = 1; }

}  // namespace

int runHeadless(const AppOptions& options, engine::Engine& engine) {
  InputScript script;
  if (!script.loadForRun(options.inputFile)) return 2;
  const float step = 1.0f / static_cast<float>(options.fps);
  long frames = 600;  // ten seconds at the default rate unless told otherwise
  if (options.frames) frames = *options.frames;
  else if (options.seconds) frames = static_cast<long>(std::ceil(*options.seconds * options.fps - 1e-9));

  auto services = engine::platform::installHeadlessServices(engine, options.dataDir);
  if (!engine.loadSceneNow(options.firstScene)) {
    std::fprintf(stderr, "pileup: the first scene could not be loaded\n");
    return 1;
  }
  std::optional<bot::Autoplay> autoplay;
  if (options.autoplay) autoplay.emplace();
  // Asked to stop (Ctrl-C, SIGTERM), the run ends after the frame under way and exits as at its
  // last frame: a soak stopped early still runs its leak check.
  g_stopRequested = 0;
  std::signal(SIGINT, requestStop);
  std::signal(SIGTERM, requestStop);
  for (long f = 1; f <= frames && !g_stopRequested; ++f) {
    engine.input().beginFrame();
    script.apply(f, engine.input());
    if (autoplay) autoplay->act(engine);
    engine.frame(step);
    services->afterFrame();
    if (options.checkInvariants) {
      if (std::string fault = checkInvariants(engine); !fault.empty()) {
        engine::log::error("frame " + std::to_string(f) + ": " + fault);
        return 3;
      }
    }
  }
  return 0;
}

}  // namespace app
