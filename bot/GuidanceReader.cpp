/*
 * Fills the view's guidance from the HUD line, the tutorial arrow and the level spawner, each
 * reached through a static pointer; where one is null, its flag comes out false. The arrow is
 * matched against view.objects, which Autoplay::act has the street reader fill first.
 */
#include "bot/GuidanceReader.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "level/LevelSpawnManager.h"
#include "tutorial/TutorialArrow.h"
#include "tutorial/UIManager.h"

namespace bot {
namespace {

constexpr float kOnObject = 1.0f;  // m between the arrow's point and an object it points at

}  // namespace

void GuidanceReader::read(StreetView& view) {
  GuidanceView& g = view.guidance;
  const tutorial::UIManager* hud = tutorial::UIManager::scr;
  const engine::ui::Text* line = hud ? hud->tutorialText : nullptr;
  g.textShown = line && line->object().activeInHierarchy() && !line->text().empty();
  if (g.textShown)
    g.text = line->text();  // assigned in place: no allocation once it has room
  else
    g.text.clear();

  const tutorial::TutorialArrow* arrow = tutorial::TutorialArrow::scr;
  g.arrowShown = arrow && arrow->object().activeInHierarchy() && !arrow->targets.empty() &&
                 (!arrow->mesh || arrow->mesh->activeInHierarchy());
  g.arrowOnObject = false;
  if (g.arrowShown) {
    const glm::vec3 p = arrow->transform().position();
    // Ground takes world x and z. This is written only while the arrow shows, so otherwise it
    // keeps an older value.
    g.arrowTarget = {p.x, p.z};
    // Offsets of 0.6 and 0.5 m give about 0.78 m, a match; exactly 1 m is not.
    for (const ObjectView& o : view.objects)
      if (o.whole && !o.atHand && glm::length(o.pos - g.arrowTarget) < kOnObject) g.arrowOnObject = true;
  }

  const level::LevelSpawnManager* spawner = level::LevelSpawnManager::scr;
  g.tutorial = spawner && std::find(spawner->tutorialLevels.begin(), spawner->tutorialLevels.end(),
                                    spawner->levelName) != spawner->tutorialLevels.end();
}

}  // namespace bot
