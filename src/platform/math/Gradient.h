#pragma once
#include <vector>

#include "platform/math/Color.h"

namespace tw {

struct GradientColorKey {
  Color color;  ///< alpha ignored: alpha comes from the alpha keys
  float time = 0;
};

struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
};

enum class GradientMode {
  Blend,  ///< linear blend between neighbouring keys
  Fixed,  ///< the value of the first key at or after the time, no blend
};

/// A colour ramp over 0..1: colour keys and alpha keys, each sorted by time and evaluated on
/// their own. Before the first key and after the last the end key holds. Without keys the
/// ramp is opaque white.
class Gradient {
 public:
  Gradient() = default;
  Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  /// From `a` at 0 to `b` at 1, colour and alpha.
  static Gradient TwoColor(Color a, Color b);

  /// Replaces every key; keys are sorted by time and times clamped to 0..1.
  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  const std::vector<GradientColorKey>& ColorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& AlphaKeys() const { return alphaKeys_; }

  GradientMode mode = GradientMode::Blend;

  /// The colour at `time` (clamped to 0..1).
  Color Evaluate(float time) const;

 private:
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace tw
