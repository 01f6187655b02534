#pragma once
#include "platform/scene/Component.h"

/// Marks an object as a part of the level's road surface: the level build merges every active
/// part into one mesh.
class MeshCombine final : public tw::Component {
  TW_COMPONENT(MeshCombine)
};
