// The dropdown: opening, picking, closing outside, value changes.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiWorld.h"

using namespace engine::ui;
using testing_support::UiWorld;

namespace {

// Members are initialised in the order they are declared, and each builds on those above it: the
// box needs the canvas, the dropdown and caption need the box. Keep that order when adding to
// them.
class DropdownFixture : public testing::Test {
 protected:
  UiWorld w;
  Canvas& canvas = w.makeCanvas();
  Image& box = w.makeImage(canvas.object(), "Looks", {200, 800}, {320, 64});
  Dropdown& dropdown = box.object().addComponent<Dropdown>();
  Text& caption = w.makeRect(box.object(), "Caption", {0, 0}, {320, 64}).addComponent<Text>();
  int changes = 0;

  void SetUp() override {
    dropdown.options = {"strongGuy", "dummy", "robot"};
    dropdown.captionText = &caption;
    dropdown.itemHeight = 60;
    dropdown.onValueChanged.addListener([this] { ++changes; });
    w.runFrame();
  }
  // Items hang below the box, 60 units each after 6 units of padding.
  glm::vec2 itemPixel(int index) { return w.pixelOf({360, 800 - 4 - 6 - 30 - 60.0f * static_cast<float>(index)}); }
};

}  // namespace

TEST_F(DropdownFixture, CaptionShowsTheValue) {
  EXPECT_EQ(caption.text(), "strongGuy");
  // The caption must follow at once, with no frame run in between, while the listener stays
  // uncalled.
  dropdown.setValueWithoutNotify(2);
  EXPECT_EQ(caption.text(), "robot");
  EXPECT_EQ(changes, 0);
}

TEST_F(DropdownFixture, PickingAnOptionSetsTheValueOnceAndCloses) {
  // The box spans x 200 to 520 and y 800 to 864, so this point lies inside it and opens the list.
  w.tap(w.pixelOf({360, 830}));
  ASSERT_TRUE(dropdown.isOpen());
  // Item 1 is aimed at y = 800 - 4 - 6 - 30 - 60 = 700; the 30 is half an item, which puts the tap
  // in its middle.
  w.tap(itemPixel(1));
  EXPECT_FALSE(dropdown.isOpen());
  EXPECT_EQ(dropdown.value(), 1);
  EXPECT_EQ(caption.text(), "dummy");
  EXPECT_EQ(changes, 1);

  // Picking the option already chosen changes nothing.
  w.tap(w.pixelOf({360, 830}));
  // The tap before this one opened the list again. A listener run on each pick, not on each
  // change, would bring the count to 2.
  w.tap(itemPixel(1));
  EXPECT_EQ(changes, 1);
}

TEST_F(DropdownFixture, APressOutsideClosesWithoutReachingWhatIsBehind) {
  // Covers (0, 0) to (200, 200), so the taps at (100, 100) would click it if nothing stood in
  // front.
  Image& other = w.makeImage(canvas.object(), "Other", {0, 0}, {200, 200});
  int clicks = 0;
  other.object().addComponent<Button>().onClick.addListener([&] { ++clicks; });
  w.tap(w.pixelOf({360, 830}));
  ASSERT_TRUE(dropdown.isOpen());
  w.tap(w.pixelOf({100, 100}));
  EXPECT_FALSE(dropdown.isOpen());
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(dropdown.value(), 0);
  EXPECT_EQ(changes, 0);
  w.tap(w.pixelOf({100, 100}));  // closed: the button works again
  EXPECT_EQ(clicks, 1);
}

TEST_F(DropdownFixture, ValueIsHeldToTheOptions) {
  // Three options allow 0 to 2, so 7 becomes 2 and, further down, -3 becomes 0.
  dropdown.setValue(7);
  EXPECT_EQ(dropdown.value(), 2);
  EXPECT_EQ(changes, 1);
  dropdown.setValue(-3);
  EXPECT_EQ(dropdown.value(), 0);
  dropdown.options.clear();
  // The value is already 0 and stays there, so the caption check below needs setValue to read the
  // options afresh even when the number does not change.
  dropdown.setValue(1);
  EXPECT_EQ(dropdown.value(), 0);
  EXPECT_EQ(caption.text(), "");
}

TEST_F(DropdownFixture, ReopeningReusesTheListAndFollowsNewOptions) {
  w.tap(w.pixelOf({360, 830}));
  // Counted while the list is open, so its objects are included. An equal count at the next
  // opening means that none were made a second time.
  size_t objects = w.engine.objectCount();
  w.tap(w.pixelOf({360, 830}));  // a press on the box while open closes it (the blocker takes it)
  EXPECT_FALSE(dropdown.isOpen());
  w.tap(w.pixelOf({360, 830}));
  EXPECT_EQ(w.engine.objectCount(), objects);
  w.tap(w.pixelOf({0, 0}));
  dropdown.options.push_back("ghost");
  w.tap(w.pixelOf({360, 830}));
  w.tap(itemPixel(3));
  EXPECT_EQ(dropdown.value(), 3);
}

TEST_F(DropdownFixture, HidingTheDropdownClosesItsList) {
  w.tap(w.pixelOf({360, 830}));
  ASSERT_TRUE(dropdown.isOpen());
  canvas.object().setActive(false);
  EXPECT_FALSE(dropdown.isOpen());
  canvas.object().setActive(true);
  w.tap(w.pixelOf({100, 100}));  // nothing blocks: the list did not come back
  EXPECT_FALSE(dropdown.isOpen());
  // The point where the first item was now hits no graphic, so the list's own objects are hidden
  // too, not just marked closed.
  EXPECT_EQ(w.ui.raycast(itemPixel(0)).graphic, nullptr);
}
