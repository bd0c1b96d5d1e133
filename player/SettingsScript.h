#pragma once
// A settings component of the app template: screen factors to a 720 × 1280 reference, computed once
// per run, and example values. Nothing in the game reads them.
#include <map>
#include <string>
#include <variant>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace player {

class SettingsScript : public engine::Component {
 public:
  using Value = std::variant<int, float, std::string>;

  inline static SettingsScript* instance = nullptr;
  inline static float sens = 0.01f;
  inline static float mulX = 1;  // 720 / screen width in pixels
  inline static float mulY = 1;  // 1280 / screen height in pixels

  int exampleInt = 1;
  float exampleFloat = 2.3f;
  std::string exampleString = "testString";

  // Puts the three example fields under their names.
  void AddValues();
  const std::map<std::string, Value>& Values() const { return values; }

  static void describe(engine::Fields<SettingsScript>& f) {
    f("exampleInt", &SettingsScript::exampleInt)("exampleFloat", &SettingsScript::exampleFloat)(
        "exampleString", &SettingsScript::exampleString);
  }

 protected:
  void onWake() override;
  void onDestroyed() override;

 private:
  inline static bool once = false;
  std::map<std::string, Value> values;
};

}  // namespace player
