/*
 * Runs a small state machine that pops a word in, holds it and fades it out. Both StartText forms
 * go through the instance in scr to start, which resets scale, phase, alpha and timer; from then
 * on onFrame drives it. Scale handles the growing, settling and fading phases, and SetTimeFadeAway
 * ends the hold between them. The parts trScale, text and cg may each be null, and the phases
 * still run through to the end.
 */
#include "effects/FeedbackScript.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "engine/math/MathUtil.h"

namespace effects {
namespace {

constexpr glm::vec3 kOvershoot{1.25f, 1.25f, 1.25f};

const char* nameOf(FeedbackScript::ColorType c) {
  const auto names = enumNames(c);
  const auto i = static_cast<std::size_t>(c);
  return i < names.size() ? names[i] : "?";
}

}  // namespace

FeedbackScript* FeedbackScript::scr = nullptr;

void FeedbackScript::onFirstFrame() { scr = this; }

void FeedbackScript::onDestroyed() {
  if (scr == this) scr = nullptr;
}

void FeedbackScript::StartText(std::string_view text, ColorType color, float showTime, float fadeOutSpeed) {
  if (scr) scr->start(text, color, showTime, fadeOutSpeed);
}

void FeedbackScript::StartText(ColorType color, float showTime, float fadeOutSpeed) {
  if (!scr) return;
  const std::vector<std::string>& words = scr->str;
  // An empty word list leaves the text as it is, in the new colour.
  std::string_view word;
  if (!words.empty()) word = words[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(words.size())))];
  else if (scr->text) word = scr->text->text();
  scr->start(word, color, showTime, fadeOutSpeed);
}

void FeedbackScript::start(std::string_view word, ColorType color, float newShowTime, float newFadeOutSpeed) {
  if (trScale) trScale->setLocalScale(engine::kZero3);
  scale = true;
  s = 0;
  if (cg) cg->alpha = 1;
  const glm::vec4 c = GetColor(color);
  if (text) {
    text->setText(word);
    text->setColor(c);
  }
  showTime = newShowTime;
  fadeOutSpeed = newFadeOutSpeed;
  t = 0;
  engine::trace("praise", [&] { return engine::TraceFields{{"text", std::string(word)}, {"color", nameOf(color)}}; });
}

// A kind missing from myColors gets opaque black; of duplicate entries, the first wins.
glm::vec4 FeedbackScript::GetColor(ColorType type) const {
  for (const MyColors& entry : myColors)
    if (entry.colorType == type) return entry.color;
  return {0, 0, 0, 1};
}

void FeedbackScript::onFrame() {
  // This order lets the frame that ends the settling already count towards showTime, while the
  // fade begins one frame after the hold ends.
  Scale();
  SetTimeFadeAway();
}

void FeedbackScript::Scale() {
  if (!scale) return;
  const float dt = engine().time().deltaTime;
  switch (s) {
    case 0:
      if (trScale) {
        trScale->setLocalScale(engine::moveTowards(trScale->localScale(), kOvershoot, 16 * dt));
        if (engine::approxEqual(trScale->localScale(), kOvershoot)) s = 1;
      } else {
        s = 1;
      }
      break;
    case 1:
      if (trScale) {
        trScale->setLocalScale(engine::moveTowards(trScale->localScale(), engine::kOne3, 8 * dt));
        if (engine::approxEqual(trScale->localScale(), engine::kOne3)) s = 2;
      } else {
        s = 2;
      }
      break;
    case 3:
      if (cg) cg->alpha = engine::moveTowards(cg->alpha, 0.0f, fadeOutSpeed * dt);
      // The test for exactly 0 relies on moveTowards landing on its target. At the default
      // fadeOutSpeed of 8 the fade takes 1 / 8 = 0.125 s; without a group it ends at once.
      if (!cg || cg->alpha == 0) {
        scale = false;
        s = 0;
      }
      break;
    default: break;
  }
}

void FeedbackScript::SetTimeFadeAway() {
  if (!scale || s != 2) return;
  t += engine().time().deltaTime;
  if (t >= showTime) {
    t = 0;
    s = 3;
  }
}

}  // namespace effects
