/*
 * Blends the image's colour from transparent to the one onWake read, which has to happen before
 * onEnabled overwrites it; onDisabled rewinds colour and clock, so that the next enabling fades
 * from the start.
 */
#include "StandardAssets/ImageFadeIn.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "StandardAssets/SA.h"
#include "StandardAssets/SettingsData.h"

namespace StandardAssets {

void ImageFadeIn::onWake() {
  _image = object().getComponent<engine::ui::Image>();
  if (_image) _imageColor = _image->color();
}

void ImageFadeIn::onEnabled() {
  if (_image) _image->setColor(_startColor);
  _animate = true;
}

void ImageFadeIn::onLateFrame() {
  if (!_animate) return;
  const float fadeTime =
      SA::Settings ? SA::Settings->otherSettings.imageFadeInTime : SettingsData::OtherSettings{}.imageFadeInTime;
  _time += engine().time().realDeltaTime;
  // A fade time of 0 or less gives the full colour at once instead of dividing by zero; 0.25 s
  // into a 0.5 s fade gives k = 0.5.
  const float k = fadeTime > 0 ? std::clamp(_time / fadeTime, 0.0f, 1.0f) : 1.0f;
  if (_image) _image->setColor(_startColor + (_imageColor - _startColor) * k);
  if (_time > fadeTime) _animate = false;
}

void ImageFadeIn::onDisabled() {
  if (_image) _image->setColor(_startColor);
  _time = 0;
}

}  // namespace StandardAssets
