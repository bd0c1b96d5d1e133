#pragma once
// The shell's facade: the game state, the settings and the save record, and the operations the
// game uses to start and end a level, save, change scenes, play haptics and run timed sequences.
// One SA component lives on the boot object; everything else here is static.
#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Sequence.h"
#include "StandardAssets/HapticTypes.h"
#include "StandardAssets/SaveData.h"

namespace engine {
class SceneObject;
}

namespace StandardAssets {

class Initialize;
class SettingsData;
class TextSettingsData;

class SA : public engine::Component {
 public:
  using HapticTypes = StandardAssets::HapticTypes;

  static SA* instance;          // hosts the delayed end-of-game panel
  static Initialize* Init;      // the boot component that won
  static SettingsData* Settings;
  static std::unique_ptr<StandardAssets::SaveData> SaveData;
  static StandardAssets::TextSettingsData* TextSettingsData;

  // The game state: a level is being played. Process-wide; a scene load does not reset it.
  static bool IsGame();
  static void IsGame(bool value);

  static void StartGame(bool openPanel = true);
  static void EndGame(bool win, float delay = 0, bool forceEnd = false, bool openPanel = true);
  static void Save();
  static std::int32_t GetLevel();
  // Waits `time` seconds of real time, then runs the action; start it on a host component.
  static engine::Sequence Timer(float time, std::function<void()> action = {});
  static void ReloadScene(int sceneIndex = 1);
  static void LoadScene(int sceneIndex);
  static void PlayHaptic(HapticTypes haptic);
  // Hue as a fraction of a turn; channels are not clamped.
  static glm::vec4 HSVToRGB(float h, float s, float v, float alpha = 1);
  // Hue in degrees, saturation, value and alpha in per cent.
  static glm::vec4 HSVToRGB360(float h, float s, float v, float alpha = 100);
  static std::string GetHierachyPath(const engine::SceneObject& object);

  // The boot-side helpers and the shell's logs.
  class Hide {
   public:
    static int debugIndex;         // running number of the numbered log lines
    static std::string savePath;   // the save file, fixed when first needed

    static void Initialize();
    static void SetFrameRate();
    static void Load();
    static void LoadSettings();
    static void LoadSettingsData();
    static void LoadTextSettings();
    static void CheckPrivacyPolicy();
    static void ShowPrivacyPolicy();

    // The silent log: diagnostics that are written nowhere.
    template <class T>
    static void Log(const T&, const engine::SceneObject* = nullptr) {}
    template <class T>
    static void LogWarning(const T&, const engine::SceneObject* = nullptr) {}
    template <class T>
    static void LogError(const T&, const engine::SceneObject* = nullptr) {}

    // Numbered lines "SA(n): message" to the platform's log; the three share the counter.
    template <class T>
    static void EventLog(const T& message, const engine::SceneObject* context = nullptr) {
      WriteNumbered(engine::LogLevel::Info, text(message), context);
    }
    template <class T>
    static void EventLogWarning(const T& message, const engine::SceneObject* context = nullptr) {
      WriteNumbered(engine::LogLevel::Warning, text(message), context);
    }
    template <class T>
    static void EventLogError(const T& message, const engine::SceneObject* context = nullptr) {
      WriteNumbered(engine::LogLevel::Error, text(message), context);
    }

    // The save file's path, computed from the data folder on first use.
    static const std::string& SavePathNow();
    // Back to the state at process start (tests and tools that boot more than once).
    static void ResetProcessState();

   private:
    template <class T>
    static std::string text(const T& message) {
      if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(message));
      } else {
        std::ostringstream out;
        out << message;
        return out.str();
      }
    }
    static void WriteNumbered(engine::LogLevel level, const std::string& message, const engine::SceneObject* context);
    static std::unique_ptr<SettingsData> freshSettings_;
  };

 protected:
  void onWake() override;
  void onDestroyed() override;

 private:
  static bool _isGame;
};

}  // namespace StandardAssets
