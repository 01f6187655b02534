/*
 * Builds keyframe curves and samples them with cubic Hermite blending. Constructors and factories
 * all insert through AddKey, which keeps keys_ sorted with no two keys at the same time;
 * Evaluate's search and its division by the key spacing rest on that.
 */
#include "platform/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace tw {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
  for (const Keyframe& k : keys) AddKey(k);
}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
  for (const Keyframe& k : keys) AddKey(k);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // One key avoids dividing by a zero time span; the end value wins.
  if (t0 == t1) return AnimationCurve{Keyframe{t0, v1}};
  float slope = (v1 - v0) / (t1 - t0);
  return AnimationCurve{Keyframe{t0, v0, 0, slope}, Keyframe{t1, v1, slope, 0}};
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
  return AnimationCurve{Keyframe{t0, v}, Keyframe{t1, v}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return AnimationCurve{Keyframe{t0, v1}};
  return AnimationCurve{Keyframe{t0, v0}, Keyframe{t1, v1}};
}

AnimationCurve AnimationCurve::FromPoints(const std::vector<Vector2>& points, KeyShape shape) {
  AnimationCurve c;
  for (Vector2 p : points) c.AddKey(p.x, p.y);
  auto& k = c.keys_;
  // Never divides by zero, since AddKey has already dropped points with repeated times.
  auto slope = [&](size_t a, size_t b) { return (k[b].value - k[a].value) / (k[b].time - k[a].time); };
  for (size_t i = 0; i < k.size() && shape != KeyShape::Flat; ++i) {
    float in = i > 0 ? slope(i - 1, i) : 0.0f;
    float out = i + 1 < k.size() ? slope(i, i + 1) : 0.0f;
    if (shape == KeyShape::Smooth) {
      // Slopes of 2 and 4 on either side give 3; an end key takes the slope of its only line.
      float mean = (i > 0 && i + 1 < k.size()) ? (in + out) * 0.5f : (i > 0 ? in : out);
      in = out = mean;
    }
    k[i].inTangent = in;
    k[i].outTangent = out;
  }
  return c;
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // The first key strictly later than the time, so a.time <= time < b.time and dt is positive.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& a = *(next - 1);
  const Keyframe& b = *next;
  float dt = b.time - a.time;
  // An infinite slope would spoil the blend, so the first key's value holds until the second key's
  // time.
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
  float s = (time - a.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  // Halfway with flat slopes, h00 and h01 are both 0.5, giving the mean of the two values.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

int AnimationCurve::AddKey(const Keyframe& key) {
  auto at =
      std::lower_bound(keys_.begin(), keys_.end(), key.time, [](const Keyframe& k, float t) { return k.time < t; });
  if (at != keys_.end() && at->time == key.time) return -1;
  at = keys_.insert(at, key);
  return static_cast<int>(at - keys_.begin());
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
  if (index < 0 || index >= Length()) return -1;
  // Checked before the erase, so a refused move leaves the curve untouched and the AddKey below
  // finds its time free.
  for (int i = 0; i < Length(); ++i)
    if (i != index && keys_[static_cast<size_t>(i)].time == key.time) return -1;
  keys_.erase(keys_.begin() + index);
  return AddKey(key);
}

void AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= Length()) return;
  keys_.erase(keys_.begin() + index);
}

}  // namespace tw
