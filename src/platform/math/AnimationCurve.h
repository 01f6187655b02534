#pragma once
#include <initializer_list>
#include <vector>

#include "platform/math/Vector2.h"

namespace tw {

/// How `AnimationCurve::FromPoints` sets the slopes of the keys it makes.
enum class KeyShape {
  Linear,  ///< straight lines between the points
  Flat,    ///< zero slopes: eases in and out of every point
  Smooth,  ///< each inner key's slopes are the mean of its two neighbouring lines
};

/// One key of an animation curve: a value at a time, with the slopes (value per unit of time)
/// on its two sides.
struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
  constexpr Keyframe() = default;
  constexpr Keyframe(float t, float v) : time(t), value(v) {}
  constexpr Keyframe(float t, float v, float in, float out) : time(t), value(v), inTangent(in), outTangent(out) {}
};

/// A curve of keys sorted by time. Between two keys the value is the cubic Hermite blend of
/// the first key's out-slope and the second key's in-slope; outside the keys the end values
/// hold. A key with an infinite slope on the joining side makes that stretch a step.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  AnimationCurve(std::initializer_list<Keyframe> keys);
  explicit AnimationCurve(std::vector<Keyframe> keys);

  /// A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  /// The value v from t0 to t1.
  static AnimationCurve Constant(float t0, float t1, float v);
  /// Eases in and out (flat slopes at both ends) from (t0, v0) to (t1, v1).
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  /// A curve through (time, value) points with slopes set by `shape`; points at a time that
  /// already has one are skipped.
  static AnimationCurve FromPoints(const std::vector<Vector2>& points, KeyShape shape = KeyShape::Linear);

  /// The value at `time`; 0 for a curve without keys.
  float Evaluate(float time) const;

  /// Inserts a key in time order and returns its index; a key at a time that already has one
  /// is not added and -1 is returned.
  int AddKey(const Keyframe& key);
  int AddKey(float time, float value) { return AddKey(Keyframe{time, value}); }
  /// Replaces key `index` (re-sorted); returns its new index, or -1 (nothing changed) when the
  /// index is out of range or another key already sits at the new time.
  int MoveKey(int index, const Keyframe& key);
  /// Removes key `index`; out of range does nothing.
  void RemoveKey(int index);
  void Clear() { keys_.clear(); }

  int Length() const { return static_cast<int>(keys_.size()); }
  const std::vector<Keyframe>& Keys() const { return keys_; }
  const Keyframe& operator[](int index) const { return keys_[static_cast<size_t>(index)]; }
  /// Time of the last key (0 without keys).
  float EndTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }
  float StartTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace tw
