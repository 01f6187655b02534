#include "platform/clip/PolygonClip.h"

#include <algorithm>

#include <clipper.hpp>

#include "platform/base/Log.h"

namespace tw {
namespace {

constexpr int64_t kHiRange = 0x3FFFFFFFFFFFFFFFLL;  // the widest range the library accepts

bool InRange(const ClipPath& path) {
  for (const ClipPoint& p : path)
    if (p.X > kHiRange || p.X < -kHiRange || p.Y > kHiRange || p.Y < -kHiRange) return false;
  return true;
}

using Wide = __int128;

/// Sign of the turn a -> b -> c: > 0 left, < 0 right, 0 in line (exact in 128 bits for points
/// within the range).
int Turn(const ClipPoint& a, const ClipPoint& b, const ClipPoint& c) {
  const Wide t = Wide(b.X - a.X) * Wide(c.Y - a.Y) - Wide(b.Y - a.Y) * Wide(c.X - a.X);
  return t > 0 ? 1 : (t < 0 ? -1 : 0);
}

/// Whether segments ab and cd have any point in common (crossing, touching or overlapping).
bool Meet(const ClipPoint& a, const ClipPoint& b, const ClipPoint& c, const ClipPoint& d) {
  const int d1 = Turn(c, d, a), d2 = Turn(c, d, b), d3 = Turn(a, b, c), d4 = Turn(a, b, d);
  if (d1 * d2 < 0 && d3 * d4 < 0) return true;
  const auto within = [](const ClipPoint& p, const ClipPoint& q, const ClipPoint& r) {  // r on pq's box
    return std::min(p.X, q.X) <= r.X && r.X <= std::max(p.X, q.X) && std::min(p.Y, q.Y) <= r.Y &&
           r.Y <= std::max(p.Y, q.Y);
  };
  return (d1 == 0 && within(c, d, a)) || (d2 == 0 && within(c, d, b)) || (d3 == 0 && within(a, b, c)) ||
         (d4 == 0 && within(a, b, d));
}

/// Winding number of the path around a point that lies on none of its edges.
int Winding(const ClipPath& path, const ClipPoint& p) {
  int w = 0;
  for (size_t i = 0, n = path.size(); i < n; ++i) {
    const ClipPoint& a = path[i];
    const ClipPoint& b = path[(i + 1) % n];
    if (a.Y <= p.Y) {
      if (b.Y > p.Y && Turn(a, b, p) > 0) ++w;
    } else if (b.Y <= p.Y && Turn(a, b, p) < 0) {
      --w;
    }
  }
  return w;
}

/// Whether every subject path lies inside the clip's filled (non-zero) region, clear of its edges:
/// each subject point is filled and no subject edge meets a clip edge. Then no boundary of the
/// clip passes through the subject, so the whole subject region is inside the clip.
bool InsideClip(const ClipPaths& subject, const ClipPath& clip) {
  if (clip.size() < 3) return false;
  for (const ClipPath& s : subject) {
    for (const ClipPoint& p : s)
      if (Winding(clip, p) == 0) return false;
    for (size_t i = 0, n = s.size(); i < n; ++i)
      for (size_t j = 0, m = clip.size(); j < m; ++j)
        if (Meet(s[i], s[(i + 1) % n], clip[j], clip[(j + 1) % m])) return false;
  }
  return true;
}

ClipperLib::Path ToLib(const ClipPath& path) {
  ClipperLib::Path out;
  out.reserve(path.size());
  for (const ClipPoint& p : path) out.push_back({p.X, p.Y});
  return out;
}

ClipPaths Run(ClipperLib::ClipType type, const ClipPaths& subject, const ClipPath& clip) {
  for (const ClipPath& s : subject)
    if (!InRange(s)) {
      Log::Error("Polygon clip: subject point out of range, operation skipped");
      return {};
    }
  if (!InRange(clip)) {
    Log::Error("Polygon clip: clip point out of range, operation skipped");
    return {};
  }
  // Nothing is left of a subject that is empty or that the clip wholly covers: the answer
  // the library would give, without it (a dig covers most of the blocks it reaches).
  if (type == ClipperLib::ctDifference && (subject.empty() || InsideClip(subject, clip))) return {};
  ClipperLib::Paths subj;
  subj.reserve(subject.size());
  for (const ClipPath& s : subject) subj.push_back(ToLib(s));
  ClipperLib::Clipper clipper;  // a fresh one per operation
  try {
    clipper.AddPaths(subj, ClipperLib::ptSubject, true);
    clipper.AddPath(ToLib(clip), ClipperLib::ptClip, true);
    ClipperLib::Paths solution;
    clipper.Execute(type, solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    ClipPaths out;
    out.reserve(solution.size());
    for (const ClipperLib::Path& p : solution) {
      ClipPath q;
      q.reserve(p.size());
      for (const ClipperLib::IntPoint& ip : p) q.push_back({ip.X, ip.Y});
      out.push_back(std::move(q));
    }
    return out;
  } catch (const ClipperLib::clipperException& e) {
    Log::Error(std::string("Polygon clip: ") + e.what());
    return {};
  }
}

}  // namespace

namespace PolygonClip {
ClipPaths Difference(const ClipPaths& subject, const ClipPath& clip) {
  return Run(ClipperLib::ctDifference, subject, clip);
}
ClipPaths Union(const ClipPaths& subject, const ClipPath& clip) { return Run(ClipperLib::ctUnion, subject, clip); }
ClipPaths Intersection(const ClipPaths& subject, const ClipPath& clip) {
  return Run(ClipperLib::ctIntersection, subject, clip);
}
double Area(const ClipPath& path) { return ClipperLib::Area(ToLib(path)); }
}  // namespace PolygonClip

}  // namespace tw
