#pragma once
// Named float and bool parameters of an animation controller. Visual components read them to pose
// their meshes; game code only sets and reads them.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {

class Animator : public Component {
 public:
  void setFloat(std::string_view name, float value);
  float getFloat(std::string_view name) const;  // 0 when never set
  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;  // false when never set
  // Seconds since a bool parameter last changed (for visuals that blend in); large when never set.
  float secondsSinceChange(std::string_view name) const;

  static void describe(Fields<Animator>&) {}

 private:
  struct Parameter {
    std::string name;
    float value = 0;
    double changedAt = -1e9;
  };
  Parameter* find(std::string_view name);
  const Parameter* find(std::string_view name) const;
  Parameter& findOrAdd(std::string_view name);
  std::vector<Parameter> parameters_;  // a handful: a linear search beats a map
};

}  // namespace engine
