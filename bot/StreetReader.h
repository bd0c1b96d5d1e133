#pragma once
// Fills the bot's view from the running game: the character, the level's objects, the lanes and
// their cars (with velocities told from where each car was the frame before, so a car that stands
// still reads as standing), and the cars a lane is about to release. The panel's button and the
// guidance are read by PanelReader and GuidanceReader.
#include <cstdint>
#include <vector>

#include "bot/StreetView.h"

namespace engine {
class Engine;
class SceneObject;
}
namespace player {
class ObjectScript;
}
namespace traffic {
class CarController;
}

namespace bot {

class StreetReader {
 public:
  void read(engine::Engine& engine, StreetView& view);
  // Room for `count` cars and objects.
  void reserve(std::size_t count) {
    seen_.reserve(count);
    seenNow_.reserve(count);
    found_.reserve(count);
    levelObjects_.reserve(count);
    rootsWithObjects_.reserve(count);
  }

 private:
  void readCharacter(StreetView& view);
  void readObjects(engine::Engine& engine, StreetView& view);
  void readTraffic(StreetView& view);
  // The car's velocity and turn rate, from where it was last frame.
  void motionOf(const traffic::CarController& car, CarView& view, double time);

  struct Seen {
    const traffic::CarController* car = nullptr;
    Ground pos{0.0f};
    Ground forward{0.0f, 1.0f};
    double time = 0;
  };
  std::vector<Seen> seen_, seenNow_;  // last frame's car positions, and this frame's
  std::vector<player::ObjectScript*> found_;
  // The level's objects, inactive ones included, and the scene's roots that hold one, found again
  // when the level, the hierarchy or the set of objects changed: walking the whole level tree and
  // every root each frame costs more than the rest of the reading.
  std::vector<player::ObjectScript*> levelObjects_;
  std::vector<engine::SceneObject*> rootsWithObjects_;
  const engine::SceneObject* levelSeen_ = nullptr;
  std::uint64_t hierarchySeen_ = 0;
  std::uint64_t objectsSeen_ = 0;
};

}  // namespace bot
