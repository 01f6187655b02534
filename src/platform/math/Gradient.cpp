/*
 * Evaluates a colour ramp by sampling colour keys and alpha keys separately with one shared
 * template, then joining the results. SetKeys clamps and sorts both lists, as Sample's binary
 * search needs.
 */
#include "platform/math/Gradient.h"

#include <algorithm>

namespace tw {

namespace {

// Finds the keys around t in a list sorted by time and blends their values with `mix`.
template <class Key, class Value, class Get, class Mix>
Value Sample(const std::vector<Key>& keys, float t, GradientMode mode, Value none, Get get, Mix mix) {
  if (keys.empty()) return none;
  if (t <= keys.front().time) return get(keys.front());
  if (t >= keys.back().time) return get(keys.back());
  auto next = std::lower_bound(keys.begin(), keys.end(), t, [](const Key& k, float v) { return k.time < v; });
  // In Fixed mode with keys at 0, 0.5 and 1, a time of 0.3 gives the value of the key at 0.5.
  if (next->time == t || mode == GradientMode::Fixed) return get(*next);
  const Key& a = *(next - 1);
  const Key& b = *next;
  // The early returns leave a.time < t < b.time, so the divisor is positive: 0.3 between 0.2 and
  // 0.6 gives 0.25.
  float f = (t - a.time) / (b.time - a.time);
  return mix(get(a), get(b), f);
}

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

Gradient Gradient::TwoColor(Color a, Color b) { return Gradient({{a, 0}, {b, 1}}, {{a.a, 0}, {b.a, 1}}); }

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  for (auto& k : colorKeys) k.time = Mathf::Clamp01(k.time);
  for (auto& k : alphaKeys) k.time = Mathf::Clamp01(k.time);
  // Sorted after clamping, since clamping can make times equal; the stable sort keeps such keys in
  // the order given.
  std::stable_sort(colorKeys.begin(), colorKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
  std::stable_sort(alphaKeys.begin(), alphaKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
}

Color Gradient::Evaluate(float time) const {
  float t = Mathf::Clamp01(time);
  Color c = Sample(
      colorKeys_, t, mode, Color::white(), [](const GradientColorKey& k) { return k.color; },
      [](Color a, Color b, float f) { return Color::Lerp(a, b, f); });
  float alpha = Sample(
      alphaKeys_, t, mode, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; },
      [](float a, float b, float f) { return a + (b - a) * f; });
  // Replaces whatever alpha the colour keys carried.
  c.a = alpha;
  return c;
}

}  // namespace tw
