/*
 * Defines the hooks as empty bodies, so code that passes a reward or cancel callback gets no
 * answer.
 */
#include "StandardAssets/AdScript.h"

namespace StandardAssets {

bool AdScript::isRewardReady = false;

void AdScript::StartInterstitial(const std::string&) {}
void AdScript::StartBanner() {}
void AdScript::StopBanner() {}
void AdScript::StartReward(const std::string&, std::function<void()>, std::function<void()>) {}

}  // namespace StandardAssets
