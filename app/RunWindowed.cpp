#include "app/RunWindowed.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>

#include "app/GameSetup.h"
#include "app/InputScript.h"
#include "app/StartupPreload.h"
#include "app/UiOverlay.h"
#include "StandardAssets/PlatformServices.h"
#include "bot/Autoplay.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/FramePacing.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/SafeArea.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/SdlInput.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"

namespace app {
namespace {

namespace platform = engine::platform;
using Clock = std::chrono::steady_clock;



// The game's vertical sync, applied when it changes; false while the frame must be paced by sleeping.
class SwapControl {
 public:
  bool apply(platform::Window& window, int vSyncCount) {
    if (vSyncCount != applied_) {
      applied_ = vSyncCount;
      synced_ = window.setSwapInterval(std::max(vSyncCount, 0)) && vSyncCount > 0;
      if (vSyncCount > 0 && !synced_) engine::log::info("window: no vertical sync here; the frame rate is paced instead");
    }
    return synced_;
  }

 private:
  int applied_ = -1;
  bool synced_ = false;
};

}  // namespace

int runWindowed(const AppOptions& options, engine::Engine& engine, std::function<void()> makeWorld) {
  std::optional<engine::Rect> simulatedSafeArea;
  if (!options.safeArea.empty()) {
    std::string error;
    simulatedSafeArea = platform::parseSafeArea(options.safeArea, error);
    if (!simulatedSafeArea) {
      std::fprintf(stderr, "pileup: %s\n", error.c_str());
      return 2;
    }
  }
  const bool screenshotRun = !options.screenshotFile.empty();
  // Scripted input plays over the mouse and keys (screenshots of play, reproducing a report).
  InputScript script;
  if (!script.loadForRun(options.inputFile)) return 2;
  std::optional<bot::Autoplay> autoplay;  // an attract mode: the bot plays in the window
  if (options.autoplay) autoplay.emplace();

  platform::ServiceOptions serviceOptions;
  serviceOptions.dataDir = options.dataDir;
  serviceOptions.modalAlerts = !screenshotRun;  // nobody is there to answer a screenshot run's alert
  serviceOptions.openAudioAhead = true;          // while the boot wakes and the window opens
  auto services = platform::installDesktopServices(engine, serviceOptions);
  services->framePacing().targetFrameRate = options.fps;

  // The first scene wakes before the window opens, and its first frame's real step counts from
  // here: the boot's hold and fade run while the GL driver loads rather than after it.
  platform::updateScreen(engine.screen(), options.width, options.height, 1.0f, simulatedSafeArea);
  int exitCode = 0;
  if (!engine.loadSceneNow(options.firstScene)) {
    std::fprintf(stderr, "pileup: the first scene could not be loaded\n");
    exitCode = 1;
  }
  const auto sceneStart = Clock::now();

  platform::WindowSettings settings;
  settings.title = "Pileup";
  settings.width = options.width;
  settings.height = options.height;
  settings.fitToDisplay = !screenshotRun;  // a screenshot keeps the size asked for
  auto window = platform::Window::open(settings);
  if (!window) return 1;
  // Something on screen at once; the renderer and the first scene frame follow.
  window->showBlack();
  std::optional<glm::vec3> shownSolid = glm::vec3(0.0f);  // the colour on screen, when it is one
  if (options.traceClock) engine.trace().emit("frame_drawn", {{"scene", nullptr}});
  services->setAlertParent(window->handle());
  auto renderer = engine::Renderer::create(engine, window->pixelWidth(), window->pixelHeight());
  if (!renderer) return 1;
  engine.setRenderer(renderer.get());
  // The interface is drawn over the scene; its GL objects go before the context does.
  std::unique_ptr<UiOverlay> uiOverlay;
  if (auto* ui = engine::ui::UiSystem::of(engine)) {
    uiOverlay = std::make_unique<UiOverlay>(*ui);
    renderer->addOverlay(uiOverlay.get());
  }
  platform::updateScreen(engine.screen(), window->pixelWidth(), window->pixelHeight(), window->dpiScale(), simulatedSafeArea);
  // Long open by now; the boot read the player's sound switch before it was there.
  if (services->awaitAudio()) StandardAssets::applySound();

  // A screenshot run steps a fixed 1/fps a frame and never sleeps, so the picture does not depend
  // on the machine's speed.
  const long screenshotFrame = options.frames ? std::max(*options.frames, 1L) : 1;
  const float fixedStep = 1.0f / static_cast<float>(options.fps);
  platform::SdlInput input;
  platform::FramePacer pacer;
  // The frames' grid starts where the first frame's step is counted from, and so do the boot's
  // timers: its 0.25 s hold is then met by a frame on time rather than up to a frame late.
  pacer.begin(sceneStart, services->framePacing().targetFrameRate);
  SwapControl swapControl;
  const auto runStart = Clock::now();
  auto frameStart = sceneStart;
  long framesRun = 0;
  int drawnScene = -1;
  engine::SceneInfo shownScene;
  StartupPreload preload(engine, gameSceneFile(options.assetsDir), renderer.get(),
                         uiOverlay ? &uiOverlay->canvas() : nullptr);
  preload.setWorldMaker(std::move(makeWorld));

  for (long frame = 1; exitCode == 0; ++frame) {
    engine.input().beginFrame();
    bool quit = false, resized = false, exposed = false;
    const glm::vec2 pixels(window->pixelWidth(), window->pixelHeight());
    for (SDL_Event e; SDL_PollEvent(&e);) {
      auto change = input.handle(e, engine.input(), window->dpiScale(), pixels);
      quit |= change.quit;
      resized |= change.resized;
      exposed |= change.exposed;
    }
    if (quit) break;
    input.finishFrame(engine.input());
    script.apply(frame, engine.input());
    if (autoplay) autoplay->act(engine);
    if (resized && window->pixelWidth() > 0 && window->pixelHeight() > 0)  // not while minimised
      renderer->resize(window->pixelWidth(), window->pixelHeight());
    platform::updateScreen(engine.screen(), window->pixelWidth(), window->pixelHeight(), window->dpiScale(), simulatedSafeArea);

    auto now = Clock::now();
    float realStep = std::chrono::duration<float>(now - frameStart).count();
    frameStart = now;
    // The scene this frame draws: a load it requests applies after the draw.
    if (options.traceClock) shownScene = engine.activeScene();
    const int sceneBefore = engine.activeScene().buildIndex;
    engine.frame(screenshotRun ? fixedStep : realStep);
    const bool switchedScene = engine.activeScene().buildIndex != sceneBefore;
    services->afterFrame();
    ++framesRun;

    if (screenshotRun && frame >= screenshotFrame) {
      exitCode = platform::writeWindowPng(options.screenshotFile, window->pixelWidth(), window->pixelHeight()) ? 0 : 1;
      break;
    }
    if (engine.input().keyDown(engine::Key::F12)) {
      auto& folder = services->dataFolder();
      if (folder.inMemory()) engine::log::warning("screenshot: no data folder to write it to");
      else platform::writeWindowPng(folder.pathOf(platform::nextScreenshotName(folder)), window->pixelWidth(), window->pixelHeight());
    }
    // A frame of one colour the screen already shows is not shown again (the boot's black frames,
    // the last of which the game scene's first frame waits behind): the swap is most of their time.
    const auto solid = uiOverlay ? uiOverlay->canvas().lastFrameStats().solidColour : std::nullopt;
    if (!solid || solid != shownSolid || resized || exposed) window->swap();
    else glFlush();  // the frame's draws still go to the rasteriser, as a swap would send them
    shownSolid = solid;
    // Start-up measurements: when each scene is first on screen.
    if (options.traceClock && shownScene.buildIndex != drawnScene) {
      drawnScene = shownScene.buildIndex;
      engine.trace().emit("frame_drawn", {{"scene", shownScene.name}});
    }
    preload.afterFrame();
    if (!screenshotRun && options.frames && frame >= *options.frames) break;
    if (!screenshotRun && options.seconds && engine.time().time >= *options.seconds) break;

    const auto& pacing = services->framePacing();
    bool synced = swapControl.apply(*window, pacing.vSyncCount);
    // A frame that switched scenes starts the next at once: the new scene's first frame is the slow
    // one, and sleeping out the short frame of the switch would only hold it back.
    if (!screenshotRun && !synced && !switchedScene) pacer.wait(pacing.targetFrameRate);
  }
  engine.setRenderer(nullptr);
  if (uiOverlay) renderer->removeOverlay(uiOverlay.get());
  uiOverlay.reset();
  const double seconds = std::chrono::duration<double>(Clock::now() - runStart).count();
  char summary[96];
  std::snprintf(summary, sizeof summary, "window: %ld frames in %.1f s (%.1f a second)", framesRun, seconds,
                seconds > 0 ? static_cast<double>(framesRun) / seconds : 0.0);
  engine::log::info(summary);
  return exitCode;
}

}  // namespace app
