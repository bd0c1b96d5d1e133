// The window loop end to end, in a real (hidden or offscreen) window; skipped where no GL context
// can be made. Events are pushed into SDL's queue from inside the game, as a player would make them.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/RunWindowed.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/AlertDialog.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Window.h"

namespace fs = std::filesystem;

namespace {

// Pushes the scripted events at the end of its frames and records what the game saw.
class Player : public engine::Component {
 public:
  struct Seen {
    long frames = 0;
    long pointerDownFrame = -1;
    glm::vec2 pointerAt{-1};
    bool hadDataFolder = false;
    engine::Screen screen;
  };
  Seen* seen = nullptr;
  long pressAt = -1, screenshotAt = -1, quitAt = -1;
  bool showAlert = false;

 protected:
  void onFrame() override {
    auto& e = engine();
    long f = ++seen->frames;
    if (e.input().pointer.down) {
      seen->pointerDownFrame = f;
      seen->pointerAt = e.input().pointer.position;
    }
    seen->hadDataFolder = e.service<engine::DataFolder>() != nullptr;
    seen->screen = e.screen();
    if (showAlert && f == 1) {
      auto* alerts = e.service<engine::AlertDialog>();
      alerts->create("Question", "Nobody will answer this");
      alerts->setPositiveButton("OK", [] {});
      alerts->show();
    }
    SDL_Event ev{};
    if (f == pressAt) {
      ev.type = SDL_MOUSEBUTTONDOWN;
      ev.button.button = SDL_BUTTON_LEFT;
      ev.button.x = 10;
      ev.button.y = 20;
      SDL_PushEvent(&ev);
    }
    if (f == screenshotAt) {
      ev.type = SDL_KEYDOWN;
      ev.key.keysym.sym = SDLK_F12;
      SDL_PushEvent(&ev);
    }
    if (f == quitAt) {
      ev.type = SDL_QUIT;
      SDL_PushEvent(&ev);
    }
  }
};

class RunWindowed : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);  // OpenAL's silent device rather than probing for a sound card
    {
      engine::LogCapture quiet;
      engine::platform::WindowSettings probe;
      probe.hidden = true;
      probe.width = probe.height = 16;
      if (!engine::platform::Window::open(probe)) GTEST_SKIP() << "no GL context here";
    }
    dir_ = fs::temp_directory_path() / ("pileup-window-run-" + std::to_string(getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    options_.width = 96;
    options_.height = 160;
    options_.dataDir = (dir_ / "data").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Scene 0 holds the player; returns the run's exit code.
  int run(Player::Seen& seen, long pressAt = -1, long screenshotAt = -1, long quitAt = -1, bool showAlert = false) {
    engine::Engine engine;
    engine.addScene(0, "Test", [&](engine::Engine& e) {
      auto& p = e.createObject("player").addComponent<Player>();
      p.seen = &seen;
      p.pressAt = pressAt;
      p.screenshotAt = screenshotAt;
      p.quitAt = quitAt;
      p.showAlert = showAlert;
      return true;
    });
    engine::LogCapture quiet;
    int code = app::runWindowed(options_, engine);
    dataFolderAfter_ = engine.service<engine::DataFolder>() != nullptr;
    return code;
  }

  fs::path dir_;
  app::AppOptions options_;
  bool dataFolderAfter_ = true;
};

}  // namespace

TEST_F(RunWindowed, AScreenshotRunWritesFrameNAndExits) {
  options_.screenshotFile = (dir_ / "shot.png").string();
  options_.frames = 3;
  options_.safeArea = "0,10,96,140";
  Player::Seen seen;
  EXPECT_EQ(run(seen, -1, -1, -1, /*showAlert=*/true), 0);  // an alert must not block the run
  EXPECT_EQ(seen.frames, 3);
  EXPECT_GT(fs::file_size(options_.screenshotFile), 0u);
  EXPECT_EQ(seen.screen.width, 96 * static_cast<int>(seen.screen.dpiScale));
  EXPECT_FLOAT_EQ(seen.screen.safeArea.y, 10);
  EXPECT_FLOAT_EQ(seen.screen.safeArea.height, 140);
  EXPECT_TRUE(seen.hadDataFolder);
  EXPECT_FALSE(dataFolderAfter_);  // the services leave with the window
}

TEST_F(RunWindowed, EventsReachTheGameUntilTheWindowCloses) {
  Player::Seen seen;
  EXPECT_EQ(run(seen, /*pressAt=*/2, /*screenshotAt=*/3, /*quitAt=*/5), 0);
  EXPECT_EQ(seen.frames, 5);  // the close is seen before a sixth frame runs
  EXPECT_EQ(seen.pointerDownFrame, 3);
  EXPECT_EQ(seen.pointerAt, glm::vec2(10, 20) * seen.screen.dpiScale);
  int pngs = 0;
  for (const auto& f : fs::directory_iterator(options_.dataDir)) pngs += f.path().extension() == ".png";
  EXPECT_EQ(pngs, 1);  // F12
}

TEST_F(RunWindowed, FramesEndTheRunAndABadSafeAreaStopsItFirst) {
  options_.frames = 4;
  Player::Seen seen;
  EXPECT_EQ(run(seen), 0);
  EXPECT_EQ(seen.frames, 4);

  options_.safeArea = "wide";
  Player::Seen none;
  EXPECT_EQ(run(none), 2);
  EXPECT_EQ(none.frames, 0);
}
