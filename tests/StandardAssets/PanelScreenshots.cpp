// Renders the real game (3D scene and interface) offscreen and writes one screen as a PNG:
//   xvfb-run -a -s "-screen 0 720x1280x24" build/debug/tests/StandardAssets/panel_screenshots SCREEN OUT.png
//     [--size W H] [--safe-area X Y W H]
// SCREEN: boot (the loading screen with its bar), menu, game, win, lose, settings, dev, praise (a
// praise word over play), crash (the busiest level with the bot playing, at its first crash).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include <unistd.h>

#include "app/GameServices.h"
#include "app/GameSetup.h"
#include "app/SaveTool.h"
#include "bot/Autoplay.h"
#include "app/UiOverlay.h"
#include "effects/FeedbackScript.h"
#include "engine/core/Engine.h"
#include "engine/data/Resources.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/Renderer.h"
#include "engine/render/offscreen/OffscreenGl.h"
#include "engine/ui/UiSystem.h"
#include "StandardAssets/PanelManager.h"
#include "StandardAssets/PlatformServices.h"
#include "StandardAssets/SA.h"
#include "StandardAssets/SettingsData.h"
#include "traffic/RoadManager.h"

namespace {

// Gives false while there is no road manager, so it can be asked before the game scene is up.
bool aCarHasCrashed() { return traffic::RoadManager::scr && traffic::RoadManager::scr->anyCarCrashed(); }

using StandardAssets::PanelManager;
using StandardAssets::SA;

// Advances the engine in fixed steps of 1/60 s, independent of the wall clock, so a slow machine
// passes through the same game time. A duration of 1/60 gives exactly one frame, since t starts at
// 0 and reaches the limit after one step.
void runFor(engine::Engine& e, double seconds) {
  for (double t = 0; t < seconds; t += 1.0 / 60) {
    e.input().beginFrame();
    e.frame(1.0f / 60);
  }
}

// Gives up silently after 600 frames, 10 s of game time, so the caller has to find out for itself
// whether the game scene came.
void runUntilGameScene(engine::Engine& e) {
  for (int i = 0; i < 600 && e.activeScene().buildIndex != 1; ++i) runFor(e, 1.0 / 60);
}

}  // namespace

// Sets up the GL context, the engine, a throwaway save folder and the renderer in that order,
// brings the game to the wanted screen and saves the last picture drawn. It returns 2 for bad
// arguments, 1 when the setup or the writing fails and 0 once the PNG is written.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s boot|menu|game|win|lose|settings|dev|praise|crash OUT.png [--size W H] [--safe-area X Y W H]\n", argv[0]);
    return 2;
  }
  const std::string screen = argv[1], out = argv[2];
  int width = 720, height = 1280;
  // A width of 0 stands for "not given"; the safe area then becomes the whole screen further down.
  engine::Rect safe{0, 0, 0, 0};
  for (int i = 3; i < argc; ++i) {
    std::string a = argv[i];
    // The count check makes sure both numbers are there. With one missing, the option falls
    // through to the "unknown option" exit.
    if (a == "--size" && i + 2 < argc) {
      width = std::atoi(argv[++i]);
      height = std::atoi(argv[++i]);
    } else if (a == "--safe-area" && i + 4 < argc) {
      safe = {static_cast<float>(std::atof(argv[i + 1])), static_cast<float>(std::atof(argv[i + 2])),
              static_cast<float>(std::atof(argv[i + 3])), static_cast<float>(std::atof(argv[i + 4]))};
      // The four values were read by offset, so they are skipped here; the loop's own step then
      // moves on to the next option.
      i += 4;
    } else {
      std::fprintf(stderr, "unknown option %s\n", a.c_str());
      return 2;
    }
  }

  std::string why;
  auto gl = engine::OffscreenGl::create(width, height, why);
  if (!gl) {
    std::fprintf(stderr, "no GL context: %s\n", why.c_str());
    return 1;
  }
  app::registerAllTypes();
  engine::Engine e;
  e.screen().width = width;
  e.screen().height = height;
  e.screen().safeArea = safe.width > 0 ? safe : engine::Rect{0, 0, static_cast<float>(width), static_cast<float>(height)};
  auto gameServices = app::installGameServices(e);
  app::addGameScenes(e, app::defaultAssetsDir());
  // The process id in the name keeps runs at the same time from sharing a save. The folder is
  // removed after the picture is written.
  const auto data = std::filesystem::temp_directory_path() / ("pileup-shots-" + std::to_string(::getpid()));
  std::filesystem::create_directories(data);
  // The save has to be on disk before the scenes load it. The stored level counts from 0, so 9
  // brings up level 10.
  if (screen == "crash") {
    // Swallows what the save tool prints, so that the program's output stays its own.
    std::ostringstream quiet;
    app::runSaveTool({"save", "set", "level=9"}, data.string(), quiet, quiet);
  }
  StandardAssets::setPersistentDataPath(data.string());
  auto platform = engine::platform::installHeadlessServices(e, data.string());

  auto renderer = engine::Renderer::create(e, width, height);
  if (!renderer) return 1;
  app::UiOverlay overlay(*engine::ui::UiSystem::of(e));
  renderer->addOverlay(&overlay);
  e.setRenderer(renderer.get());

  if (screen == "boot") {
    // The loading screen with its bar, part filled.
    if (auto* settings = engine::Resources::global().load<StandardAssets::SettingsData>("SettingsData"))
      settings->loadSettings.loadingStyle = StandardAssets::SettingsData::LoadSettings::LoadingStyle::loadingScreen;
    // Loaded after the style was changed, so the boot scene comes up with the bar and not with the
    // plain image.
    e.loadSceneNow(0);
    // A full bar takes about 1.26 s, so at 0.9 s it is caught part way.
    runFor(e, 0.9);
  } else if (screen == "crash") {
    // Level 10: the bot presses PLAY and plays until the first crash (a minute at most).
    e.loadSceneNow(0);
    runUntilGameScene(e);
    // Leaves time for the game scene's fade-in to end before the bot starts.
    runFor(e, 2.0);
    bot::Autoplay autoplay;
    for (int i = 0; i < 3600 && !aCarHasCrashed(); ++i) {
      e.input().beginFrame();
      // The bot acts between beginFrame and frame, so that its input belongs to the frame about to
      // run.
      autoplay.act(e);
      e.frame(1.0f / 60);
    }
    runFor(e, 0.25);  // the crash under way
  } else {
    // What to do once the game scene is up. The entries are functions because
    // PanelManager::manager must be read at that time, not while the map is built. "menu" does
    // nothing, since the menu opens by itself, and "win" and "lose" start a game only to end it at
    // once.
    const std::map<std::string, std::function<void()>> actions = {
        {"menu", [] {}},
        {"game", [] { SA::StartGame(true); }},
        {"win", [] { SA::StartGame(true); SA::EndGame(true, 0); }},
        {"lose", [] { SA::StartGame(true); SA::EndGame(false, 0); }},
        {"settings", [] { PanelManager::manager->SettingsPanel(); }},
        {"dev", [] { PanelManager::manager->DevPanel(); }},
        {"praise", [] { SA::StartGame(true); }},
    };
    // Looked up before any scene is loaded, so a mistyped name ends the run early.
    auto action = actions.find(screen);
    if (action == actions.end()) {
      std::fprintf(stderr, "unknown screen %s\n", screen.c_str());
      return 2;
    }
    e.loadSceneNow(0);
    runUntilGameScene(e);
    runFor(e, 1.0);
    // Also catches the case where the wait above gave up before the game scene came; the settings
    // and dev actions use the manager without a check.
    if (!PanelManager::manager) {
      std::fprintf(stderr, "the game scene has no panel manager\n");
      return 1;
    }
    action->second();
    // Gives the panels' opening animations time to finish, so the picture shows them at rest.
    runFor(e, 1.0);
    if (screen == "praise") {  // once the game panel has had its first frame
      effects::FeedbackScript::StartText("AMAZING!", effects::FeedbackScript::ColorType::Orange, 5);
      runFor(e, 1.0);
    }
  }
  // The overlay and the renderer are destroyed before the engine, in reverse order of their
  // declaration, so each is taken out of its user first. The picture of the last frame stays in
  // the renderer for writePng.
  e.setRenderer(nullptr);
  renderer->removeOverlay(&overlay);
  const bool ok = renderer->writePng(out);
  std::filesystem::remove_all(data);
  if (ok) std::printf("wrote %s\n", out.c_str());
  return ok ? 0 : 1;
}
