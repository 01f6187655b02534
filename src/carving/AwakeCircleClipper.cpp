/*
 * Computes a circle brush's bounds, overlap test and outline points from a radius that stays 0
 * until Awake derives it from the diameter.
 */
#include "carving/AwakeCircleClipper.h"

#include <cmath>

#include "carving/ClipCoords.h"
#include "platform/base/Log.h"

ClipBounds AwakeCircleClipper::GetBounds() {
  return {{centre.x - radius, centre.y - radius}, {centre.x + radius, centre.y + radius}};
}

bool AwakeCircleClipper::CheckBlockOverlapping(tw::Vector2 c, float s) {
  // Compares the circle's bounding square with a block of side `s` centred on `c`: radius 0.6 and
  // side 1 overlap while both axis distances stay below 1.1.
  return (std::fabs(centre.y - c.y) - radius - s * 0.5f) < 0 && (std::fabs(centre.x - c.x) - radius - s * 0.5f) < 0;
}

std::vector<IntPoint> AwakeCircleClipper::GetVertices() {
  tw::Log::Error("AwakeCircleClipper: the brush outline is not supported");
  return {};
}

tw::MeshPtr AwakeCircleClipper::GetMesh() {
  tw::Log::Error("AwakeCircleClipper: the brush mesh is not supported");
  return nullptr;
}

std::vector<IntPoint> AwakeCircleClipper::CircleVertices() const {
  std::vector<IntPoint> out;
  if (segmentCount < 1) return out;
  out.reserve(static_cast<size_t>(segmentCount));
  for (int i = 0; i < segmentCount; ++i) {
    // With 10 segments the angles run -90, -126, -162 degrees and so on, so the first point is the
    // lowest.
    const float a = (-360.0f / static_cast<float>(segmentCount) * static_cast<float>(i) - 90.0f) * 0.017453292f;
    out.push_back(ClipCoords::ToIntPoint(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)));
  }
  return out;
}
