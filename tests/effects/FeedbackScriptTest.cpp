/*
 * Drives a short praise text through growing, settling, holding and fading, and reads its scale,
 * alpha and phase between frames. Requests go through the static StartText, which reaches the
 * component the fixture created and restarts it at scale zero and full alpha. Frames then carry
 * the phase from 0 up to 3 and back to 0. Expected frame numbers rest on the fixed 60 frames a
 * second, and one frame must have run before a request counts.
 */
#include "effects/FeedbackScript.h"

#include <algorithm>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/math/MathUtil.h"
#include "tests/support/TestWorld.h"

namespace effects {
namespace {

using Color = FeedbackScript::ColorType;

class FeedbackScriptTest : public testing::Test {
 protected:
  FeedbackScriptTest() {
    engine::SceneObject& o = world.engine.createObject("Praise");
    text = &o.addComponent<engine::ui::Text>();
    group = &o.addComponent<engine::ui::CanvasGroup>();
    // Starts invisible, so an alpha of 1 after StartText can only come from the request.
    group->alpha = 0;
    praise = &o.addComponent<FeedbackScript>();
    praise->trScale = &o.transform();
    praise->text = text;
    praise->cg = group;
    // Red appears twice with different values to show which entry a lookup takes, and Blue is left
    // out for the test of a missing colour.
    praise->myColors = {{"White", Color::White, {1, 1, 1, 1}},
                        {"Red", Color::Red, {1, 0.2f, 0.2f, 1}},
                        {"Yellow", Color::Yellow, {1, 0.9f, 0.1f, 1}},
                        {"Red again", Color::Red, {0, 1, 0, 1}}};
    // StartText ignores requests until the component has had its first frame.
    world.runFrame();
  }
  float scale() const { return praise->trScale->localScale().x; }

  testing_support::TestWorld world{60};
  FeedbackScript* praise = nullptr;
  engine::ui::Text* text = nullptr;
  engine::ui::CanvasGroup* group = nullptr;
};

TEST_F(FeedbackScriptTest, GrowsPastFullSizeSettlesHoldsAndFades) {
  FeedbackScript::StartText("WOW!", Color::Yellow, 1, 8);
  EXPECT_EQ(text->text(), "WOW!");
  EXPECT_EQ(text->color(), glm::vec4(1, 0.9f, 0.1f, 1));
  EXPECT_EQ(scale(), 0);
  EXPECT_EQ(group->alpha, 1);

  // The frame on which each phase is first seen, at 60 frames a second.
  std::vector<int> firstFrameOfPhase(4, -1);
  float largest = 0;
  // The cap of 120 ends the loop even if the animation never finishes; a normal run is over soon
  // after frame 73.
  for (int frame = 1; frame <= 120 && praise->animating(); ++frame) {
    world.runFrame();
    largest = std::max(largest, scale());
    // Only the first sighting is kept, so the return to phase 0 at the end does not overwrite
    // frame 1.
    if (firstFrameOfPhase[praise->phase()] < 0) firstFrameOfPhase[praise->phase()] = frame;
  }
  // 1.25·√3 at 16 per second: 9 frames; 0.25·√3 at 8 per second: 4 more; the hold counts the
  // settling frame and ends once the summed steps reach 1 s (sixty float steps of 1/60 fall a hair
  // short, so on the 61st); then 1/8 s of fading.
  EXPECT_EQ(firstFrameOfPhase[1], 9);
  // The √3 comes from moving the scale as a vector: from (0, 0, 0) to (1.25, 1.25, 1.25) is 2.17
  // long, which at 16 a second takes 8.1 frames and so ends on the ninth. Coming back by 0.43 at 8
  // a second takes 3.25 frames, hence four more.
  EXPECT_EQ(firstFrameOfPhase[2], 13);
  EXPECT_EQ(firstFrameOfPhase[3], 73);
  EXPECT_FLOAT_EQ(largest, 1.25f);
  EXPECT_FALSE(praise->animating());
  EXPECT_EQ(praise->phase(), 0);
  EXPECT_EQ(group->alpha, 0) << "lands exactly on zero and stays invisible";
  EXPECT_EQ(scale(), 1);
  world.runFrames(30);
  EXPECT_EQ(group->alpha, 0);
}

TEST_F(FeedbackScriptTest, ANewTextDuringTheFadeStartsOverAtFullAlpha) {
  FeedbackScript::StartText("NICE!", Color::White, 0.1f, 8);
  while (praise->phase() != 3) world.runFrame();
  world.runFrames(2);
  // Without a fade already under way, the check for full alpha below would prove nothing.
  ASSERT_LT(group->alpha, 1);
  FeedbackScript::StartText("SUPER!", Color::Red, 1, 8);
  EXPECT_EQ(text->text(), "SUPER!");
  EXPECT_EQ(group->alpha, 1);
  EXPECT_EQ(scale(), 0);
  EXPECT_EQ(praise->phase(), 0);
  EXPECT_EQ(text->color(), glm::vec4(1, 0.2f, 0.2f, 1)) << "the first entry of a colour wins";
}

TEST_F(FeedbackScriptTest, AColourWithoutAnEntryIsOpaqueBlack) {
  FeedbackScript::StartText("GOOD!", Color::Blue);
  EXPECT_EQ(text->color(), glm::vec4(0, 0, 0, 1));
}

TEST_F(FeedbackScriptTest, WithNoHoldTheFadeBeginsTheFrameAfterSettling) {
  FeedbackScript::StartText("GREAT!", Color::White, 0, 8);
  int frame = 0;
  // Phase 2 is never seen here: with a hold of zero, the frame that settles the scale goes from
  // phase 1 straight to 3. The limit of 60 keeps a stuck animation from hanging the test.
  while (praise->phase() < 2 && frame < 60) {
    world.runFrame();
    ++frame;
  }
  EXPECT_EQ(praise->phase(), 3) << "the settling frame also ends the hold";
  EXPECT_EQ(group->alpha, 1);
  world.runFrame();
  EXPECT_LT(group->alpha, 1);
}

TEST_F(FeedbackScriptTest, StoppedGameTimeFreezesTheText) {
  FeedbackScript::StartText("AWESOME!", Color::White);
  world.runFrames(3);
  const float frozen = scale();
  world.engine.time().timeScale = 0;
  // Frames keep running, but each has a game time step of zero, so neither scale nor phase may
  // advance.
  world.runFrames(100);
  EXPECT_EQ(scale(), frozen);
  EXPECT_EQ(praise->phase(), 0);
}

TEST_F(FeedbackScriptTest, TheRandomFormPicksEveryWordOfTheListAndTracesIt) {
  EXPECT_EQ(praise->str.size(), 11u);
  EXPECT_EQ(praise->str.front(), "AMAZING!");
  EXPECT_EQ(praise->str.back(), "SUPER!");
  // Three words instead of eleven make it all but certain that 200 even draws hit every one.
  praise->str = {"ONE", "TWO", "THREE"};
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    FeedbackScript::StartText(Color::Red);
    seen.insert(text->text());
  }
  EXPECT_EQ(seen, (std::set<std::string>{"ONE", "TWO", "THREE"}));
  const auto events = world.engine.trace().events("praise");
  // One trace event per request, even though each request interrupts the text before it.
  ASSERT_EQ(events.size(), 200u);
  EXPECT_EQ(events.back()["text"], text->text());
  EXPECT_EQ(events.back()["color"], "Red");
}

// Does without the fixture because that already runs a frame. Only text is wired up, so the
// accepted second request also has to work with no colour table filled in.
TEST(FeedbackScriptStart, CallsBeforeTheFirstFrameAreIgnored) {
  testing_support::TestWorld world;
  engine::SceneObject& o = world.engine.createObject("Praise");
  auto& text = o.addComponent<engine::ui::Text>();
  auto& praise = o.addComponent<FeedbackScript>();
  praise.text = &text;
  FeedbackScript::StartText("WOW!", FeedbackScript::ColorType::Red);
  EXPECT_EQ(text.text(), "");
  world.runFrame();
  FeedbackScript::StartText("WOW!", FeedbackScript::ColorType::Red);
  EXPECT_EQ(text.text(), "WOW!");
}

}  // namespace
}  // namespace effects
