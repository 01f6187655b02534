#pragma once
#include <memory>
#include <vector>

#include "carving/ClipMode.h"
#include "carving/IClip.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"

/// The game's dig brush: the trail dig of the two characters, holes under objects, digs at
/// moving obstacles. The newest brush is `instance`.
///
/// Still in its least form: its settings, `instance`, the diameter bookkeeping of `DigObjs`
/// and the square bounds and overlap test. The capsule outline, its mesh and the digs through
/// the clip-target registry come with the dig brushes.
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

  /// Takes the public settings of `o` (the template brush); private state is left alone.
  void CopyPublicFields(const RuntimeCircleClipper& o) {
    clipType = o.clipType;
    diameter = o.diameter;
    objs_diameter = o.objs_diameter;
    segmentCount = o.segmentCount;
    Offset = o.Offset;
  }

  void Awake() override;
  /// Digs a hole at each object, in order.
  void DigObjs(const std::vector<tw::GameObject*>& objects);

  ClipBounds GetBounds() override;
  std::vector<IntPoint> GetVertices() override { return outline; }
  tw::Mesh* GetMesh() override { return nullptr; }
  bool CheckBlockOverlapping(tw::Vector2 centre, float size) override;

 private:
  tw::Vector2 currentPoint;
  tw::Vector2 lastPoint1;
  tw::Vector2 lastPoint2;
  std::vector<IntPoint> outline;
  float defaultDiameter = -1;
};
