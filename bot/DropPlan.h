#pragma once
// Where to put the carried object down: a point on the middle line of an open lane, with a standby
// point just off the lane where the character waits for a gap in the traffic and a rest point a
// little further out where it watches the crash. Spots inside the street's play area, clear of
// crossings, of objects already waiting on the lane and of crashed cars; the nearest wins, and a
// lane whose next car comes soon is worth a little more walking.
#include <optional>

#include <glm/common.hpp>

#include "bot/CarForecast.h"
#include "bot/StreetView.h"

namespace bot {

// The part of the street the level plays in: around its objects, where a person watching sees it.
struct PlayArea {
  Ground min{-1e9f}, max{1e9f};
  bool contains(Ground p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
  // Grows to take in `room` around `p`.
  void include(Ground p, float room) {
    min = glm::min(min, p - Ground(room));
    max = glm::max(max, p + Ground(room));
  }
};

struct DropSpot {
  int lane = -1;
  Ground drop{0.0f};
  Ground standby{0.0f};
  Ground rest{0.0f};
};

std::optional<DropSpot> chooseDropSpot(const StreetView& view, const PlayArea& area);

// Whether the run from `from` to the drop point, a short stand there for the drop and the walk
// back to the standby point keeps clear of every car.
bool dropRunIsClear(const StreetView& view, const DropSpot& spot, Ground from, const Berth& berth);

// Whether the spot still serves: its lane is open and nothing has come to lie on it.
bool stillServes(const StreetView& view, const DropSpot& spot);

}  // namespace bot
