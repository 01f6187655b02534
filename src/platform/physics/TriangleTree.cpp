// The triangle tree of a mesh collider.
//
// Bullet's own build splits every node at the mean of its triangles' centres along the axis where
// they spread most, and passes over all of a node's triangles several times to find it; for a
// long road that was the slowest part of a level's first start. Here the triangles are put in
// order once, along a space-filling curve over the mesh's box (Morton order of their centres,
// the same scale on every axis, so that a long thin mesh is split along its length first), by a
// radix sort, and the tree is made by halving that order: a node splits its run where the
// highest bit in which its first and last codes differ turns to one (kept within the middle
// third, for a balanced tree), and its box is merged from its children's. The nodes are written
// in Bullet's own layout (depth first, each inner node followed by its two subtrees and holding
// the count of its subtree's nodes; subtree headers for the partial refit), so queries, contacts
// and refits work as they do on a tree of Bullet's build.
#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/physics/PhysicsWorldEntries.h"

namespace tw::detail {
namespace {

/// The low ten bits of v spread to every third bit.
uint32_t Spread(uint32_t v) {
  v &= 0x3FFu;
  v = (v | (v << 16)) & 0x030000FFu;
  v = (v | (v << 8)) & 0x0300F00Fu;
  v = (v | (v << 4)) & 0x030C30C3u;
  v = (v | (v << 2)) & 0x09249249u;
  return v;
}

class OrderedTree final : public btOptimizedBvh {
 public:
  void Build(const std::vector<btScalar>& vertices, const std::vector<int>& indices, const btVector3& lo,
             const btVector3& hi) {
    setQuantizationValues(lo, hi);
    const size_t n = indices.size() / 3;
    leaves_.resize(n);
    std::vector<uint32_t> codes(n);
    // Morton codes of the triangles' centres over the mesh's box, one scale for all three axes.
    const btScalar longest = std::max({hi.x() - lo.x(), hi.y() - lo.y(), hi.z() - lo.z()});
    const btScalar scale = longest > 0 ? btScalar(1023.0) / longest : btScalar(0);
    const auto cell = [&](btScalar v, int a) {
      return static_cast<uint32_t>(std::clamp((v - lo[a]) * scale, btScalar(0), btScalar(1023)));
    };
    for (size_t t = 0; t < n; ++t) {
      const btScalar* p = &vertices[static_cast<size_t>(indices[t * 3]) * 3];
      btScalar mn[3] = {p[0], p[1], p[2]}, mx[3] = {p[0], p[1], p[2]};
      for (size_t c = 1; c < 3; ++c) {
        const btScalar* q = &vertices[static_cast<size_t>(indices[t * 3 + c]) * 3];
        for (int a = 0; a < 3; ++a) {
          mn[a] = std::min(mn[a], q[a]);
          mx[a] = std::max(mx[a], q[a]);
        }
      }
      // As Bullet's build does: a flat box gets a little thickness.
      constexpr btScalar kMinDimension = btScalar(0.002), kMinHalf = btScalar(0.001);
      for (int a = 0; a < 3; ++a)
        if (mx[a] - mn[a] < kMinDimension) {
          mx[a] += kMinHalf;
          mn[a] -= kMinHalf;
        }
      btQuantizedBvhNode& leaf = leaves_[t];
      quantize(&leaf.m_quantizedAabbMin[0], btVector3(mn[0], mn[1], mn[2]), 0);
      quantize(&leaf.m_quantizedAabbMax[0], btVector3(mx[0], mx[1], mx[2]), 1);
      leaf.m_escapeIndexOrTriangleIndex = static_cast<int>(t);  // part 0
      const btScalar h = btScalar(0.5);
      codes[t] = (Spread(cell((mn[0] + mx[0]) * h, 0)) << 2) | (Spread(cell((mn[1] + mx[1]) * h, 1)) << 1) |
                 Spread(cell((mn[2] + mx[2]) * h, 2));
    }
    SortByCode(codes);

    m_quantizedContiguousNodes.resize(static_cast<int>(n == 0 ? 0 : 2 * n - 1));
    m_SubtreeHeaders.clear();
    m_curNodeIndex = 0;
    if (n > 0) Emit(0, n);
    if (m_SubtreeHeaders.size() == 0 && n > 0) AddHeader(0);  // the whole tree is one subtree
    m_subtreeHeaderCount = m_SubtreeHeaders.size();
    leaves_.clear();
    leaves_.shrink_to_fit();
    order_.clear();
    order_.shrink_to_fit();
    sorted_.clear();
    sorted_.shrink_to_fit();
  }

 private:
  /// Fills order_ with the leaves by code (equal codes keep their triangle order) and sorted_
  /// with their codes: three passes of a radix sort over ten bits each.
  void SortByCode(const std::vector<uint32_t>& codes) {
    const size_t n = codes.size();
    order_.resize(n);
    for (size_t t = 0; t < n; ++t) order_[t] = static_cast<uint32_t>(t);
    std::vector<uint32_t> spare(n);
    std::array<uint32_t, 1024> count{};
    for (int shift = 0; shift < 30; shift += 10) {
      count.fill(0);
      for (const uint32_t t : order_) ++count[(codes[t] >> shift) & 0x3FFu];
      uint32_t sum = 0;
      for (uint32_t& c : count) {
        const uint32_t here = c;
        c = sum;
        sum += here;
      }
      for (const uint32_t t : order_) spare[count[(codes[t] >> shift) & 0x3FFu]++] = t;
      order_.swap(spare);
    }
    sorted_.resize(n);
    for (size_t i = 0; i < n; ++i) sorted_[i] = codes[order_[i]];
  }

  /// Where the run [first, last) of at least two leaves splits.
  size_t Split(size_t first, size_t last) const {
    const size_t count = last - first, mid = first + count / 2;
    const uint32_t a = sorted_[first], b = sorted_[last - 1];
    if (a == b) return mid;
    uint32_t bit = 1u << 29;
    while (((a ^ b) & bit) == 0) bit >>= 1;
    // The first leaf of the run with that bit set: every code before it has it clear.
    const auto at = std::partition_point(sorted_.begin() + static_cast<std::ptrdiff_t>(first),
                                         sorted_.begin() + static_cast<std::ptrdiff_t>(last),
                                         [bit](uint32_t c) { return (c & bit) == 0; });
    const size_t split = static_cast<size_t>(at - sorted_.begin());
    const size_t third = count / 3;
    return split <= first + third || split >= last - third ? mid : split;
  }

  /// Writes the subtree of the leaves [first, last) from the current node on.
  void Emit(size_t first, size_t last) {
    const int at = m_curNodeIndex++;
    if (last - first == 1) {
      m_quantizedContiguousNodes[at] = leaves_[order_[first]];
      return;
    }
    const size_t split = Split(first, last);
    const int left = m_curNodeIndex;
    Emit(first, split);
    const int right = m_curNodeIndex;
    Emit(split, last);
    btQuantizedBvhNode& node = m_quantizedContiguousNodes[at];
    const btQuantizedBvhNode& l = m_quantizedContiguousNodes[left];
    const btQuantizedBvhNode& r = m_quantizedContiguousNodes[right];
    for (int k = 0; k < 3; ++k) {
      node.m_quantizedAabbMin[k] = std::min(l.m_quantizedAabbMin[k], r.m_quantizedAabbMin[k]);
      node.m_quantizedAabbMax[k] = std::max(l.m_quantizedAabbMax[k], r.m_quantizedAabbMax[k]);
    }
    const int size = m_curNodeIndex - at;
    node.m_escapeIndexOrTriangleIndex = -size;
    // Below a node too big for one subtree, each child small enough is a subtree of its own.
    if (size * static_cast<int>(sizeof(btQuantizedBvhNode)) > MAX_SUBTREE_SIZE_IN_BYTES) {
      AddHeaderIfSmall(left);
      AddHeaderIfSmall(right);
    }
  }

  int SubtreeSize(int node) const {
    const btQuantizedBvhNode& q = m_quantizedContiguousNodes[node];
    return q.isLeafNode() ? 1 : q.getEscapeIndex();
  }

  void AddHeaderIfSmall(int node) {
    if (SubtreeSize(node) * static_cast<int>(sizeof(btQuantizedBvhNode)) <= MAX_SUBTREE_SIZE_IN_BYTES) AddHeader(node);
  }

  void AddHeader(int node) {
    btBvhSubtreeInfo& header = m_SubtreeHeaders.expand();
    header.setAabbFromQuantizeNode(m_quantizedContiguousNodes[node]);
    header.m_rootNodeIndex = node;
    header.m_subtreeSize = SubtreeSize(node);
  }

  std::vector<btQuantizedBvhNode> leaves_;
  std::vector<uint32_t> order_;   // leaves by code
  std::vector<uint32_t> sorted_;  // their codes
};

}  // namespace

std::unique_ptr<btOptimizedBvh> BuildTriangleTree(const std::vector<btScalar>& vertices,
                                                  const std::vector<int>& indices, const btVector3& lo,
                                                  const btVector3& hi) {
  if (indices.size() < 3) return nullptr;
  auto tree = std::make_unique<OrderedTree>();
  tree->Build(vertices, indices, lo, hi);
  return tree;
}

}  // namespace tw::detail
