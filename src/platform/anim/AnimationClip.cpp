/*
 * Builds a clip from calls that return the clip itself, so they can be chained. The vector and
 * colour helpers split their keys into one curve per component and pass these to Curve, which
 * stores each as a binding. Events go to a list of their own, and Length derives the duration from
 * both lists unless one was set.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>

namespace tw {

AnimationClip::AnimationClip(std::string clipName, bool looping) : name(std::move(clipName)), loop(looping) {}

std::shared_ptr<AnimationClip> AnimationClip::Make(std::string clipName, bool looping) {
  return std::make_shared<AnimationClip>(std::move(clipName), looping);
}

// Appends without looking for an earlier binding of the same path and property, so a second call
// adds a second one.
AnimationClip& AnimationClip::Curve(const std::string& path, AnimatedProperty property, AnimationCurve curve) {
  bindings_.push_back({path, property, "", std::move(curve)});
  return *this;
}

AnimationClip& AnimationClip::Float(const std::string& path, const std::string& floatName, AnimationCurve curve) {
  bindings_.push_back({path, AnimatedProperty::Float, floatName, std::move(curve)});
  return *this;
}

// Needs first to be the X member of a group whose Y and Z follow it in the enum, as the axis is
// added to its number.
AnimationClip& AnimationClip::Vector3Curves(const std::string& path, AnimatedProperty first,
                                            const std::vector<Vector3Key>& keys, KeyShape shape) {
  for (int axis = 0; axis < 3; ++axis) {
    std::vector<Vector2> points;
    for (const auto& k : keys) points.push_back({k.time, k.value[axis]});
    Curve(path, static_cast<AnimatedProperty>(static_cast<int>(first) + axis),
          AnimationCurve::FromPoints(points, shape));
  }
  return *this;
}

AnimationClip& AnimationClip::LocalPosition(const std::string& path, const std::vector<Vector3Key>& keys,
                                            KeyShape shape) {
  return Vector3Curves(path, AnimatedProperty::PositionX, keys, shape);
}

AnimationClip& AnimationClip::LocalEulerAngles(const std::string& path, const std::vector<Vector3Key>& keys,
                                               KeyShape shape) {
  return Vector3Curves(path, AnimatedProperty::RotationX, keys, shape);
}

AnimationClip& AnimationClip::LocalScale(const std::string& path, const std::vector<Vector3Key>& keys, KeyShape shape) {
  return Vector3Curves(path, AnimatedProperty::ScaleX, keys, shape);
}

AnimationClip& AnimationClip::Colour(const std::string& path, const std::vector<ColorKey>& keys, KeyShape shape) {
  for (int c = 0; c < 4; ++c) {
    std::vector<Vector2> points;
    for (const auto& k : keys) points.push_back({k.time, k.value[c]});
    Curve(path, static_cast<AnimatedProperty>(static_cast<int>(AnimatedProperty::ColorR) + c),
          AnimationCurve::FromPoints(points, shape));
  }
  return *this;
}

AnimationClip& AnimationClip::Event(float time, std::string method) {
  events_.push_back({time, std::move(method)});
  // The stable sort lets events with equal times keep the order in which they were added.
  std::stable_sort(events_.begin(), events_.end(), [](auto& a, auto& b) { return a.time < b.time; });
  return *this;
}

AnimationClip& AnimationClip::SetLength(float seconds) {
  length_ = seconds;
  return *this;
}

// A negative length_ means derive it: curves ending at 1 and 1.5 and an event at 2 give 2. A
// length of 0 or more wins even over longer curves, and the lower limit keeps the result above
// zero.
float AnimationClip::Length() const {
  float len = length_;
  if (len < 0) {
    len = 0;
    for (const auto& b : bindings_) len = std::max(len, b.curve.EndTime());
    for (const auto& e : events_) len = std::max(len, e.time);
  }
  return std::max(len, 1e-4f);
}

}  // namespace tw
