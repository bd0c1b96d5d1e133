#pragma once
// An on/off switch of the settings screen for one of the player's preferences (sound, vibration):
// Toggle flips it (bind it to the switch's button); the track's colour, the knob's side and the
// state text follow the preference whenever the switch is shown.
#include <cstdint>
#include <span>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace StandardAssets {

enum class Preference : std::int32_t { sound = 0, vibration = 1 };
inline std::span<const char* const> enumNames(Preference) {
  static const char* const names[] = {"sound", "vibration"};
  return names;
}

class PreferenceSwitch : public engine::Component {
 public:
  Preference preference = Preference::sound;
  engine::ui::Image* track = nullptr;          // coloured by the state
  engine::ui::RectTransform* knob = nullptr;   // sits knobTravel right of the centre when on, left when off
  engine::ui::Text* stateText = nullptr;       // "ON" / "OFF"
  float knobTravel = 40.0f;
  glm::vec4 onColor{0.30f, 0.80f, 0.25f, 1.0f};
  glm::vec4 offColor{0.62f, 0.64f, 0.70f, 1.0f};

  bool isOn() const;
  void Toggle();
  void Refresh();

  static void describe(engine::Fields<PreferenceSwitch>& f) {
    f("preference", &PreferenceSwitch::preference)("track", &PreferenceSwitch::track)("knob", &PreferenceSwitch::knob)(
        "stateText", &PreferenceSwitch::stateText)("knobTravel", &PreferenceSwitch::knobTravel)(
        "onColor", &PreferenceSwitch::onColor)("offColor", &PreferenceSwitch::offColor);
    f.method("Toggle", &PreferenceSwitch::Toggle);
  }

 protected:
  void onEnabled() override { Refresh(); }
};

}  // namespace StandardAssets
