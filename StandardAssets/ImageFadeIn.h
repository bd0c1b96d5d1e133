#pragma once
// Fades its image in from transparent black to its designed colour over the settings' image
// fade-in time of real time, each time it is enabled.
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine::ui {
class Image;
}

namespace StandardAssets {

class ImageFadeIn : public engine::Component {
 public:
  bool animating() const { return _animate; }

 protected:
  void onWake() override;
  void onEnabled() override;
  void onLateFrame() override;
  void onDisabled() override;

 private:
  engine::ui::Image* _image = nullptr;
  glm::vec4 _imageColor{1.0f};
  glm::vec4 _startColor{0.0f};
  bool _animate = false;
  float _time = 0;
};

}  // namespace StandardAssets
