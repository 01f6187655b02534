#pragma once
#include <memory>

#include "platform/math/Rect.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace tw {

class Texture;

enum class ImageType {
  Simple,  ///< the whole sprite stretched over the rectangle
  Filled,  ///< a part of it, by `fillMethod` and `fillAmount`
};

enum class FillMethod { Horizontal, Vertical, Radial360 };

/// Fill origins: Horizontal uses Left/Right, Vertical Bottom/Top, Radial360 Bottom/Right/Top/Left.
namespace FillOrigin {
enum Horizontal { Left = 0, Right = 1 };
enum Vertical { Bottom = 0, Top = 1 };
enum Radial360 { RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3 };
}  // namespace FillOrigin

/// A sprite (or a whole texture, or plain colour) over the element's rectangle, optionally
/// filled only in part: horizontally, vertically or radially around the centre.
class Image final : public Graphic {
  TW_COMPONENT(Image)

 public:
  /// Shown when set; otherwise `texture`, otherwise plain colour.
  SpritePtr sprite;
  std::shared_ptr<Texture> texture;

  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  /// Where the fill starts, see FillOrigin.
  int fillOrigin = 0;
  /// Direction of a radial fill.
  bool fillClockwise = true;
  /// 0..1, used when `type` is Filled.
  float fillAmount = 1;
  /// Keeps the sprite's width to height ratio inside the rectangle.
  bool preserveAspect = false;

  /// Sizes the rectangle to the sprite's (or texture's) pixel size.
  void SetNativeSize();

  void PopulateMesh(UIMesh& mesh) const override;
  Vector2 PreferredSize() const override;

  /// Triangles of a filled rectangle `r` with texture region `uv`: the fill method and origin
  /// as above, `amount` clamped to 0..1.
  static void FillGeometry(UIMesh& mesh, const Rect& r, const Rect& uv, Color color, FillMethod method, int origin,
                           bool clockwise, float amount);
};

}  // namespace tw
