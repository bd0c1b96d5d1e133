#include "engine/math/Curve.h"

#include <algorithm>

namespace engine {
namespace {

bool earlier(const CurveKey& a, const CurveKey& b) { return a.time < b.time; }

}  // namespace

Curve::Curve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), earlier);
}

Curve Curve::smooth(std::initializer_list<std::pair<float, float>> points) {
  Curve curve;
  curve.keys_.reserve(points.size());
  for (const auto& [time, value] : points) curve.keys_.push_back({time, value});
  std::stable_sort(curve.keys_.begin(), curve.keys_.end(), earlier);
  for (std::size_t i = 0; i < curve.keys_.size(); ++i) curve.smoothTangent(i);
  return curve;
}

void Curve::addKey(float time, float value) {
  CurveKey key{time, value};
  auto at = std::lower_bound(keys_.begin(), keys_.end(), key, earlier);
  if (at != keys_.end() && at->time == time) {
    at->value = value;
  } else {
    at = keys_.insert(at, key);
  }
  std::size_t i = static_cast<std::size_t>(at - keys_.begin());
  // Only the key and its neighbours see a new neighbour; other keys keep their tangents.
  if (i > 0) smoothTangent(i - 1);
  smoothTangent(i);
  if (i + 1 < keys_.size()) smoothTangent(i + 1);
}

// Inner keys take the slope through their neighbours; the end keys lie flat.
void Curve::smoothTangent(std::size_t i) {
  float slope = 0.0f;
  if (i > 0 && i + 1 < keys_.size()) {
    const CurveKey& prev = keys_[i - 1];
    const CurveKey& next = keys_[i + 1];
    float span = next.time - prev.time;
    if (span > 0.0f) slope = (next.value - prev.value) / span;
  }
  keys_[i].inTangent = slope;
  keys_[i].outTangent = slope;
}

float Curve::evaluate(float t) const {
  if (keys_.empty()) return 0.0f;
  // Written so that NaN lands on the first key rather than off the end.
  if (!(t > keys_.front().time)) return keys_.front().value;
  if (!(t < keys_.back().time)) return keys_.back().value;

  auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                               [](float time, const CurveKey& k) { return time < k.time; });
  const CurveKey& k1 = *next;
  const CurveKey& k0 = *(next - 1);
  float dt = k1.time - k0.time;  // > 0: k0.time <= t < k1.time

  float s = (t - k0.time) / dt;
  float s2 = s * s;
  float s3 = s2 * s;
  float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  float h10 = s3 - 2.0f * s2 + s;
  float h01 = -2.0f * s3 + 3.0f * s2;
  float h11 = s3 - s2;
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace engine
