#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace tw {

/// A set of the 32 physics layers, one bit per layer. Layer 0 is "Default", layer 2
/// "Ignore Raycast"; the game names the others it uses with SetLayerName.
struct LayerMask {
  static constexpr int kLayerCount = 32;
  static constexpr int kDefaultLayer = 0;
  static constexpr int kIgnoreRaycastLayer = 2;

  int value = 0;

  LayerMask() = default;
  constexpr LayerMask(int bits) : value(bits) {}
  constexpr operator int() const { return value; }
  /// True when `layer` is in the set.
  constexpr bool Contains(int layer) const { return layer >= 0 && layer < kLayerCount && ((value >> layer) & 1); }

  /// The mask of the named layers; unknown names are logged and left out.
  template <class... Names>
  static int GetMask(const Names&... names) {
    return MaskOf({std::string_view(names)...});
  }
  static int MaskOf(std::initializer_list<std::string_view> names);
  /// The mask holding only `layer`; 0 (no layer at all) for a layer outside 0..31, such as the
  /// -1 that NameToLayer gives for an unknown name. (A mask of -1 would be every layer.)
  static constexpr int MaskOfLayer(int layer) { return layer >= 0 && layer < kLayerCount ? (1 << layer) : 0; }
  /// The layer with this name, or -1.
  static int NameToLayer(std::string_view name);
  /// The name of a layer, or "" when it has none (or is out of range).
  static std::string LayerToName(int layer);
  /// Names one of the game's layers (process-wide, like a project setting). The two built-in
  /// layers keep their names; bad indices and names are logged and skipped.
  static void SetLayerName(int layer, std::string name);
};

}  // namespace tw
