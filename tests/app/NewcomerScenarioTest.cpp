// A newcomer's first three levels in the real game, headless, from a fresh save, played by an input
// script (tests/app/NewcomerPlay.jsonl): the tutorial as its own scenario plays it
// (tests/tutorial/TutorialPlay.jsonl), NEXT, then levels 2 and 3 the way a new player plays them:
// PLAY, walk into the nearest object on the near side, carry it to the kerb, look down the road,
// step onto the near lane when no car is close, lift the finger, step back and watch; NEXT.
//
// The script follows the levels' layout frame by frame. When a change to the first three levels
// makes this test fail, write the script again (it checks what it wrote by playing it):
//   build/release/tests/app/pileup_app_tests --gtest_also_run_disabled_tests
//     --gtest_filter='NewcomerScript.DISABLED_WriteTheScript'
// and look at the trace before committing the new script.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "StandardAssets/SA.h"
#include "StandardAssets/SaveDataFile.h"
#include "app/AppOptions.h"
#include "app/GameServices.h"
#include "app/HeadlessRun.h"
#include "app/InputScript.h"
#include "bot/PanelReader.h"
#include "engine/core/Random.h"
#include "engine/platform/PlatformServices.h"
#include "level/LevelController.h"
#include "level/LevelSpawnManager.h"
#include "player/ObjectScript.h"
#include "player/PlayerController.h"
#include "tests/StandardAssets/ShellWorld.h"
#include "traffic/CarController.h"
#include "traffic/RoadManager.h"

namespace app {
namespace {

const char* const kScript = "tests/app/NewcomerPlay.jsonl";
const char* const kTutorialScript = "tests/tutorial/TutorialPlay.jsonl";
constexpr int kLevels = 3;
constexpr long kAfterLastLine = 240;  // frames played after the script's last line

using StandardAssets::SA;

long lastFrame(const std::string& path) {
  std::ifstream in(path);
  long last = 0;
  for (std::string line; std::getline(in, line);) {
    const auto at = line.find("\"frame\":");
    if (at != std::string::npos) last = std::max(last, std::stol(line.substr(at + 8)));
  }
  return last;
}

class NewcomerScenario : public ::testing::Test, public testing_support::ShellWorld {};

TEST_F(NewcomerScenario, TheTutorialAndTheNextTwoLevelsAreWonByAScriptedNewPlayer) {
  auto services = installGameServices(engine);
  addGameScenes();
  engine::Random::seed(1);
  AppOptions options;
  options.headless = true;
  options.inputFile = kScript;
  options.frames = lastFrame(kScript) + kAfterLastLine;
  options.dataDir = data.path().string();
  ASSERT_EQ(0, runHeadless(options, engine));

  const auto spawned = events("level_spawned");
  const auto ended = events("game_ended");
  ASSERT_EQ(static_cast<size_t>(kLevels), ended.size());
  ASSERT_EQ(static_cast<size_t>(kLevels) + 1, spawned.size()) << "NEXT after the last one too";
  for (int i = 0; i < kLevels; ++i) {
    EXPECT_EQ(i + 1, spawned[static_cast<size_t>(i)]["levelName"]);
    EXPECT_EQ(true, ended[static_cast<size_t>(i)]["win"]) << "level " << i + 1;
  }
  EXPECT_EQ(kLevels + 1, spawned.back()["levelName"]);
  EXPECT_EQ(kLevels, StandardAssets::readSaveFile(data / "save.data").data.level);
  EXPECT_TRUE(events("player_died").empty());
  if (!events("tutorial_step").empty()) {
    EXPECT_EQ("healthHighlight", events("tutorial_step").back()["step"]) << "every step of the tutorial";
  }
}

// Plays the tutorial's script, then steers through the next levels as a new player does, and
// writes everything to tests/app/NewcomerPlay.jsonl.
class ScriptWriter : public testing_support::ShellWorld {
 public:
  std::unique_ptr<GameServices> services = installGameServices(engine);
  std::unique_ptr<engine::platform::PlatformServices> platform;
  bot::PanelReader panels;
  long frame = 0;
  std::ostringstream script;
  glm::vec2 held{100, 100};  // the stick as the script holds it; far off while the finger is up
  bool tapped = false;
  InputScript tutorial;  // played first, as the script's first lines
  player::ObjectScript* gaveUp = nullptr;  // could not be taken (a wreck in the way): another one next

  void frameWith(const std::function<void()>& input) {
    ++frame;
    engine.input().beginFrame();
    tutorial.apply(frame, engine.input());
    if (tapped) engine.input().releasePointer();
    tapped = false;
    input();
    engine.frame(1.0f / 60);
    platform->afterFrame();
  }
  void idle(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) frameWith([] {});
  }
  void stick(glm::vec2 d) {
    d = glm::round(d * 100.0f) / 100.0f;
    frameWith([&] {
      if (d != held) script << "{\"frame\": " << frame << ", \"stick\": [" << d.x << ", " << d.y << "]}\n";
      held = d;
      engine.input().stickOverride = d;
      engine.input().pointer.held = true;
    });
  }
  void release() {
    frameWith([&] {
      script << "{\"frame\": " << frame << ", \"release\": true}\n";
      engine.input().stickOverride.reset();
      engine.input().releasePointer();
      held = {100, 100};
    });
  }
  // Taps the button of the panel on screen a moment after it can be tapped, as a person reads it
  // first (and so that a popup a little slower than today's does not take the tap).
  bool tapButton(double seconds) {
    int seen = 0;
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      bot::PanelView view;
      panels.read(engine, view);
      if (view.button && ++seen > 30) {
        const glm::vec2 p = glm::round(*view.button);
        frameWith([&] {
          script << "{\"frame\": " << frame << ", \"tap\": [" << p.x << ", " << p.y << "]}\n";
          engine.input().pressPointer(p);
          tapped = true;
        });
        return true;
      }
      frameWith([] {});
    }
    return false;
  }
  glm::vec2 at() const {
    const glm::vec3 p = player::PlayerController::scr->transform().position();
    return {p.x, p.z};
  }
  // A thumb's rough aim: a direction in steps of 5 degrees, held until it is clearly off.
  bool walk(glm::vec2 to, const std::function<bool()>& done, double seconds = 10) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      if (!SA::IsGame()) return false;
      const glm::vec2 d = to - at();
      float a = std::atan2(d.y, d.x);
      const float off = std::abs(std::remainder(a - std::atan2(held.y, held.x), 2 * glm::pi<float>()));
      if (held.x > 50 || off > glm::radians(12.0f)) {
        a = std::round(a / glm::radians(5.0f)) * glm::radians(5.0f);
        stick({std::cos(a), std::sin(a)});
      } else {
        stick(held);
      }
    }
    return done();
  }
  bool waitFor(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      frameWith([] {});
    }
    return done();
  }

  // The near lane: lane 0 of the first road, along x.
  static const traffic::RoadScript::Lane* nearLane() {
    const traffic::RoadManager* roads = traffic::RoadManager::scr;
    if (!roads || roads->roads.empty() || !roads->roads[0].roadScript) return nullptr;
    const auto& lanes = roads->roads[0].roadScript->lanes;
    return lanes.empty() ? nullptr : &lanes[0];
  }
  // No car on the near lane coming up to x within a few seconds, and no wreck near it.
  static bool clearAt(float x) {
    const traffic::RoadScript::Lane* lane = nearLane();
    if (!lane) return true;
    const float heading = lane->endP->position().x > lane->spawnP->position().x ? 1.0f : -1.0f;
    for (const traffic::CarController* car : lane->activeCars) {
      if (!car->object().activeInHierarchy() || car->isBroken) continue;
      const float ahead = (x - car->transform().position().x) * heading;  // metres it has to go
      if (car->isCrashed ? std::abs(ahead) < 8 : ahead > -4 && ahead < 40) return false;
    }
    return true;
  }
  player::ObjectScript* nearestObject() {
    player::ObjectScript* best = nullptr;
    // The level's objects, and those put down once, which stand at the scene's root.
    std::vector<player::ObjectScript*> all;
    if (engine::SceneObject* level = level::LevelSpawnManager::currentLevel) level->getComponentsInChildren(all);
    for (engine::SceneObject* root : engine.roots())
      if (auto* o = root->getComponent<player::ObjectScript>()) all.push_back(o);
    for (player::ObjectScript* o : all) {
      const glm::vec3 p = o->transform().position();
      if (o == gaveUp || o->isBroken || o->isAtHand || p.z > -3.5f) continue;  // on the near side, not the road
      if (!best || glm::distance(glm::vec2(p.x, p.z), at()) <
                       glm::distance(glm::vec2(best->transform().position().x, best->transform().position().z), at()))
        best = o;
    }
    return best;
  }
  // One object into the near lane, as a new player does it.
  void carryOne(player::ObjectScript* o, float laneZ) {
    const glm::vec3 p = o->transform().position();
    if (!walk({p.x, p.z}, [&] { return o->isAtHand; }, 8)) {
      release();
      gaveUp = o;
      return;
    }
    gaveUp = nullptr;
    const float x = at().x;
    walk({x, laneZ - 1.8f}, [&] { return at().y > laneZ - 2.0f; }, 4);  // at the kerb
    if (!SA::IsGame()) return;
    for (int i = 0; i < 6 * 60 && SA::IsGame() && !clearAt(x); ++i) stick({0, 0});  // looks down the road
    walk({x, laneZ}, [&] { return std::abs(at().y - laneZ) < 0.3f; }, 3);
    release();
    idle(0.3);
    walk({x, laneZ - 5}, [&] { return at().y < laneZ - 4.8f; }, 4);
    release();
    waitFor([&] { return o->isBroken || !SA::IsGame(); }, 8);
  }
};

TEST(NewcomerScript, DISABLED_WriteTheScript) {
  ScriptWriter w;
  w.addGameScenes();
  engine::Random::seed(1);
  w.platform = engine::platform::installHeadlessServices(w.engine, w.data.path().string());
  ASSERT_TRUE(w.engine.loadSceneNow(0));

  // The tutorial, as its own script plays it.
  std::string error;
  ASSERT_TRUE(w.tutorial.load(kTutorialScript, error)) << error;
  w.script << std::ifstream(kTutorialScript).rdbuf();
  while (w.frame < lastFrame(kTutorialScript)) w.frameWith([] {});
  ASSERT_EQ(1u, w.events("game_ended").size()) << "the tutorial's script wins Level 1";
  for (int level = 2; level <= kLevels; ++level) {
    ASSERT_TRUE(w.waitFor(
        [&] { return level::LevelSpawnManager::scr && level::LevelSpawnManager::scr->levelName == level; }, 10));
    ASSERT_TRUE(w.tapButton(6)) << "PLAY on level " << level;
    ASSERT_TRUE(w.waitFor([] { return SA::IsGame(); }, 2));
    w.idle(0.8);  // looks at the street
    const float laneZ = ScriptWriter::nearLane()->endP->position().z;
    const long start = w.frame;
    while (SA::IsGame() && w.frame - start < 240 * 60) {
      if (player::ObjectScript* o = w.nearestObject()) {
        w.carryOne(o, laneZ);
        std::fprintf(stderr, "level %d: %s at frame %ld, %.1f points\n", level, o->object().name().c_str(), w.frame,
                     level::LevelController::scr ? level::LevelController::scr->curCrashPoint : 0.0f);
      } else {
        w.idle(0.5);
      }
    }
    w.waitFor([&] { return w.events("game_ended").size() == static_cast<size_t>(level); }, 5);
    ASSERT_EQ(static_cast<size_t>(level), w.events("game_ended").size());
    ASSERT_EQ(true, w.events("game_ended").back()["win"]) << "level " << level;
    w.idle(1.5);
    ASSERT_TRUE(w.tapButton(6)) << "NEXT on level " << level;
  }
  std::ofstream(kScript) << w.script.str();
}

}  // namespace
}  // namespace app
