#include "platform/services/AdScreenView.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Canvas.h"

namespace tw {

namespace {

// The portrait phone design the interface is drawn for, fitted whole to the window as the
// game's canvas is; the sizes below are in its pixels.
const Vector2 kReference{1080, 1920};
constexpr float kBannerHeight = 100, kCloseSize = 88, kCloseMargin = 24;

// A band of the card across its width (less a margin), from `top` to `bottom` as parts of the
// card's side measured down from its top edge.
Rect Band(const Rect& card, float top, float bottom) {
  const float margin = card.width * 0.04f;
  return {card.x + margin, card.yMax() - card.height * bottom, card.width - 2 * margin, card.height * (bottom - top)};
}

}  // namespace

void LayoutAdScreen(AdScreenView& view, int width, int height) {
  const float w = static_cast<float>(std::max(width, 1));
  const float h = static_cast<float>(std::max(height, 1));
  const float unit = Canvas::ScaleFactorFor({w, h}, kReference, CanvasScreenMatch::Expand);
  view.screenWidth = width;
  view.screenHeight = height;
  view.overlay = {0, 0, w, h};
  const float bannerHeight = std::min(std::round(kBannerHeight * unit), h);
  view.banner = {0, 0, w, bannerHeight};
  const float size = std::min(std::round(kCloseSize * unit), std::min(w, h) * 0.25f);
  const float margin = std::round(kCloseMargin * unit);
  view.closeButton = {std::max(0.0f, w - margin - size), std::max(0.0f, h - margin - size), size, size};

  // Everything on the card is a part of its side, so nothing on it meets whatever the shape.
  const float side = std::round(std::min(w, h) * 0.8f);
  const Rect card{std::round((w - side) / 2), std::round((h - side) / 2), side, side};
  view.card = card;
  view.cardHead = {card.x, card.yMax() - std::round(side * 0.12f), side, std::round(side * 0.12f)};
  const float pad = std::round(side * 0.08f), barHeight = std::max(4.0f, std::round(side * 0.03f));
  view.progressTrack = {card.x + pad, card.y + pad, side - 2 * pad, barHeight};
  view.titleBox = Band(card, 0.175f, 0.275f);
  view.countdownBox = Band(card, 0.31f, 0.66f);
  view.subtitleBox = Band(card, 0.765f, 0.825f);
}

}  // namespace tw
