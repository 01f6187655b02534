#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Mesh.h"

/// Collects vertices and triangles for the game's generated meshes. Triangles are turned to
/// face the side their normal points to, as the engine's front faces expect.
class MeshBuilder {
 public:
  std::vector<tw::Vector3> v, n;
  std::vector<tw::Vector2> uv;
  std::vector<tw::Color> col;
  std::vector<uint32_t> t;

  uint32_t Add(tw::Vector3 p, tw::Vector3 normal, tw::Vector2 texcoord = {}, tw::Color c = tw::Color::white());
  /// A triangle facing `facing` (its winding is fixed to suit).
  void Tri(uint32_t a, uint32_t b, uint32_t c, tw::Vector3 facing);
  /// A flat quad of four corners, given around its edge, facing `normal`.
  void Quad(tw::Vector3 a, tw::Vector3 b, tw::Vector3 c, tw::Vector3 d, tw::Vector3 normal,
            tw::Color colour = tw::Color::white());
  /// A box of `size` centred at `centre`, turned by `rot`.
  void Box(tw::Vector3 centre, tw::Vector3 size, tw::Color colour = tw::Color::white(),
           tw::Quaternion rot = tw::Quaternion::identity());
  /// An upright prism of `sides` around the y axis from y0 to y1 (capped).
  void Prism(tw::Vector3 base, float radius, float y0, float y1, int sides, tw::Color colour = tw::Color::white(),
             float topRadius = -1);
  /// A sphere, smooth.
  void Sphere(tw::Vector3 centre, float radius, int lon, int lat, tw::Color colour = tw::Color::white());
  /// Appends another builder's geometry moved by `offset`.
  void Append(const MeshBuilder& other, tw::Vector3 offset = {});

  tw::MeshPtr Make(const std::string& name, bool colours = true) const;
};
