#pragma once
// The shipped scene, built in parts. Each part makes its objects and hands them to the run
// controller's fields.
#include <string>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/GameObject.h"

class GameManager;

namespace scene {

/// Layer of obstacles, pickups and the reward field's bonus pieces (the probes' layers).
constexpr int kObstaclesLayer = 8;
/// Layer of the road's extra ground (pads' ramps).
constexpr int kGroundLayer = 9;
/// Layer of the ground planes pressed down under the characters (hidden inside the road).
constexpr int kDigGroundLayer = 10;

/// An object under `parent` at a local placement.
tw::GameObject* Obj(const std::string& name, tw::GameObject* parent, tw::Vector3 localPos = {},
                    tw::Quaternion localRot = tw::Quaternion::identity(), tw::Vector3 localScale = {1, 1, 1});
/// Gives an object a mesh filter and a mesh renderer.
void AddMesh(tw::GameObject* go, const tw::MeshPtr& mesh, std::vector<tw::MaterialPtr> materials);
/// An object drawing `mesh`.
tw::GameObject* MeshObj(const std::string& name, tw::GameObject* parent, const tw::MeshPtr& mesh,
                        const tw::MaterialPtr& material, tw::Vector3 localPos = {},
                        tw::Quaternion localRot = tw::Quaternion::identity(), tw::Vector3 localScale = {1, 1, 1});

/// Road pieces, trampolines, pads, arches, coin groups, the finish, the reward field, the
/// environment panels and the small templates (splash, broken shells, confetti, end camera).
void BuildLevelTemplates(GameManager& gm, tw::GameObject* holder);
/// The carvable trunk face over a road piece's ground (one, or one per side when the middle is
/// open: |x| from `inner` to `outer`, z from 0 to `len`) and the ground plane pressed down under
/// the characters.
void AddCarving(tw::GameObject* piece, float inner, float outer, float len);
/// The player hierarchy, the camera rig, the light and the tutorial markers.
void BuildPlayer(GameManager& gm);
/// The pace of a run: speeds, the weave's reach, the intro, jump curves, arch tunables.
void TuneMotion(GameManager& gm);
/// The canvas with its labels, bars and popups, and the screen template.
void BuildInterface(GameManager& gm, tw::GameObject* holder);
/// The frame time display and the graphics and system label (the debug option).
void BuildDebugDisplays(GameManager& gm);

}  // namespace scene
