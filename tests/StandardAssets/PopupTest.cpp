// The popup components: group lists with break points, the pop, the image fade-in, the button.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "level/GameManager.h"
#include "StandardAssets/AnimationPopup.h"
#include "StandardAssets/AnimationPopupList.h"
#include "StandardAssets/ButtonClick.h"
#include "StandardAssets/ImageFadeIn.h"
#include "tests/StandardAssets/ShellWorld.h"

namespace StandardAssets {
namespace {

// Fixture that builds popup lists on panels that are switched off; a test starts a list by
// switching its panel on and then steps the frames. The break points are static and shared by all
// lists, so tests that count or release them clear them first.
class Popups : public ::testing::Test, public testing_support::ShellWorld {
 public:
  // A list on an inactive panel, with `groups` groups of one inactive element each.
  AnimationPopupList& makeList(int groups, bool listMode, std::vector<int> breakPoints = {}) {
    engine::SceneObject& panel = engine.createObject("Panel " + std::to_string(lists_++));
    // Switched off before the list is added, so that the mode and the groups are complete when the
    // first enabling starts it.
    panel.setActive(false);
    auto& list = panel.addComponent<AnimationPopupList>();
    list.onlyAnimationList = listMode;
    for (int g = 0; g < groups; ++g) {
      engine::SceneObject& e = engine.createObject("Element " + std::to_string(g), &panel.transform());
      e.setActive(false);
      AnimationPopupList::ChildList group;
      group.child.push_back(&e);
      // Marks the group if its index is among the break points: {1} makes the second group the one
      // that holds.
      for (int b : breakPoints) group.isBreakPoint |= b == g;
      list.parentList.childList.push_back(group);
    }
    return list;
  }
  // How many of the list's groups are showing, in order ("110" = the first two).
  static std::string shown(const AnimationPopupList& list) {
    std::string s;
    // Judges a group by its first element and by that element's own switch, so the result holds
    // even while the panel itself is off.
    for (const auto& g : list.parentList.childList) s += g.child[0]->activeSelf() ? '1' : '0';
    return s;
  }

 private:
  int lists_ = 0;
};

// The step of 0.125 s is 7.5 frames, so the second group is still missing after 7 frames and there
// after 8. Another 8 frames bring the third.
TEST_F(Popups, AListShowsItsGroupsAnEighthOfARealSecondApartAndStartsOverOnEachEnabling) {
  AnimationPopupList& list = makeList(3, true);
  engine.time().timeScale = 0;  // the game paused: the groups still come
  list.object().setActive(true);
  EXPECT_EQ("100", shown(list));
  runFrames(7);  // 0.117 s
  EXPECT_EQ("100", shown(list));
  runFrame();
  EXPECT_EQ("110", shown(list));
  runFrames(8);
  EXPECT_EQ("111", shown(list));

  // In this mode switching the panel off hides the groups again, unlike a staged list, which keeps
  // them.
  list.object().setActive(false);
  EXPECT_EQ("000", shown(list));
  list.object().setActive(true);
  EXPECT_EQ("100", shown(list)) << "from the first again";
}

TEST_F(Popups, ListsSwitchedOffMidwayDropTheirPendingStep) {
  AnimationPopupList& list = makeList(3, true);
  list.object().setActive(true);
  // Three frames are 0.05 s, so the second group is still waiting when the panel goes off.
  runFrames(3);
  list.object().setActive(false);
  // Long enough for all the remaining steps, had the pending one survived.
  runSeconds(0.5);
  EXPECT_EQ("000", shown(list));
}

// Group 0 shows at once and group 1 an eighth of a second later, where the list holds. The rest of
// the 0.5 s would have been enough for all four groups.
TEST_F(Popups, AStagedListHoldsAtABreakPointUntilReleased) {
  AnimationPopupList::breakPoints().clear();
  AnimationPopupList& list = makeList(4, false, {1});
  list.object().setActive(true);
  runSeconds(0.5);
  EXPECT_EQ("1100", shown(list));
  ASSERT_EQ(1u, AnimationPopupList::breakPoints().size());

  // The release itself shows the group after the break point; from there the usual step of an
  // eighth of a second applies again.
  AnimationPopupList::RemoveLastBreakPoint();
  EXPECT_EQ("1110", shown(list)) << "the next group at once";
  EXPECT_TRUE(AnimationPopupList::breakPoints().empty());
  runSeconds(0.125);
  EXPECT_EQ("1111", shown(list));
  AnimationPopupList::RemoveLastBreakPoint();  // nothing holds: nothing happens
}

// The break points work as a stack. The second list was switched on last, so the first release
// goes to it and the first list waits for the next one.
TEST_F(Popups, HoldingListsAreReleasedLatestFirst) {
  AnimationPopupList::breakPoints().clear();
  AnimationPopupList& first = makeList(2, false, {0});
  AnimationPopupList& second = makeList(2, false, {0});
  first.object().setActive(true);
  second.object().setActive(true);
  AnimationPopupList::RemoveLastBreakPoint();
  EXPECT_EQ("10", shown(first));
  EXPECT_EQ("11", shown(second));
  AnimationPopupList::RemoveLastBreakPoint();
  EXPECT_EQ("11", shown(first));
}

TEST_F(Popups, AStagedPanelSwitchedOffWhileHoldingKeepsWhatItShowed) {
  AnimationPopupList::breakPoints().clear();
  AnimationPopupList& list = makeList(3, false, {1});
  list.object().setActive(true);
  runSeconds(0.3);
  // The list's entry among the break points stays as well, although its panel is now off.
  list.object().setActive(false);
  EXPECT_EQ("110", shown(list)) << "shown groups stay on";
  list.object().setActive(true);
  EXPECT_EQ(1, list.index());
  // One entry is from the first hold and one from the enabling just now, both for the same list.
  // The release below takes off one of them.
  EXPECT_EQ(2u, AnimationPopupList::breakPoints().size()) << "it holds at the same group again";
  AnimationPopupList::RemoveLastBreakPoint();
  EXPECT_EQ("111", shown(list));
  EXPECT_EQ(1u, AnimationPopupList::breakPoints().size());
}

// A release while the panel is off only moves the index from 0 to 1. The group at that index is
// shown when the panel is next switched on.
TEST_F(Popups, AListReleasedWhileSwitchedOffGoesOnWhenNextSwitchedOn) {
  AnimationPopupList::breakPoints().clear();
  AnimationPopupList& list = makeList(3, false, {0});
  list.object().setActive(true);
  list.object().setActive(false);
  AnimationPopupList::RemoveLastBreakPoint();
  EXPECT_EQ("100", shown(list)) << "nothing shows while the list is off";
  EXPECT_EQ(1, list.index());
  EXPECT_TRUE(AnimationPopupList::breakPoints().empty());
  runSeconds(0.5);
  EXPECT_EQ("100", shown(list));

  list.object().setActive(true);
  EXPECT_EQ("110", shown(list)) << "the next group at once";
  runSeconds(0.125);
  EXPECT_EQ("111", shown(list));
  EXPECT_TRUE(AnimationPopupList::breakPoints().empty());
}

TEST_F(Popups, AMissingElementIsReportedAndTheOthersStillShow) {
  AnimationPopupList& list = makeList(1, true);
  // The null goes in front, so the real element becomes child[1] and is reached only if the list
  // carries on past the gap. shown() can't be used here, as it reads child[0].
  list.parentList.childList[0].child.insert(list.parentList.childList[0].child.begin(), nullptr);
  list.object().setActive(true);
  EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "SA: AnimationPopupList - Null GameObject"));
  EXPECT_TRUE(list.parentList.childList[0].child[1]->activeSelf());
}

TEST(PopCurve, RisesToATenthOverTheSizeAtHalfTimeAndSettlesOnIt) {
  const engine::Curve curve = AnimationPopup::BuiltInCurve();
  // Times outside 0 to 1 give the value at the nearer end: 0 before the start and 1 after the
  // finish.
  EXPECT_EQ(0.0f, curve.evaluate(-1.0f));
  EXPECT_EQ(1.1f, curve.evaluate(0.5f));
  EXPECT_EQ(1.0f, curve.evaluate(1.0f));
  EXPECT_EQ(1.0f, curve.evaluate(2.0f));
  float previous = 0, highest = 0;
  // The samples include exactly 0.5, so the peak itself is among them. The maximum over all of
  // them shows that the curve doesn't rise above 1.1 in its second half either.
  for (int i = 1; i <= 100; ++i) {
    const float v = curve.evaluate(i / 100.0f);
    if (i <= 50) {
      EXPECT_GE(v, previous) << "it rises all the way to half-time";
    }
    highest = std::max(highest, v);
    previous = v;
  }
  EXPECT_FLOAT_EQ(1.1f, highest);
}

TEST_F(Popups, APopGrowsPastItsSizeAndSettlesOnItInAQuarterSecond) {
  engine::SceneObject& o = engine.createObject("Box");
  o.setActive(false);
  // Set to 2 before the popup is added, so that the curve is multiplied by a size other than 1:
  // the peak of 1.1 must come out as 2.2.
  o.transform().setLocalScale(glm::vec3(2.0f));
  auto& pop = o.addComponent<AnimationPopup>();
  o.setActive(true);
  EXPECT_EQ(0.0f, o.transform().localScale().x) << "never a frame at full size";
  runFrames(7);  // 0.117 s: just before half-time
  EXPECT_GT(o.transform().localScale().x, 2.15f);
  EXPECT_LE(o.transform().localScale().x, 2.2f);
  EXPECT_EQ(o.transform().localScale().x, o.transform().localScale().z);
  // Fifteen frames in all, which is the whole quarter second.
  runFrames(8);
  EXPECT_FALSE(pop.running());
  EXPECT_EQ(2.0f, o.transform().localScale().y);

  // Played in reverse the pop ends at size 0, but it must leave the object switched on.
  pop.StartPopup(true);
  runSeconds(0.3);
  EXPECT_EQ(0.0f, o.transform().localScale().x) << "reversed, it shrinks to nothing";
  EXPECT_TRUE(o.activeSelf());
}

TEST_F(Popups, AnImageFadesInOnRealTimeEachTimeItIsEnabled) {
  engine::SceneObject& o = engine.createObject("Backdrop");
  auto& image = o.addComponent<engine::ui::Image>();
  // Set before ImageFadeIn is added, as this is the colour the fade has to return to.
  image.setColor({0.2f, 0.4f, 0.6f, 0.8f});
  o.setActive(false);
  o.addComponent<ImageFadeIn>();
  engine.time().timeScale = 0;
  // The second pass shows that the full colour is remembered: by then the image itself has been
  // left at zero by the disabling.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    o.setActive(true);
    EXPECT_EQ(glm::vec4(0.0f), image.color());
    runFrames(6);  // 0.1 s of 0.25
    // 0.1 s of 0.25 s is a share of 0.4, which scales all four channels and not just the alpha:
    // 0.4 * 0.8 = 0.32 here, and 0.08 for the red.
    EXPECT_NEAR(0.4f * 0.8f, image.color().a, 1e-4f);
    EXPECT_NEAR(0.4f * 0.2f, image.color().r, 1e-4f);
    runSeconds(0.2);
    EXPECT_EQ(glm::vec4(0.2f, 0.4f, 0.6f, 0.8f), image.color());
    o.setActive(false);
    EXPECT_EQ(glm::vec4(0.0f), image.color());
  }
}

// Adds one button and a count of its actions to the popup fixture. Tests send the pointer events
// in the order a finger would, down, up, then click, and look at the count, the scale and the
// haptic events.
class Buttons : public Popups {
 public:
  Buttons() {
    engine::SceneObject& o = engine.createObject("Button");
    button = &o.addComponent<ButtonClick>();
    button->onClick.addListener([this] { ++acted; });
    // Gives the button its first frame before a test presses it.
    runFrame();
  }
  void press() {
    // A static switch outside the button, set before each press so that the haptic is not held
    // back.
    level::GameManager::canPlayHaptic = true;
    button->onPointerDown({});
  }
  // Passing false stands for a finger that slid off the button before lifting: an up without a
  // click.
  void release(bool click = true) {
    button->onPointerUp({});
    if (click) button->onPointerClick({});
  }
  float scale() const { return button->transform().localScale().x; }

  ButtonClick* button = nullptr;
  int acted = 0;
};

TEST_F(Buttons, AClickActsWithALightTickAndTheButtonDipsWhileHeld) {
  press();
  EXPECT_EQ(0, acted);
  runSeconds(0.5);
  EXPECT_EQ(0.875f, scale()) << "down and held there";
  release();
  EXPECT_EQ(1, acted);
  ASSERT_EQ(1u, events("haptic").size());
  EXPECT_EQ("LightImpact", events("haptic")[0]["type"]);
  // The button is back at full size within 0.1 s, and its animation must have ended too.
  runSeconds(0.1);
  EXPECT_EQ(1.0f, scale());
  EXPECT_FALSE(button->animating());
}

TEST_F(Buttons, ASingleClickButtonActsOnceAndOnlyDipsAfterwards) {
  button->singleClick = true;
  // The 0.2 s between the clicks let the button rise fully, so the later clicks are refused
  // because one was already used, not because an animation is running.
  for (int i = 0; i < 3; ++i) {
    press();
    release();
    runSeconds(0.2);
  }
  EXPECT_EQ(1, acted);
  // Switching the button off and on must not give it a second click.
  button->object().setActive(false);
  button->object().setActive(true);
  press();
  release();
  EXPECT_EQ(1, acted) << "also across disabling";
}

// The same press and release would otherwise act on the click, so a count of 1 also shows that the
// click is ignored in this mode.
TEST_F(Buttons, AHoldButtonActsOnThePressAndNotAgainOnTheClick) {
  button->callOnHold = true;
  press();
  EXPECT_EQ(1, acted);
  release();
  EXPECT_EQ(1, acted);
}

TEST_F(Buttons, AReleaseOffTheButtonDoesNotActButStillRisesBack) {
  press();
  runSeconds(0.1);
  // No click follows, so the action stays out, but the up event alone must bring the scale back to
  // 1.
  release(false);
  runSeconds(0.2);
  EXPECT_EQ(0, acted);
  EXPECT_EQ(1.0f, scale());
}

}  // namespace
}  // namespace StandardAssets
