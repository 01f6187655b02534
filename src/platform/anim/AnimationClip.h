#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/math/AnimationCurve.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace tw {

/// What one curve of a clip drives on its target object.
enum class AnimatedProperty {
  PositionX,
  PositionY,
  PositionZ,  ///< local position
  RotationX,
  RotationY,
  RotationZ,  ///< local Euler angles, degrees
  ScaleX,
  ScaleY,
  ScaleZ,  ///< local scale
  ColorR,
  ColorG,
  ColorB,
  ColorA,      ///< the UI graphic's colour, else the renderer material's main colour
  GroupAlpha,  ///< the alpha of the object's canvas group
  Float,       ///< a named float: the animator's parameter of that name, else the material's
};

/// One curve of a clip: the target object (a path of child names below the animator's object,
/// "" for the object itself), the property and the values over clip time.
struct CurveBinding {
  std::string path;
  AnimatedProperty property = AnimatedProperty::PositionX;
  std::string floatName;  ///< for AnimatedProperty::Float
  AnimationCurve curve;
};

/// Calls the operation `method` on the components of the animator's object when playback
/// passes `time` (seconds of clip time).
struct AnimationEvent {
  float time = 0;
  std::string method;
};

/// Keyframed properties over time, built in code:
///   auto clip = AnimationClip::Make("bounce");
///   clip->LocalScale("", {{0, {1, 1, 1}}, {0.15f, {1.2f, 0.8f, 1}}, {0.3f, {1, 1, 1}}})
///       .Event(0.3f, "OnBounced");
class AnimationClip {
 public:
  struct Vector3Key {
    float time;
    Vector3 value;
  };
  struct ColorKey {
    float time;
    Color value;
  };

  explicit AnimationClip(std::string clipName = "", bool looping = false);
  static std::shared_ptr<AnimationClip> Make(std::string clipName, bool looping = false);

  std::string name;
  /// Looping clips wrap their time; others hold their last frame.
  bool loop = false;

  /// Adds one curve.
  AnimationClip& Curve(const std::string& path, AnimatedProperty property, AnimationCurve curve);
  /// Adds a named float curve.
  AnimationClip& Float(const std::string& path, const std::string& floatName, AnimationCurve curve);
  /// Local position, Euler angles or scale through keyed vectors (three curves).
  AnimationClip& LocalPosition(const std::string& path, const std::vector<Vector3Key>& keys,
                               KeyShape shape = KeyShape::Linear);
  AnimationClip& LocalEulerAngles(const std::string& path, const std::vector<Vector3Key>& keys,
                                  KeyShape shape = KeyShape::Linear);
  AnimationClip& LocalScale(const std::string& path, const std::vector<Vector3Key>& keys,
                            KeyShape shape = KeyShape::Linear);
  /// Colour with alpha through keyed colours (four curves).
  AnimationClip& Colour(const std::string& path, const std::vector<ColorKey>& keys, KeyShape shape = KeyShape::Linear);
  /// Adds an event.
  AnimationClip& Event(float time, std::string method);
  /// Sets the length; by default it is the time of the latest key or event.
  AnimationClip& SetLength(float seconds);

  /// Seconds; at least a tiny positive value so normalised times stay finite.
  float Length() const;
  const std::vector<CurveBinding>& Bindings() const { return bindings_; }
  const std::vector<AnimationEvent>& Events() const { return events_; }

 private:
  AnimationClip& Vector3Curves(const std::string& path, AnimatedProperty first, const std::vector<Vector3Key>& keys,
                               KeyShape shape);
  std::vector<CurveBinding> bindings_;
  std::vector<AnimationEvent> events_;
  float length_ = -1;
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace tw
