#pragma once

namespace tw {
class Engine;
}

/// Registers the scene "Tracks": a demonstration of the deformable track surfaces (a plane on
/// a GPU canvas and one on the CPU path, an emitter driven over them leaving tracks with
/// effects, the drawing tool with its palette and sliders).
void RegisterTracksScene(tw::Engine& engine);

/// Builds the scene into the current engine (the registration calls it on every load).
void BuildTracksScene();
