// The triangle tree of a large mesh collider, built in parts at once.
//
// Bullet builds a mesh's quantised tree on one thread; for a long road that is the slowest part
// of a level's first start. Here the triangles are split along the mesh's longest side into a
// few groups, each group's tree is built on a thread of its own, with the quantisation of the
// whole mesh, and the trees are joined under a few nodes into one tree of Bullet's own layout:
// nodes depth first, each inner node followed by its two subtrees and holding the count of its
// subtree's nodes, subtree headers for the partial refit.
#include <algorithm>
#include <exception>
#include <thread>

#include "platform/physics/PhysicsWorldEntries.h"

namespace tw::detail {
namespace {

class JoinedTree final : public btOptimizedBvh {
 public:
  /// This tree made from the given triangles alone (their indices kept), as Bullet's own build
  /// makes it.
  void BuildPart(const std::vector<btScalar>& vertices, const std::vector<int>& indices, const int* triangles,
                 size_t count, const btVector3& lo, const btVector3& hi) {
    setQuantizationValues(lo, hi);
    QuantizedNodeArray& leaves = getLeafNodeArray();
    leaves.reserve(static_cast<int>(count));
    for (size_t k = 0; k < count; ++k) {
      const int t = triangles[k];
      btVector3 mn(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), mx = -mn;
      for (int c = 0; c < 3; ++c) {
        const btScalar* v = &vertices[static_cast<size_t>(indices[static_cast<size_t>(t) * 3 + c]) * 3];
        const btVector3 p(v[0], v[1], v[2]);
        mn.setMin(p);
        mx.setMax(p);
      }
      // As Bullet's build does: a flat box gets a little thickness.
      constexpr btScalar kMinDimension = btScalar(0.002), kMinHalf = btScalar(0.001);
      for (int a = 0; a < 3; ++a)
        if (mx[a] - mn[a] < kMinDimension) {
          mx[a] += kMinHalf;
          mn[a] -= kMinHalf;
        }
      btQuantizedBvhNode node;
      quantize(&node.m_quantizedAabbMin[0], mn, 0);
      quantize(&node.m_quantizedAabbMax[0], mx, 1);
      node.m_escapeIndexOrTriangleIndex = t;  // part 0
      leaves.push_back(node);
    }
    buildInternal();
  }

  /// This tree made of the parts, each built with the same quantisation.
  void Join(std::vector<JoinedTree>& parts, const btVector3& lo, const btVector3& hi) {
    setQuantizationValues(lo, hi);
    int total = static_cast<int>(parts.size()) - 1;
    for (const JoinedTree& p : parts) total += p.m_curNodeIndex;
    m_quantizedContiguousNodes.resize(total);
    m_SubtreeHeaders.clear();
    m_curNodeIndex = 0;
    Emit(parts, 0, parts.size());
    m_subtreeHeaderCount = m_SubtreeHeaders.size();
  }

 private:
  /// Writes parts [first, last) from the current node on; returns the index of their root.
  int Emit(std::vector<JoinedTree>& parts, size_t first, size_t last) {
    const int at = m_curNodeIndex;
    if (last - first == 1) {
      const JoinedTree& p = parts[first];
      for (int i = 0; i < p.m_curNodeIndex; ++i) m_quantizedContiguousNodes[at + i] = p.m_quantizedContiguousNodes[i];
      for (int h = 0; h < p.m_SubtreeHeaders.size(); ++h) {
        btBvhSubtreeInfo header = p.m_SubtreeHeaders[h];
        header.m_rootNodeIndex += at;
        m_SubtreeHeaders.push_back(header);
      }
      m_curNodeIndex += p.m_curNodeIndex;
      return at;
    }
    ++m_curNodeIndex;  // the inner node over the two halves
    const size_t mid = first + (last - first) / 2;
    const int left = Emit(parts, first, mid);
    const int right = Emit(parts, mid, last);
    btQuantizedBvhNode& node = m_quantizedContiguousNodes[at];
    for (int k = 0; k < 3; ++k) {
      node.m_quantizedAabbMin[k] = std::min(m_quantizedContiguousNodes[left].m_quantizedAabbMin[k],
                                            m_quantizedContiguousNodes[right].m_quantizedAabbMin[k]);
      node.m_quantizedAabbMax[k] = std::max(m_quantizedContiguousNodes[left].m_quantizedAabbMax[k],
                                            m_quantizedContiguousNodes[right].m_quantizedAabbMax[k]);
    }
    node.m_escapeIndexOrTriangleIndex = -(m_curNodeIndex - at);
    return at;
  }
};

}  // namespace

std::unique_ptr<btOptimizedBvh> BuildTreeInParts(const std::vector<btScalar>& vertices, const std::vector<int>& indices,
                                                 const btVector3& lo, const btVector3& hi) {
  const size_t triangles = indices.size() / 3;
  static const size_t threads = std::max(1u, std::thread::hardware_concurrency());  // read once
  const size_t parts = std::min({kTreePartsMost, triangles / kTrianglesPerTreePart, threads});
  if (parts < 2) return nullptr;

  // The triangles in groups along the mesh's longest side, by their centres.
  const btVector3 extent = hi - lo;
  const int axis = extent.x() >= extent.y() && extent.x() >= extent.z() ? 0 : (extent.y() >= extent.z() ? 1 : 2);
  std::vector<float> centre(triangles);
  for (size_t t = 0; t < triangles; ++t) {
    float sum = 0;
    for (int c = 0; c < 3; ++c) sum += vertices[static_cast<size_t>(indices[t * 3 + static_cast<size_t>(c)]) * 3 + static_cast<size_t>(axis)];
    centre[t] = sum;
  }
  std::vector<int> order(triangles);
  for (size_t t = 0; t < triangles; ++t) order[t] = static_cast<int>(t);
  std::vector<size_t> bounds(parts + 1);
  for (size_t p = 0; p <= parts; ++p) bounds[p] = triangles * p / parts;
  const auto byCentre = [&](int a, int b) { return centre[static_cast<size_t>(a)] < centre[static_cast<size_t>(b)]; };
  for (size_t p = 1; p < parts; ++p)
    std::nth_element(order.begin() + static_cast<std::ptrdiff_t>(bounds[p - 1]),
                     order.begin() + static_cast<std::ptrdiff_t>(bounds[p]), order.end(), byCentre);

  std::vector<JoinedTree> built(parts);
  std::vector<char> failed(parts, 0);
  const auto build = [&](size_t p) {
    try {
      built[p].BuildPart(vertices, indices, order.data() + bounds[p], bounds[p + 1] - bounds[p], lo, hi);
    } catch (...) {
      failed[p] = 1;
    }
  };
  std::vector<std::thread> workers;
  try {
    for (size_t p = 1; p < parts; ++p) workers.emplace_back(build, p);
  } catch (const std::exception&) {
    for (size_t p = workers.size() + 1; p < parts; ++p) failed[p] = 1;  // no thread: not built
  }
  build(0);
  for (std::thread& w : workers) w.join();
  if (std::find(failed.begin(), failed.end(), 1) != failed.end()) return nullptr;

  auto joined = std::make_unique<JoinedTree>();
  joined->Join(built, lo, hi);
  return joined;
}

}  // namespace tw::detail
