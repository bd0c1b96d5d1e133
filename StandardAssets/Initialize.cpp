#include "StandardAssets/Initialize.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "StandardAssets/AnalyticsKit.h"
#include "StandardAssets/SA.h"

#ifndef PILEUP_FACEBOOK_APP_ID
#define PILEUP_FACEBOOK_APP_ID ""
#endif

namespace StandardAssets {

void Initialize::onWake() {
  Init();
  // Also on a duplicate's wake: a repeated initialisation is the kits' to ignore.
  facebookKit().initialize({{"appId", std::string(PILEUP_FACEBOOK_APP_ID)},
                            {"cookie", true},
                            {"logging", true},
                            {"status", true},
                            {"xfbml", false},
                            {"frictionlessRequests", true},
                            {"javascriptSDKLocale", std::string("en_US")}});
  gameAnalyticsKit().initialize({});
}

void Initialize::onDestroyed() {
  if (SA::Init == this) SA::Init = nullptr;
}

void Initialize::Init() {
  if (SA::Init && SA::Init != this && !SA::Init->isDestroyed()) {
    setEnabled(false);
    object().setActive(false);
    engine().destroy(object());
    return;
  }
  if (engine().activeScene().buildIndex != 0) {
    // Started from another scene: the boot scene's own boot object boots when it loads.
    SA::LoadScene(0);
    return;
  }
  SA::Init = this;
  transform().setParent(nullptr);
  object().markSurviveSceneLoads();
  SA::Hide::Initialize();
}

}  // namespace StandardAssets
