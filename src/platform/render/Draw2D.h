#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/render/Texture.h"

namespace tw {

/// One corner of a 2D triangle: pixels from the bottom left of the screen.
struct Vertex2D {
  Vector2 position;
  Vector2 uv;
  Color color = Color::white();
};

/// Screen-space 2D drawing: textured, coloured, alpha-blended quads and triangles in pixel
/// coordinates (origin bottom left), drawn after every camera and before the immediate-mode
/// panels. Draws are only taken while the callbacks run: register a callback (the UI canvas,
/// overlays) and issue Quad/Triangles from it. Callbacks run in rising `order`, equal orders
/// in the order they were added.
class Draw2D {
 public:
  using Callback = std::function<void()>;
  /// Registers a callback; returns its id for RemoveCallback.
  static int AddCallback(int order, Callback fn);
  static void RemoveCallback(int id);

  /// A rectangle; `uv` is the part of the texture shown (0..1, bottom left origin). No texture
  /// draws plain colour.
  static void Quad(const Rect& r, Color color, const TexturePtr& texture = nullptr, const Rect& uv = {0, 0, 1, 1});
  /// Indexed triangles with one texture.
  static void Triangles(const std::vector<Vertex2D>& vertices, const std::vector<uint32_t>& indices,
                        const TexturePtr& texture = nullptr);
  /// Draws that follow are cut to the rectangle (pixels) until the matching Pop.
  static void PushClipRect(const Rect& r);
  static void PopClipRect();

  /// Runs the callbacks and returns what they drew (the renderer uses it; tests read it).
  struct Batch {
    TexturePtr texture;
    bool clipped = false;
    Rect clip;
    uint32_t firstIndex = 0, indexCount = 0;
  };
  struct Frame {
    std::vector<Vertex2D> vertices;
    std::vector<uint32_t> indices;
    std::vector<Batch> batches;
  };
  static const Frame& Collect();
  /// Forgets every callback (tests).
  static void Reset();
};

}  // namespace tw
