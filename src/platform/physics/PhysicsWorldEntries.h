#pragma once
// The physics world's own records of colliders and bodies. Internal to the engine layer: it is
// the one header that brings Bullet in, and only files of this folder include it.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace tw {

class Collider;
class Rigidbody;
class Transform;
class PhysicsWorld;

namespace detail {

struct BodyEntry;

/// Bullet's triangle tree with a refit of one region: Bullet's own partial refit renews the
/// subtrees over the region but leaves the nodes above them (and so queries that reach a moved
/// triangle through them) as they were; this one renews those too.
class RefitMeshShape final : public btBvhTriangleMeshShape {
 public:
  using btBvhTriangleMeshShape::btBvhTriangleMeshShape;
  /// Refits the subtrees over the box (the old and new places of every moved triangle, local
  /// space, inside the tree's quantisation range), then every node above the subtrees.
  void RefitRegion(const btVector3& mn, const btVector3& mx);
  /// Refits the whole tree to the box lo..hi of the triangles' corners, which becomes the
  /// shape's box (Bullet's own whole refit searches every triangle six times for it).
  void RefitWhole(const btVector3& lo, const btVector3& hi);

 private:
  /// Nodes outside every subtree, children after parents; found on the first refit.
  std::vector<int> topNodes_;
  bool topNodesFound_ = false;
};

/// The quantised tree of the triangles (x, y, z per vertex; three indices per triangle) inside the
/// box lo..hi, in the layout of Bullet's own tree; null for a mesh without a triangle.
std::unique_ptr<btOptimizedBvh> BuildTriangleTree(const std::vector<btScalar>& vertices,
                                                  const std::vector<int>& indices, const btVector3& lo,
                                                  const btVector3& hi);

/// Triangles of a mesh collider, copied from the mesh when it was given, with their tree.
struct MeshShapeData {
  std::vector<btScalar> vertices;  // x, y, z per vertex, local space
  std::vector<int> indices;        // three per triangle
  std::vector<Vector2> uv;         // empty when the mesh has none
  std::vector<Vector2> uv2;        // second set; empty when the mesh has none
  std::unique_ptr<btTriangleIndexVertexArray> array;
  /// The tree, taken from the world's store of built trees or built for it (the shape does not
  /// own it; until its first refit the store may hold it too); declared before the shape, so it
  /// outlives it.
  std::shared_ptr<btOptimizedBvh> tree;
  std::unique_ptr<RefitMeshShape> bvh;
  std::unique_ptr<btConvexHullShape> hull;
  // The box the tree's quantised bounds can express (the built bounds and Bullet's margin of 1,
  // less a little): a refit of a region inside it can stay partial.
  btVector3 quantMin{0, 0, 0}, quantMax{0, 0, 0};
};

/// How a collider's own collision object takes part.
enum class ColliderRole {
  Static,   ///< stands alone: met by bodies and queries
  Trigger,  ///< a trigger (standing or moving with a body): overlaps only
  Part,     ///< part of a body's shape: this object serves queries only
};

/// What a Bullet collision object stands for (its user pointer).
struct ObjectRef {
  enum Kind { kCollider, kBody } kind;
  /// The instance id of the collider or body: queries test the objects they find in the order
  /// of these keys, newest first, not in the order of Bullet's tree.
  uint64_t key = 0;
};

struct ColliderEntry : ObjectRef {
  ColliderEntry() : ObjectRef{kCollider} {}
  Collider* collider = nullptr;
  const Transform* transform = nullptr;  // the collider's, for the per-query change scan
  PhysicsWorld* world = nullptr;
  size_t index = 0;  // in the world's list
  btCollisionObject object;
  std::shared_ptr<btCollisionShape> shape;  // shared with a body's compound shape
  std::shared_ptr<MeshShapeData> mesh;
  ColliderRole role = ColliderRole::Static;
  BodyEntry* body = nullptr;  // the body it moves with
  bool inBroadphase = false;
  bool entering = false;  // put into the broadphase at the end of the sync (see EnterBroadphase)
  bool shapeDirty = true;
  bool meshDirty = true;
  bool havePose = false;
  Matrix4x4 lastMatrix;
  // World geometry for the exact tests.
  Vector3 position;           // object origin
  Quaternion rotation;        // object rotation
  Vector3 scale{1, 1, 1};     // clamped world scale, signs kept
  Vector3 center;             // world centre of the shape
  Vector3 halfExtents;        // box
  float radius = 0;           // sphere, capsule
  Vector3 segA, segB;         // capsule axis ends
  bool flipped = false;       // mesh under a mirroring scale
  bool plain = false;         // mesh neither turned nor scaled
  bool badPlacement = false;  // left out: its transform is not a number
};

struct BodyEntry : ObjectRef {
  BodyEntry() : ObjectRef{kBody} {}
  Rigidbody* body = nullptr;
  PhysicsWorld* world = nullptr;
  size_t index = 0;
  std::unique_ptr<btRigidBody> rigid;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<std::shared_ptr<btCollisionShape>> partShapes;  // kept alive while in the compound
  std::vector<ColliderEntry*> parts;                          // compound child i; null once removed
  bool partsDirty = true;
  bool partPosesDirty = false;
  bool inWorld = false;
  bool kinematicInWorld = false;
  bool havePose = false;
  Vector3 lastPosition;
  Quaternion lastRotation;
  Vector3 stepVelocity;  // velocity at the start of the last step
};

}  // namespace detail
}  // namespace tw
