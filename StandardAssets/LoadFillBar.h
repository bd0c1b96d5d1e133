#pragma once
// The boot scene's loading bar. It holds the game scene's load ("Fill Bar") until it is full: it
// starts 0.1 s after its first frame, fills along 0.5 × t³ of real time (full after about 1.26 s)
// times the load progress, and an asynchronous load only lets it fill once the scene is ready.
// With the plain loading image it lets go at once.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/Image.h"
#include "StandardAssets/SettingsData.h"

namespace StandardAssets {

class LoadFillBar : public engine::Component {
 public:
  static LoadFillBar* loadFillBar;

  engine::ui::Image* fillImage = nullptr;  // the bar, filled by its fill amount

  bool filling() const { return startFill; }

  static void describe(engine::Fields<LoadFillBar>& f) { f("fillImage", &LoadFillBar::fillImage); }

 protected:
  void onWake() override;
  void onFirstFrame() override;
  void onLateFrame() override;
  void onDestroyed() override;

 private:
  void StartFilling();
  // Fills by the time step; true once the bar is full.
  bool Fill();
  void Finish();

  SettingsData::LoadSettings::LoadingType loadType = SettingsData::LoadSettings::LoadingType::directly;
  bool startFill = false;
  float time = 0;
};

}  // namespace StandardAssets
