#include "StandardAssets/DirectlyLoad.h"

#include "StandardAssets/EventScript.h"
#include "StandardAssets/FadeScript.h"
#include "StandardAssets/LoadScript.h"
#include "StandardAssets/SA.h"

namespace StandardAssets {

void DirectlyLoad::onWake() {
  // The step uses no member: it stays valid after this loader has gone with the boot scene.
  if (LoadScript::loadScript) LoadScript::loadScript->AddLoadEnd(&DirectlyLoad::LoadStep);
  LoadScript::SetLoadProgress(1);
  SA::Hide::Log("Load direct");
}

void DirectlyLoad::onFirstFrame() { FadeScript::StartFade(false, {}); }

void DirectlyLoad::LoadStep() {
  FadeScript::StartFade(true, [] {
    SA::LoadScene(1);
    EventScript::LoadSceneFinished();
  });
}

}  // namespace StandardAssets
