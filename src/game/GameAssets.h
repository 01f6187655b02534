#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture2D.h"

/// The shipped game's shared assets: materials, colour sets, generated meshes and textures,
/// animator controllers. Made once per process, like a game's asset files, and shared by every
/// load of the scene; materials changed during a run (level colours, character colours) keep
/// their changes across scene loads as shared assets do.
class GameAssets {
 public:
  static GameAssets& Get();

  // Level surfaces.
  tw::MaterialPtr roadTemplate;  ///< the road pieces' own look (templates; merged away at build)
  tw::MaterialPtr digSurface;    ///< the merged road surface
  tw::MaterialPtr obstacle;
  tw::MaterialPtr obstacleTop;
  tw::MaterialPtr trampoline;
  tw::MaterialPtr trampolineFrame;
  tw::MaterialPtr slopePad;
  tw::MaterialPtr finishPad;
  tw::MaterialPtr rewardBase;
  std::vector<tw::MaterialPtr> rewardStripes;
  tw::MaterialPtr rewardDigits;
  tw::MaterialPtr archGlow, archFrame, archDef, archPass, archFx;
  tw::MaterialPtr coin, diamond;
  tw::MaterialPtr envir, envirSkyBorder, envirReward;
  tw::MaterialPtr splash, dust, confetti, finishFx;
  tw::MaterialPtr startRing, shadow;

  // Characters.
  tw::MaterialPtr char1Trail, char2Trail, char1Shell, char2Shell;
  tw::MaterialPtr startShell, startTrail;
  tw::MaterialPtr char1Body, char2Body, eyes, brokenShell;
  std::vector<tw::MaterialPtr> cm1, cm2, cmRainbow;

  // Level colour sets: camera background ("_Tint"), sky border, environment (with fog).
  std::vector<tw::MaterialPtr> bgColors, skyBorderColors, envirColors;

  // Interface.
  tw::Texture2DPtr roundedBox, softCircle, coinIcon, diamondIcon, handIcon, crackTexture;

  // Meshes.
  tw::MeshPtr sphere, lowSphere, cube, cylinder, disc, coinMesh, diamondMesh, archMesh, archPassMesh;
  tw::MeshPtr trampolineMesh, trampolineFrameMesh, slopeRampMesh, finishPadMesh, envirPanelMesh, envirPillarMesh;
  tw::MeshPtr brokenShard, splashMesh;
  /// Road surface meshes by shape key ("1", "1-2", "b", ...), 10 long at z-scale 1.
  std::map<std::string, tw::MeshPtr> roadMeshes;

  // Animations.
  tw::AnimatorControllerPtr coinAnimator, diamondAnimator, archAnimator, trampolineAnimator, popupAnimator;
  /// An arch's "bounce" around the arch's own scale: clips write whole scales, so an arch made
  /// larger needs its bounce keyed at its size.
  static tw::AnimatorControllerPtr ArchAnimator(float scale);

 private:
  GameAssets();
  void MakeMaterials();
  void MakeMeshes();
  void MakeTextures();
  void MakeAnimations();
};
