#pragma once
#include <memory>
#include <vector>

#include "carving/ClipMode.h"
#include "carving/DigLine.h"
#include "carving/IClip.h"
#include "platform/math/Vector2.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"

/// The game's dig brush: once per frame it cuts a capsule along each character's path since its
/// last dig, digs holes under objects at level start and digs at obstacles while they move in.
/// Every dig goes to all carvable targets through the clip-target registry. The newest brush is
/// `instance`.
class RuntimeCircleClipper final : public tw::Component, public IClip {
  TW_COMPONENT(RuntimeCircleClipper)

 public:
  ClipMode clipType = ClipMode::Sub;
  float diameter = 1.2f;
  float objs_diameter = 2;
  int segmentCount = 10;
  tw::Vector2 Offset;

  /// The brush most recently created.
  static tw::Handle<RuntimeCircleClipper> instance;

  float radius() const { return diameter * 0.5f; }

  /// Takes the public settings of `o` (the template brush); private state is left alone,
  /// except that the trail diameter becomes the template's (it was latched from the
  /// constructed value before the copy).
  void CopyPublicFields(const RuntimeCircleClipper& o) {
    clipType = o.clipType;
    diameter = o.diameter;
    objs_diameter = o.objs_diameter;
    segmentCount = o.segmentCount;
    Offset = o.Offset;
    defaultDiameter = diameter;
  }

  void Awake() override;
  void Start() override;
  /// The trail dig of both characters.
  void Update() override { DigTrail(); }

  /// Cuts a capsule from each character's last to its current point (while playing and once
  /// character 1 has moved more than 0.01).
  void DigTrail();
  /// Digs a hole at each object, in order, with `objs_diameter` (a spring with the run's
  /// spring hole size; forced: reaches every trunk).
  void DigObjs(const std::vector<tw::GameObject*>& objects);
  /// Digs one hole, sized by the object's capsule collider when it has one.
  void DigObj(tw::GameObject* object);
  /// Digs at a moving object, sized by its capsule collider when it has one; the diameter
  /// stays as set until the next trail dig.
  void Dig_Move(tw::GameObject* object);
  /// Makes the capsule from a to b: `outline` in clip units and, once started, `brushMesh`.
  /// Bounds and overlap test then cover this whole capsule.
  void BuildCapsule(tw::Vector2 a, tw::Vector2 b);

  ClipBounds GetBounds() override;
  std::vector<IntPoint> GetVertices() override { return outline; }
  tw::MeshPtr GetMesh() override { return brushMesh.value; }
  bool CheckBlockOverlapping(tw::Vector2 centre, float size) override;

  /// Inspection for tests and tools.
  tw::Vector2 CurrentPoint() const { return currentPoint; }
  tw::Vector2 LastPoint1() const { return lastPoint1; }
  tw::Vector2 LastPoint2() const { return lastPoint2; }
  float DefaultDiameter() const { return defaultDiameter; }

 private:
  /// One hole at `object` (springs take the run's hole size and offset), applied to every
  /// target with their forced clip when `force` (the start holes), else their plain clip.
  /// The diameter in force before a spring's hole is restored after it.
  void DigAtObject(tw::GameObject* object, bool force);

  tw::Vector2 currentPoint;
  tw::Vector2 lastPoint1;
  tw::Vector2 lastPoint2;
  DigLine digLine;
  tw::Vector2 capsuleA, capsuleB;  ///< the last capsule's line
  float capsuleRadius = 0;         ///< and its radius
  std::vector<IntPoint> outline;
  tw::Transient<tw::MeshPtr> brushMesh;  ///< each brush makes its own when it starts
  float defaultDiameter = -1;
};
