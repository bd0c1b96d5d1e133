/*
 * Fills an engine with the demo street: light and camera first, then the fixed scenery, the boxes,
 * the cars and a timed particle burst. After that two small components keep it moving, one driving
 * each car and turning its wheels, the other moving the burst and playing it again. They hold
 * plain pointers to objects of the same scene and own none of them. Meshes come from the shared
 * demo set, while colour and dent are set on each object's renderer. The busy variant is the same
 * scene with larger counts.
 */
#include "app/demo/DemoScene.h"

#include <cmath>

#include "app/demo/DemoMeshes.h"
#include "engine/core/Random.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTypes.h"

namespace app {

namespace {

using engine::SceneObject;

// Drives a car along the road and back in at the other end, wheels turning.
class DemoCarDriver : public engine::Component {
 public:
  // Metres per second along x; a negative speed drives towards minX. The sign does not turn the
  // car, so addCar picks the matching heading.
  float speed = 6.0f;
  float minX = -30.0f, maxX = 30.0f;
  std::vector<engine::Transform*> wheels;

 protected:
  void onFrame() override {
    float dt = engine().time().deltaTime;
    glm::vec3 p = transform().position();
    p.x += speed * dt;
    if (p.x > maxX) p.x = minX;
    if (p.x < minX) p.x = maxX;
    transform().setPosition(p);
    // Distance over the wheel radius of 0.35 gives radians, then degrees: 6 m/s for a sixtieth of
    // a second is 0.1 m, or about 16.4 degrees. The 90 below keeps the axle lying across the car,
    // as addCar set it.
    spin_ += speed * dt / 0.35f * 57.2958f;
    for (engine::Transform* w : wheels) w->setLocalRotation(engine::eulerRotation({spin_, 0, 90}));
  }

 private:
  float spin_ = 0;
};

// Replays the burst every interval at a new spot near the middle of the street.
class DemoBurstTimer : public engine::Component {
 public:
  engine::ParticleSystem* burst = nullptr;
  float interval = 1.0f;

 protected:
  void onFrame() override {
    timer_ += engine().time().deltaTime;
    if (timer_ < interval || !burst) return;
    // Starts again from zero instead of keeping the remainder, so a long frame gives one burst and
    // not several to catch up.
    timer_ = 0;
    burst->transform().setPosition({engine::Random::range(-4.0f, 4.0f), 0.6f, engine::Random::range(-1.5f, 3.0f)});
    burst->play(true);
  }

 private:
  float timer_ = 0.9f;  // the first burst comes early
};

// With a parent, position and rotation are local to it; without one they are in world space. The
// renderer is added here, so callers can fetch it from the result without a null check.
SceneObject& meshObject(engine::Engine& e, const char* name, engine::MeshPtr mesh, glm::vec3 pos,
                        glm::vec3 euler = {0, 0, 0}, engine::Transform* parent = nullptr) {
  SceneObject& o = e.createObject(name, parent);
  if (parent) {
    o.transform().setLocalPosition(pos);
    o.transform().setLocalRotation(engine::eulerRotation(euler));
  } else {
    o.transform().setPosition(pos);
    o.transform().setRotation(engine::eulerRotation(euler));
  }
  o.addComponent<engine::MeshRenderer>().mesh = std::move(mesh);
  return o;
}

void addCar(engine::Engine& e, const DemoMeshes& m, int index, glm::vec3 pos, float speed) {
  SceneObject& car = e.createObject("Car " + std::to_string(index));
  car.transform().setPosition(pos);
  // The mesh's nose points along +z, so a quarter turn faces it towards +x and three quarters
  // towards -x, the way its speed takes it.
  car.transform().setRotation(engine::eulerRotation({0, speed >= 0 ? 90.0f : 270.0f, 0}));
  auto* body = meshObject(e, "Body", m.carBody, {0, 0, 0}, {0, 0, 0}, &car.transform()).getComponent<engine::MeshRenderer>();
  body->material.color = m.carColors[static_cast<size_t>(index) % m.carColors.size()];
  // Every other car shows its dent.
  body->setBlendShapeWeight(0, index % 2 == 1 ? 100.0f : 0.0f);
  auto& driver = car.addComponent<DemoCarDriver>();
  driver.speed = speed;
  // Axles sit at the tyre's radius, so the wheels just touch the ground. The wheel cylinder stands
  // upright in its mesh, and the 90 degrees about z lay it along the axle.
  const glm::vec3 wheelAt[4] = {{-0.85f, 0.35f, 1.25f}, {0.85f, 0.35f, 1.25f}, {-0.85f, 0.35f, -1.25f}, {0.85f, 0.35f, -1.25f}};
  for (const glm::vec3& w : wheelAt)
    driver.wheels.push_back(&meshObject(e, "Wheel", m.wheel, w, {0, 0, 90}, &car.transform()).transform());
}

engine::ParticleSystem& addBurst(engine::Engine& e) {
  SceneObject& sparks = e.createObject("Crash burst");
  auto& ps = sparks.addComponent<engine::ParticleSystem>();
  ps.transform().setRotation(engine::eulerRotation({-90, 0, 0}));  // cone opens upwards
  // Particles live up to 1.1 s, longer than the default interval of one second, and 120 leaves
  // room for two bursts of 50.
  ps.maxParticles = 120;
  ps.bursts = {{0.0f, 40, 50}};
  ps.duration = 0.5f;
  ps.coneAngle = 40;
  ps.startSpeed = {4, 9};
  ps.startSize = {0.25f, 0.5f};
  ps.startLifetime = {0.6f, 1.1f};
  ps.startColor = {1.0f, 0.85f, 0.2f, 1};
  ps.startColor2 = {1.0f, 0.4f, 0.1f, 1};
  ps.gravity = 1.2f;
  ps.sizeOverLife = engine::Curve::smooth({{0, 1}, {1, 0.2f}});

  // A child of the sparks, so the smoke moves along when the timer moves the burst; only the
  // parent is returned.
  SceneObject& smoke = e.createObject("Smoke", &sparks.transform());
  auto& s = smoke.addComponent<engine::ParticleSystem>();
  s.maxParticles = 40;
  s.bursts = {{0.0f, 12, 16}};
  s.duration = 0.5f;
  s.shape = engine::EmitterShape::Sphere;
  s.shapeRadius = 0.6f;
  s.startSpeed = {0.5f, 1.5f};
  s.startSize = {0.8f, 1.4f};
  s.startLifetime = {0.9f, 1.4f};
  s.startColor = {0.55f, 0.55f, 0.58f, 0.8f};
  s.startColor2 = {0.8f, 0.8f, 0.82f, 0.7f};
  // Negative gravity makes the smoke drift upwards while the drag slows it.
  s.gravity = -0.08f;
  s.drag = 0.8f;
  s.sizeOverLife = engine::Curve::smooth({{0, 0.6f}, {1, 1.6f}});
  return ps;
}

// Flat things on the ground throw no shadow worth its cost.
void flat(SceneObject& o) { o.getComponent<engine::MeshRenderer>()->castShadows = false; }

// The flat layers are stepped in height so that their surfaces don't flicker through each other:
// the ground at 0, the road's top at 0.02, the lane marks' top at 0.03. The sidewalks reach from
// 4.0 to 6.4 on either side and so begin where the road, 8 wide, ends.
void addStreet(engine::Engine& e, const DemoMeshes& m) {
  flat(meshObject(e, "Ground", m.ground, {0, 0, 0}));
  flat(meshObject(e, "Road", m.road, {0, 0.01f, 0}));
  for (int i = -8; i <= 8; ++i) flat(meshObject(e, "Lane mark", m.laneMark, {static_cast<float>(i) * 4.0f, 0.02f, 0}));
  flat(meshObject(e, "Sidewalk", m.sidewalk, {0, 0.08f, 5.2f}));
  flat(meshObject(e, "Sidewalk", m.sidewalk, {0, 0.08f, -5.2f}));
  // The number is an index into the three buildings of the demo meshes, so it must stay within
  // 0..2.
  const struct {
    glm::vec3 pos;
    int mesh;
  } buildings[] = {{{-9, 0, 11}, 0}, {{-1, 0, 12}, 1}, {{7, 0, 11}, 2}, {{15, 0, 12}, 0}, {{-17, 0, 12}, 2}};
  for (const auto& b : buildings) meshObject(e, "Building", m.buildings[static_cast<size_t>(b.mesh)], b.pos);
  for (int i = 0; i < 4; ++i) meshObject(e, "Tree", m.tree, {-12.0f + static_cast<float>(i) * 8.0f, 0, 7.3f});
  meshObject(e, "Barrel", m.barrel, {3.5f, 0.5f, -3.2f});
  meshObject(e, "Cone", m.trafficCone, {-2.5f, 0.35f, -2.8f});
  meshObject(e, "Hydrant", m.hydrant, {6.0f, 0.1f, 4.4f});
}

void addBoxes(engine::Engine& e, const DemoMeshes& m, int count) {
  // The first few crates sit on the road and sidewalk; plain boxes fill a grid around the street.
  for (int i = 0; i < count; ++i) {
    glm::vec3 pos;
    if (i < 6) {
      // The fifth crate stands on the first: same x and z, one crate height of 0.8 higher.
      const glm::vec3 near[6] = {{-4, 0.4f, -1}, {-3.2f, 0.4f, 1.5f}, {0.5f, 0.4f, -4.4f}, {2, 0.4f, 1.8f}, {-4, 1.2f, -1}, {4.5f, 0.4f, 4.6f}};
      pos = near[i];
    } else {
      // Rows of 13, two metres apart. Two rows lie on the camera's side of the street at z = -7
      // and -9, and the rest go behind it from z = 7 on: box 32 has k = 26, so row 2, column 0, at
      // x = -12 and z = 7.
      int k = i - 6;
      int row = k / 13, col = k % 13;
      float z = row < 2 ? -7.0f - 2.0f * static_cast<float>(row) : 7.0f + 2.0f * static_cast<float>(row - 2);
      pos = {-12.0f + 2.0f * static_cast<float>(col), 0.4f, z};
    }
    // The turn looks irregular but is the same on each run: 0, 37, 74, 21 degrees and so on. A
    // square box looks the same after 90, so larger angles would add nothing.
    auto& r = *meshObject(e, "Box", i < 6 ? m.crate : m.box, pos, {0, static_cast<float>(i * 37 % 90), 0}).getComponent<engine::MeshRenderer>();
    r.material.color = m.boxColors[static_cast<size_t>(i) % m.boxColors.size()];
  }
}

}  // namespace

bool buildDemoScene(engine::Engine& e, const DemoSceneOptions& options) {
  engine::registerRenderTypes();
  const DemoMeshes& m = demoMeshes();

  SceneObject& env = e.createObject("Environment");
  env.addComponent<engine::Environment>();
  SceneObject& sun = e.createObject("Sun");
  sun.transform().setRotation(engine::eulerRotation({40, -40, 0}));
  sun.addComponent<engine::DirectionalLight>();

  SceneObject& cam = e.createObject("Main Camera");
  cam.setTag("MainCamera");
  // From 13 up and 19 back, looking 30 degrees down, the middle of the view meets the ground near
  // z = 3.5.
  cam.transform().setPosition({0, 13, -19});
  cam.transform().setRotation(engine::eulerRotation({30, 0, 0}));
  cam.addComponent<engine::Camera>().fieldOfView = 60;

  addStreet(e, m);
  addBoxes(e, m, options.boxes);
  // Even cars take the near lane and drive towards +x, odd ones the far lane towards -x. The first
  // four start at x = -6, -9, 0 and -3.
  for (int i = 0; i < options.cars; ++i) {
    float lane = i % 2 == 0 ? -1.6f : 1.6f;
    float speed = i % 2 == 0 ? 6.0f : -5.0f;
    addCar(e, m, i, {-6.0f + static_cast<float>(i / 2) * 6.0f - static_cast<float>(i % 2) * 3.0f, 0, lane}, speed);
  }
  SceneObject& timer = e.createObject("Burst timer");
  auto& t = timer.addComponent<DemoBurstTimer>();
  t.burst = &addBurst(e);
  t.interval = options.burstInterval;
  return true;
}

bool buildDemoScene(engine::Engine& e) { return buildDemoScene(e, DemoSceneOptions{}); }

bool buildBusyDemoScene(engine::Engine& e) {
  DemoSceneOptions o;
  o.boxes = 300;
  o.cars = 20;
  return buildDemoScene(e, o);
}

}  // namespace app
