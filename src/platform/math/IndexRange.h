#pragma once
#include <algorithm>
#include <cstddef>
#include <limits>

namespace tw {

/// Indices [first, end) of a list that may have changed; empty when first >= end. Grows to hold
/// what is added; `All` is every index of any list.
struct IndexRange {
  size_t first = std::numeric_limits<size_t>::max();
  size_t end = 0;

  static IndexRange All() { return {0, std::numeric_limits<size_t>::max()}; }
  bool Empty() const { return first >= end; }
  void Add(size_t i) {
    first = std::min(first, i);
    end = std::max(end, i + 1);
  }
  void Add(const IndexRange& r) {
    if (r.Empty()) return;
    first = std::min(first, r.first);
    end = std::max(end, r.end);
  }
  void Clear() { *this = {}; }
};

}  // namespace tw
