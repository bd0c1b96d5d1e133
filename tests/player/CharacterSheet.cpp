// Renders both looks of the character in each of their poses, side by side, as a PNG (not a test):
//   xvfb-run -a -s "-screen 0 720x1280x24" build/release/tests/player/character_sheet OUT.png [SECONDS] [--size W H]
// Rows: strongGuy, dummy. Columns: idle, walk, walk carrying, fall, cheer. SECONDS (default 1.1) is
// how long the poses run before the picture.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/GameSetup.h"
#include "engine/core/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/offscreen/OffscreenGl.h"
#include "player/PlayerController.h"

namespace {

// One column of the sheet: the values are handed to the animator as its parameters.
struct Pose {
  const char* name;
  float speed;
  bool holding, dead, won;
};

const Pose kPoses[] = {{"idle", 0, false, false, false},
                       {"walk", 1, false, false, false},
                       {"carry", 1, true, false, false},
                       {"fall", 0, false, true, false},
                       {"cheer", 0, false, false, true}};

}  // namespace

int main(int argc, char** argv) {
  // Exit code 2 means wrong usage; 1 means that the context, a template, the renderer or the
  // picture failed.
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUT.png [SECONDS] [--size W H]\n", argv[0]);
    return 2;
  }
  const std::string out = argv[1];
  double seconds = 1.1;
  int width = 1280, height = 720;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    // The two numbers after --size are consumed here; another argument is taken as the running
    // time.
    if (a == "--size" && i + 2 < argc) {
      width = std::atoi(argv[++i]);
      height = std::atoi(argv[++i]);
    } else {
      seconds = std::atof(argv[i]);
    }
  }
  std::string why;
  // Created before anything is loaded, so a machine without GL stops early. It is declared ahead
  // of the engine and the renderer and is therefore destroyed after both.
  auto gl = engine::OffscreenGl::create(width, height, why);
  if (!gl) {
    std::fprintf(stderr, "no GL context: %s\n", why.c_str());
    return 1;
  }
  // Must come before the templates are loaded, since they name their components by type.
  app::registerAllTypes();
  engine::LogCapture quiet;  // the looks alone, without the scene's settings and text styles
  engine::Engine e;
  e.screen().width = width;
  e.screen().height = height;
  engine::Resources::global().setRoot(app::defaultAssetsDir() + "/resources");
  auto street = engine::Resources::global().loadTemplate("Street");
  auto character = engine::Resources::global().loadTemplate("Player/Character");
  if (!street || !character) {
    std::fprintf(stderr, "the street or the character template could not be loaded\n");
    return 1;
  }
  e.instantiate(*street);
  engine::SceneObject& cam = e.createObject("Camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition({0, 6.5f, -15});
  cam.transform().setEulerAngles({20, 0, 0});
  cam.addComponent<engine::Camera>().fieldOfView = 40;

  engine::MeshDesc crate;
  // The offset of 0.5 lifts the unit box by half its height, so its origin lies at the middle of
  // its base.
  crate.parts.push_back({engine::PrimitiveShape::RoundedBox, {1, 1, 1}, {0, 0.5f, 0}, {1, 0, 0, 0}, {0.85f, 0.55f, 0.3f, 1}, 0.08f});
  // Built once and shared by the crates of both looks.
  const engine::MeshPtr crateMesh = engine::buildMesh(crate);

  for (int look = 0; look < 2; ++look) {
    for (int column = 0; column < 5; ++column) {
      // Columns are 3.2 m apart, from -6.4 to 6.4. The second look stands 4.5 m further from the
      // camera and 1 m to the side, so it shows between the figures in front: the carry column is
      // at x = 0 for the first look and x = 1 for the second.
      const Pose& pose = kPoses[column];
      // The character stands with its origin 0.5 m above its feet.
      glm::vec3 at(-6.4f + 3.2f * static_cast<float>(column) + (look == 0 ? 0.0f : 1.0f), 0.5f, look == 0 ? -3.0f : 1.5f);
      // The camera looks along +z, so a turn of 180 degrees faces it squarely, as the cheer does;
      // the other poses are turned 30 degrees away to show some of their side.
      engine::SceneObject* c = e.instantiate(*character, at, engine::eulerRotation({0, pose.won ? 180.0f : 150.0f, 0}));
      auto* player = c->getComponent<player::PlayerController>();
      // The character carries both looks as meshes; only the one for this row stays active, and
      // its animator is the one driven below.
      for (size_t i = 0; i < player->meshes.size(); ++i) player->meshes[i]->setActive(static_cast<int>(i) == look);
      player->healthbar->setActive(false);
      auto* anim = player->meshes[static_cast<size_t>(look)]->getComponent<engine::Animator>();
      anim->setFloat("Speed", pose.speed);
      anim->setFloat("pullSpeed", 7.0f / 20);
      anim->setBool("objectAtHand", pose.holding);
      anim->setBool("Death", pose.dead);
      anim->setBool("Win", pose.won);
      if (pose.holding) {
        // As a child of the character the crate takes on its place and turn.
        engine::SceneObject& box = e.createObject("Crate", &c->transform());
        box.transform().setLocalPosition(player->connectPoint->localPosition());
        box.addComponent<engine::MeshRenderer>().mesh = crateMesh;
      }
    }
  }

  auto renderer = engine::Renderer::create(e, width, height);
  if (!renderer) return 1;
  e.setRenderer(renderer.get());
  // Fixed steps of 1/60 s make the poses independent of the machine's speed; the default 1.1 s is
  // about 66 frames.
  for (double t = 0; t < seconds; t += 1.0 / 60) e.frame(1.0f / 60);
  // The renderer is destroyed before the engine, so the engine must let go of the pointer first.
  // The picture is taken from the last frame drawn.
  e.setRenderer(nullptr);
  const bool ok = renderer->writePng(out);
  if (ok) std::printf("wrote %s\n", out.c_str());
  return ok ? 0 : 1;
}
