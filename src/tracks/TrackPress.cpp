#include "tracks/TrackPress.h"

#include <algorithm>
#include <cmath>

void TrackPressBounds::Rebuild(const std::vector<tw::Vector3>& stored, const std::vector<tw::Vector3>& starting) {
  const size_t n = stored.size();
  runs_.assign((n + kRun - 1) / kRun, tw::Bounds());
  for (size_t run = 0; run < runs_.size(); ++run) {
    const size_t begin = run * kRun, end = std::min(n, begin + kRun);
    tw::Vector3 mn = stored[begin], mx = stored[begin];
    for (size_t i = begin; i < end; ++i) {
      mn = tw::Vector3::Min(mn, stored[i]);
      mx = tw::Vector3::Max(mx, stored[i]);
      if (i < starting.size()) {
        mn = tw::Vector3::Min(mn, starting[i]);
        mx = tw::Vector3::Max(mx, starting[i]);
      }
    }
    runs_[run].SetMinMax(mn, mx);
  }
  count_ = n;
  valid_ = true;
}

namespace {

/// Whether the box `b` (local space) lies wholly at or beyond `radius` from the point in the
/// horizontal plane, after the transform `m`. A little slack keeps it on the safe side of rounding.
bool RunOutside(const tw::Bounds& b, const float* m, float px, float pz, float radius) {
  const tw::Vector3 c = b.center, e = b.extents;
  const float cx = m[0] * c.x + m[4] * c.y + m[8] * c.z + m[12];
  const float cz = m[2] * c.x + m[6] * c.y + m[10] * c.z + m[14];
  const float ex = std::fabs(m[0]) * e.x + std::fabs(m[4]) * e.y + std::fabs(m[8]) * e.z;
  const float ez = std::fabs(m[2]) * e.x + std::fabs(m[6]) * e.y + std::fabs(m[10]) * e.z;
  const float dx = std::max(0.0f, std::fabs(px - cx) - ex);
  const float dz = std::max(0.0f, std::fabs(pz - cz) - ez);
  const float reach = radius + 1e-4f * (1.0f + radius + std::fabs(cx) + std::fabs(cz) + ex + ez);
  return dx * dx + dz * dz >= reach * reach;
}

}  // namespace

int ApplyTrackPress(const TrackPress& press, const std::vector<tw::Vector3>& original, std::vector<tw::Vector3>& stored,
                    TrackPressBounds* bounds, tw::IndexRange* movedRange) {
  const float r = press.radius;
  if (!(r > 0)) return 0;  // nothing lies strictly within a radius of 0 or less
  // A list shorter than the others ends the press at its end.
  const size_t n = std::min(original.size(), stored.size());
  const float* m = press.localToWorld.m;
  const float px = press.point.x, pz = press.point.z, r2 = r * r;
  const bool rim = press.exponential;
  const float rimStart = r - press.instantRadius;
  // Where the rim ring leaves an inner disc of full strength (1), the ring is held to it: near the
  // ring's inner edge r - d would otherwise press deeper than the centre.
  const float rimCap = rimStart > 0 ? 1.0f : r;
  const tw::Vector3 dir = press.direction;
  const bool useBounds = bounds && bounds->Valid(stored.size());
  int moved = 0;

  for (size_t begin = 0; begin < n; begin += TrackPressBounds::kRun) {
    const size_t end = std::min(n, begin + TrackPressBounds::kRun);
    tw::Bounds* box = nullptr;
    if (useBounds) {
      box = &bounds->MutableRuns()[begin / TrackPressBounds::kRun];
      if (RunOutside(*box, m, px, pz, r)) continue;
    }
    for (size_t i = begin; i < end; ++i) {
      const tw::Vector3 s = stored[i];
      const float wx = m[0] * s.x + m[4] * s.y + m[8] * s.z + m[12];
      const float wz = m[2] * s.x + m[6] * s.y + m[10] * s.z + m[14];
      const float dx = px - wx, dz = pz - wz;
      const float d2 = dx * dx + dz * dz;
      if (!(d2 < r2)) continue;
      const float d = std::sqrt(d2);
      float f = 1.0f;
      if (rim && d > rimStart) f = std::min(r - d, rimCap);
      const tw::Vector3 c = original[i] + dir * f;
      if (rim) {
        // Each vertex keeps the further pressed of its current and its new position.
        if (press.keepLower ? c.y > s.y : c.y < s.y) continue;
      }
      stored[i] = c;
      ++moved;
      if (movedRange) movedRange->Add(i);
      if (box) box->Encapsulate(c);
    }
  }
  return moved;
}
