// Not a check: writes tests/tutorial/TutorialPlay.jsonl again when Level 1's layout changes. It
// steers through the tutorial as a newcomer does (rough aims, a thumb that holds its direction),
// reading where the level put the box, the drop area, the side spot and the car spot, and writes
// the input it used to /tmp/TutorialPlay.jsonl:
//   pileup_tutorial_tests --gtest_also_run_disabled_tests --gtest_filter='*WriteTutorialScript*'
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include "StandardAssets/SA.h"
#include "app/GameServices.h"
#include "engine/core/Random.h"
#include "engine/platform/PlatformServices.h"
#include "level/LevelController.h"
#include "player/ObjectScript.h"
#include "player/PlayerController.h"
#include "tests/StandardAssets/ShellWorld.h"
#include "tutorial/UIManager.h"

namespace {
using StandardAssets::SA;

// Drives the engine one frame at a time and records the input given to it. The helpers that wait,
// walk, tap or let go all work through frameWith, so the frame number written to script counts
// from 1 and names the frame in which the input was applied. platform starts empty and must be
// installed before the first frame, because frameWith uses it after each one.
struct WriteTutorialScript : ::testing::Test, testing_support::ShellWorld {
  std::unique_ptr<app::GameServices> services = app::installGameServices(engine);
  std::unique_ptr<engine::platform::PlatformServices> platform;
  long frame = 0;
  std::ostringstream script;
  // The parts of a direction lie within -1 to 1, so 100 can't be a real one: it means no direction
  // is held, and walk tests for it with x > 50.
  glm::vec2 lastStick{100, 100};
  bool held = false;

  // Input goes in after beginFrame and before engine.frame, so the frame being counted already
  // sees it.
  void frameWith(std::function<void()> input) {
    ++frame;
    engine.input().beginFrame();
    input();
    engine.frame(1.0f / 60);
    platform->afterFrame();
  }
  void idle(double s) { for (int i = 0; i < int(s * 60); ++i) frameWith([] {}); }
  // The direction is rounded to hundredths before it is applied and written, so a replay gets the
  // same numbers. A line is written only when the direction changes or the finger was up.
  void stick(glm::vec2 d) {
    d = glm::round(d * 100.0f) / 100.0f;
    frameWith([&] {
      if (d != lastStick || !held) {
        script << "{\"frame\": " << frame << ", \"stick\": [" << d.x << ", " << d.y << "]}\n";
        lastStick = d;
        held = true;
      }
      engine.input().stickOverride = d;
      engine.input().pointer.held = true;
    });
  }
  void release() {
    frameWith([&] {
      script << "{\"frame\": " << frame << ", \"release\": true}\n";
      engine.input().stickOverride.reset();
      engine.input().releasePointer();
      held = false;
      lastStick = {100, 100};
    });
  }
  void tap(glm::vec2 p) {
    frameWith([&] {
      script << "{\"frame\": " << frame << ", \"tap\": [" << p.x << ", " << p.y << "]}\n";
      engine.input().pressPointer(p);
    });
    frameWith([&] { engine.input().releasePointer(); });
  }
  glm::vec3 at() { return player::PlayerController::scr->transform().position(); }
  // Steers towards xz (a new player's rough aim: direction in steps of 5 degrees) until done().
  bool walk(glm::vec2 xz, std::function<bool()> done, double seconds = 10) {
    // done is tested once more after the last frame, so reaching the goal on that frame still
    // counts.
    for (int i = 0; i < int(seconds * 60); ++i) {
      if (done()) return true;
      if (!SA::IsGame()) return false;
      glm::vec2 d = xz - glm::vec2(at().x, at().z);
      float a = std::atan2(d.y, d.x);
      // A thumb holds its direction until the aim is clearly off.
      float held_a = std::atan2(lastStick.y, lastStick.x);
      // remainder brings the difference within half a turn either way: an aim of 170 degrees
      // against a held -170 differs by 340, which becomes -20, so 20 off.
      float off = std::abs(std::remainder(a - held_a, 2 * glm::pi<float>()));
      if (lastStick.x > 50 || off > glm::radians(12.0f)) {
        // An aim of 58 degrees with 45 held is 13 off and snaps to 60; at 56 it would be 11 off
        // and 45 would stay.
        a = std::round(a / glm::radians(5.0f)) * glm::radians(5.0f);
        stick({std::cos(a), std::sin(a)});
      } else {
        stick(lastStick);
      }
    }
    return done();
  }
  bool near(glm::vec2 xz, float r) { return glm::distance(glm::vec2(at().x, at().z), xz) < r; }
  // Gives an empty string for a hidden or missing text too, so a test against "" means that no
  // instruction is on view.
  std::string text() {
    auto* t = tutorial::UIManager::scr ? tutorial::UIManager::scr->tutorialText : nullptr;
    return t && t->object().activeInHierarchy() ? t->text() : "";
  }
  bool waitFor(std::function<bool()> done, double seconds) {
    for (int i = 0; i < int(seconds * 60); ++i) {
      if (done()) return true;
      frameWith([] {});
    }
    return done();
  }
  glm::vec2 ground(const char* name) {
    const glm::vec3 p = engine.findObject(name)->transform().position();
    return {p.x, p.z};
  }
  player::ObjectScript* object(const char* name) { return engine.findObject(name)->getComponent<player::ObjectScript>(); }
  float points() { return level::LevelController::scr ? level::LevelController::scr->curCrashPoint : 0; }
};

TEST_F(WriteTutorialScript, DISABLED_SteersThroughTheTutorial) {
  // The same seed as the scenario that plays the script back; crashes draw random numbers, so
  // another seed could make the recorded steps miss.
  engine::Random::seed(1);
  addGameScenes();
  platform = engine::platform::installHeadlessServices(engine, data.path().string());
  engine.loadSceneNow(0);
  idle(1.6);
  tap({360, 900});  // PLAY
  ASSERT_TRUE(waitFor([] { return SA::IsGame(); }, 1));
  idle(0.8);  // reads TAKE THE OBJECT
  auto* box = object("Box");
  const glm::vec2 boxAt = ground("Box"), dropArea = ground("Drop Area"), sideSpot = ground("Side Spot");
  ASSERT_TRUE(walk(boxAt, [&] { return box->isAtHand; }));
  ASSERT_TRUE(walk(dropArea, [&] { return text() == "DROP THE OBJECT" && near(dropArea, 0.8f); }));
  release();
  idle(0.6);
  fprintf(stderr, "dropped at %ld text %s\n", frame, text().c_str());
  ASSERT_TRUE(walk(sideSpot, [&] { return points() > 0.05f; }));
  release();
  fprintf(stderr, "side at %ld\n", frame);
  ASSERT_TRUE(waitFor([&] { return text() == "STAND IN FRONT OF THE CAR"; }, 12)) << text();
  idle(0.5);
  fprintf(stderr, "front at %ld\n", frame);
  const glm::vec2 carSpot = ground("Car Spot");  // shown only now
  ASSERT_TRUE(walk(carSpot, [&] { return text() == ""; }));
  release();
  ASSERT_TRUE(waitFor([&] { return player::PlayerController::scr->currentHealth < 100; }, 8));
  fprintf(stderr, "hit at %ld at %f %f\n", frame, at().x, at().z);
  idle(0.55);  // thrown; once down, off the road at once
  walk({at().x, -7}, [&] { return at().z < -6.5f; }, 3);
  release();
  ASSERT_TRUE(waitFor([&] { return text() == "AVOID THE CARS"; }, 3));
  idle(2.5);
  fprintf(stderr, "tutorial done at %ld points %f\n", frame, points());
  // Play on: carry the near side's objects into the near lane until the level is won.
  const char* names[] = {"Barrel", "Banana", "Box", "Barrel", "Banana", "Box"};
  // The names come twice, so an object that couldn't be reached or didn't break gets a second try,
  // while a broken one is skipped.
  for (const char* name : names) {
    if (!SA::IsGame()) break;
    auto* o = object(name);
    if (o->isBroken) continue;
    glm::vec3 p = o->transform().position();
    if (!walk({p.x, p.z}, [&] { return o->isAtHand; }, 8)) { release(); continue; }
    // The drop is made with z between -2.3 and -1.7; then the player backs away past -6.8 and
    // waits up to 9 s for the object to break.
    walk({p.x, -2}, [&] { return std::abs(at().z + 2) < 0.3f; }, 5);
    release();
    idle(0.3);
    walk({p.x, -7}, [&] { return at().z < -6.8f; }, 4);
    release();
    waitFor([&] { return o->isBroken || !SA::IsGame(); }, 9);
    fprintf(stderr, "%s broken %d at %ld points %f\n", name, o->isBroken, frame, points());
  }
  ASSERT_TRUE(waitFor([] { return !SA::IsGame(); }, 10));
  fprintf(stderr, "won at %ld\n", frame);
  idle(2.5);
  tap({360, 900});  // NEXT
  idle(1.5);
  fprintf(stderr, "end at %ld\n", frame);
  // Reached only when the asserts above held, since a failed one leaves the test; a failed run
  // doesn't touch the file.
  std::ofstream("/tmp/TutorialPlay.jsonl") << script.str();
}
}  // namespace
