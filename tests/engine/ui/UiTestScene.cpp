/*
 * Builds a canvas of images, texts, fills and controls in code, then plays a few frames of input
 * so that it ends in a fixed state fit for a picture. Positions are in canvas units from the
 * parent's lower-left corner, and later siblings lie over earlier ones, so the order of creation
 * is the order of drawing. The objects belong to the engine of the world passed in, so the scene's
 * pointers are good only while that world lives. The input steps come last and in a set order,
 * because focus, the held pointer and the open list can disturb one another.
 */
#include "tests/engine/ui/UiTestScene.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextEffects.h"
#include "engine/ui/TextureStore.h"

namespace testing_support {

using namespace engine::ui;
using engine::Color;

namespace {

// Returns the text so that the caller can add effects, in the order in which they are to apply.
// Position and size are those of its rectangle; the alignment then places the string inside it.
Text& addText(UiWorld& w, engine::SceneObject& parent, const char* name, glm::vec2 at, glm::vec2 size, const char* s,
              const char* font, int fontSize, Color color, TextAnchor align = TextAnchor::MiddleCenter) {
  Text& t = w.makeRect(parent, name, at, size).addComponent<Text>();
  t.setText(s);
  t.setFont(font);
  t.setFontSize(fontSize);
  t.setColor(color);
  t.setAlignment(align);
  return t;
}

void outline(Text& t, glm::vec2 d, Color c) {
  auto& o = t.object().addComponent<Outline>();
  o.effectDistance = d;
  o.effectColor = c;
}
void shadow(Text& t, glm::vec2 d, Color c) {
  auto& s = t.object().addComponent<Shadow>();
  s.effectDistance = d;
  s.effectColor = c;
}

}  // namespace

UiTestScene::UiTestScene(UiWorld& w) {
  const Color black{0, 0, 0, 1}, white{1, 1, 1, 1};
  canvas = &w.makeCanvas("Test Canvas");
  engine::SceneObject& root = canvas->object();

  Image& sky = w.makeImage(root, "Background", {0, 0}, {720, 1280});
  // Replaces the fixed size given above. The canvas matches the screen's width, so a 720 × 1600
  // screen makes it 1600 units high, and a sky of 1280 would leave a strip uncovered.
  sky.object().getComponent<RectTransform>()->stretchToParent();
  sky.setColor({0.36f, 0.66f, 0.93f, 1});
  // The sky lies under the whole screen and must not count as a target for the pointer.
  sky.raycastTarget = false;

  // Display face with a thick outline and a drop shadow; body face with a thinner one.
  Text& title = addText(w, root, "Title", {0, 1120}, {720, 140}, "PILEUP", "LeagueSpartan-Black", 110,
                        {1, 0.86f, 0.2f, 1});
  // Added before the outline, so the outline goes round the shadow as well as the letters.
  shadow(title, {0, -8}, {0, 0, 0, 0.6f});
  outline(title, {5, 5}, black);
  Text& praise = addText(w, root, "Praise", {0, 1010}, {720, 100}, "AMAZING!", "DejaVuSans-Bold", 72,
                         {1, 0.55f, 0.1f, 1});
  shadow(praise, {0, -5}, black);
  outline(praise, {3, 3}, black);

  button = &w.makeImage(root, "Play", {40, 860}, {260, 120});
  button->setShape(ImageShape::RoundedRect);
  button->setCornerRadius(30);
  button->setColor({0.2f, 0.75f, 0.3f, 1});
  Text& play = addText(w, button->object(), "Label", {0, 0}, {260, 120}, "PLAY", "DejaVuSans-Bold", 48, white);
  outline(play, {2, 2}, {0, 0.3f, 0, 1});

  Image& circle = w.makeImage(root, "Circle", {330, 860}, {130, 130});
  circle.setShape(ImageShape::Circle);
  circle.setColor({0.9f, 0.2f, 0.25f, 1});

  std::vector<std::uint8_t> gradient(64 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      std::uint8_t* p = &gradient[static_cast<size_t>((y * 64 + x) * 4)];
      // Over 64 rows and columns red falls from 255 to 66, green rises from 60 to 186 and blue
      // from 120 to 246, so no channel wraps round in its byte.
      p[0] = static_cast<std::uint8_t>(255 - y * 3);
      p[1] = static_cast<std::uint8_t>(60 + x * 2);
      p[2] = static_cast<std::uint8_t>(120 + y * 2);
      p[3] = 255;
    }
  // Stored under the name that setTexture uses below. The pixels are moved out, so `gradient` must
  // not be used after this.
  TextureStore::global().put("test/gradient", 64, 64, std::move(gradient));
  Image& textured = w.makeImage(root, "Textured", {500, 860}, {180, 130});
  textured.setShape(ImageShape::Texture);
  textured.setTexture("test/gradient");
  textured.setCornerRadius(24);

  // Level bar: a rounded track, a rounded fill cut at 65 %, the label beside it.
  Image& track = w.makeImage(root, "Level Bar", {40, 770}, {520, 50});
  track.setShape(ImageShape::RoundedRect);
  track.setCornerRadius(25);
  track.setColor({0.12f, 0.14f, 0.2f, 0.85f});
  // A child with the track's full size, so the fill amount alone sets the visible length: 0.65 ×
  // 520 = 338 units.
  levelFill = &w.makeImage(track.object(), "Fill", {0, 0}, {520, 50});
  levelFill->setShape(ImageShape::RoundedRect);
  levelFill->setCornerRadius(25);
  levelFill->setColor({0.35f, 0.9f, 0.35f, 1});
  levelFill->setFillMethod(FillMethod::Horizontal);
  levelFill->setFillAmount(0.65f);
  Text& percent = addText(w, root, "Percent", {570, 765}, {140, 60}, "%65", "LeagueSpartan-Bold", 44, white);
  outline(percent, {2, 2}, black);

  // Input field, focused, with a caret after its text.
  Image& fieldBg = w.makeImage(root, "Level Field", {40, 680}, {320, 70});
  fieldBg.setShape(ImageShape::RoundedRect);
  fieldBg.setCornerRadius(12);
  auto& field = fieldBg.object().addComponent<InputField>();
  // Left empty here: the "42" typed at the end reaches it through the field's textComponent.
  Text& fieldText = addText(w, fieldBg.object(), "Text", {16, 0}, {288, 70}, "", "DejaVuSans", 34,
                            {0.1f, 0.1f, 0.1f, 1}, TextAnchor::MiddleLeft);
  field.textComponent = &fieldText;
  field.contentType = ContentType::IntegerNumber;

  // Dropdown of looks, opened below.
  Image& box = w.makeImage(root, "Looks", {400, 680}, {280, 70});
  box.setShape(ImageShape::RoundedRect);
  box.setCornerRadius(12);
  auto& dropdown = box.object().addComponent<Dropdown>();
  Text& caption = addText(w, box.object(), "Caption", {18, 0}, {244, 70}, "", "DejaVuSans-Bold", 30,
                          {0.1f, 0.1f, 0.1f, 1}, TextAnchor::MiddleLeft);
  // The two bytes are U+00BB in UTF-8, written as escapes so that the source file's encoding does
  // not matter.
  addText(w, box.object(), "Arrow", {230, 0}, {40, 70}, "\xC2\xBB", "DejaVuSans-Bold", 34, {0.3f, 0.3f, 0.3f, 1});
  // Options and caption are in place before the value is set, so that 1 has an entry, "dummy", and
  // a text to show it in.
  dropdown.options = {"strongGuy", "dummy", "robot"};
  dropdown.captionText = &caption;
  dropdown.itemHeight = 60;
  dropdown.setValueWithoutNotify(1);
  dropdown.listColor = {0.97f, 0.97f, 1, 1};

  // Radial gauge from the top, clockwise, over a dim disc.
  Image& gaugeBack = w.makeImage(root, "Gauge", {40, 480}, {160, 160});
  gaugeBack.setShape(ImageShape::Circle);
  gaugeBack.setColor({0, 0, 0, 0.35f});
  Image& gauge = w.makeImage(gaugeBack.object(), "Gauge Fill", {0, 0}, {160, 160});
  gauge.setShape(ImageShape::Circle);
  gauge.setColor({1, 0.85f, 0.2f, 1});
  gauge.setFillMethod(FillMethod::Radial);
  gauge.setFillOrigin(2);
  // 0.7 of the circle is 252 degrees.
  gauge.setFillAmount(0.7f);
  // Made after the fill and in the sky's colour, so it covers the middle and leaves a ring: 100
  // units centred in 160 keep 30 on each side.
  Image& hole = w.makeImage(gaugeBack.object(), "Hole", {30, 30}, {100, 100});
  hole.setShape(ImageShape::Circle);
  hole.setColor({0.36f, 0.66f, 0.93f, 1});
  addText(w, hole.object(), "Value", {0, 0}, {100, 100}, "70", "LeagueSpartan-Bold", 40, white);

  // A panel at half alpha: its image and text fade together.
  engine::SceneObject& faded = w.makeRect(root, "Faded", {220, 480}, {160, 160});
  // The group sits on the same object as the panel's image, and its alpha multiplies that of the
  // image and of the label below it: 1 × 0.5 each.
  faded.addComponent<CanvasGroup>().alpha = 0.5f;
  Image& fadedImg = faded.addComponent<Image>();
  fadedImg.setShape(ImageShape::RoundedRect);
  fadedImg.setCornerRadius(20);
  fadedImg.setColor({0.1f, 0.2f, 0.6f, 1});
  addText(w, faded, "Half", {0, 0}, {160, 160}, "50%", "DejaVuSans-Bold", 40, white);

  // Small body texts in both faces: crisp at their pixel size or not at all.
  Text& body = addText(w, root, "Body", {40, 300}, {640, 160},
                       "Walk into a box to take it, carry it to the road and lift your finger to drop it. "
                       "Cars that hit it crash!",
                       "DejaVuSans", 24, {0.05f, 0.08f, 0.15f, 1}, TextAnchor::UpperLeft);
  (void)body;
  addText(w, root, "Body 2", {40, 250}, {640, 50}, "LEVEL 5 COMPLETED!  Best fit below:", "LeagueSpartan-Regular", 28,
          {0.05f, 0.08f, 0.15f, 1}, TextAnchor::MiddleLeft);
  // The 20 does not decide the size drawn: best fit picks one from 10 to 60. With wrapping off,
  // the whole sentence has to fit in 260 units on one line.
  Text& fit = addText(w, root, "Fit", {420, 200}, {260, 60}, "GO TO THE NEW ROAD", "DejaVuSans-Bold", 20, white);
  fit.setBestFit(true);
  fit.setMinSize(10);
  fit.setMaxSize(60);
  fit.setWrap(false);
  outline(fit, {1.5f, 1.5f}, black);

  engine::SceneObject& stickArea = w.engine.createObject("Joystick", &root.transform());
  auto& stickRect = stickArea.addComponent<RectTransform>();
  stickRect.stretchToParent();
  // Set after stretchToParent, which would otherwise overwrite it. The area becomes the bottom
  // fifth of the canvas, 256 units of 1280, and the press at height 130 falls inside it.
  stickRect.anchorMax = {1, 0.2f};
  joystick = &stickArea.addComponent<FloatingJoystick>();

  // One finger: it holds the joystick, so the field is focused and the list opened from code (a press
  // would take the focus away, and the open list's blocker would take the joystick's press).
  w.runFrame();
  w.press(w.pixelOf({200, 130}));
  // Drags 60 units right and 40 up, and nothing releases the pointer, so the stick stays deflected
  // in the picture.
  w.moveTo(w.pixelOf({260, 170}));
  w.ui.setFocus(&field);
  // The order UiWorld::press uses: begin the input frame, put the input in, then run the engine's
  // frame, where the field that was focused just before receives the text.
  w.engine.input().beginFrame();
  w.engine.input().textEntered = "42";
  w.engine.frame(w.frameStep());
  // Opened after the press and the typing are done; the frame that follows lets the list take its
  // place before anything is drawn.
  dropdown.show();
  w.runFrame();
}

}  // namespace testing_support
