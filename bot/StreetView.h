#pragma once
// What the bot sees of the game at the start of a frame: the character, the carryable objects, the
// cars, the lanes, the panel on screen with its button, and the guidance (instruction line and
// arrow). Plain data on the ground plane, filled afresh from the scene every frame (StreetReader),
// so the bot's decisions can be tested on views built in code.
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {
class SceneObject;
}

namespace bot {

// A point or direction on the ground: world (x, z).
using Ground = glm::vec2;

struct CharacterView {
  bool present = false;
  Ground pos{0.0f};
  float speed = 7;       // base walking speed, m/s
  float radius = 0.5f;   // of its collider
  bool carrying = false;
  float health = 100;
};

struct ObjectView {
  const engine::SceneObject* object = nullptr;
  Ground pos{0.0f};
  bool whole = true;   // not in pieces
  bool placed = false;
  bool atHand = false;
};

struct CarView {
  Ground pos{0.0f};
  Ground velocity{0.0f};
  float turnRate = 0;            // rad/s its heading turns, from x towards z (steering back onto its lane)
  Ground forward{0.0f, 1.0f};
  Ground halfSize{1.1f, 2.35f};  // half width and half length of its trigger volume
  bool crashed = false;          // thrown about by physics: its course is a guess
  float appearsIn = 0;           // seconds until a lane releases it (0: on the road now)
};

struct LaneView {
  Ground start{0.0f};  // where its cars appear
  Ground end{0.0f};    // its last path point
  Ground dir{1.0f, 0.0f};
  float length = 0;
  float halfWidth = 1.1f;   // of its widest car
  bool open = false;        // releasing cars at the level's progress
};

struct PanelView {
  enum class Kind { none, menu, game, win, lose };
  Kind kind = Kind::none;
  std::optional<glm::vec2> button;  // PLAY, NEXT or RETRY: its screen point when it can be tapped
};

struct GuidanceView {
  bool textShown = false;
  std::string text;
  bool arrowShown = false;
  Ground arrowTarget{0.0f};
  bool arrowOnObject = false;  // the arrow points at a carryable object
  bool tutorial = false;       // the level teaches: go where it says, even up to a car
};

struct StreetView {
  double time = 0;       // game seconds
  bool playing = false;  // a level is being played
  float progress = 0;    // level progress percent
  CharacterView character;
  std::vector<ObjectView> objects;
  std::vector<CarView> cars;
  std::vector<LaneView> lanes;
  PanelView panel;
  GuidanceView guidance;
};

}  // namespace bot
