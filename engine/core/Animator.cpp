/*
 * Keeps named parameters in one flat list, where a bool is stored as 1 or 0 in the same value a
 * float uses. Setters add a missing name, while getters fall back to a default and add nothing.
 */
#include "engine/core/Animator.h"

#include "engine/core/Engine.h"

namespace engine {

Animator::Parameter* Animator::find(std::string_view name) {
  for (auto& p : parameters_)
    if (p.name == name) return &p;
  return nullptr;
}

const Animator::Parameter* Animator::find(std::string_view name) const {
  for (const auto& p : parameters_)
    if (p.name == name) return &p;
  return nullptr;
}

// The reference holds until the next parameter is added, since that may move the vector's
// contents.
Animator::Parameter& Animator::findOrAdd(std::string_view name) {
  if (Parameter* p = find(name)) return *p;
  parameters_.push_back({std::string(name)});
  return parameters_.back();
}

void Animator::setFloat(std::string_view name, float value) { findOrAdd(name).value = value; }

float Animator::getFloat(std::string_view name) const {
  const Parameter* p = find(name);
  return p ? p->value : 0.0f;
}

void Animator::setBool(std::string_view name, bool value) {
  Parameter& p = findOrAdd(name);
  float v = value ? 1.0f : 0.0f;
  // Setting the same value again keeps the old time. A first setBool(false) equals the initial 0,
  // so changedAt stays at -1e9 and the change reads as long past.
  if (p.value != v) p.changedAt = object().engine() ? engine().time().time : 0.0;
  p.value = v;
}

bool Animator::getBool(std::string_view name) const {
  const Parameter* p = find(name);
  return p && p->value != 0.0f;
}

float Animator::secondsSinceChange(std::string_view name) const {
  const Parameter* p = find(name);
  if (!p || !object().engine()) return 1e9f;
  return static_cast<float>(object().engine()->time().time - p->changedAt);
}

}  // namespace engine
