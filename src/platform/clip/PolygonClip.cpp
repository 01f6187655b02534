#include "platform/clip/PolygonClip.h"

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
