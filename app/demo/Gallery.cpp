// Renders templates of the resource store standing in a row in the street, offscreen, to a PNG:
//   pileup_gallery --folder Cars --out cars.png [options]
//   pileup_gallery "Cars/Taxi" "Cars/Van" --out two.png --dent 100
// Run it under xvfb-run (or with no display, through SDL's offscreen driver). `--help` lists the
// options: the camera, the layout, a blend-shape weight, the broken pieces, effects played.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/data/Resources.h"
#include "engine/core/Random.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/offscreen/OffscreenGl.h"
#include "player/ObjectScript.h"
#include "traffic/CarController.h"

namespace {

// Printed for --help and for a bad command line alike. The defaults quoted here are repeated by
// hand from Options and main, so a change there needs one here too.
constexpr const char* kUsage =
    "usage: pileup_gallery [TEMPLATE...] [--folder FOLDER]... --out OUT.png [options]\n"
    "  TEMPLATE            a resource path such as \"Cars/Taxi\"\n"
    "  --folder FOLDER     every template under <resources>/FOLDER, by name\n"
    "  --out OUT.png       where the picture goes\n"
    "  --assets DIR        the assets folder (default: the one the game was built with)\n"
    "  --size W H          picture size in pixels (default 1600 900)\n"
    "  --columns N         templates per row; further rows stand behind (default: all in one row)\n"
    "  --spacing M         metres between neighbours' centres (default: the widest template + 1.5)\n"
    "  --yaw DEG           heading of every template (default 215: nose towards the camera, turned left)\n"
    "  --distance M        camera distance from the middle of the row (default: fits the row)\n"
    "  --pitch DEG         camera looks down this much (default 32)\n"
    "  --heading DEG       camera heading around the row (default 0: looking along +z, like the game)\n"
    "  --fov DEG           vertical field of view (default 40)\n"
    "  --dent W            weight 0..100 of blend shape 0 on every mesh (default 0)\n"
    "  --pieces            show the broken mesh instead of the full one (cars and carried objects)\n"
    "  --explode M         with --pieces: push each piece this far out from the template's centre\n"
    "  --fly SECONDS       with --pieces: throw the pieces as a break does and let them fly this long\n"
    "  --play SECONDS      play the particle systems at each template's root, render this far in\n"
    "  --height M          stand every template this high above the road (effects play in the air)\n"
    "  --street TEMPLATE   scenery to stand in, repeatable (default: \"Streets/Old Town\" and \"Roads/Main Road\")\n"
    "  --no-street         an empty ground instead of the street\n";

// A zero in columns, spacing or distance means that main works the value out from the templates.
// For play, zero is a real request, a picture right after the start, so -1 stands for not playing.
struct Options {
  std::vector<std::string> templates;
  std::string out;
  std::string assets = app::defaultAssetsDir();
  int width = 1600, height = 900;
  int columns = 0;
  float spacing = 0, yaw = 215, distance = 0, pitch = 32, heading = 0, fov = 40, dent = 0, explode = 0;
  float play = -1, lift = 0, fly = 0;
  bool pieces = false, street = true;
  std::vector<std::string> scenery;  // empty: the default street and its road
};

// Returns false when the usage should be shown: for --help, an unknown option, an option without
// its value, or values out of range at the end. Folders are only collected here, because listing
// them needs the assets folder, which a later argument may still change.
bool parse(int argc, char** argv, Options& o, std::vector<std::string>& folders) {
  // Steps i on to the value, so it may only be called after checking that another argument
  // follows. Text that is no number reads as 0.
  auto number = [&](int& i) { return static_cast<float>(std::atof(argv[++i])); };
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool more = i + 1 < argc;
    if (a == "--help" || a == "-h") return false;
    if (a == "--out" && more) o.out = argv[++i];
    else if (a == "--folder" && more) folders.emplace_back(argv[++i]);
    else if (a == "--assets" && more) o.assets = argv[++i];
    else if (a == "--size" && i + 2 < argc) {
      o.width = std::atoi(argv[++i]);
      o.height = std::atoi(argv[++i]);
    } else if (a == "--columns" && more) o.columns = std::atoi(argv[++i]);
    else if (a == "--spacing" && more) o.spacing = number(i);
    else if (a == "--yaw" && more) o.yaw = number(i);
    else if (a == "--distance" && more) o.distance = number(i);
    else if (a == "--pitch" && more) o.pitch = number(i);
    else if (a == "--heading" && more) o.heading = number(i);
    else if (a == "--fov" && more) o.fov = number(i);
    else if (a == "--dent" && more) o.dent = number(i);
    else if (a == "--explode" && more) o.explode = number(i);
    else if (a == "--play" && more) o.play = number(i);
    else if (a == "--height" && more) o.lift = number(i);
    else if (a == "--fly" && more) o.fly = number(i);
    else if (a == "--pieces") o.pieces = true;
    else if (a == "--street" && more) o.scenery.emplace_back(argv[++i]);
    else if (a == "--no-street") o.street = false;
    else if (!a.empty() && a[0] != '-') o.templates.push_back(a);
    else {
      std::fprintf(stderr, "unknown or incomplete option %s\n", a.c_str());
      return false;
    }
  }
  // The limits on the field of view keep the tangent of its half angle positive and moderate; main
  // divides by it to fit the camera.
  return !o.out.empty() && o.width > 0 && o.height > 0 && o.fov > 1 && o.fov < 170;
}

// The templates of a folder, by file name, as resource paths.
std::vector<std::string> templatesIn(const std::string& root, const std::string& folder) {
  std::vector<std::string> out;
  // A folder that cannot be listed is reported and gives no templates instead of throwing, so the
  // others are still shown.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(root + "/" + folder, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      out.push_back(folder + "/" + entry.path().stem().string());
  if (ec) std::fprintf(stderr, "cannot list %s/%s: %s\n", root.c_str(), folder.c_str(), ec.message().c_str());
  // The file system lists in no fixed order; sorting gives the same picture each time.
  std::sort(out.begin(), out.end());
  return out;
}

// Starts inside out, with min above max, so the first point added sets both corners. One point
// updates all three axes, so testing x alone is enough to tell that nothing was added.
struct Box {
  glm::vec3 min{std::numeric_limits<float>::max()};
  glm::vec3 max{-std::numeric_limits<float>::max()};
  bool empty() const { return min.x > max.x; }
  void add(glm::vec3 p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
};

// World box of the meshes drawn under an object.
Box worldBox(const engine::SceneObject& o) {
  // Stays empty when no renderer has a mesh, and callers check for that before using the corners.
  Box box;
  std::vector<engine::MeshRenderer*> renderers;
  o.getComponentsInChildren(renderers);
  for (const engine::MeshRenderer* r : renderers) {
    if (!r->mesh) continue;
    const engine::Bounds& b = r->mesh->bounds();
    // The bits of c pick a corner: 5 is binary 101, so max x, min y, max z. All eight are needed
    // because after a rotation any of them can be the outermost. The result encloses the mesh but
    // can be larger than it.
    for (int c = 0; c < 8; ++c)
      box.add(r->transform().transformPoint({c & 1 ? b.max.x : b.min.x, c & 2 ? b.max.y : b.min.y, c & 4 ? b.max.z : b.min.z}));
  }
  return box;
}

void setDent(engine::SceneObject& o, float weight) {
  std::vector<engine::MeshRenderer*> renderers;
  o.getComponentsInChildren(renderers, true);
  for (engine::MeshRenderer* r : renderers) r->setBlendShapeWeight(0, weight);
}

// Swaps the full mesh for the pieces, pushed `explode` metres out from the centre of the template.
void showPieces(engine::SceneObject& o, float explode) {
  // Does nothing without a broken mesh, so such a template keeps showing its full one.
  auto swap = [&](engine::SceneObject* full, engine::SceneObject* broken) {
    if (!broken) return;
    if (full) full->setActive(false);
    broken->setActive(true);
    if (explode <= 0) return;
    // Directions are taken from where the object stands now, so it has to be in its final place
    // before this runs.
    glm::vec3 centre = o.transform().position();
    for (engine::Transform* piece : broken->transform().children()) {
      // The middle of the piece's mesh decides the direction, since a piece's origin need not lie
      // within its mesh. A piece without a mesh falls back to its origin.
      glm::vec3 out = worldBox(piece->object()).empty() ? piece->position() - centre
                                                          : (worldBox(piece->object()).min + worldBox(piece->object()).max) * 0.5f - centre;
      // Pieces below the centre are pushed sideways only, never down into the road.
      out.y = std::max(out.y, 0.0f);
      // A piece right at the centre has no direction, and normalizing a zero vector would give
      // NaN, so it stays put. Otherwise only the direction counts: an offset of (3, 0, 4) with
      // explode 1 moves it by (0.6, 0, 0.8).
      if (glm::length(out) > 1e-3f) piece->setPosition(piece->position() + glm::normalize(out) * explode);
    }
  };
  std::vector<traffic::CarController*> cars;
  o.getComponentsInChildren(cars, true);
  for (auto* c : cars) swap(c->fullMesh, c->brokenMesh);
  std::vector<player::ObjectScript*> objects;
  o.getComponentsInChildren(objects, true);
  for (auto* c : objects) swap(c->fullMesh, c->brokenMesh);
}

// The pieces thrown as a break throws them (up, back and sideways, spinning), with the car's own
// colliders off so they fly free.
void throwPieces(engine::SceneObject& o) {
  auto fling = [](engine::SceneObject* broken) {
    if (!broken) return;
    for (engine::Transform* piece : broken->transform().children()) {
      auto* rb = piece->object().getComponent<engine::RigidBody>();
      // Only pieces with a rigid body can be thrown; the others stay where they are.
      if (!rb) continue;
      // Between 3 and 4 m/s upwards and up to 4 m/s either way along world x and z, drawn anew for
      // each piece.
      glm::vec3 v = glm::vec3(0, 1, 0) * engine::Random::range(3.0f, 4.0f) + glm::vec3(0, 0, -1) * engine::Random::range(-4.0f, 4.0f) +
                    glm::vec3(1, 0, 0) * engine::Random::range(-4.0f, 4.0f);
      rb->setVelocity(v);
      // The spin follows from the throw, so faster pieces also tumble faster: (2, 4, 0) gives (1,
      // 2, 0) radians per second.
      rb->setAngularVelocity(v * 0.5f);
    }
  };
  std::vector<traffic::CarController*> cars;
  o.getComponentsInChildren(cars, true);
  for (auto* c : cars) {
    // Left on, these would stand in the way of pieces that start inside them. A car may lack
    // either one.
    if (c->carCollider) c->carCollider->setEnabled(false);
    if (c->carTrigger) c->carTrigger->setEnabled(false);
    fling(c->brokenMesh);
  }
  std::vector<player::ObjectScript*> objects;
  o.getComponentsInChildren(objects, true);
  for (auto* c : objects) {
    if (c->objTrigger) c->objTrigger->setEnabled(false);
    fling(c->brokenMesh);
  }
}

// Light, environment and a pale plane 200 m wide, for --no-street, where no scenery template
// brings them.
void buildGround(engine::Engine& e) {
  engine::SceneObject& sun = e.createObject("Sun");
  sun.transform().setRotation(engine::eulerRotation({40, -40, 0}));
  sun.addComponent<engine::DirectionalLight>();
  e.createObject("Environment").addComponent<engine::Environment>();
  engine::MeshDesc plane;
  engine::MeshPart p;
  p.shape = engine::PrimitiveShape::Plane;
  p.size = {200, 1, 200};
  p.color = {0.78f, 0.8f, 0.82f, 1};
  plane.parts = {p};
  e.createObject("Ground").addComponent<engine::MeshRenderer>().mesh = engine::buildMesh(plane);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  std::vector<std::string> folders;
  if (!parse(argc, argv, o, folders)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  app::registerAllTypes();
  engine::Resources& res = engine::Resources::global();
  res.setRoot(o.assets + "/resources");
  for (const std::string& f : folders) {
    // Templates named on the command line come first, then each folder's in the order the folders
    // were given.
    auto found = templatesIn(res.root(), f);
    o.templates.insert(o.templates.end(), found.begin(), found.end());
  }
  if (o.templates.empty()) {
    std::fprintf(stderr, "no templates to show\n");
    return 2;
  }

  std::string why;
  // Locals are destroyed in reverse order, so the context, made before the engine and the
  // renderer, outlives both and is still there while the renderer is torn down.
  auto gl = engine::OffscreenGl::create(o.width, o.height, why);
  if (!gl) {
    std::fprintf(stderr, "no GL context: %s\n", why.c_str());
    return 1;
  }
  engine::Engine e;
  // Physics only for flying pieces: otherwise nothing may move or fall.
  std::unique_ptr<engine::PhysicsWorld> physics;
  if (o.fly > 0) {
    physics = engine::PhysicsWorld::install(e);
    // The box is 1 m thick and centred at -0.5, so its top lies at height 0, where the pieces
    // land.
    engine::SceneObject& floor = e.createObject("Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<engine::BoxCollider>().setSize({400, 1, 400});
  }
  e.screen().width = o.width;
  e.screen().height = o.height;
  e.screen().safeArea = {0, 0, static_cast<float>(o.width), static_cast<float>(o.height)};

  engine::Camera* camera = nullptr;
  if (o.street) {
    // A street brings the sky, the ground and its houses; the road is a template of its own.
    const std::vector<std::string> scenery =
        o.scenery.empty() ? std::vector<std::string>{"Streets/Old Town", "Roads/Main Road"} : o.scenery;
    for (const std::string& path : scenery)
      if (engine::TemplateRef t = res.loadTemplate(path)) e.instantiate(*t);
      else std::fprintf(stderr, "no scenery %s (see the log above)\n", path.c_str());
    // A scenery template may bring a camera of this name. It is used again, with its view, far
    // plane and place set further down.
    if (engine::SceneObject* cam = e.findObject("Main Camera")) camera = cam->getComponent<engine::Camera>();
  }
  // Also reached with a street that has no camera; then only the camera is added, because the
  // street has its own ground.
  if (!camera) {
    if (!o.street) buildGround(e);
    engine::SceneObject& cam = e.createObject("Main Camera");
    cam.setTag("MainCamera");
    camera = &cam.addComponent<engine::Camera>();
  }

  // Place every template, measure them, then lay them out centred on the road.
  std::vector<engine::SceneObject*> shown;
  std::vector<Box> boxes;
  float widest = 0;
  for (const std::string& path : o.templates) {
    engine::TemplateRef t = res.loadTemplate(path);
    // A template that fails to load is skipped and the rest move up. Only when none is left does
    // the program give up.
    if (!t || !t->root()) {
      std::fprintf(stderr, "skipped %s: it did not load (see the log above)\n", path.c_str());
      continue;
    }
    // Placed at the origin but already turned, so the widths measured next are those of the
    // template as it will stand.
    engine::SceneObject* s = e.instantiate(*t, glm::vec3(0), engine::eulerRotation({0, o.yaw, 0}));
    Box b = worldBox(*s);
    // The larger of width and depth, because one spacing serves both neighbours and rows. With a
    // widest of 4.5 m the centres end up 6 m apart.
    if (!b.empty()) widest = std::max({widest, b.max.x - b.min.x, b.max.z - b.min.z});
    shown.push_back(s);
    std::printf("%s\n", path.c_str());
  }
  if (shown.empty()) return 1;
  const int columns = o.columns > 0 ? o.columns : static_cast<int>(shown.size());
  const float spacing = o.spacing > 0 ? o.spacing : widest + 1.5f;
  // Division rounded up: 7 templates in 3 columns need (7 + 2) / 3 = 3 rows.
  const int rows = (static_cast<int>(shown.size()) + columns - 1) / columns;
  Box all;
  for (size_t i = 0; i < shown.size(); ++i) {
    int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
    // A last row with fewer templates is centred on its own count. With 7 in 3 columns it holds
    // one, which stands at x = 0; at a spacing of 6 the rows lie at z = -6, 0 and 6.
    int inRow = std::min(columns, static_cast<int>(shown.size()) - row * columns);
    glm::vec3 at{(static_cast<float>(col) - static_cast<float>(inRow - 1) * 0.5f) * spacing, o.lift,
                 (static_cast<float>(row) - static_cast<float>(rows - 1) * 0.5f) * spacing};
    // The place is set before showPieces, which measures its directions from it.
    shown[i]->transform().setPosition(at);
    if (o.dent != 0) setDent(*shown[i], o.dent);
    if (o.pieces) showPieces(*shown[i], o.explode);
    // Measured again, because lifting, moving and pushing out pieces have changed the box. The
    // camera is fitted to this one.
    Box b = worldBox(*shown[i]);
    if (!b.empty()) {
      all.add(b.min);
      all.add(b.max);
    }
  }

  // The camera looks at the middle of everything from `pitch` above and fits it unless told a distance.
  glm::vec3 centre = all.empty() ? glm::vec3(0) : (all.min + all.max) * 0.5f;
  glm::quat look = engine::eulerRotation({o.pitch, o.heading, 0});
  float aspect = static_cast<float>(o.width) / static_cast<float>(o.height);
  // Using 92 percent of the real tangent makes the fit believe the picture is smaller than it is,
  // which leaves the border. The horizontal tangent follows from the vertical one by the picture's
  // aspect.
  float tanV = std::tan(glm::radians(o.fov) * 0.5f) * 0.92f, tanH = tanV * aspect;  // a small margin
  glm::vec3 right = look * glm::vec3(1, 0, 0), up = look * glm::vec3(0, 1, 0), forward = look * glm::vec3(0, 0, 1);
  // At least 1 m, so the camera never sits in the middle of a tiny or empty scene.
  float fit = 1;
  for (int c = 0; c < 8 && !all.empty(); ++c) {
    glm::vec3 p = glm::vec3{c & 1 ? all.max.x : all.min.x, c & 2 ? all.max.y : all.min.y, c & 4 ? all.max.z : all.min.z} - centre;
    float along = glm::dot(p, forward);
    // A corner lies at depth distance + along, and its sideways offset may be at most that depth
    // times the tangent. So the distance must be at least offset / tangent - along: 4 m to the
    // right, 1 m nearer than the centre and a tangent of 0.5 need 8 + 1 = 9 m. The largest demand
    // of all corners wins.
    fit = std::max({fit, std::abs(glm::dot(p, right)) / tanH - along, std::abs(glm::dot(p, up)) / tanV - along});
  }
  float distance = o.distance > 0 ? o.distance : fit;
  camera->fieldOfView = o.fov;
  // Only ever raised, so a far plane that already reaches further is kept.
  camera->farClip = std::max(camera->farClip, distance * 4);
  camera->transform().setPosition(centre - (look * glm::vec3(0, 0, 1)) * distance);
  camera->transform().setRotation(look);

  auto renderer = engine::Renderer::create(e, o.width, o.height);
  if (!renderer) return 1;
  e.setRenderer(renderer.get());
  // Steps of a fixed sixtieth of a second, whatever the real time taken, so the seconds asked for
  // become a frame count: 0.5 s is 30 frames.
  auto run = [&](int frames) {
    for (int f = 0; f < frames; ++f) {
      e.input().beginFrame();
      e.frame(1.0f / 60.0f);
    }
  };
  // A few frames so every component has woken and started; effects then run for the time asked.
  run(2);
  if (o.play >= 0) {
    for (engine::SceneObject* s : shown)
      if (auto* ps = s->getComponent<engine::ParticleSystem>()) ps->play(true);
    run(static_cast<int>(std::lround(o.play * 60)));
  }
  // Throwing needs both options: physics was installed only for --fly, and the pieces are shown
  // only with --pieces.
  if (o.fly > 0 && o.pieces) {
    for (engine::SceneObject* s : shown) throwPieces(*s);
    run(static_cast<int>(std::lround(o.fly * 60)));
  }
  run(1);
  // The renderer is destroyed before the engine, so the engine must not be left with a pointer to
  // it. The picture is written afterwards from what the renderer drew last.
  e.setRenderer(nullptr);
  if (!renderer->writePng(o.out)) return 1;
  std::printf("wrote %s (%zu templates)\n", o.out.c_str(), shown.size());
  return 0;
}
