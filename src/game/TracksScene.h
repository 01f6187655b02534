#pragma once
#include <string>

namespace tw {
class Engine;
}

/// Registers the scene "Tracks": a demonstration of the deformable track surfaces (a plane on
/// a GPU canvas and one on the CPU path, an emitter driven over them leaving tracks with
/// effects, the drawing tool with its palette and sliders). `exportFile` is where its EXPORT
/// writes the canvas: a path the user gave on the command line, or "" for the data folder.
void RegisterTracksScene(tw::Engine& engine, const std::string& exportFile = "");

/// Builds the scene into the current engine (the registration calls it on every load).
void BuildTracksScene(const std::string& exportFile = "");
