#pragma once
#include <memory>
#include <string>

#include "platform/math/Vector3.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace tw {

class GameObject;
class Transform;

/// Generated meshes with normals and texture coordinates, centred on the origin. Front faces
/// wind clockwise seen from outside.
namespace MeshPrimitives {
/// A box of the given size.
MeshPtr Cube(Vector3 size = Vector3::one());
/// A rectangle in the xy plane facing -z (towards a camera looking along +z).
MeshPtr Quad(float width = 1, float height = 1);
/// A grid in the xz plane facing up.
MeshPtr Plane(float width = 10, float depth = 10, int xSegments = 1, int zSegments = 1);
MeshPtr Sphere(float radius = 0.5f, int longitude = 24, int latitude = 16);
/// Upright, capped.
MeshPtr Cylinder(float radius = 0.5f, float height = 2, int segments = 24);
/// One shared square from (0, 0) to (1, 1) in the xy plane, texture coordinates equal to its
/// positions: what full-target blits and pixel-placed quads draw, scaled by their matrix.
const MeshPtr& UnitSquare();
}  // namespace MeshPrimitives

enum class PrimitiveType { Cube, Quad, Plane, Sphere, Cylinder };

/// An object with a mesh filter and a mesh renderer holding the primitive and `material`
/// (a shared default lit material when none is given).
GameObject* CreatePrimitive(PrimitiveType type, const std::string& name = "", MaterialPtr material = nullptr,
                            Transform* parent = nullptr);

/// The shared lit material new primitives get.
const MaterialPtr& DefaultMaterial();

}  // namespace tw
