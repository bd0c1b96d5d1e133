#pragma once

#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

namespace engine {

// One keyframe. Tangents are slopes (value per unit of time) on each side of the key.
struct CurveKey {
  float time;
  float value;
  float inTangent = 0;
  float outTangent = 0;
};

// A float-to-float keyframed curve: cubic Hermite between keys, held flat before the first key
// and after the last. Empty evaluates to 0.
class Curve {
 public:
  Curve() = default;
  // Keeps the keys' own tangents; sorts them by time.
  explicit Curve(std::vector<CurveKey> keys);

  // Keys through (time, value) points with smooth automatic tangents.
  static Curve smooth(std::initializer_list<std::pair<float, float>> points);

  // Inserts a key in time order (a key at the same time takes the new value) and gives it and its
  // neighbours smooth automatic tangents.
  void addKey(float time, float value);

  float evaluate(float t) const;

  const std::vector<CurveKey>& keys() const { return keys_; }
  // Time of the last key, 0 when empty.
  float duration() const { return keys_.empty() ? 0.0f : keys_.back().time; }
  bool empty() const { return keys_.empty(); }

 private:
  void smoothTangent(std::size_t i);

  std::vector<CurveKey> keys_;
};

}  // namespace engine
