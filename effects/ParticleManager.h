#pragma once
// Plays the scene's prepared particle effects by kind at a world position. The systems are placed
// in the scene in advance and moved to each new spot; nothing is created per play.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/ParticleSystem.h"

namespace effects {

class ParticleManager : public engine::Component {
 public:
  enum class ParticleType : std::int32_t {
    carCrash = 0,
    carBreak = 1,
    carHitPlayer = 2,
    avocado = 3,
    banana = 4,
    bench = 5,
    barrel = 6,
    pontoon = 7,
    spike = 8,
    trashbin = 9,
    tree = 10,
    box = 11,
    fireExtinguisher = 12,
    burger = 13,
    libertyStatue = 14,
    trashcan = 15,
    fireHydrant = 16,
    anvil = 17,
    goldBar = 18,
  };
  static constexpr int kParticleTypeCount = 19;

  // One composite effect: every system of the entry plays together.
  struct ParticleClass {
    std::string name;  // display label only
    ParticleType particleType = ParticleType::carCrash;
    std::vector<engine::ParticleSystem*> particleSystems;

    static void describe(engine::Fields<ParticleClass>& f) {
      f("name", &ParticleClass::name)("particleType", &ParticleClass::particleType)(
          "particleSystems", &ParticleClass::particleSystems);
    }
  };

  static ParticleManager* scr;

  std::vector<ParticleClass> particleClasses;

  void PlayParticle(ParticleType particleType, glm::vec3 worldPosition);
  void PlayParticle(ParticleType particleType, glm::vec3 worldPosition, glm::quat worldRotation);

  static void describe(engine::Fields<ParticleManager>& f) { f("particleClasses", &ParticleManager::particleClasses); }

 protected:
  void onWake() override;
  void onDestroyed() override;

 private:
  ParticleClass* GetParticleClass(ParticleType type);
  void play(ParticleType type, glm::vec3 worldPosition, const glm::quat* worldRotation);

  std::array<bool, kParticleTypeCount> warned_{};  // kinds without an entry, reported once
};

inline std::span<const char* const> enumNames(ParticleManager::ParticleType) {
  static const char* const names[] = {"carCrash",  "carBreak", "carHitPlayer",     "avocado", "banana",
                                      "bench",     "barrel",   "pontoon",          "spike",   "trashbin",
                                      "tree",      "box",      "fireExtinguisher", "burger",  "libertyStatue",
                                      "trashcan",  "fireHydrant", "anvil",         "goldBar"};
  return names;
}

}  // namespace effects
