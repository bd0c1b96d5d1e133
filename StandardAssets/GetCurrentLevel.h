#pragma once
// Writes the level caption into the text on its object once, on its first frame: "LEVEL 5" for the
// level display, "LEVEL 5 COMPLETED!" and "LEVEL 5 FAILED!" for the end screens (the settings'
// words). A won level has already advanced the saved level when the win screen opens.
#include <cstdint>
#include <span>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace StandardAssets {

class GetCurrentLevel : public engine::Component {
 public:
  enum class TextType : std::int32_t { level = 0, levelCompleted = 1, levelFailed = 2 };

  TextType textType = TextType::level;

  // The caption for a saved level index.
  static std::string Caption(TextType type, std::int32_t savedLevel);

  static void describe(engine::Fields<GetCurrentLevel>& f) { f("textType", &GetCurrentLevel::textType); }

 protected:
  void onFirstFrame() override;
};

inline std::span<const char* const> enumNames(GetCurrentLevel::TextType) {
  static const char* const names[] = {"level", "levelCompleted", "levelFailed"};
  return names;
}

}  // namespace StandardAssets
