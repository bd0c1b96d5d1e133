/*
 * Feeds hand-made SDL events through the input adapter and checks the engine input that results.
 * Each simulated frame begins the input, handles its events in order and then finishes, so presses
 * and releases last one frame while held state carries over. Mouse and fingers share a single
 * pointer measured in pixels, and the direction keys share a single stick.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "engine/platform/SdlInput.h"

using engine::Input;
using engine::Key;
using engine::platform::SdlInput;

namespace {

// Mouse positions arrive in window points and are multiplied by this: 100,200 becomes 200,400.
constexpr float kPixelsPerPoint = 2.0f;  // a HiDPI screen
const glm::vec2 kPixels(1440, 2560);

// SDL sets which to SDL_TOUCH_MOUSEID on mouse events it makes up from touches; the default 0
// stands for a real mouse.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// SDL sends further key-down events with repeat set while a key stays down.
SDL_Event key(Uint32 type, SDL_Keycode k, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = k;
  e.key.repeat = repeat;
  return e;
}

SDL_Event windowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

// One frame of the window loop: begin, events, finish.
struct Frames {
  Input input;
  SdlInput sdl;
  SdlInput::WindowChange change;
  void frame(std::initializer_list<SDL_Event> events) {
    // Has to come before the events: a press handled earlier would belong to the previous frame.
    input.beginFrame();
    change = {};
    for (const SDL_Event& e : events) {
      auto c = sdl.handle(e, input, kPixelsPerPoint, kPixels);
      // Each result speaks for one event only, so the flags are merged; plain assignment would let
      // a later event hide an earlier quit.
      change.quit |= c.quit;
      change.resized |= c.resized;
      change.exposed |= c.exposed;
    }
    // Comes after the last event, when all presses and releases of the frame are known.
    sdl.finishFrame(input);
  }
};

}  // namespace

TEST(SdlInput, TheMouseIsTheFirstTouchInPixels) {
  Frames f;
  f.frame({mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200)});
  EXPECT_TRUE(f.input.pointer.down);
  EXPECT_TRUE(f.input.pointer.held);
  EXPECT_EQ(f.input.pointer.pressPosition, glm::vec2(200, 400));

  f.frame({mouseMotion(150, 260)});
  EXPECT_FALSE(f.input.pointer.down);
  EXPECT_TRUE(f.input.pointer.held);
  EXPECT_EQ(f.input.pointer.position, glm::vec2(300, 520));

  f.frame({mouseButton(SDL_MOUSEBUTTONUP, 160, 270)});
  EXPECT_TRUE(f.input.pointer.up);
  EXPECT_FALSE(f.input.pointer.held);
  EXPECT_EQ(f.input.pointer.position, glm::vec2(320, 540));
  // An empty frame is enough to end the release, while held state would have stayed.
  f.frame({});
  EXPECT_FALSE(f.input.pointer.up);

  // Other buttons are not the finger; a tap inside one frame is both down and up.
  f.frame({mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT)});
  EXPECT_FALSE(f.input.pointer.down);
  f.frame({mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5), mouseButton(SDL_MOUSEBUTTONUP, 5, 5)});
  EXPECT_TRUE(f.input.pointer.down);
  EXPECT_TRUE(f.input.pointer.up);
  EXPECT_FALSE(f.input.pointer.held);
}

TEST(SdlInput, OnlyTheFirstFingerIsThePointerAndTouchMiceAreIgnored) {
  Frames f;
  // Both events describe the same spot, as 360 * 2 = 720 and 320 * 2 = 640: SDL reports a touch a
  // second time as a mouse press.
  f.frame({finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f),
           mouseButton(SDL_MOUSEBUTTONDOWN, 360, 320, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)});
  EXPECT_TRUE(f.input.pointer.down);
  EXPECT_EQ(f.input.pointer.position, glm::vec2(720, 640));

  // Only finger 7 may move the pointer, to 0.5 * 2560 = 1280 down. Taking finger 8 or the touch
  // mouse instead would show at once, the latter as 20,20.
  f.frame({finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f), finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f),
           finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f), mouseMotion(10, 10, SDL_TOUCH_MOUSEID)});
  EXPECT_FALSE(f.input.pointer.down);
  EXPECT_EQ(f.input.pointer.position, glm::vec2(720, 1280));

  f.frame({finger(SDL_FINGERUP, 8, 0.8f, 0.8f)});  // the second finger lifting changes nothing
  EXPECT_TRUE(f.input.pointer.held);
  EXPECT_FALSE(f.input.pointer.up);

  // Lifting also carries a position, and the pointer takes it: 0.75 * 2560 = 1920.
  f.frame({finger(SDL_FINGERUP, 7, 0.5f, 0.75f), mouseButton(SDL_MOUSEBUTTONUP, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)});
  EXPECT_TRUE(f.input.pointer.up);
  EXPECT_EQ(f.input.pointer.position, glm::vec2(720, 1920));

  // The real mouse is ignored while a finger is down.
  f.frame({finger(SDL_FINGERDOWN, 9, 0.1f, 0.1f), mouseButton(SDL_MOUSEBUTTONUP, 1, 1)});
  EXPECT_TRUE(f.input.pointer.held);
}

TEST(SdlInput, KeysTextAndWindowChanges) {
  Frames f;
  f.frame({key(SDL_KEYDOWN, SDLK_ESCAPE), key(SDL_KEYDOWN, SDLK_q)});
  EXPECT_TRUE(f.input.keyDown(Key::Escape));
  EXPECT_FALSE(f.change.quit);  // Esc is the game's, not the window's
  // The Escape repeat comes in a new frame, so a press seen here could only stem from the repeat;
  // the key-up then ends the hold.
  f.frame({key(SDL_KEYDOWN, SDLK_ESCAPE, true), key(SDL_KEYDOWN, SDLK_BACKSPACE), key(SDL_KEYUP, SDLK_ESCAPE)});
  EXPECT_FALSE(f.input.keyDown(Key::Escape));  // a held key's repeats are not presses ...
  EXPECT_FALSE(f.input.keyHeld(Key::Escape));
  f.frame({key(SDL_KEYDOWN, SDLK_BACKSPACE, true)});
  EXPECT_TRUE(f.input.keyDown(Key::Backspace));  // ... except for editing keys
  f.frame({key(SDL_KEYDOWN, SDLK_AC_BACK)});
  EXPECT_TRUE(f.input.keyDown(Key::Escape));  // a phone's back button

  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // One letter and a two-byte UTF-8 character. Two such events in one frame must be joined in
  // order with no byte lost.
  std::strcpy(text.text.text, "h\xC3\xA9");
  f.frame({text, text});
  EXPECT_EQ(f.input.textEntered, "h\xC3\xA9h\xC3\xA9");

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  f.frame({windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)});
  EXPECT_TRUE(f.change.resized);
  EXPECT_FALSE(f.change.exposed);
  f.frame({windowEvent(SDL_WINDOWEVENT_EXPOSED)});
  EXPECT_TRUE(f.change.exposed);
  EXPECT_FALSE(f.change.resized);
  f.frame({quit});
  EXPECT_TRUE(f.change.quit);
}

TEST(SdlInput, LosingFocusLiftsTheFingerAndTheKeys) {
  Frames f;
  f.frame({mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), key(SDL_KEYDOWN, SDLK_UP)});
  // With the focus gone, the releases may never reach this window; without this lift the pointer
  // and the keys would stay held.
  f.frame({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
  EXPECT_TRUE(f.input.pointer.up);
  EXPECT_FALSE(f.input.keyHeld(Key::Up));
  EXPECT_FALSE(f.input.stickOverride);
  f.frame({mouseButton(SDL_MOUSEBUTTONUP, 10, 10)});  // the late release does not lift it twice
  EXPECT_FALSE(f.input.pointer.up);
}

TEST(SdlInput, ArrowKeysAndWasdSteerUntilReleased) {
  struct Case {
    std::initializer_list<SDL_Keycode> held;
    glm::vec2 stick;
  };
  // Two keys at a right angle give a stick of length 1, not 1.41: each axis gets the root of one
  // half, about 0.707.
  const float d = std::sqrt(0.5f);
  // Up is positive y on the stick, although window coordinates grow downwards.
  const Case cases[] = {{{SDLK_UP}, {0, 1}},          {{SDLK_s}, {0, -1}},
                        {{SDLK_RIGHT, SDLK_w}, {d, d}}, {{SDLK_a, SDLK_DOWN}, {-d, -d}},
                        {{SDLK_LEFT, SDLK_RIGHT}, {0, 0}}};
  for (const Case& c : cases) {
    Frames f;
    f.frame({});
    // One key a frame, so the earlier key has to be remembered as held when the next arrives.
    for (SDL_Keycode k : c.held) f.frame({key(SDL_KEYDOWN, k)});
    // Opposite keys cancel out, and then there is no override at all rather than one of zero.
    if (c.stick == glm::vec2(0)) {
      EXPECT_FALSE(f.input.stickOverride);
      continue;
    }
    ASSERT_TRUE(f.input.stickOverride);
    EXPECT_NEAR(f.input.stickOverride->x, c.stick.x, 1e-6f);
    EXPECT_NEAR(f.input.stickOverride->y, c.stick.y, 1e-6f);
    for (SDL_Keycode k : c.held) f.frame({key(SDL_KEYUP, k)});
    EXPECT_FALSE(f.input.stickOverride);
  }
  // A stick set by something else is left alone.
  Frames f;
  // Set from outside with no key held: the adapter may only clear an override that came from its
  // own keys.
  f.input.stickOverride = glm::vec2(1, 0);
  f.frame({});
  EXPECT_TRUE(f.input.stickOverride);
}
