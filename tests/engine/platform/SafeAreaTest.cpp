/*
 * Checks how a safe area is read from text and how it is applied to the screen. Parsing yields
 * either a rectangle or a message saying what is wrong; the screen update then clips such a
 * rectangle to the window, or takes the whole window when there is none.
 */
#include <gtest/gtest.h>

#include "engine/platform/SafeArea.h"

using engine::platform::parseSafeArea;
using engine::platform::updateScreen;

TEST(SafeArea, ParsesFourNumbersOrSaysWhatIsWrong) {
  struct Case {
    const char* text;
    bool ok;
    engine::Rect rect;
    // Only a part of the message, looked up with find(), so the rest of the wording can change
    // freely.
    const char* error;
  };
  const Case cases[] = {
      {"0,80,1080,2160", true, {0, 80, 1080, 2160}, ""},
      {"10.5,0,700,1200.25", true, {10.5f, 0, 700, 1200.25f}, ""},
      {"", false, {}, "expected x,y,width,height"},
      {"1,2,3", false, {}, "four numbers"},
      {"1,2,3,4,5", false, {}, "after the fourth"},
      {"1;2;3;4", false, {}, "four numbers"},
      {"a,b,c,d", false, {}, "expected x,y,width,height"},
      {"-1,0,10,10", false, {}, "0 or more"},
      {"0,0,0,10", false, {}, "more than 0"},
      {"0,0,nan,10", false, {}, "expected x,y,width,height"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    auto r = parseSafeArea(c.text, error);
    // Stops the test on a mismatch, since r is dereferenced below when the case should parse.
    ASSERT_EQ(r.has_value(), c.ok) << error;
    if (c.ok) {
      EXPECT_FLOAT_EQ(r->x, c.rect.x);
      EXPECT_FLOAT_EQ(r->y, c.rect.y);
      EXPECT_FLOAT_EQ(r->width, c.rect.width);
      EXPECT_FLOAT_EQ(r->height, c.rect.height);
    } else {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
}

TEST(SafeArea, TheScreenTakesTheWholeWindowOrTheSimulatedAreaClipped) {
  struct Case {
    const char* name;
    std::optional<engine::Rect> simulated;
    engine::Rect expected;
  };
  // The area is cut to the window of 1080 by 2340: from 100,100 at most 1080 - 100 = 980 by 2340 -
  // 100 = 2240 remain. An area wholly outside ends as an empty one at the far corner.
  const Case cases[] = {
      {"desktop", std::nullopt, {0, 0, 1080, 2340}},
      {"notched phone", engine::Rect{0, 80, 1080, 2160}, {0, 80, 1080, 2160}},
      {"larger than the screen", engine::Rect{100, 100, 5000, 5000}, {100, 100, 980, 2240}},
      {"outside the screen", engine::Rect{2000, 3000, 10, 10}, {1080, 2340, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Screen s;
    updateScreen(s, 1080, 2340, 2.0f, c.simulated);
    EXPECT_EQ(s.width, 1080);
    EXPECT_EQ(s.height, 2340);
    EXPECT_FLOAT_EQ(s.dpiScale, 2.0f);
    EXPECT_FLOAT_EQ(s.safeArea.x, c.expected.x);
    EXPECT_FLOAT_EQ(s.safeArea.y, c.expected.y);
    EXPECT_FLOAT_EQ(s.safeArea.width, c.expected.width);
    EXPECT_FLOAT_EQ(s.safeArea.height, c.expected.height);
  }
  // A window of no size still gives a width of 1 and a scale of 1, so dividing by either stays
  // defined.
  engine::Screen minimised;
  updateScreen(minimised, 0, 0, 0, std::nullopt);
  EXPECT_EQ(minimised.width, 1);
  EXPECT_FLOAT_EQ(minimised.dpiScale, 1.0f);
}
