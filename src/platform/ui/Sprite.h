#pragma once
#include <memory>
#include <string>

#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

namespace tw {

class Texture;

/// A region of a texture, in texture pixels, shown by images.
class Sprite {
 public:
  /// The whole texture when `region` is empty.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect region = {},
                                        Vector2 pivot = {0.5f, 0.5f}, std::string spriteName = "");

  std::string name;
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  /// The region in texture pixels.
  const Rect& rect() const { return rect_; }
  Vector2 pivot() const { return pivot_; }
  /// The region as texture coordinates (0..1).
  Rect uvRect() const;
  /// Width and height of the region in pixels.
  Vector2 size() const { return rect_.size(); }

 private:
  std::shared_ptr<Texture> texture_;
  Rect rect_;
  Vector2 pivot_{0.5f, 0.5f};
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace tw
