#pragma once
// The sun (a directional light shining along its transform's forward, with a shadow) and the
// environment: sky gradient, hemisphere ambient light and distance fog.
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {

class DirectionalLight : public Component {
 public:
  glm::vec4 color{1.0f, 0.97f, 0.9f, 1.0f};
  float intensity = 1.0f;
  bool shadows = true;
  float shadowStrength = 0.75f;   // 0: no darkening, 1: only ambient light in shadow
  float shadowDistance = 45.0f;  // metres in front of the camera that the shadow covers

  static void describe(Fields<DirectionalLight>& f) {
    f("color", &DirectionalLight::color)("intensity", &DirectionalLight::intensity)("shadows", &DirectionalLight::shadows)(
        "shadowStrength", &DirectionalLight::shadowStrength)("shadowDistance", &DirectionalLight::shadowDistance);
  }

  ~DirectionalLight() override;
  // The first enabled light of the current engine, or null.
  static DirectionalLight* main();
  static DirectionalLight* mainOf(const Engine* engine);  // null engine: any

 protected:
  void onEnabled() override;
  void onDisabled() override;
};

class Environment : public Component {
 public:
  glm::vec4 skyTop{0.36f, 0.62f, 0.95f, 1.0f};
  glm::vec4 skyHorizon{0.80f, 0.90f, 1.0f, 1.0f};
  glm::vec4 skyBottom{0.62f, 0.68f, 0.74f, 1.0f};  // below the horizon
  glm::vec4 ambientSky{0.55f, 0.62f, 0.74f, 1.0f};
  glm::vec4 ambientGround{0.40f, 0.36f, 0.32f, 1.0f};
  float ambientIntensity = 1.0f;
  bool fog = true;
  glm::vec4 fogColor{0.80f, 0.90f, 1.0f, 1.0f};
  float fogStart = 40.0f;
  float fogEnd = 140.0f;

  static void describe(Fields<Environment>& f) {
    f("skyTop", &Environment::skyTop)("skyHorizon", &Environment::skyHorizon)("skyBottom", &Environment::skyBottom)(
        "ambientSky", &Environment::ambientSky)("ambientGround", &Environment::ambientGround)(
        "ambientIntensity", &Environment::ambientIntensity)("fog", &Environment::fog)("fogColor", &Environment::fogColor)(
        "fogStart", &Environment::fogStart)("fogEnd", &Environment::fogEnd);
  }

  ~Environment() override;
  // The first enabled environment of the current engine, or null (the renderer then uses defaults).
  static Environment* main();
  static Environment* mainOf(const Engine* engine);  // null engine: any

 protected:
  void onEnabled() override;
  void onDisabled() override;
};

}  // namespace engine
