/*
 * Pairs a texture with a pixel region and gives that region as fractions of the texture's size.
 */
#include "platform/ui/Sprite.h"

#include "platform/render/Texture.h"

namespace tw {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect region, Vector2 pivot,
                                       std::string spriteName) {
  auto s = std::make_shared<Sprite>();
  // Needs the texture's size, so it comes before the move below. A region with just one side at
  // zero is kept as given.
  if (texture && region.width <= 0 && region.height <= 0)
    region = {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
  s->texture_ = std::move(texture);
  s->rect_ = region;
  s->pivot_ = pivot;
  s->name = std::move(spriteName);
  return s;
}

Rect Sprite::uvRect() const {
  if (!texture_ || texture_->Width() <= 0 || texture_->Height() <= 0) return {0, 0, 1, 1};
  float w = static_cast<float>(texture_->Width()), h = static_cast<float>(texture_->Height());
  return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

}  // namespace tw
