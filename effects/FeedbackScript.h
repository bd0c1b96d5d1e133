#pragma once
// The praise word that pops onto the screen when cars crash: it grows from nothing past full size,
// settles back, stays a moment and fades out. A new text replaces the one on screen and starts over.
// Reached through the static StartText forms; they act once the component has had its first frame.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace effects {

class FeedbackScript : public engine::Component {
 public:
  enum class ColorType : std::int32_t { White = 0, Blue = 1, Red = 2, Orange = 3, Yellow = 4 };

  struct MyColors {
    std::string name;  // display label only
    ColorType colorType = ColorType::White;
    glm::vec4 color{1.0f};

    static void describe(engine::Fields<MyColors>& f) {
      f("name", &MyColors::name)("colorType", &MyColors::colorType)("color", &MyColors::color);
    }
  };

  static FeedbackScript* scr;

  engine::Transform* trScale = nullptr;  // the container whose scale pops
  engine::ui::Text* text = nullptr;
  engine::ui::CanvasGroup* cg = nullptr;
  std::vector<MyColors> myColors;
  std::vector<std::string> str = {"AMAZING!", "WONDERFUL!", "AWESOME!", "GOOD!",      "FANTASTIC!", "NICE!",
                                  "WOW!",     "GOOD JOB!",  "GREAT!",   "EXCELLENT!", "SUPER!"};

  // Shows `text` in the colour.
  static void StartText(std::string_view text, ColorType color, float showTime = 1, float fadeOutSpeed = 8);
  // Shows a praise word picked at random.
  static void StartText(ColorType color, float showTime = 1, float fadeOutSpeed = 8);

  static void describe(engine::Fields<FeedbackScript>& f) {
    f("trScale", &FeedbackScript::trScale)("text", &FeedbackScript::text)("cg", &FeedbackScript::cg)(
        "myColors", &FeedbackScript::myColors)("str", &FeedbackScript::str);
  }

  // The animation phase: 0 grow, 1 settle, 2 hold, 3 fade (0 again once stopped).
  int phase() const { return s; }
  bool animating() const { return scale; }

 protected:
  void onDestroyed() override;

 private:
  void onFirstFrame() override;
  void onFrame() override;

  void start(std::string_view word, ColorType color, float showTime, float fadeOutSpeed);
  void Scale();
  void SetTimeFadeAway();
  glm::vec4 GetColor(ColorType type) const;

  bool scale = false;
  std::int32_t s = 0;
  float showTime = 1;
  float fadeOutSpeed = 8;
  float t = 0;
};

inline std::span<const char* const> enumNames(FeedbackScript::ColorType) {
  static const char* const names[] = {"White", "Blue", "Red", "Orange", "Yellow"};
  return names;
}

}  // namespace effects
