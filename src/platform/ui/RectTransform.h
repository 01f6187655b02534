#pragma once
#include <array>
#include <cstdint>

#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace tw {

class GameObject;

/// The rectangle of a user-interface element, placed in its parent's rectangle: the anchors
/// (fractions of the parent's rectangle), the pivot (fraction of its own rectangle), the size
/// beyond the anchors' span and the pivot's offset from the anchors' reference point. The
/// object's transform holds the result as its local position (relative to the parent's
/// pivot), so code and animations that move the transform move the element; units are those
/// of the canvas (reference pixels).
class RectTransform final : public Component {
  TW_COMPONENT(RectTransform)

 public:
  /// The element's rect transform, added when it has none.
  static RectTransform* Ensure(GameObject* go);

  Vector2 AnchorMin() const { return anchorMin_; }
  Vector2 AnchorMax() const { return anchorMax_; }
  Vector2 Pivot() const { return pivot_; }
  Vector2 SizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vector2 a);
  void SetAnchorMax(Vector2 a);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 p);
  void SetSizeDelta(Vector2 s);
  /// The pivot's offset from the anchors' reference point.
  Vector2 AnchoredPosition() const;
  void SetAnchoredPosition(Vector2 p);
  /// Sets the size along one axis (0 x, 1 y) whatever the anchors.
  void SetSizeWithCurrentAnchors(int axis, float size);
  /// Anchors and pivot at one point of the parent (0..1 each) with a fixed size and offset.
  void Place(Vector2 anchor, Vector2 size, Vector2 anchoredPosition = {}, Vector2 pivot = {0.5f, 0.5f});
  /// Fills the parent, inset by the given margins.
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

  /// The rectangle in its own space (relative to the pivot).
  Rect rect() const;
  /// The size of the parent's rectangle (the screen's in canvas units for a canvas).
  Vector2 ParentSize() const;
  /// Corners in world space (screen pixels for a screen canvas): bottom left, top left, top
  /// right, bottom right.
  std::array<Vector3, 4> WorldCorners() const;
  /// True when the screen point lies inside the element's rectangle.
  bool ContainsScreenPoint(Vector2 screenPoint) const;

  /// Brings the transform's local position up to date with the anchors (and takes a move
  /// made through the transform as a new anchored position). Parents first; the canvas does
  /// this for its whole hierarchy before drawing and hit tests.
  void Sync();
  /// Sync for an element below an enabled root canvas whose parent's rectangle is `parentRect`
  /// (null when the parent has no rect transform), worked out by the caller: a layout pass
  /// going down the hierarchy works each rectangle out once.
  void SyncWithin(const Rect* parentRect);
  /// rect() of an element below an enabled root canvas whose parent's rectangle is `parentRect`.
  Rect RectWithin(const Rect* parentRect) const;

  /// Grows with every change a layout depends on that is made through a rect transform (its
  /// settings, a placement it writes, an element made, switched on or off, or gone) or reported
  /// with NoteLayoutChange. With it, the transforms' change count, the screen and the layout
  /// groups' inputs as they were, a canvas laid out before needs no layout.
  static uint64_t LayoutEpoch() { return s_layoutEpoch; }
  /// Reports a change layouts depend on that no rect transform sees (a canvas or a layout
  /// group switched on or off).
  static void NoteLayoutChange() { ++s_layoutEpoch; }

  void Awake() override { Adopt(); }
  void OnEnable() override { NoteLayoutChange(); }
  void OnDisable() override { NoteLayoutChange(); }
  void OnDestroy() override { NoteLayoutChange(); }

 private:
  /// Takes the transform's local position as the starting anchored position.
  void Adopt();
  Vector2 AnchorReference(Vector2 parentSize) const;
  /// AnchorReference for a parent rectangle `pr` (null: no parent rect transform).
  Vector2 ReferenceWithin(const Rect* pr) const;
  /// Places the pivot at `p` from the reference point `ref`, as SetAnchoredPosition does.
  void Write(Vector2 p, Vector2 ref);
  static inline uint64_t s_layoutEpoch = 0;
  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};
  mutable Vector2 anchored_{};
  mutable Vector3 written_{};
  mutable bool hasWritten_ = false;
};

}  // namespace tw
