/*
 * Turns the running game into the plain ground-plane view that the bot decides on. Each read takes
 * the clock and level progress first, then the character, the carryable objects and the traffic,
 * flattening world positions to (x, z). Lanes are judged open by the progress just read, so
 * traffic comes after it. Two memories last between reads: the object lists, searched for again
 * when the level, hierarchy or object count changes, and the car poses of the previous read, from
 * which speeds and turn rates are worked out.
 */
#include "bot/StreetReader.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "StandardAssets/SA.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "level/LevelController.h"
#include "level/LevelSpawnManager.h"
#include "player/GlobalSettings.h"
#include "player/ObjectScript.h"
#include "player/PlayerController.h"
#include "traffic/CarController.h"
#include "traffic/RoadManager.h"

namespace bot {
namespace {

constexpr float kTeleport = 5.0f;  // m moved in one frame: put back on its lane, not driven there

Ground flat(glm::vec3 v) { return {v.x, v.z}; }

// A vector of length 0.0001 or less has no usable direction, and dividing by a zero length would
// spoil every later sum, so the caller's fallback is returned instead.
Ground unitOr(Ground v, Ground fallback) {
  const float l = glm::length(v);
  return l > 1e-4f ? v / l : fallback;
}

// Half width and half length of the car's trigger volume on the ground.
Ground halfSizeOf(const traffic::CarController& car) {
  // The shape's size is unscaled, so the world scale is applied per axis: a box 2 wide at scale
  // 1.5 gives a half width of 1.5. Without a trigger the result equals CarView's own default.
  const engine::Collider* trigger = car.carTrigger;
  if (!trigger) return {1.1f, 2.35f};
  engine::ColliderShape shape;
  trigger->describeShape(shape);
  const glm::vec3 scale = trigger->transform().lossyScale();
  return {0.5f * shape.size.x * scale.x, 0.5f * shape.size.z * scale.z};
}

// That, and its middle.
void footprint(const traffic::CarController& car, Ground& half, Ground& centre) {
  half = halfSizeOf(car);
  const engine::Collider* trigger = car.carTrigger;
  // The trigger's middle may lie off the car's origin, so it is carried through the transform,
  // which includes the car's rotation.
  centre = trigger ? flat(trigger->transform().transformPoint(trigger->center())) : flat(car.transform().position());
}

}  // namespace

void StreetReader::read(engine::Engine& engine, StreetView& view) {
  view.time = engine.time().time;
  view.playing = StandardAssets::SA::IsGame();
  const level::LevelController* goal = level::LevelController::scr;
  // Progress stays 0 without a controller or with a goal that is not positive, which also avoids
  // dividing by zero.
  view.progress = goal && goal->neededCrashPoint > 0 ? goal->curCrashPoint / goal->neededCrashPoint * 100.0f : 0.0f;
  readCharacter(view);
  readObjects(engine, view);
  readTraffic(view);
}

void StreetReader::readCharacter(StreetView& view) {
  CharacterView& me = view.character;
  const player::PlayerController* p = player::PlayerController::scr;
  me.present = p && p->object().activeInHierarchy();
  // The other fields then keep their values from an earlier read, so `present` has to be checked
  // before they are used.
  if (!me.present) return;
  me.pos = flat(p->transform().position());
  if (player::GlobalSettings::scr) me.speed = player::GlobalSettings::scr->speed;
  if (p->playerCollider) {
    engine::ColliderShape shape;
    p->playerCollider->describeShape(shape);
    if (shape.kind == engine::ColliderShape::Kind::Capsule || shape.kind == engine::ColliderShape::Kind::Sphere)
      me.radius = shape.radius;
  }
  me.carrying = p->connectedObject != nullptr;
  me.health = p->currentHealth;
}

void StreetReader::readObjects(engine::Engine& engine, StreetView& view) {
  view.objects.clear();
  found_.clear();
  const engine::SceneObject* level = level::LevelSpawnManager::currentLevel;
  // Any one of the three changing forces a new search, since the cached pointers may no longer
  // match the scene. Merely switching an object on or off needs none on the list's account:
  // inactive ones are collected too and sorted out below.
  if (level != levelSeen_ || engine.hierarchyVersion() != hierarchySeen_ ||
      player::ObjectScript::madeOrFreed() != objectsSeen_) {
    levelSeen_ = level;
    hierarchySeen_ = engine.hierarchyVersion();
    objectsSeen_ = player::ObjectScript::madeOrFreed();
    levelObjects_.clear();
    if (level) level->getComponentsInChildren(levelObjects_, true);
    rootsWithObjects_.clear();
    for (engine::SceneObject* root : engine.roots())
      if (root->getComponent<player::ObjectScript>()) rootsWithObjects_.push_back(root);
  }
  // Those under an inactive object are skipped below, as a walk of the active tree would skip them.
  for (player::ObjectScript* o : levelObjects_)
    if (!o->isDestroyed()) found_.push_back(o);
  // A carried object hangs from the character, out of the level's tree; one put down stands at the
  // scene's root.
  if (player::PlayerController* p = player::PlayerController::scr; p && p->connectedObject)
    if (auto* o = p->connectedObject->getComponent<player::ObjectScript>()) found_.push_back(o);
  for (engine::SceneObject* root : rootsWithObjects_)
    if (auto* o = root->getComponent<player::ObjectScript>()) found_.push_back(o);
  for (player::ObjectScript* o : found_) {
    if (!o->object().activeInHierarchy()) continue;
    view.objects.push_back({&o->object(), flat(o->transform().position()), !o->isBroken, o->isPlaced, o->isAtHand});
  }
}

void StreetReader::motionOf(const traffic::CarController& car, CarView& cv, double time) {
  for (const Seen& s : seen_) {
    if (s.car != &car) continue;
    const double dt = time - s.time;
    // With 0.2 m covered in 0.02 s the velocity is 10 m/s. If the clock has not advanced, or the
    // car jumped 5 m or more, the difference says nothing about driving and the fallback at the
    // end is used.
    if (dt > 1e-6 && glm::length(cv.pos - s.pos) < kTeleport) {
      cv.velocity = (cv.pos - s.pos) / static_cast<float>(dt);
      if (!cv.crashed) {
        // Signed angle from the old heading to the new one: from (1, 0) to (0, 1) gives a positive
        // quarter turn, matching CarView's x towards z. A crashed car keeps a rate of 0.
        const float turned = std::atan2(s.forward.x * cv.forward.y - s.forward.y * cv.forward.x, glm::dot(s.forward, cv.forward));
        cv.turnRate = turned / static_cast<float>(dt);
      }
      return;
    }
    break;
  }
  // Not seen moving yet: as it is set to drive.
  cv.velocity = car.enabled() && car.isMoving ? cv.forward * car.curSpeed : Ground(0.0f);
}

void StreetReader::readTraffic(StreetView& view) {
  view.cars.clear();
  view.lanes.clear();
  seenNow_.clear();
  const traffic::RoadManager* roads = traffic::RoadManager::scr;
  if (!roads) {
    // Swapping in the empty list forgets the old poses, so no speed is later measured across the
    // gap.
    seen_.swap(seenNow_);
    return;
  }
  for (const traffic::RoadManager::Road& road : roads->roads) {
    const traffic::RoadScript* script = road.roadScript;
    if (!script) continue;
    for (const traffic::RoadScript::Lane& lane : script->lanes) {
      // The second path point is read further down for the first heading, so a shorter path cannot
      // be used.
      if (!lane.spawnP || lane.carPath.size() < 2) continue;
      LaneView lv;
      lv.start = flat(lane.spawnP->position());
      lv.end = flat(lane.carPath.back()->position());
      lv.length = glm::length(lv.end - lv.start);
      lv.dir = unitOr(lv.end - lv.start, Ground(1.0f, 0.0f));
      // A lane needing 50 percent opens at exactly 50.
      lv.open = lane.isLaneActive && lane.neededPercent <= view.progress;
      float widest = 0, fastest = 0;
      Ground biggest(0.0f);
      // Parked cars count as well, so the lane is already wide enough for a car that has yet to
      // come out.
      for (const auto* pool : {&lane.activeCars, &lane.deactiveCars}) {
        for (const traffic::CarController* car : *pool) {
          const Ground half = halfSizeOf(*car);
          widest = std::max(widest, half.x);
          // Taken per axis: cars of (1.0, 3.0) and (1.2, 2.0) give (1.2, 3.0), a box that covers
          // both.
          biggest = glm::max(biggest, half);
          fastest = std::max(fastest, car->speed);
        }
      }
      if (widest > 0) lv.halfWidth = widest;
      view.lanes.push_back(lv);

      for (const traffic::CarController* car : lane.activeCars) {
        if (!car->object().activeInHierarchy() || car->isBroken) continue;
        if (!car->carTrigger || !car->carTrigger->enabled()) continue;  // it can no longer hurt
        CarView cv;
        footprint(*car, cv.halfSize, cv.pos);
        cv.forward = unitOr(flat(car->transform().forward()), lv.dir);
        cv.crashed = car->isCrashed;
        motionOf(*car, cv, view.time);
        view.cars.push_back(cv);
        // Cars skipped above are not recorded, so one that returns starts again from its set speed
        // rather than from an old position.
        seenNow_.push_back({car, cv.pos, cv.forward, view.time});
      }
      // The lane's next car, while it has one parked and is open.
      if (lv.open && !lane.deactiveCars.empty() && script->enabled()) {
        // This stands for whichever car comes out, hence the largest size and highest speed of
        // both pools. It is no real car and is not remembered for the next read.
        CarView next;
        next.pos = lv.start;
        // The heading follows the first leg of the path, which may differ from the straight line
        // between the lane's ends.
        next.forward = unitOr(flat(lane.carPath[1]->position()) - lv.start, lv.dir);
        next.velocity = next.forward * fastest;
        next.halfSize = biggest;
        // A delay of 3 s with the timer at 2.2 leaves 0.8 s; a timer past the delay gives 0, not a
        // negative wait.
        next.appearsIn = std::max(0.0f, lane.spawnDelay - lane.timer);
        view.cars.push_back(next);
      }
    }
  }
  // This read's poses become the previous ones only now, after every car has been compared with
  // the old list. The swap also keeps both buffers' storage for reuse.
  seen_.swap(seenNow_);
}

}  // namespace bot
