#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/ui/Text.h"

namespace tw {

class RectTransform;

/// Margins inside a layout group's rectangle, in canvas units.
struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
};

/// Places the active children of its object inside its rectangle. The canvas runs every
/// group (parents first) before drawing and hit tests.
class LayoutGroup : public Component {
 public:
  RectOffset padding;
  /// Where the children sit when they do not fill the rectangle.
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  /// Places the children now.
  virtual void ApplyLayout() = 0;

  /// True when what ApplyLayout arranges by (the settings, the group's rectangle, the children
  /// taking part in their order with their pivots, sizes and preferred sizes) is not what it was
  /// at the last RememberInputs: a layout that finds every group's inputs, placements and
  /// settings as they were leaves everything where it is.
  bool InputsChanged();
  /// Keeps what ApplyLayout arranged by, for InputsChanged; a canvas calls it after its layout.
  void RememberInputs();
  /// Every enabled layout group of the current engine on an active object.
  static const std::vector<Component*>& EnabledGroups();
  void OnEnable() override;
  void OnDisable() override;

 protected:
  /// The children taking part (active, with rect transforms), in order.
  std::vector<RectTransform*> LayoutChildren() const;
  /// The same into the group's own list, which keeps its room: layout runs every frame.
  std::vector<RectTransform*>& LayoutChildrenScratch();
  Transient<std::vector<RectTransform*>> childScratch_;
  Transient<std::vector<Vector2>> sizeScratch_;
  /// Preferred size of a child: its graphic's, else its current size.
  static Vector2 ChildPreferred(RectTransform* child);
  /// Places `child` with its top-left corner at `pos` (from the group's top left, y down) and `size`.
  void SetChild(RectTransform* child, Vector2 pos, Vector2 size) const;
  /// 0, 0.5 or 1: where along an axis (0 x, 1 y from the top) `childAlignment` puts things.
  float AlignmentFraction(int axis) const;
  /// Appends the settings of this kind of group, as bits, to `key`.
  virtual void AddSettings(std::vector<uint64_t>& key) const = 0;
  static void AddBits(std::vector<uint64_t>& key, float v);
  static void AddBits(std::vector<uint64_t>& key, Vector2 v);

 private:
  /// What ApplyLayout arranges by, as bits, into `key`.
  void Inputs(std::vector<uint64_t>& key);
  Transient<std::vector<uint64_t>> remembered_, inputs_;
};

/// Children in a row (Horizontal) or a column (Vertical).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  /// Sets the children's sizes along the axis (preferred size) instead of keeping theirs.
  bool childControlWidth = false;
  bool childControlHeight = false;
  /// Spreads spare room over the children (their slots, or their sizes when controlled).
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool reverseArrangement = false;

 protected:
  void Arrange(int axis);
  void AddSettings(std::vector<uint64_t>& key) const override;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  TW_COMPONENT(HorizontalLayoutGroup)

 public:
  void ApplyLayout() override { Arrange(0); }
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  TW_COMPONENT(VerticalLayoutGroup)

 public:
  void ApplyLayout() override { Arrange(1); }
};

/// Children in cells of one size, filled row by row (or column by column).
class GridLayoutGroup final : public LayoutGroup {
  TW_COMPONENT(GridLayoutGroup)

 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void ApplyLayout() override;

 protected:
  void AddSettings(std::vector<uint64_t>& key) const override;
};

}  // namespace tw
