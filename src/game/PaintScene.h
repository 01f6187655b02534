#pragma once
#include <memory>

#include "platform/render/Mesh.h"

namespace tw {
class Engine;
}

/// Builds the splat painting demonstration into the current engine: paintable floor, box and
/// dome, a bouncing ball that paints where it lands, a fountain whose drops paint, a ray
/// painter circling over the floor, and the paint controller on the camera.
void BuildPaintScene();

/// Registers the scene "Paint" with the engine.
void RegisterPaintScene(tw::Engine& engine);

/// Gives `mesh` second texture coordinates that do not overlap: a box's six faces each take a
/// cell of a 3 x 2 grid, other meshes take their first coordinates shrunk into a margin.
void LayOutSecondTexCoords(tw::Mesh& mesh, bool boxFaces);
