/*
 * Gathers 2D geometry from registered callbacks into one shared frame of vertices, indices and
 * batches. Collect empties the frame, opens it for drawing and runs the callbacks, whose Quad and
 * Triangles calls append geometry through BatchFor. All of this lives in a single static State
 * without locking, so calls must not overlap between threads. Collect returns a reference to that
 * shared frame, which the next Collect overwrites.
 */
#include "platform/render/Draw2D.h"

#include <algorithm>

#include "platform/base/Log.h"

namespace tw {

namespace {
struct Entry {
  int id;
  int order;
  Draw2D::Callback fn;
};
struct State {
  std::vector<Entry> callbacks;
  int nextId = 1;
  bool collecting = false;
  Draw2D::Frame frame;
  std::vector<Rect> clips;
};
State& S() {
  static State s;
  return s;
}

// Rectangles that don't meet give a zero size, not a negative one. Example: x 0 width 100 and x 80
// width 50 overlap from 80 to 100, giving x 80 width 20.
Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Compares with the last batch only: joining an earlier one would change the order in which
// blended shapes are drawn. The reference points into a vector, so use it before the next BatchFor
// call can grow that vector.
Draw2D::Batch& BatchFor(const TexturePtr& tex) {
  State& s = S();
  bool clipped = !s.clips.empty();
  Rect clip = clipped ? s.clips.back() : Rect{};
  auto& b = s.frame.batches;
  if (b.empty() || b.back().texture != tex || b.back().clipped != clipped || !(b.back().clip == clip)) {
    Draw2D::Batch nb;
    nb.texture = tex;
    nb.clipped = clipped;
    nb.clip = clip;
    // The batch begins where the next index will go, so callers fetch their batch before they
    // append indices.
    nb.firstIndex = static_cast<uint32_t>(s.frame.indices.size());
    b.push_back(nb);
  }
  return b.back();
}

bool Taking() {
  if (!S().collecting) {
    Log::Warning("Draw2D: drawing outside a 2D callback is ignored");
    return false;
  }
  return true;
}
}  // namespace

int Draw2D::AddCallback(int order, Callback fn) {
  State& s = S();
  int id = s.nextId++;
  // Insert after every entry of the same or a lower order: equal orders keep their adding order.
  auto it = std::upper_bound(s.callbacks.begin(), s.callbacks.end(), order,
                             [](int o, const Entry& e) { return o < e.order; });
  s.callbacks.insert(it, Entry{id, order, std::move(fn)});
  return id;
}

void Draw2D::RemoveCallback(int id) {
  auto& c = S().callbacks;
  c.erase(std::remove_if(c.begin(), c.end(), [id](const Entry& e) { return e.id == id; }), c.end());
}

void Draw2D::Quad(const Rect& r, Color color, const TexturePtr& texture, const Rect& uv) {
  if (!Taking()) return;
  Frame& f = S().frame;
  Batch& b = BatchFor(texture);
  auto k = static_cast<uint32_t>(f.vertices.size());
  f.vertices.push_back({{r.x, r.y}, {uv.x, uv.y}, color});
  f.vertices.push_back({{r.xMax(), r.y}, {uv.xMax(), uv.y}, color});
  f.vertices.push_back({{r.xMax(), r.yMax()}, {uv.xMax(), uv.yMax()}, color});
  f.vertices.push_back({{r.x, r.yMax()}, {uv.x, uv.yMax()}, color});
  // The two triangles share the diagonal from the first corner to the third: with k = 4 the
  // indices are 4, 5, 6 and 4, 6, 7.
  f.indices.insert(f.indices.end(), {k, k + 1, k + 2, k, k + 2, k + 3});
  b.indexCount += 6;
}

void Draw2D::Triangles(const std::vector<Vertex2D>& vertices, const std::vector<uint32_t>& indices,
                       const TexturePtr& texture) {
  if (!Taking()) return;
  // Both checks run before anything is appended, so a rejected call leaves the frame as it was.
  if (indices.size() % 3 != 0) {
    Log::Error("Draw2D: index count " + std::to_string(indices.size()) + " is not a multiple of 3");
    return;
  }
  for (uint32_t i : indices)
    if (i >= vertices.size()) {
      Log::Error("Draw2D: index " + std::to_string(i) + " out of range");
      return;
    }
  Frame& f = S().frame;
  Batch& b = BatchFor(texture);
  auto k = static_cast<uint32_t>(f.vertices.size());
  f.vertices.insert(f.vertices.end(), vertices.begin(), vertices.end());
  // Incoming indices count from the caller's first vertex. With 4 vertices already in the frame,
  // index 2 becomes 6.
  for (uint32_t i : indices) f.indices.push_back(k + i);
  b.indexCount += static_cast<uint32_t>(indices.size());
}

void Draw2D::PushClipRect(const Rect& r) {
  auto& c = S().clips;
  // A nested clip can only shrink the area: it is cut to the one around it before being stored.
  c.push_back(c.empty() ? r : Intersect(c.back(), r));
}

void Draw2D::PopClipRect() {
  auto& c = S().clips;
  if (c.empty()) {
    Log::Warning("Draw2D: PopClipRect without a matching push");
    return;
  }
  c.pop_back();
}

const Draw2D::Frame& Draw2D::Collect() {
  State& s = S();
  s.frame.vertices.clear();
  s.frame.indices.clear();
  s.frame.batches.clear();
  s.clips.clear();
  s.collecting = true;
  // A callback may add or remove callbacks: run the ones present at the start that are still there.
  std::vector<int> ids;
  for (const auto& e : s.callbacks) ids.push_back(e.id);
  for (int id : ids) {
    auto it = std::find_if(s.callbacks.begin(), s.callbacks.end(), [id](const Entry& e) { return e.id == id; });
    if (it == s.callbacks.end()) continue;
    Callback fn = it->fn;  // the entry may move if the callback adds others
    fn();
    s.clips.clear();  // a callback's clip never leaks into the next one
  }
  s.collecting = false;
  auto& b = s.frame.batches;
  // A Triangles call with no indices can open a batch and add nothing to it.
  b.erase(std::remove_if(b.begin(), b.end(), [](const Batch& x) { return x.indexCount == 0; }), b.end());
  return s.frame;
}

void Draw2D::Reset() {
  // nextId is left alone, so an id handed out before the reset can't match a callback added later.
  State& s = S();
  s.callbacks.clear();
  s.frame = {};
  s.clips.clear();
  s.collecting = false;
}

}  // namespace tw
