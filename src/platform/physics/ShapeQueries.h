#pragma once
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace tw::shapes {

/// Exact ray and sphere tests against the simple shapes, in world space. A ray is origin `o`,
/// unit direction `d`, and a hit is accepted when 0 <= t <= tMax. A ray that starts inside a
/// solid shape does not hit it. Each test writes the distance and the outward normal.

struct RayResult {
  float t = 0.0f;
  Vector3 normal;
};

/// Oriented box: centre, rotation, half extents.
bool RayBox(Vector3 o, Vector3 d, float tMax, Vector3 center, Quaternion rot, Vector3 half, RayResult& out);
bool RaySphere(Vector3 o, Vector3 d, float tMax, Vector3 center, float radius, RayResult& out);
/// Capsule: the segment a-b swept by `radius`.
bool RayCapsule(Vector3 o, Vector3 d, float tMax, Vector3 a, Vector3 b, float radius, RayResult& out);
/// Front side of triangle a, b, c (the side its winding faces when `flip` is false; the other
/// one when true). Writes t and the barycentric weights of b and c.
bool RayTriangle(Vector3 o, Vector3 d, float tMax, Vector3 a, Vector3 b, Vector3 c, bool flip, float& t, float& u,
                 float& v);

/// Closest point of a shape to `p`.
Vector3 ClosestOnSegment(Vector3 p, Vector3 a, Vector3 b);
Vector3 ClosestOnBox(Vector3 p, Vector3 center, Quaternion rot, Vector3 half);
Vector3 ClosestOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c);

/// Sphere sweeps (centre moving from `o` along unit `d`, radius `r`); the sphere must not overlap
/// the shape at its start. `out.normal` points from the shape toward the sphere's centre at the
/// contact, and `contact` is the point met on the shape.
struct SweepResult {
  float t = 0.0f;
  Vector3 normal;
  Vector3 contact;
};
bool SweepSphereSphere(Vector3 o, Vector3 d, float r, float tMax, Vector3 center, float radius, SweepResult& out);
bool SweepSphereCapsule(Vector3 o, Vector3 d, float r, float tMax, Vector3 a, Vector3 b, float radius,
                        SweepResult& out);
bool SweepSphereBox(Vector3 o, Vector3 d, float r, float tMax, Vector3 center, Quaternion rot, Vector3 half,
                    SweepResult& out);
/// Only the front of the triangle is met (see RayTriangle).
bool SweepSphereTriangle(Vector3 o, Vector3 d, float r, float tMax, Vector3 a, Vector3 b, Vector3 c, bool flip,
                         SweepResult& out);

}  // namespace tw::shapes
