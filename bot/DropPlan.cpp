#include "bot/DropPlan.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "bot/Steering.h"

namespace bot {
namespace {

constexpr float kStartRoom = 6.0f;    // m after a lane's start, where its cars appear
constexpr float kEndRoom = 10.0f;     // m before its end, where they shrink away
constexpr float kSpacing = 1.5f;      // m between the points tried along a lane
constexpr float kStandbyOut = 0.3f;   // m beyond the berth where the character waits
constexpr float kRestOut = 2.5f;      // m beyond the berth where it watches
constexpr float kObjectRoom = 3.0f;   // m kept from an object already waiting on the lane
constexpr float kCrashRoom = 6.0f;    // m kept from a crashed car
constexpr float kDropHold = 0.2f;     // s standing on the drop point: the lift and a breath
constexpr float kWaitWorth = 1.0f;    // m of walking worth a second less of waiting for a car
constexpr float kNoCarWait = 8.0f;    // s assumed when no car is known to be coming

Ground across(Ground dir) { return {-dir.y, dir.x}; }

// Seconds until the next car of the lane reaches the point `along` metres down it.
float nextCarAt(const StreetView& view, const LaneView& lane, float along) {
  float best = kNoCarWait;
  for (const CarView& car : view.cars) {
    if (car.crashed) continue;
    const float speed = glm::dot(car.velocity, lane.dir);
    if (speed < 1.0f) continue;
    const Ground d = car.pos - lane.start;
    if (std::abs(d.x * lane.dir.y - d.y * lane.dir.x) > lane.halfWidth) continue;
    const float gap = along - glm::dot(d, lane.dir);
    if (gap > 0) best = std::min(best, car.appearsIn + gap / speed);
  }
  return best;
}

bool crowded(const StreetView& view, Ground p, float objectRoom) {
  for (const ObjectView& o : view.objects)
    if (o.whole && o.placed && glm::length(o.pos - p) < objectRoom) return true;
  for (const CarView& car : view.cars)
    if (car.crashed && car.appearsIn <= 0 && glm::length(car.pos - p) < kCrashRoom) return true;
  return false;
}

}  // namespace

std::optional<DropSpot> chooseDropSpot(const StreetView& view, const PlayArea& area) {
  const CharacterView& me = view.character;
  const Berth berth;
  std::optional<DropSpot> best;
  float bestCost = 0;
  for (size_t li = 0; li < view.lanes.size(); ++li) {
    const LaneView& lane = view.lanes[li];
    if (!lane.open) continue;
    const float offset = lane.halfWidth + me.radius + berth.margin;
    for (float along = kStartRoom; along <= lane.length - kEndRoom; along += kSpacing) {
      const Ground drop = lane.start + lane.dir * along;
      if (!area.contains(drop) || crowded(view, drop, kObjectRoom)) continue;
      bool crossing = false;
      for (size_t other = 0; other < view.lanes.size(); ++other)
        crossing = crossing || (other != li && onLane(view.lanes[other], drop, me.radius, berth.margin));
      if (crossing) continue;
      const float wait = nextCarAt(view, lane, along);
      for (float side : {1.0f, -1.0f}) {
        const Ground out = across(lane.dir) * side;
        DropSpot spot{static_cast<int>(li), drop, drop + out * (offset + kStandbyOut), drop + out * (offset + kRestOut)};
        if (onAnyLane(view.lanes, spot.standby, me.radius) || onAnyLane(view.lanes, spot.rest, me.radius)) continue;
        const float cost = glm::length(me.pos - spot.standby) + glm::length(spot.standby - drop) + kWaitWorth * wait;
        if (!best || cost < bestCost) {
          best = spot;
          bestCost = cost;
        }
      }
    }
  }
  return best;
}

bool dropRunIsClear(const StreetView& view, const DropSpot& spot, Ground from, const Berth& berth) {
  const CharacterView& me = view.character;
  Trajectory run(from);
  run.walkTo(spot.drop, me.speed, kDropHold).walkTo(spot.standby, me.speed);
  return !contact(view.cars, run, run.duration(), me.radius, berth);
}

bool stillServes(const StreetView& view, const DropSpot& spot) {
  if (spot.lane < 0 || spot.lane >= static_cast<int>(view.lanes.size()) || !view.lanes[static_cast<size_t>(spot.lane)].open)
    return false;
  return !crowded(view, spot.drop, kObjectRoom);
}

}  // namespace bot
