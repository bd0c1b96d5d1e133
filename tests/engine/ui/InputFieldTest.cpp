// The one-line input field: focus by press, typing, editing keys, content types, end of editing.
#include <gtest/gtest.h>

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiWorld.h"

using namespace engine::ui;
using testing_support::UiWorld;

namespace {

// The members are built in declaration order and each refers to earlier ones: the canvas needs the
// world, the background needs the canvas, and the field and both labels need the background. Keep
// that order.
class InputFieldFixture : public testing::Test {
 protected:
  UiWorld w;
  Canvas& canvas = w.makeCanvas();
  Image& background = w.makeImage(canvas.object(), "Level Field", {100, 600}, {400, 80});
  InputField& field = background.object().addComponent<InputField>();
  Text& label = w.makeRect(background.object(), "Text", {10, 0}, {380, 80}).addComponent<Text>();
  Text& placeholder = w.makeRect(background.object(), "Placeholder", {10, 0}, {380, 80}).addComponent<Text>();
  int changed = 0, ended = 0;

  void SetUp() override {
    field.textComponent = &label;
    field.placeholder = &placeholder;
    placeholder.setText("Level...");
    field.onValueChanged.addListener([this] { ++changed; });
    field.onEndEdit.addListener([this] { ++ended; });
    w.runFrame();
  }
  // Delivers the whole string as the text of a single frame, so "12" arrives as one edit, not two.
  void type(const std::string& s) {
    w.engine.input().beginFrame();
    w.engine.input().textEntered = s;
    w.engine.frame(w.frameStep());
  }
  // The key stays down while the frame runs and is released only afterwards, so the field can see
  // the press.
  void key(engine::Key k) {
    w.engine.input().beginFrame();
    w.engine.input().pressKey(k);
    w.engine.frame(w.frameStep());
    w.engine.input().releaseKey(k);
  }
  // The field's centre: 100 + 400 / 2 = 300 and 600 + 80 / 2 = 640 in canvas units, turned into
  // screen pixels.
  glm::vec2 fieldPixel() { return w.pixelOf({300, 640}); }
};

}  // namespace

TEST_F(InputFieldFixture, TypingNeedsTheFocus) {
  type("12");
  EXPECT_EQ(field.text(), "");
  EXPECT_TRUE(placeholder.enabled());
  w.tap(fieldPixel());
  ASSERT_TRUE(field.isFocused());
  EXPECT_TRUE(w.ui.wantsTextInput());
  EXPECT_FALSE(placeholder.enabled());
  type("12");
  type("3");
  EXPECT_EQ(field.text(), "123");
  EXPECT_EQ(label.text(), "123");
  // One change for "12" and one for "3"; the text typed before the focus counted for nothing.
  EXPECT_EQ(changed, 2);
}

TEST_F(InputFieldFixture, EditingKeysMoveTheCaretAndDelete) {
  w.tap(fieldPixel());
  type("héllo");
  // The caret counts bytes, not letters: in UTF-8 this text has five letters but ends at byte 6.
  EXPECT_EQ(field.caretPosition(), field.text().size());
  key(engine::Key::Backspace);
  EXPECT_EQ(field.text(), "héll");
  key(engine::Key::Home);
  key(engine::Key::Right);
  key(engine::Key::Delete);  // the two-byte é goes whole
  EXPECT_EQ(field.text(), "hll");
  // Delete left the caret after the "h", so the "e" goes in at position 1.
  type("e");
  EXPECT_EQ(field.text(), "hell");
  key(engine::Key::End);
  key(engine::Key::Left);
  // End puts the caret at 4 and Left moves it to 3, before the last "l".
  type("!");
  EXPECT_EQ(field.text(), "hel!l");
}

TEST_F(InputFieldFixture, IntegerFieldsAndLimitsFilterTyping) {
  field.contentType = ContentType::IntegerNumber;
  field.characterLimit = 4;
  w.tap(fieldPixel());
  // The letter is dropped, and so is the second minus, since a minus may only lead the number.
  type("-1a2-");
  EXPECT_EQ(field.text(), "-12");
  // "-12" leaves room for one more character under the limit of 4, so only the 3 is kept.
  type("345");
  EXPECT_EQ(field.text(), "-123");
  // Text set from code passes the same filter as typing.
  field.setText("  7x8");
  EXPECT_EQ(field.text(), "78");
}

TEST_F(InputFieldFixture, ReturnOrAPressElsewhereEndsTheEdit) {
  w.tap(fieldPixel());
  type("5");
  key(engine::Key::Return);
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(ended, 1);
  type("6");
  EXPECT_EQ(field.text(), "5");

  w.tap(fieldPixel());
  w.tap(w.pixelOf({600, 100}));  // on nothing
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(ended, 2);
  EXPECT_FALSE(placeholder.enabled());  // there is text
}

TEST_F(InputFieldFixture, HidingTheFieldDropsItsFocus) {
  w.tap(fieldPixel());
  background.object().setActive(false);
  // No frame has run since the object was hidden, so the focus must read as gone at once.
  EXPECT_EQ(w.ui.focusedField(), nullptr);
  EXPECT_FALSE(field.isFocused());
  type("9");
  EXPECT_EQ(field.text(), "");
}

TEST_F(InputFieldFixture, CaretIsDrawnAtTheTextEndWhileFocused) {
  w.tap(fieldPixel());
  type("42");
  w.ui.layout();
  UiMesh m;
  field.populate(m, {1.0f});
  ASSERT_EQ(m.quadCount(), 1u);
  float caretX = (m.vertices[0].position.x + m.vertices[1].position.x) * 0.5f;
  // caretPosition(2), after both digits, is relative to the label rectangle's lower corner. Adding
  // rect().min makes it label-local, and toCanvas then gives the canvas units that the mesh uses.
  glm::vec2 end = label.layout().caretPosition(2) + label.rect().min;
  EXPECT_NEAR(caretX, apply(label.toCanvas(), end).x, 1e-3f);
}
