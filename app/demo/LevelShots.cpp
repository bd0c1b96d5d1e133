// Pictures of one level as it is played, offscreen, to see how it looks:
//   xvfb-run -a -s "-screen 0 720x1280x24" build/release/app/demo/pileup_level_shots --level 5 --out DIR
//     [--size W H] [--seed N] [--crash S] [--bar P] [--menu]
// writes DIR/level-N-start.png (play has begun, cars on the road), level-N-crash.png (S seconds,
// default 0.3, after the first car meets an object put down in its lane ahead of it) and
// level-N-won.png (the bar filled and the level won, before the end panel), level-N-panel.png (the
// win panel in); --menu also writes level-N-menu.png before PLAY; --bar P starts play with the bar at
// P per cent, so the lanes and roads that open by then are open. The level starts through the save record, as the game's does.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <glm/geometric.hpp>

#include "StandardAssets/PlatformServices.h"
#include "StandardAssets/SA.h"
#include "app/GameServices.h"
#include "app/GameSetup.h"
#include "app/SaveTool.h"
#include "app/UiOverlay.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/Renderer.h"
#include "engine/render/offscreen/OffscreenGl.h"
#include "engine/ui/UiSystem.h"
#include "level/LevelController.h"
#include "player/ObjectScript.h"
#include "player/PlayerController.h"
#include "traffic/CarController.h"
#include "traffic/RoadManager.h"
#include "traffic/RoadScript.h"

namespace {

using StandardAssets::SA;

void runFor(engine::Engine& e, double seconds) {
  for (double t = 0; t < seconds; t += 1.0 / 60) {
    e.input().beginFrame();
    e.frame(1.0f / 60);
  }
}

std::vector<player::ObjectScript*> freeObjects(engine::Engine& e) {
  std::vector<player::ObjectScript*> out, found;
  for (engine::SceneObject* root : e.roots()) {
    found.clear();
    root->getComponentsInChildren(found);
    for (player::ObjectScript* o : found)
      if (!o->isBroken && !o->isAtHand && !o->isPlaced) out.push_back(o);
  }
  return out;
}

// Puts a free object down in each open lane, level with the character, when a car of that lane is
// 12 to 30 m short of it: what a player does, without the walk.
void dropAheadOfCars(engine::Engine& e) {
  if (!traffic::RoadManager::scr || !player::PlayerController::scr) return;
  const glm::vec3 me = player::PlayerController::scr->transform().position();
  std::vector<player::ObjectScript*> objects = freeObjects(e);
  for (const traffic::RoadManager::Road& road : traffic::RoadManager::scr->roads) {
    if (!road.roadScript) continue;
    for (const traffic::RoadScript::Lane& lane : road.roadScript->lanes) {
      if (objects.empty() || lane.carPath.size() < 2) return;
      glm::vec3 a = lane.carPath.front()->position(), b = lane.carPath.back()->position();
      glm::vec3 dir = glm::normalize(b - a);
      glm::vec3 spot = a + dir * glm::dot(me - a, dir);
      for (const traffic::CarController* car : lane.activeCars) {
        float ahead = glm::dot(spot - car->transform().position(), dir);
        if (ahead < 12 || ahead > 30) continue;
        player::ObjectScript* o = objects.back();
        objects.pop_back();
        o->transform().setPosition({spot.x, 0, spot.z});
        o->isPlaced = true;
        break;
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  int level = 1, width = 720, height = 1280;
  unsigned seed = 1;
  double crashDelay = 0.3;
  float bar = 0;
  bool menu = false;
  std::string outDir;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--level" && i + 1 < argc) level = std::atoi(argv[++i]);
    else if (a == "--out" && i + 1 < argc) outDir = argv[++i];
    else if (a == "--seed" && i + 1 < argc) seed = static_cast<unsigned>(std::atoi(argv[++i]));
    else if (a == "--crash" && i + 1 < argc) crashDelay = std::atof(argv[++i]);
    else if (a == "--bar" && i + 1 < argc) bar = static_cast<float>(std::atof(argv[++i]));
    else if (a == "--menu") menu = true;
    else if (a == "--size" && i + 2 < argc) {
      width = std::atoi(argv[++i]);
      height = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: %s --level N --out DIR [--size W H] [--seed N] [--crash S] [--bar P] [--menu]\n",
                   argv[0]);
      return 2;
    }
  }
  if (outDir.empty() || level < 1 || width < 16 || height < 16) {
    std::fprintf(stderr, "%s: --out DIR and a level of 1 or more are needed\n", argv[0]);
    return 2;
  }

  std::string why;
  auto gl = engine::OffscreenGl::create(width, height, why);
  if (!gl) {
    std::fprintf(stderr, "no GL context: %s\n", why.c_str());
    return 1;
  }
  const auto data = std::filesystem::temp_directory_path() / ("pileup-level-shots-" + std::to_string(::getpid()));
  std::filesystem::create_directories(data);
  std::ostringstream out, err;
  if (app::runSaveTool({"save", "set", "level=" + std::to_string(level - 1)}, data.string(), out, err) != 0) {
    std::fprintf(stderr, "%s", err.str().c_str());
    return 1;
  }

  app::registerAllTypes();
  engine::Random::seed(seed);
  engine::Engine e;
  e.screen().width = width;
  e.screen().height = height;
  e.screen().safeArea = engine::Rect{0, 0, static_cast<float>(width), static_cast<float>(height)};
  e.trace().setCapture(true);
  auto gameServices = app::installGameServices(e);
  app::addGameScenes(e, app::defaultAssetsDir());
  StandardAssets::setPersistentDataPath(data.string());
  auto platform = engine::platform::installHeadlessServices(e, data.string());
  auto renderer = engine::Renderer::create(e, width, height);
  if (!renderer) return 1;
  app::UiOverlay overlay(*engine::ui::UiSystem::of(e));
  renderer->addOverlay(&overlay);
  e.setRenderer(renderer.get());

  std::error_code made;
  std::filesystem::create_directories(outDir, made);
  const std::string stem = (std::filesystem::path(outDir) / ("level-" + std::to_string(level))).string();
  int failures = 0;
  auto shot = [&](const char* what) {
    const std::string path = stem + "-" + what + ".png";
    if (renderer->writePng(path)) std::printf("wrote %s\n", path.c_str());
    else ++failures;
  };

  e.loadSceneNow(0);
  for (int i = 0; i < 600 && e.activeScene().buildIndex != 1; ++i) runFor(e, 1.0 / 60);
  runFor(e, 1.0);
  if (menu) shot("menu");
  SA::StartGame(true);
  if (level::LevelController* goal = level::LevelController::scr) goal->curCrashPoint = goal->neededCrashPoint * bar / 100;
  runFor(e, 2.5);
  shot("start");

  // Objects go down ahead of the cars until one crashes into them.
  for (int i = 0; i < 60 * 40 && e.trace().events("car_crashed").empty(); ++i) {
    if (i % 15 == 0) dropAheadOfCars(e);
    runFor(e, 1.0 / 60);
  }
  if (e.trace().events("car_crashed").empty()) {
    std::fprintf(stderr, "no crash in 40 s\n");
    ++failures;
  } else {
    runFor(e, crashDelay);
    shot("crash");
  }

  if (level::LevelController* goal = level::LevelController::scr) goal->curCrashPoint = goal->neededCrashPoint;
  for (int i = 0; i < 60 * 10 && e.trace().events("game_ended").empty(); ++i) runFor(e, 1.0 / 60);
  runFor(e, 0.9);
  shot("won");
  runFor(e, 1.6);
  shot("panel");

  e.setRenderer(nullptr);
  renderer->removeOverlay(&overlay);
  std::filesystem::remove_all(data);
  return failures ? 1 : 0;
}
