/*
 * Carries out the developer panel's buttons on the shared SA state. Typed text passes through
 * ParseLevel before it reaches the save record, while a win or loss first goes through
 * StartPlaying so that there is a game to end.
 */
#include "level/DevPanel.h"

#include <charconv>
#include <memory>

#include "engine/ui/InputField.h"
#include "level/LevelController.h"
#include "StandardAssets/PanelManager.h"
#include "StandardAssets/SA.h"

namespace level {

using StandardAssets::SA;

// Writes out only on success, so a caller's value survives bad text.
bool DevPanel::ParseLevel(std::string_view text, std::int32_t& out) {
  constexpr std::string_view kSpace = " \t\n\v\f\r";
  size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return false;
  text = text.substr(first, text.find_last_not_of(kSpace) - first + 1);
  bool negative = false;
  if (text.front() == '+' || text.front() == '-') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // The sign is already gone, and from_chars would accept a minus of its own, so this check
  // refuses "--5".
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  // Parsed as a wider number first so that -2147483648 fits.
  std::int64_t magnitude = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  // Number parsing stops at the first non-digit, so "12a" is caught by end falling short of the
  // text.
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  std::int64_t value = negative ? -magnitude : magnitude;
  if (value < INT32_MIN || value > INT32_MAX) return false;
  out = static_cast<std::int32_t>(value);
  return true;
}

void DevPanel::Call(std::string_view text) {
  std::int32_t level = 0;
  if (!ParseLevel(text, level)) {
    SA::Hide::Log("DevPanel: not a level number");
    return;
  }
  // The record may not exist yet; one is made so that the level has somewhere to go.
  if (!SA::SaveData) SA::SaveData = std::make_unique<StandardAssets::SaveData>();
  SA::SaveData->level = level;
}

void DevPanel::Call() {
  if (ipf) Call(ipf->text());
}

void DevPanel::ResetData() { SA::SaveData = std::make_unique<StandardAssets::SaveData>(); }

void DevPanel::StartPlaying() {
  using StandardAssets::PanelType;
  if (StandardAssets::PanelManager::manager) StandardAssets::PanelManager::manager->Activate(PanelType::dev, false);
  SA::StartGame(true);  // ignored while a game runs
}

void DevPanel::Win() {
  StartPlaying();
  if (LevelController::scr) LevelController::scr->CallEndGame();
}

void DevPanel::Lose() {
  StartPlaying();
  SA::EndGame(false, 1, false, true);
}

}  // namespace level
