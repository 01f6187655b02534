#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/ui/UIMesh.h"

namespace tw {

class Graphic;
class LayoutGroup;
class RectTransform;

enum class CanvasScaleMode {
  ConstantPixelSize,    ///< one canvas unit is `scaleFactor` pixels
  ScaleWithScreenSize,  ///< the reference resolution is fitted to the screen
};

/// How ScaleWithScreenSize fits the reference resolution to the screen.
enum class CanvasScreenMatch {
  MatchWidthOrHeight,  ///< by `matchWidthOrHeight` (below)
  Expand,              ///< the whole reference resolution fits the screen; the canvas grows along the other side
};

/// A screen-space user interface: the root of a hierarchy of rect transforms drawn over the
/// scene. Its rectangle is the screen in canvas units: with ScaleWithScreenSize one unit is
/// screenWidth / referenceWidth pixels when matching the width (matchWidthOrHeight 0), or
/// screenHeight / referenceHeight when matching the height (1), blended logarithmically in
/// between. With CanvasScreenMatch::Expand one unit is the smaller of the two, so the whole
/// reference rectangle stays on a screen of any shape (a landscape or resized window).
/// A canvas below another canvas is part of that canvas.
class Canvas final : public Component {
  TW_COMPONENT(Canvas)

 public:
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  /// Portrait phone resolution the interface is designed for.
  Vector2 referenceResolution{1080, 1920};
  CanvasScreenMatch screenMatchMode = CanvasScreenMatch::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;
  /// Pixels per unit with ConstantPixelSize.
  float scaleFactor = 1;
  /// Canvases draw in this order (lower first); equal orders keep their creation order.
  int sortingOrder = 0;

  /// Pixels per canvas unit for the current screen.
  float ScaleFactor() const;
  /// Pixels per unit of a `reference`-sized design fitted to a `screen`-sized screen, by the
  /// rule of ScaleWithScreenSize (drawing outside the canvases scales by it as the interface does).
  static float ScaleFactorFor(Vector2 screen, Vector2 reference, CanvasScreenMatch mode, float match = 0);
  /// The screen in canvas units.
  Vector2 Size() const;
  RectTransform* rectTransform() const;
  /// True when no canvas sits above this one.
  bool IsRoot() const;
  /// The root canvas this one belongs to.
  Canvas* RootCanvas() const;

  /// Places a root canvas over the screen: its transform at the screen's centre, scaled by
  /// the scale factor, so positions below it come out in screen pixels.
  void UpdatePlacement();
  /// Places the canvas over the screen, brings every rect transform below it up to date and
  /// runs the layout groups (parents first): the whole canvas when it is a root canvas switched
  /// off, else nothing when no placement, rect transform or layout group input changed since its
  /// last layout, else one pass down the hierarchy that works each rectangle out once and moves
  /// what has to move. Leaves what UpdateLayoutFully leaves.
  void UpdateLayout();
  /// The same, every element worked out afresh from its parents' rectangles: what UpdateLayout
  /// must match (tests compare them).
  void UpdateLayoutFully();
  /// The graphics below this canvas that draw, in drawing order.
  std::vector<Graphic*> DrawOrder() const;
  /// The same into `out` (cleared first), which keeps its room from call to call.
  void DrawOrder(std::vector<Graphic*>& out) const;
  /// The canvas's triangles in screen pixels, in drawing order, one mesh per graphic, with
  /// group alpha applied. Calls UpdateLayout first.
  std::vector<UIMesh> BuildMeshes();

  /// Every root canvas of the current engine, in drawing order.
  static std::vector<Canvas*> RootCanvases();
  /// The same into `out` (cleared first), which keeps its room from call to call.
  static void RootCanvases(std::vector<Canvas*>& out);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  /// What the last layout of this root canvas found: nothing to do while all of it holds.
  struct LaidOut {
    bool valid = false;
    uint64_t placements = 0;  ///< Transform::ChangeCount
    uint64_t epoch = 0;       ///< RectTransform::LayoutEpoch
  };
  Transient<LaidOut> laidOut_;
  Transient<std::vector<LayoutGroup*>> groups_;  ///< scratch: the groups below this canvas
};

}  // namespace tw
