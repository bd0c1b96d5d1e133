/*
 * Drives a car along the points of its lane, takes its crashes and puts it back for reuse.
 * ActivateCar sets it on the road, and onFrame then steers it with Move, or with CorrectPath while
 * it returns to the lane after a crash. CrashControl either throws the car or breaks it; for a
 * thrown one GroundAndRotationCheck waits in the physics steps until it has landed, then starts
 * AfterCrashControl. Flags such as isMoving, isCrashed and isBroken decide which of these run. The
 * end of the lane and a break both lead through DeactivateCar to park.
 */
#include "traffic/CarController.h"

#include <cmath>

#include "StandardAssets/SA.h"
#include "effects/FeedbackScript.h"
#include "effects/ParticleManager.h"
#include "effects/SoundManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "level/LevelController.h"
#include "player/GlobalSettings.h"
#include "traffic/BrokenPartScript.h"
#include "traffic/RoadScript.h"

namespace traffic {
namespace {

using effects::FeedbackScript;
using effects::ParticleManager;
using effects::SoundManager;

// An unset transform counts as the world's origin, so callers need no null test.
glm::vec3 positionOf(const engine::Transform* t) { return t ? t->position() : engine::kZero3; }

// The spin accumulates per frame; kept within one turn, which is the same rotation.
void spin(glm::vec3& wheelRotate, float degrees) { wheelRotate.x = std::fmod(wheelRotate.x + degrees, 360.0f); }

void traceCar(const char* event, const CarController& car) {
  engine::trace(event, [&] { return engine::TraceFields{{"car", car.object().name()}}; });
}

}  // namespace

// ---------------------------------------------------------------- set-up

void CarController::GetMyRoad(RoadScript* road, int myLane, const std::vector<engine::Transform*>& path) {
  // Only the address of path is kept, so the caller's list has to outlive the car's use of it. A
  // path with fewer than two points leaves the spawn point as the goal.
  curPathIndex = 1;
  myRoad = road;
  myLaneNumber = myLane;
  const RoadScript::Lane& lane = road->lanes[static_cast<std::size_t>(myLane)];
  mySpawnPoint = positionOf(lane.spawnP);
  myPath = &path;
  myEndPoint = path.size() > 1 ? path[1]->position() : mySpawnPoint;
  curPathIndex = 2;
}

void CarController::onFirstFrame() {
  curSpeed = speed;
  rb = object().getComponent<engine::RigidBody>();
  CollectParts();
}

// Runs once, from prepareForPlay or onFirstFrame, whichever comes first, and must see the pieces
// before they fly, since park puts them back to the local poses saved here. The two lists are
// filled in step, so one index serves both.
void CarController::CollectParts() {
  if (partsCollected_) return;
  partsCollected_ = true;
  if (brokenMesh)
    for (engine::Transform* child : brokenMesh->transform().children()) {
      brokenParts.push_back(&child->object());
      brokenPartsSpawnInfo.push_back({child->localPosition(), child->localRotation()});
    }
  if (wheelParent)
    for (engine::Transform* wheel : wheelParent->transform().children()) {
      if (frontWheels.size() < 2) frontWheels.push_back(wheel);
      else backWheels.push_back(wheel);
    }
}

void CarController::prepareForPlay() {
  CollectParts();  // a car first released in play makes no lists then
  if (auto* physics = engine().service<engine::PhysicsWorld>()) physics->prepare(object());
  // A break starts one sequence per piece and the parking; a recovery one more.
  if (brokenMesh)
    for (engine::Transform* piece : brokenMesh->transform().children())
      if (auto* script = piece->object().getComponent<BrokenPartScript>())
        sequenceRoom_.push_back(engine::reserveSequenceFrames(1, [script] { return script->StartPopDown(); }));
  sequenceRoom_.push_back(engine::reserveSequenceFrames(1, [this] { return DeactivateCar(0); }));
  sequenceRoom_.push_back(engine::reserveSequenceFrames(1, [this] { return AfterCrashControl(); }));
}

engine::RigidBody* CarController::body() {
  if (!rb) rb = object().getComponent<engine::RigidBody>();
  return rb;
}

engine::MeshRenderer* CarController::dentRenderer() {
  if (!fullMeshRenderer_ && fullMesh) fullMeshRenderer_ = fullMesh->getComponent<engine::MeshRenderer>();
  return fullMeshRenderer_;
}

void CarController::ActivateCar() {
  curPathIndex = 1;
  if (myPath && myPath->size() > 1) myEndPoint = (*myPath)[1]->position();
  object().setActive(true);
  isMoving = true;
  engine::Transform& t = transform();
  // The position is set before the rotation, because the heading to the lane's end is worked out
  // from it.
  t.setPosition(mySpawnPoint);
  const engine::Transform* endP = myRoad ? myRoad->lanes[static_cast<std::size_t>(myLaneNumber)].endP : nullptr;
  t.setRotation(engine::lookRotation(positionOf(endP) - t.position()));
  if (carCollider) carCollider->setEnabled(true);
  const glm::vec3 p = t.position();
  // The first leg sets the axis of travel: from x 0, z -40 to x 0.4, z 30 the car is less than 1
  // off in x and 70 away in z, so it moves along z. A diagonal leg fits neither test and keeps the
  // earlier value.
  if (std::abs(myEndPoint.x - p.x) < 1 && std::abs(myEndPoint.z - p.z) > 1) isMovingZAxis = true;
  else if (std::abs(myEndPoint.z - p.z) < 1 && std::abs(myEndPoint.x - p.x) > 1) isMovingZAxis = false;
}

// ---------------------------------------------------------------- frame

void CarController::onFrame() {
  const float dt = engine().time().deltaTime;
  engine::Transform& t = transform();
  if (scaleDown) {
    if (t.localScale().y > 0) {
      t.setLocalScale(engine::moveTowards(t.localScale(), engine::kZero3, speed * 0.5f * dt));
    } else {
      scaleDown = false;
      startSequence(DeactivateCar(0));
    }
  }
  if (isBroken) return;
  if (isCrashed && !isMoving && body() && rb->velocity().y > 0)
    rb->setVelocity(rb->velocity() + engine::kDown * (speed * 0.5f) * dt);
  if (!isMoving) return;
  if (isCorrectingPath) CorrectPath();
  else Move();
  // Move changes to the next point by itself from 3 units away; CorrectPath has no arrival test,
  // so this one serves it.
  if (engine::approxEqual(t.position(), myEndPoint)) CheckPath();
}

void CarController::onPhysicsStep() {
  if (isCrashed && !isMoving) GroundAndRotationCheck();
}

void CarController::Move() {
  const float dt = engine().time().deltaTime;
  // After a crash curSpeed is 10, and it gains 10 a second here: a car with speed 25 needs 1.5 s
  // of Move to be back at full pace.
  if (curSpeed < speed) curSpeed += 10 * dt;
  for (std::size_t i = 0; i < frontWheels.size(); ++i) {
    spin(wheelRotate, speed / 3);
    const glm::quat r = engine::eulerRotation(wheelRotate);
    frontWheels[i]->setLocalRotation(r);
    if (i < backWheels.size()) backWheels[i]->setLocalRotation(r);
  }
  engine::Transform& t = transform();
  // Switching 3 units early lets the car round a bend: it turns by at most 135 degrees a second
  // and drives along its own nose, so a right angle takes two thirds of a second.
  if (glm::distance(t.position(), myEndPoint) < 3) CheckPath();
  afterCrashRotFix = engine::lookRotation(myEndPoint - t.position());
  t.setRotation(engine::rotateTowards(t.rotation(), afterCrashRotFix, 135 * dt));
  t.setPosition(t.position() + t.forward() * (curSpeed * dt));
}

// With a path of four points the goal goes from 1 to 2 to 3; the next call finds nothing beyond 3
// and ends the lane, and onFrame does the shrinking.
void CarController::CheckPath() {
  if (myPath && curPathIndex + 1 < static_cast<std::int32_t>(myPath->size())) {
    ++curPathIndex;
    myEndPoint = (*myPath)[static_cast<std::size_t>(curPathIndex)]->position();
    return;
  }
  // The lane has ended: shrink away here and park.
  isMoving = false;
  curPathIndex = 1;
  scaleDown = true;
  traceCar("car_leaving", *this);
}

// Steers the car back to its lane with two aims, one for the body and a farther one for the front
// wheels. curSpeed is left alone, so the ramp in Move starts only once this is over.
void CarController::CorrectPath() {
  const float dt = engine().time().deltaTime;
  for (engine::Transform* wheel : backWheels) {
    spin(wheelRotate, speed / 3);
    wheel->setLocalRotation(engine::eulerRotation(wheelRotate));
  }

  engine::Transform& t = transform();
  const glm::vec3 p = t.position();
  const int along = isMovingZAxis ? 2 : 0;
  const int lateral = isMovingZAxis ? 0 : 2;
  const glm::vec3 travel = isMovingZAxis ? (p.z > myEndPoint.z ? engine::kBack : engine::kForward)
                                         : (p.x > myEndPoint.x ? engine::kLeft : engine::kRight);
  // The aims are laid afresh ahead of the car: at z 12 driving towards z 40, the body aims at z 17
  // and the wheels at z 22. The car counts as back once it is less than 1 off the goal across the
  // road and the 2 s in AfterCrashControl have passed.
  if (std::abs(closestPathPoint[along] - p[along]) > 1) {
    closestPathForWheel[along] = p[along];
    closestPathPoint[along] = p[along];
    closestPathPoint += travel * 5.0f;
    closestPathForWheel += travel * 10.0f;
    const bool control = isMovingZAxis ? controlXafterCrash : controlZafterCrash;
    if (std::abs(myEndPoint[lateral] - p[lateral]) < 1 && control) {
      isCorrectingPath = false;
      traceCar("car_on_lane", *this);
    }
  }
  // c is where the front wheel stood across the road when CrashControl ran.
  closestPathForWheel[lateral] = c;

  if (frontWheels.size() >= 2) {
    engine::Transform& wheel = *frontWheels[0];
    closestPathForWheel.y = wheel.position().y;
    afterCrashWheelRotFix = engine::lookRotation(closestPathForWheel - wheel.position());
    wheel.setRotation(engine::rotateTowards(wheel.rotation(), afterCrashWheelRotFix, speed * 4 * dt));
    // Steering lock: at most 35 degrees either way; the spin angle is dropped.
    const float y = wheel.localEulerAngles().y;
    // Angles read 0 to 360, so 35 the other way is 325: a wheel at 50 goes to 35, one at 300 goes
    // to 325.
    if (y > 0 && y < 180) wheel.setLocalRotation(engine::eulerRotation({0, std::min(y, 35.0f), 0}));
    else if (y > 180 && y < 360) wheel.setLocalRotation(engine::eulerRotation({0, std::max(y, 325.0f), 0}));
    frontWheels[1]->setRotation(wheel.rotation());
  }

  afterCrashRotFix = engine::lookRotation(closestPathPoint - t.position());
  t.setRotation(engine::rotateTowards(t.rotation(), afterCrashRotFix, 150 * dt));
  float step = speed * dt;
  // Half pace while the aim is more than 2 away, as it is right after being laid 5 ahead.
  if (glm::distance(t.position(), closestPathPoint) > 2) step *= 0.5f;
  t.setPosition(t.position() + t.forward() * step);
}

// ---------------------------------------------------------------- parking

engine::Sequence CarController::DeactivateCar(float delay) {
  co_await engine::seconds(delay);
  park();
}

void CarController::park() {
  isCorrectingPath = false;
  if (engine::MeshRenderer* dent = dentRenderer()) dent->setBlendShapeWeight(0, 0);
  // Deactivating also ends every other sequence the car hosts (a pending recovery, the pieces').
  object().setActive(false);
  transform().setLocalScale(engine::kOne3);
  isMoving = false;
  isCrashed = false;
  isBroken = false;
  curPathIndex = 1;
  controlXafterCrash = false;
  controlZafterCrash = false;
  if (myRoad) {
    RoadScript::Lane& lane = myRoad->lanes[static_cast<std::size_t>(myLaneNumber)];
    // Only a car that was out goes back into the pool, so no car is ever in both lists.
    if (std::erase(lane.activeCars, this) > 0) lane.deactiveCars.push_back(this);
  }
  if (fullMesh) fullMesh->setActive(true);
  if (brokenMesh) brokenMesh->setActive(false);
  if (carCollider) carCollider->setEnabled(true);
  if (carTrigger) carTrigger->setEnabled(true);
  for (std::size_t i = 0; i < brokenParts.size(); ++i) {
    brokenParts[i]->setActive(false);
    brokenParts[i]->transform().setLocalPosition(brokenPartsSpawnInfo[i].spawnPos);
    brokenParts[i]->transform().setLocalRotation(brokenPartsSpawnInfo[i].spawnRot);
  }
  hp = 100;
  // A car thrown while shrinking away parks still under physics; it goes back on the road as the
  // template has it, kinematic without gravity, or it would sink and tumble while driving.
  if (body() && !rb->isKinematic()) {
    rb->setKinematic(true);
    rb->setUseGravity(false);
  }
  traceCar("car_parked", *this);
}

// Also drops a pending recovery, which would otherwise set isMoving again when it starts.
void CarController::StopTheCar() {
  isMoving = false;
  stopSequence(afterCrashCoro);
}

void CarController::ContinueTheCar() { isMoving = true; }

// ---------------------------------------------------------------- crashing

void CarController::CrashControl(float damage, CarController* car) {
  if (isBroken) return;
  // Contact with one car counts once: the same partner is ignored until AfterCrashControl clears
  // crashedCar. A null partner, as from GroundAndRotationCheck, is not held back.
  if (car && car == crashedCar) return;
  crashedCar = car;
  hp -= damage;
  level::LevelController* goal = level::LevelController::scr;
  if (goal) goal->curCrashPoint += crashPoint;
  engine::trace("car_crashed", [&] {
    return engine::TraceFields{{"car", object().name()},
                               {"hp", hp},
                               {"points", goal ? goal->curCrashPoint : 0.0f},
                               {"partner", car ? engine::TraceFields(car->object().name()) : engine::TraceFields()}};
  });
  controlXafterCrash = false;
  controlZafterCrash = false;
  isMoving = false;
  // A recovery still under way would clear isCrashed, or set the control flags, in the middle of
  // this new crash.
  stopSequence(afterCrashCoro);
  isCrashed = true;
  ShowTextRandomaly();
  curSpeed = 10;
  if (engine::MeshRenderer* dent = dentRenderer()) dent->setBlendShapeWeight(0, dent->blendShapeWeight(0) + 50);
  if (!frontWheels.empty()) c = isMovingZAxis ? frontWheels[0]->position().x : frontWheels[0]->position().z;
  // With hp 100 and damage 60 twice, the first crash leaves 40 and throws the car, the second
  // leaves -20 and breaks it.
  if (hp > 0) ApplyTheForce();
  else BreakTheCar();
}

void CarController::ShowTextRandomaly() {
  // Red, Orange or Yellow, each as likely.
  const auto colour = static_cast<FeedbackScript::ColorType>(engine::Random::range(2, 5));
  FeedbackScript::StartText(colour, 1, 8);
}

void CarController::ApplyTheForce() {
  if (!body()) return;
  // Forces move only a body that isn't kinematic, so this has to come before them.
  rb->setKinematic(false);
  rb->setUseGravity(true);
  if (ParticleManager::scr)
    ParticleManager::scr->PlayParticle(ParticleManager::ParticleType::carCrash, positionOf(crashParticlePoint));
  const bool firstLevel = StandardAssets::SA::GetLevel() <= 0;
  const float up = firstLevel ? 50.0f : 150.0f;
  const float side = firstLevel ? 50.0f : 100.0f;
  // Back and front draw their own random up and side factors, so the car can turn as well as lift.
  // The draws are made even for a point that isn't set, which keeps the random sequence the same.
  for (engine::Transform* point : {backwardForcePoint, forwardForcePoint}) {
    const float u = static_cast<float>(upArray[static_cast<std::size_t>(engine::Random::range(0, 2))]);
    const float s = static_cast<float>(sideArray[static_cast<std::size_t>(engine::Random::range(0, 4))]);
    if (point) rb->addForceAtPosition(up * u * point->up() + side * s * point->right(), point->position());
  }
  traceCar("car_thrown", *this);
  SoundManager::PlaySound(SoundManager::SoundType::carCrash, 1, 1, 0);
}

void CarController::GroundAndRotationCheck() {
  if (!isCrashed) return;
  auto* physics = engine().service<engine::PhysicsWorld>();
  if (!physics) return;
  const std::uint32_t ground = player::GlobalSettings::scr ? player::GlobalSettings::scr->groundLayer.value : 0u;
  const engine::Transform& t = transform();
  const glm::vec3 origin = t.position() + engine::kUp;
  const float dt = engine().time().deltaTime;
  struct Row {
    glm::vec3 direction;
    float length;
    float limit;
  };
  const Row rows[] = {{t.right(), 4, 1},  {-t.right(), 4, 1},  {t.up(), 5, 1},
                      {t.forward(), 6, 2}, {-t.forward(), 6, 2}, {-t.up(), 4, 1.5f}};
  for (int i = 0; i < 6; ++i) {
    // The wheels count only near the ground.
    if (i == 5 && !(t.position().y < 1)) continue;
    engine::RaycastHit hit;
    if (!physics->raycast(origin, rows[i].direction, rows[i].length, ground, hit)) continue;
    // One timer serves all six rays, and a miss doesn't clear it. At 0.02 s a step, a single
    // touching ray passes a limit of 1 after about 50 steps.
    groundTimer += dt;
    if (!(groundTimer > rows[i].limit)) continue;
    groundTimer = 0;
    if (i < 5) {
      // On its side, roof, nose or tail: that takes all the health that is left.
      CrashControl(hp, nullptr);
    } else {
      stopSequence(afterCrashCoro);
      afterCrashCoro = startSequence(AfterCrashControl());
    }
  }
}

engine::Sequence CarController::AfterCrashControl() {
  co_await engine::seconds(0);
  engine::Transform& t = transform();
  t.setEulerAngles({0, t.eulerAngles().y, 0});
  isMoving = true;
  crashedCar = nullptr;
  isCrashed = false;
  isCorrectingPath = true;
  if (!isBroken) traceCar("car_recovering", *this);
  if (body()) {
    rb->setVelocity(engine::kZero3);
    rb->setKinematic(true);
    rb->setUseGravity(false);
  }
  // Skips two points, since a thrown car may have passed the nearest: with five points and goal 1
  // it aims at 3. Without two more to go it keeps its goal, so CheckPath can't end the lane here.
  if (myPath && curPathIndex + 2 < static_cast<std::int32_t>(myPath->size())) {
    CheckPath();
    CheckPath();
  }
  // Across the road the aims take the goal's place, along it the car's own, so that the car drives
  // forward while it closes in sideways.
  closestPathPoint = myEndPoint;
  closestPathForWheel = myEndPoint;
  const glm::vec3 p = t.position();
  const int along = isMovingZAxis ? 2 : 0;
  closestPathPoint[along] = p[along];
  closestPathForWheel[along] = p[along];
  glm::vec3 travel = engine::kZero3;
  if (isMovingZAxis) {
    if (p.z > myEndPoint.z) travel = engine::kBack;
    else if (p.z < myEndPoint.z) travel = engine::kForward;
  } else {
    if (p.x > myEndPoint.x) travel = engine::kLeft;
    else if (p.x < myEndPoint.x) travel = engine::kRight;
  }
  closestPathPoint += travel * 20.0f;
  closestPathForWheel += travel * 20.0f;
  co_await engine::seconds(2);
  controlXafterCrash = true;
  controlZafterCrash = true;
}

void CarController::BreakTheCar() {
  if (isBroken) return;
  if (fullMesh) fullMesh->setActive(false);
  if (brokenMesh) brokenMesh->setActive(true);
  if (carCollider) carCollider->setEnabled(false);
  if (carTrigger) carTrigger->setEnabled(false);
  if (body()) {
    rb->setKinematic(true);
    rb->setUseGravity(false);
  }
  isBroken = true;
  traceCar("car_broken", *this);
  SoundManager::PlaySound(SoundManager::SoundType::gasExplosion, 1, 1, 0);
  if (ParticleManager::scr)
    ParticleManager::scr->PlayParticle(ParticleManager::ParticleType::carBreak, positionOf(breakParticlePoint));
  for (engine::SceneObject* piece : brokenParts) {
    piece->setActive(true);
    const float r1 = engine::Random::range(3.0f, 4.0f);
    const float r2 = engine::Random::range(-4.0f, 4.0f);
    const float r3 = engine::Random::range(-4.0f, 4.0f);
    randomForce = engine::kUp * r1 + engine::kBack * r2 + engine::kRight * r3;
    if (auto* pieceBody = piece->getComponent<engine::RigidBody>()) {
      pieceBody->setVelocity(randomForce);
      pieceBody->setAngularVelocity(randomForce * 0.5f);
    }
    if (auto* script = piece->getComponent<BrokenPartScript>()) startSequence(script->StartPopDown());
  }
  if (rb) {
    rb->setKinematic(true);
    rb->setUseGravity(false);
  }
  // The pieces' sequences run on the car and end when it parks: 5 s leaves room for their 3 s wait
  // and the third of a second they take to shrink.
  startSequence(DeactivateCar(5));
}

}  // namespace traffic
