#pragma once
#include "platform/math/Color.h"
#include "platform/render/Texture2D.h"

namespace tw {

/// Textures made from code, for artwork the game generates instead of shipping.
namespace ProceduralTextures {
Texture2DPtr Solid(Color c, int size = 4);
/// Squares of `cells` per side alternating between two colours.
Texture2DPtr Checker(int size, int cells, Color a, Color b);
/// From `bottom` (row 0) to `top`.
Texture2DPtr VerticalGradient(int width, int height, Color bottom, Color top);
/// A white disc whose alpha falls smoothly to 0 at the edge (particles, glows); `hardness`
/// 0..1 is how much of the radius stays fully opaque.
Texture2DPtr SoftCircle(int size, float hardness = 0.0f);
/// Horizontal stripes of `count` pairs, for scrolling glows.
Texture2DPtr Stripes(int width, int height, int count, Color a, Color b);
}  // namespace ProceduralTextures

}  // namespace tw
