#pragma once
#include "platform/render/Texture2D.h"

/// The track graphics of the tracks scene, made by the program. Each is a height stamp for a
/// displacement canvas: red (and green, blue) is the height, 0.5 none and darker deeper,
/// alpha the coverage, fading to 0 at the shape's edge.
namespace TrackGraphics {
/// Two treaded ruts along the texture's height, as a wheel pair leaves them.
tw::Texture2DPtr TyreTracks(int size = 64);
/// An oval print with a heel, toes up.
tw::Texture2DPtr Footprint(int size = 64);
/// A round dent, deepest in the middle.
tw::Texture2DPtr Dent(int size = 64);
/// A raised ring around a shallow hollow.
tw::Texture2DPtr Crater(int size = 64);
/// A small soft dent for spray effects.
tw::Texture2DPtr Splash(int size = 32);
/// The blank canvas tone: 0.5 grey, no displacement.
tw::Texture2DPtr Blank();
}  // namespace TrackGraphics
