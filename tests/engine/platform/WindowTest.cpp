// The real window: skipped where no GL context can be made (CI runs it under Xvfb).
#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/Window.h"

using engine::platform::Window;

namespace {

// Returns null when no window or context can be made, and each test then skips. The last argument
// of setenv, 0, keeps a video driver already chosen in the environment. The size is small and
// unequal on purpose of the checks: 64 × 96 shows up a width and height that were swapped.
std::unique_ptr<Window> openTestWindow() {
  // Without a display, Mesa's offscreen EGL still gives a real context.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  engine::platform::WindowSettings s;
  s.title = "test";
  s.width = 64;
  s.height = 96;
  s.hidden = true;
  s.fitToDisplay = false;
  engine::LogCapture quiet;
  return Window::open(s);
}

}  // namespace

TEST(Window, OpensAGlContextAndItsScreenshotsAreUpright) {
  auto window = openTestWindow();
  if (!window) GTEST_SKIP() << "no GL context here";
  EXPECT_GE(window->pixelWidth(), 64);
  EXPECT_GE(window->pixelHeight(), 96);
  EXPECT_GT(window->dpiScale(), 0.0f);
  EXPECT_FALSE(window->glDescription().empty());

  // Top half red, bottom half blue, as GL sees it (origin bottom left).
  const int w = window->pixelWidth(), h = window->pixelHeight();
  glViewport(0, 0, w, h);
  glEnable(GL_SCISSOR_TEST);
  // glClear obeys the scissor box but not the viewport, so the scissor alone splits the picture.
  // Taking h - h / 2 here and h / 2 below covers an odd height without a gap: 97 rows give 48 blue
  // and 49 red.
  glScissor(0, h / 2, w, h - h / 2);
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glScissor(0, 0, w, h / 2);
  glClearColor(0, 0, 1, 0);  // alpha 0 must still give an opaque picture
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);

  // The process id keeps test runs going on at the same time from writing to one file.
  auto path = std::filesystem::temp_directory_path() / ("pileup-window-test-" + std::to_string(getpid()) + ".png");
  ASSERT_TRUE(engine::platform::writeWindowPng(path.string(), w, h));
  int pw = 0, ph = 0, channels = 0;
  // The final 4 asks for four bytes a pixel whatever the file holds; the offsets below count on
  // it.
  unsigned char* px = stbi_load(path.c_str(), &pw, &ph, &channels, 4);
  // Removed before the assertion, so a picture that fails to load leaves no file behind.
  std::filesystem::remove(path);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(pw, w);
  EXPECT_EQ(ph, h);
  const unsigned char* top = px;
  // stb_image gives the top row first, so the last row starts (ph - 1) · pw pixels in: for 64 × 96
  // that is 95 · 64 · 4 = 24320 bytes.
  const unsigned char* bottom = px + (static_cast<size_t>(ph - 1) * pw) * 4;
  EXPECT_EQ((std::vector<int>{top[0], top[1], top[2], top[3]}), (std::vector<int>{255, 0, 0, 255}));
  EXPECT_EQ((std::vector<int>{bottom[0], bottom[1], bottom[2], bottom[3]}), (std::vector<int>{0, 0, 255, 255}));
  stbi_image_free(px);
  window->swap();
}

TEST(Window, AScreenshotThatCannotBeWrittenIsLogged) {
  auto window = openTestWindow();
  if (!window) GTEST_SKIP() << "no GL context here";
  engine::LogCapture log;
  EXPECT_FALSE(engine::platform::writeWindowPng("/nonexistent-folder/x.png", window->pixelWidth(), window->pixelHeight()));
  EXPECT_TRUE(log.contains(engine::LogLevel::Error, "cannot write"));
  // A picture without any pixels must be refused even where the folder exists.
  EXPECT_FALSE(engine::platform::writeWindowPng("/tmp/x.png", 0, 0));
}
