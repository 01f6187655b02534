#pragma once
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/ui/UIMesh.h"

namespace tw {

class Canvas;
class RectTransform;

/// Base of everything a canvas draws: a colour with alpha, whether it takes pointer hits, and
/// its triangles in its own rectangle. Graphics draw in hierarchy order, later ones on top.
class Graphic : public Component {
 public:
  Color color = Color::white();
  /// Takes pointer hits (and so blocks what lies below it).
  bool raycastTarget = true;

  float Alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }

  /// The rect transform of this element (added when missing).
  RectTransform* rectTransform() const;
  /// The nearest canvas at or above this element, or nullptr.
  Canvas* canvas() const;

  /// Builds the triangles in the element's own space, with colours before group alpha.
  virtual void PopulateMesh(UIMesh& mesh) const = 0;
  /// Size the element would like (0 where it has no opinion), used by layout groups that
  /// control their children's size.
  virtual Vector2 PreferredSize() const { return {0, 0}; }

  /// Multiplier set by controls for their visual states (normal, pressed...).
  Color stateTint = Color::white();
  /// The colour drawn: colour times the state tint, alpha times every canvas group above.
  Color DrawColor() const;

  void Awake() override;
};

}  // namespace tw
