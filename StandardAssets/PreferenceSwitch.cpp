/*
 * Holds no state of its own: the switch is redrawn from the stored preference on each press and
 * whenever the component is enabled.
 */
#include "StandardAssets/PreferenceSwitch.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "StandardAssets/PlatformServices.h"

namespace StandardAssets {

bool PreferenceSwitch::isOn() const { return preference == Preference::sound ? soundOn() : vibrationOn(); }

void PreferenceSwitch::Toggle() {
  if (preference == Preference::sound) setSoundOn(!soundOn());
  else setVibrationOn(!vibrationOn());
  Refresh();
}

void PreferenceSwitch::Refresh() {
  const bool on = isOn();
  if (track) track->setColor(on ? onColor : offColor);
  // Only x changes; with the default travel of 40 the knob sits at 40 or -40.
  if (knob) knob->anchoredPosition.x = on ? knobTravel : -knobTravel;
  if (stateText) stateText->setText(on ? "ON" : "OFF");
}

}  // namespace StandardAssets
