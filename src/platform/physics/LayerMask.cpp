/*
 * Keeps the layer names in one table and translates between names, indices and bit masks. Lookups
 * scan from layer 0 up, and SetLayerName uses the same lookup to keep one name from landing on two
 * layers.
 */
#include "platform/physics/LayerMask.h"

#include <array>

#include "platform/base/Log.h"

namespace tw {

namespace {
// Layer names are a project setting: one table for the process, surviving scene loads.
std::array<std::string, LayerMask::kLayerCount>& Names() {
  static std::array<std::string, LayerMask::kLayerCount> names = [] {
    std::array<std::string, LayerMask::kLayerCount> n;
    n[LayerMask::kDefaultLayer] = "Default";
    n[LayerMask::kIgnoreRaycastLayer] = "Ignore Raycast";
    return n;
  }();
  return names;
}
}  // namespace

int LayerMask::MaskOf(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (std::string_view n : names) {
    int layer = NameToLayer(n);
    if (layer < 0) {
      Log::Warning("LayerMask: no layer named '" + std::string(n) + "'");
      continue;
    }
    // The unsigned 1 keeps the shift for layer 31 well defined. Layers 0 and 2 together give 1 | 4
    // = 5.
    mask |= static_cast<int>(1u << layer);
  }
  return mask;
}

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed layers hold empty strings, so without this an empty name would match the first of
  // them.
  if (name.empty()) return -1;
  const auto& names = Names();
  for (int i = 0; i < kLayerCount; ++i)
    if (names[static_cast<size_t>(i)] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  return Names()[static_cast<size_t>(layer)];
}

void LayerMask::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= kLayerCount) {
    Log::Error("LayerMask: layer " + std::to_string(layer) + " is out of range 0..31");
    return;
  }
  if (layer == kDefaultLayer || layer == kIgnoreRaycastLayer) {
    Log::Error("LayerMask: layer " + std::to_string(layer) + " is built in and keeps its name");
    return;
  }
  int existing = NameToLayer(name);
  // Giving a layer its present name again passes. An empty name looks up as -1, so it passes too
  // and clears the layer's name.
  if (existing >= 0 && existing != layer) {
    Log::Error("LayerMask: the name '" + name + "' already belongs to layer " + std::to_string(existing));
    return;
  }
  Names()[static_cast<size_t>(layer)] = std::move(name);
}

}  // namespace tw
