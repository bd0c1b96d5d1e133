// The floating joystick: where it starts, its direction's length, dead zone and release.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/ui/Button.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiWorld.h"

using namespace engine::ui;
using testing_support::UiWorld;

namespace {

// The world comes first, then the canvas, then the stick, because makeStick uses both while the
// members are being initialised. At the default 720 x 1280 a canvas unit is one pixel, which is
// why the tests can divide pixel distances by the radius.
class Joystick : public testing::Test {
 protected:
  explicit Joystick(int width = 720, int height = 1280) : w(width, height) {}
  UiWorld w;
  Canvas& canvas = w.makeCanvas();
  FloatingJoystick& stick = makeStick();

  // The area is stretched over the whole canvas, so a press anywhere on the screen can start the
  // stick unless something else takes it. The radius of 100 makes the expected numbers easy to
  // read: 50 pixels give 0.5.
  FloatingJoystick& makeStick() {
    engine::SceneObject& area = w.engine.createObject("Joystick", &canvas.transform());
    area.addComponent<RectTransform>().stretchToParent();
    auto& j = area.addComponent<FloatingJoystick>();
    j.radius = 100;
    return j;
  }
};

}  // namespace

TEST_F(Joystick, FollowsTheFingerFromWhereItPressed) {
  EXPECT_EQ(stick.direction(), glm::vec2(0));
  w.press({300, 600});
  EXPECT_TRUE(stick.isHeld());
  EXPECT_EQ(stick.direction(), glm::vec2(0));
  w.moveTo({350, 600});  // half a radius to the right
  EXPECT_NEAR(stick.direction().x, 0.5f, 1e-5f);
  EXPECT_NEAR(stick.direction().y, 0.0f, 1e-5f);
  // Pointer pixels count downwards and the direction counts upwards: (600 - 520) / 100 = 0.8.
  w.moveTo({300, 520});  // the finger goes up the screen: +y
  EXPECT_NEAR(stick.direction().y, 0.8f, 1e-5f);
}

TEST_F(Joystick, DirectionIsAtMostOneLongAndTheKnobStaysInRange) {
  stick.handleRange = 0.5f;
  w.press({300, 600});
  // The offset (300, 400) is 500 long, so the direction is cut to (0.6, 0.8). The knob then stands
  // at radius times handleRange, 100 * 0.5 = 50.
  w.moveTo({300 + 300, 600 - 400});  // five radii away
  EXPECT_NEAR(glm::length(stick.direction()), 1.0f, 1e-5f);
  EXPECT_NEAR(stick.direction().x, 0.6f, 1e-5f);
  EXPECT_NEAR(glm::length(stick.knobOffset()), 50.0f, 1e-3f);
}

TEST_F(Joystick, DeadZoneAndReleaseReadZero) {
  stick.deadZone = 0.2f;
  w.press({300, 600});
  // 15 / 100 = 0.15 is under the dead zone of 0.2 and reads zero.
  w.moveTo({315, 600});
  EXPECT_EQ(stick.direction(), glm::vec2(0));
  // 30 / 100 = 0.3 is past the dead zone and comes through as it is. It is not stretched to start
  // from zero at the zone's edge, which would give 0.125.
  w.moveTo({330, 600});
  EXPECT_NEAR(stick.direction().x, 0.3f, 1e-5f);
  w.release();
  EXPECT_FALSE(stick.isHeld());
  EXPECT_EQ(stick.direction(), glm::vec2(0));
  w.moveTo({400, 600});  // moving without a touch does nothing
  EXPECT_EQ(stick.direction(), glm::vec2(0));
}

TEST_F(Joystick, AControlThatTakesThePressKeepsTheJoystickAway) {
  // The button and the label both lie over the stretched joystick area, so each press could belong
  // to either control.
  Image& button = w.makeImage(canvas.object(), "Button", {0, 0}, {200, 200});
  button.object().addComponent<Button>();
  Text& label = w.makeRect(canvas.object(), "Label", {400, 0}, {200, 200}).addComponent<Text>();
  label.setText("LEVEL 1");
  w.press(w.pixelOf({100, 100}));
  w.moveTo(w.pixelOf({200, 100}));
  EXPECT_FALSE(stick.isHeld());
  EXPECT_EQ(stick.direction(), glm::vec2(0));
  // Ends the button's press, so that the one on the label counts as a new touch.
  w.release();
  w.press(w.pixelOf({500, 100}));  // on a label: it lets the press through
  EXPECT_TRUE(stick.isHeld());
}

TEST_F(Joystick, StartsOnlyInsideItsRectangle) {
  auto& rt = *stick.object().getComponent<RectTransform>();
  // Leaves the area y from 0 to 640 in canvas units, counted from the bottom: 900 falls outside it
  // and 300 inside.
  rt.anchorMax = {1, 0.5f};  // the lower half of the screen
  w.press(w.pixelOf({300, 900}));
  EXPECT_FALSE(stick.isHeld());
  w.release();
  w.press(w.pixelOf({300, 300}));
  EXPECT_TRUE(stick.isHeld());
}

TEST_F(Joystick, ScriptedStickStandsInAndIsHeldToOne) {
  // (3, 4) is 5 long and is scaled to (0.6, 0.8). Shorter values pass unchanged, and after the
  // reset the touch decides again, which reads zero as nothing is held.
  w.engine.input().stickOverride = glm::vec2(3, 4);
  EXPECT_NEAR(stick.direction().x, 0.6f, 1e-6f);
  w.engine.input().stickOverride = glm::vec2(0.01f, 0);
  EXPECT_FLOAT_EQ(stick.direction().x, 0.01f);  // the game's own threshold decides what a small stick means
  w.engine.input().stickOverride.reset();
  EXPECT_EQ(stick.direction(), glm::vec2(0));
}

TEST_F(Joystick, PhysicsStepsOfTheSameFrameSeeTheStick) {
  struct Reader : engine::Component {
    FloatingJoystick* stick;
    glm::vec2 seen{0};
    void onPhysicsStep() override { seen = stick->direction(); }
  };
  auto& reader = w.engine.createObject("reader").addComponent<Reader>();
  // Must be set before a frame runs: the pointer has no initial value and onPhysicsStep reads
  // through it.
  reader.stick = &stick;
  w.runFrame();
  w.press({300, 600});
  // The move is fed in by hand so that it belongs to the very frame whose physics step is checked.
  // The step must see (400 - 300) / 100 = 1; a stick updated after the physics would still show
  // the press, with a direction of zero.
  w.engine.input().beginFrame();
  w.engine.input().movePointer({400, 600});
  w.engine.frame(0.02f);  // exactly one physics step
  EXPECT_NEAR(reader.seen.x, 1.0f, 1e-5f);
}

TEST(JoystickScaled, RadiusIsInCanvasUnits) {
  UiWorld w(1080, 2340);  // 1.5 pixels a unit
  Canvas& canvas = w.makeCanvas();
  engine::SceneObject& area = w.engine.createObject("Joystick", &canvas.transform());
  area.addComponent<RectTransform>().stretchToParent();
  auto& stick = area.addComponent<FloatingJoystick>();
  stick.radius = 100;
  w.press({500, 1500});
  // The radius is 100 * 1.5 = 150 pixels here, so 75 pixels are half of it.
  w.moveTo({575, 1500});
  EXPECT_NEAR(stick.direction().x, 0.5f, 1e-5f);
}

TEST_F(Joystick, DrawsRingAndKnobOnlyWhileHeld) {
  w.ui.layout();
  UiMesh m;
  stick.populate(m, {});
  EXPECT_EQ(m.quadCount(), 0u);
  w.press({300, 600});
  w.moveTo({350, 600});
  UiMesh held;
  stick.populate(held, {});
  ASSERT_EQ(held.quadCount(), 2u);
  EXPECT_GT(held.vertices[0].shape.w, 0.0f);   // the ring is hollow
  EXPECT_EQ(held.vertices[4].shape.w, 0.0f);   // the knob is a disc
  // Each quad has four vertices, so the knob's are 4 to 7. Numbers 4 and 6 are opposite corners
  // and their mean is the centre, which lies under the finger at x = 350.
  glm::vec2 knobCentre = (held.vertices[4].position + held.vertices[6].position) * 0.5f;
  EXPECT_NEAR(knobCentre.x, 350.0f, 1e-3f);
}
