#pragma once
// A loose piece of a broken car or object: it flies under physics, freezes where it lies 3 s after
// the break, shrinks away and hides. ResetSettings puts it back to rest.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace traffic {

class BrokenPartScript : public engine::Component {
 public:
  // Wait 3 s, then freeze and start shrinking. Started by the owner of the break on a host of its
  // own (the car, or the object), so it runs whatever happens to the piece.
  engine::Sequence StartPopDown();
  void ResetSettings();

  static void describe(engine::Fields<BrokenPartScript>&) {}

 private:
  void onFirstFrame() override;
  void onFrame() override;

  glm::vec3 startScale{1.0f};
  float timer = 0;
  bool startPopDown = false;
};

}  // namespace traffic
