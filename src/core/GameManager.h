#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "carving/DigRun.h"
#include "core/RoadPlan.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Gradient.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/services/EventParams.h"
#include "platform/time/Routine.h"

namespace tw {
class Animator;
class Camera;
class CanvasGroup;
class Image;
class Text;
}  // namespace tw

class MeshCombine;
class RuntimeCircleClipper;
class Trevalon_Object;

/// The one controller of a run: run states, level start, the frame and fixed-step loops, the
/// layout interpreter and level building, and (in their own files) steering, motion, jumps,
/// probes, pickups and presentation. Every other component reaches it through `instance`.
///
/// The fields of every part of the run are declared here, grouped by concern; the scene
/// set-up (src/game) sets the scene objects, templates, materials and tunables.
class GameManager final : public tw::Component, public DigRun {
  TW_COMPONENT(GameManager)

 public:
  GameManager() = default;
  GameManager(const GameManager&) = default;

  // ---- What the digs read of the run (DigRun) ------------------------------------------
  bool DigPlaying() const override { return GameOver <= 0; }
  tw::GameObject* DigCharacter(int which) const override {
    return which == 1 ? Char1M.get() : which == 2 ? Char2M.get() : nullptr;
  }
  float SpringHoleDiameter() const override { return EnvirDiameter; }
  tw::Vector2 SpringHoleOffset() const override { return EnvirOffset; }

  // ---- Statics (survive a scene reload) ------------------------------------------------
  /// The live controller.
  static tw::Handle<GameManager> instance;
  /// Whole seconds of running in the current attempt.
  static int Score_S;
  /// Floor of the player's z while running.
  static int Distance_S;

  // ---- Run state -----------------------------------------------------------------------
  /// -1 waiting for the first touch, 1 intro, 2 running, -2 stopped.
  int Moving = 0;
  /// 0 playing, 1 won, 2 failed, 20 end handled.
  int GameOver = 0;
  /// Intro stage: -1 not started, 0 run-in, 1 and 2 spreading, 10 intro over.
  int IntroAnim = -1;
  bool CanControl = true;
  /// The touch is held.
  bool moveOn = false;
  /// Request: the next frame calls LvlReset.
  bool LvlRes = false;
  /// Finish stage: 0 before the finish road, 1 on it, 2 near the pad, 3 level finished.
  float CoolShow = 0;
  /// Current level number, 1-based.
  int Level = 1;
  float attemptTime = 0;
  float timerCount = 0;
  int archPenalties = 0;
  float passPercent = 0;
  /// Layout segment of the road piece under the player (display only).
  std::string CurrentRoad;
  /// The screen currently shown.
  tw::Handle<tw::GameObject> UI_canvas;
  /// Parameter map of the level events, reused for every event.
  tw::EventParams levelEventParams;

  // ---- Scene objects -------------------------------------------------------------------
  tw::Handle<tw::GameObject> PlayerPivot;
  tw::Handle<tw::GameObject> Char1, Char2;
  tw::Handle<tw::GameObject> Char1M, Char2M;
  /// Camera rig; child 0 is the main camera.
  tw::Handle<tw::GameObject> mCam;
  tw::Handle<tw::GameObject> Canvas;
  tw::Handle<tw::GameObject> UI_Cam;
  /// Screen template; a copy is made for every screen.
  tw::Handle<tw::GameObject> UI_gOver;
  tw::Handle<tw::Text> TimerT, ScoreT;
  tw::Handle<tw::GameObject> progress_point;
  tw::Handle<tw::Text> progress_LvlC, progress_LvlN;
  tw::Handle<tw::GameObject> IntroTuts;
  tw::Handle<tw::Image> IntroTrail_L, IntroTrail_R;
  tw::Handle<tw::GameObject> Stencil_BG;
  tw::MaterialPtr Char1Mat, Char2Mat, Char1bMat, Char2bMat;
  tw::MaterialPtr startMat, startMat_Trail;
  tw::Handle<tw::GameObject> Cool_Pref;
  tw::Handle<tw::CanvasGroup> fJump_PowBar;
  tw::Handle<tw::Image> fJump_Fill;
  tw::Gradient fJump_PowColors;
  tw::Handle<tw::Text> coins_Text, diamonds_Text;

  // Found when the controller is created.
  tw::Handle<tw::GameObject> jumpBody;
  tw::Handle<tw::GameObject> char1Mesh, char2Mesh;
  tw::Handle<tw::GameObject> char1Shell, char2Shell;
  tw::Handle<tw::GameObject> PaintP1, PaintP2;
  tw::Handle<tw::GameObject> trailMask1, trailMask2;
  tw::Handle<tw::Animator> charAnimator;

  // Remembered when created and started.
  float baseMoveSpeed = 0;
  float baseLerpEase = 0;
  float restY = 0.55f;
  tw::Vector3 camChildPos;
  tw::Vector3 camChildEuler;
  std::vector<tw::Vector3> camRotations;
  float baseFov = 50;

  // ---- Run tunables --------------------------------------------------------------------
  bool demoBuild = true;
  /// >= 0: play this level whatever was saved.
  int ForceLevel = -1;
  /// Delete the saved level once per process.
  bool DeleteSave = false;
  bool SaveLoad = true;
  bool TutorialON = true;
  float TimerType = 0;
  bool CamColor_On = false;
  std::string CameraRotations = "0,90;-60,45;0,0;0,-75";
  float StartPos = -2.5f;
  float Cool_Dist = 5.5f;
  std::vector<std::string> coolT_AllArches{"PERFECT!", "NICE!", "ON FIRE!", "BRILLIANT!", "WELL DONE!"};
  std::vector<std::string> coolT_AllCoins{"AMAZING!", "COOL!", "SUPER! ", "MARVELOUS!", "INCREDIBLE!"};
  tw::Vector2 progressRange{-140, 140};
  int HP = 1;
  float FailedEnd_Duration = 1;
  float EnvirDiameter = 2;
  tw::Vector2 EnvirOffset{0, 0};
  int CoinsTotal = 0;
  int DiamondTotal = 0;
  /// Offset of the debug colour keys.
  int colorOffset = 0;

  // ---- Steering and weave --------------------------------------------------------------
  bool b1 = false;
  int OndulateStep = 0;
  float LerpPos = 0;
  tw::AnimationCurve aCurveX, aCurveY;
  float swingAmp = 0;
  float twistAmp = 0;
  tw::Vector3 targetPos1, targetPos2;
  int btnPress = 0;
  float tapHoldAdd = 0;
  int loopsFinished = 0;
  int touchPhase = 0;
  int knotDone = 0;
  bool pressNearCentre = false;
  int colorCh = 0;
  float centreLatch = 0;
  float prevLeadX = 0;
  int twistSide = -1;
  /// Player position of the last grounded step: the continue point.
  tw::Vector3 lastGroundPos;
  tw::Vector3 OndulationSize{5, 0, 0};
  tw::Vector3 OndulationSpeed{1, 0, 0};
  tw::Vector3 RestPos{7, 0, 0};
  float MoveInSpeed = 0.7f;
  float MoveOutSpeed = 1.4f;
  float f_ThStart = 0.2f;
  float LerpSpeed = 1;
  float LerpEase = 1;
  float SpinSpeed = -80;
  float FirstKnotTimeTap = 1;
  float NoLoopThresh = 0.1f;
  float CenterBackLoop = 0.52f;
  float ColorChangeThresh = 0.18f;
  int TrailMove_Type = 1;
  bool TwistRight = true;
  float tempCoef = 1.5f;
  float IntroDistance = 10;
  float intro_SideSize = 0.75f;
  tw::Vector2 IntroSpeed{1, -0.6f};
  float IntroSpeedB = 5.5f;
  float IntroThresh = 0.5f;
  float f3 = 0;
  bool ForceMoveDebug = false;

  // ---- Forward motion, speed and camera follow -----------------------------------------
  float MoveSpeed = 0.01f;
  float MoveSpeed_LevelAdd = 0.001f;
  tw::Vector2 moveAdd_Limits{0.16f, 0.25f};
  tw::Vector2 move_Limits{0.16f, 1};
  float move_targetSpeed = 0;
  float move_targetLerp = 0.1f;
  float move_SpeedAdd = 0.2f;
  float move_SpeedSub = 0.1f;
  int ar_MissCount = 0;
  int ar_MissSubtract = 2;
  float jumpMoveBoost = 0;
  float MoveAmp = 10;
  tw::Vector3 moveDir{0, 0, -1};
  float MaxDist = 20;
  tw::Vector2 camFollowGrade{0.1f, 1};
  float camFollowGradeSpeed = 1;
  float followGrade = 0;

  // ---- Level layout --------------------------------------------------------------------
  /// The layout text of all levels; none disables the controller.
  std::optional<std::string> SpawnTxt;
  /// Level numbers replayed after the last layout.
  std::optional<std::string> AfterSequenceTxt;
  /// Road piece templates, by `roadNames` index; also holds the reward field.
  std::vector<tw::Handle<tw::GameObject>> pBG_Pannels;
  std::vector<tw::Handle<tw::GameObject>> pTrampolines;
  std::vector<tw::Handle<tw::GameObject>> pSlopeJump;
  /// 0 finish pad, 1 finish effect, 2 bonus popup.
  std::vector<tw::Handle<tw::GameObject>> pFinish;
  /// 0 normal arch, 1 the "a2" arch.
  std::vector<tw::Handle<tw::GameObject>> pArch;
  /// Coin groups by name; element 52 is the trampoline coin group.
  std::vector<tw::Handle<tw::GameObject>> pCoins;
  float PanelSpacing = 10;
  float PanelOffset = -10;
  float EndGap = 3;
  float JumpLandOffset = 1;
  float Trampolines_LandOffset = 3.5f;
  float slp_JumpCoef = 1;
  float obst_LiftUpOffset = 0.3f;
  float FinishJump = 0.5f;
  float FinisUp = 1;
  std::vector<std::string> strPub1_AllLevels;
  std::vector<std::string> strPub3_Level;
  int PanelCount = 5;
  std::vector<tw::Handle<tw::GameObject>> roadPieces;
  int pieceCounter = 0;
  float finRoadDist = -1;
  float finDist = -1;
  /// Slope token of the last segment that had one, waiting for the next placed piece.
  std::string pendingSlope;

  // ---- Level scene ---------------------------------------------------------------------
  /// Root of the level's built objects.
  tw::Handle<tw::GameObject> BG_Parent;
  tw::Handle<tw::GameObject> Env_Parent;
  std::vector<tw::MaterialPtr> bg_Colors;
  std::vector<tw::MaterialPtr> envirSkyB_Colors;
  std::vector<tw::MaterialPtr> envir_Colors;
  tw::MaterialPtr EnvirMat, EnvirMat_SkyBorder, EnvirMat_rew;
  tw::MaterialPtr DigSurface_Mat;
  tw::Handle<Trevalon_Object> rTrevalon;
  tw::Handle<RuntimeCircleClipper> rClip;
  std::vector<tw::Handle<tw::GameObject>> pEnvir_Pannels;
  int EnvPanelCount = 3;
  float EnvSpacing = 50;
  tw::Vector3 Env_Offset{0, -175.2f, 0};
  float Env_OffsetStart = -5;
  std::vector<tw::Handle<tw::GameObject>> envPanels;
  int envTemplateCursor = 0;
  int envSpawnCount = 0;

  // ---- Jump pads, arches, coin groups, obstacles ---------------------------------------
  float tr_JumpSpeed = 0.82f;
  float tr_JumpHeight = 0.1f;
  float slp_JumpSpeed = 1;
  float slp_JumpHeight = 1;
  float TrampolinesSpacing = 6;
  float Trampolines_JumpHeight = -4;
  tw::MaterialPtr Arch_Def, Arch_Pass;
  float coin_PickUp_Range = 1.5f;
  float coin_AnimDelay = 0.2f;
  std::string coinA_Idle = "Coin_idle";
  std::string diamond_Idle = "Diamond_idle";
  float obst_ActivationObstaclesAdd = 0;
  float obst_MoveSpeedAdd = 1;
  float obst_ScaleSpeedAdd = 1;

  // ---- Jumps ---------------------------------------------------------------------------
  /// 0 none, 1 take-off, 2 in the air, 3 landed, 4 squash or bounce, 5 settle, 6 done.
  int Jump = 0;
  bool LastJump = false;
  /// Take-off z and landing z.
  tw::Vector2 j_Pos;
  float JumpHeight = 7;
  float JumpHeightAdd = 0;
  float JumpSpeedAdd = 0;
  float jumpAdd = 0;
  tw::AnimationCurve aJumpCurve;
  tw::AnimationCurve aTrailJump, aTrailJumpFin, aSquishCurve;
  float SquishSpeed = 4;
  tw::Vector3 SquishScale1{1.8f, 0.6f, 1.8f};
  float FarJump_MoveBoost = 0.2f;
  float LastJump_Speed = 0.6f;
  float endLand_PosOffset = 10;
  float endLand_Spacing = 20;
  float LastBounce_Height = 4;
  float LastBounce_Speed = 0.84f;
  tw::Vector2 LastBounce_Distance{3, 7};
  float Splashes_OffDelay = 5;
  float LastSplash_OffDelay = 0.5f;
  float squishTime = 0;
  float speedLevel = 0;
  /// Entry 0 carries the end camera pose.
  std::vector<tw::Handle<tw::GameObject>> pEndCam;

  // ---- Probes, hits and shells ---------------------------------------------------------
  int hpLeft = 0;
  float AfterHitShiled_Time = 1.5f;
  float shieldTimer = 0;
  bool noHit_Force = false;
  tw::Vector3 lastHitPos;
  float Obst_SideDist = 1;
  float Obst_RayLenght = 1;
  tw::LayerMask ObstLayers;
  /// Hit of the last probe ray.
  tw::RaycastHit probeHit;
  tw::TexturePtr CrackTex;
  tw::Handle<tw::GameObject> BrokenSphere1, BrokenSphere2;
  float Gameover_BackOffset = 12;
  tw::Handle<tw::GameObject> pSplashLand;
  tw::Vector2 gSplash_ScaleRandom{2.1f, 2.65f};
  /// Scratch reference to the object just made.
  tw::Handle<tw::GameObject> tempObj;
  /// Pickups already counted, by the object `CoinCollect` resolves them to: a pickup stays where
  /// it is while its collect animation plays, and the probes and its coin group both meet it.
  std::unordered_set<uint64_t> collectedPickups;

  // ---- Pickups, finish and saved progress ----------------------------------------------
  int CoinsCurrent = 0;
  int coin_PickAdd = 1;
  std::string coinA_Pick = "Coin_collect";
  float coin_AnimCrossFade = 0.1f;
  tw::Handle<tw::GameObject> OneUp;
  /// The "+1" popups still shown; a new one close to one of them takes its place, so that a
  /// row of pickups shows one readable "+1" instead of a pile.
  std::vector<tw::Handle<tw::GameObject>> oneUpsShown;
  float HappyEnd_Delay = 2;
  float Confetti_Delay = 1;
  /// Seconds the reward probe looks for the reward field before the level finishes without
  /// a bonus.
  float RewardProbe_Limit = 5;
  tw::Handle<tw::GameObject> pConfettiCam;

  // ---- Colours, camera routines and power bar ------------------------------------------
  std::vector<tw::MaterialPtr> cm_1, cm_2, cm_Rainbow;
  int ColorType = 0;
  int cId = -1;
  int ColorChangeOnce = 0;
  float ColorLerpSpeed = 2;
  tw::RoutineHandle colorRoutine;
  tw::MaterialPtr GroundSplatColorMat;
  tw::LayerMask CollisionLayers;
  int camRotIndex = -1;
  float CamLerpSpeed = 1;
  float IntroCamLerp = 3;
  tw::AnimationCurve aCamCurve;
  tw::RoutineHandle camRoutine;
  tw::Handle<tw::Camera> mainCam;
  float furthestZ = -1;
  float Powerbar_LerpSpeed = 5;
  tw::RoutineHandle powerBarRoutine;

  // ---- Engine entries ------------------------------------------------------------------
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override { MoveStep(); }
  void OnApplicationQuit() override;
  void DeclareMethods(tw::MethodList& m) override;

  // ---- Run controller ------------------------------------------------------------------
  /// Starts a new attempt of the current level.
  void LvlReset();
  /// Continues a failed attempt near the point of failure, on ground the pair can stand on.
  void LvlContinue();
  /// Where a continue puts the player: 5 behind `lastGroundPos`, or the nearest place to it
  /// (behind first, then ahead) where both characters and the middle have ground under them
  /// and no obstacle right in front. Falls back to the plain point when none is found.
  tw::Vector3 ContinuePoint() const;
  /// True when the pair, with the player at `pivot`, stands on ground clear of obstacles.
  bool SafeToStand(const tw::Vector3& pivot) const;
  /// Reloads the active scene.
  void LevelRestart();
  /// One fixed physics step of the run.
  void MoveStep();

  // ---- Level layout --------------------------------------------------------------------
  /// The 50 road names; the position is the index into `pBG_Pannels`.
  static const std::vector<std::string>& roadNames();
  /// Chooses the level's layout entry and splits it into segments.
  void FormationSpawn();
  /// Reads the segments into a road plan (`RoadPlan::Read`) and places it under `BG_Parent`.
  void SpawnRoad();
  /// The number written in the text (point or comma as decimal separator), or -1.
  static float ParseFloat(const std::string& text);

  // ---- Level scene ---------------------------------------------------------------------
  /// Builds the level: root, layout, colours, environment panels, merged road, dig brush.
  void BuildLevel();
  /// Applies the level colour set at index `i` (each list index clamped to its range).
  void ApplyLevelColors(int i);
  /// Fills the environment panels, or moves the first one behind the last.
  void EnvPanelsUpdate();
  /// Merges the road surface into one deformable dig surface on `BG_Parent`.
  void CombineRoad();
  /// The road surface's parts in the pieces, pads and contents placed under the level root
  /// since the level began (the environment panels carry none), in hierarchy order. They are
  /// gathered as each copy is placed, while its objects are fresh in memory, instead of in a
  /// walk over the whole level at the merge, which misses the cache on every object of a long
  /// level; the merge takes those still active.
  std::vector<MeshCombine*> placedRoadParts;
  /// Digs the start holes under coins and pads.
  void DigUnderObjects();
  /// Adds a component of the template's type to `target` carrying the template's values.
  /// The new component's creation code runs first, with its own defaults; then the
  /// template's public settings are copied (`T::CopyPublicFields`). Private state stays fresh.
  template <class T>
  static T* CopyComponent(const T* original, tw::GameObject* target) {
    if (!original || !target) return nullptr;
    T* copy = target->AddComponent<T>();
    copy->CopyPublicFields(*original);
    return copy;
  }

  // ---- Level events --------------------------------------------------------------------
  /// Sends a named event with its parameters to the first analytics service, if it has a client.
  static void MetricaSend(const std::string& eventName, tw::EventParams& parameters);
  void SendLevelStartEvent();
  void SendLevelFinishEvent(bool win);

  // ---- Steering and weave --------------------------------------------------------------
  /// Reads the touch: `moveOn`, new presses and the hold measure. Once per frame.
  void ReadTouch();
  /// One movement step of the characters: intro, tutorial checks, knots, the weave, jumps
  /// and the forward probes.
  void CharWeave();
  /// Builds the swing curve (mode 1) or the move-in/out curve (mode 3) of amplitude `amp`.
  void aCv(float amp, int mode);
  /// Rebuilds the twist curve: height `amp` at `half` either side of the centre.
  void aCv_Y(float amp, float half, int mode);
  /// Rebuilds the twist curve at each side change of the lead.
  void TwistSwitch();

  // ---- Forward motion ------------------------------------------------------------------
  /// One fixed step forward: progress marker, trail masks, panels, penalties, speed, camera.
  void ProgressAndSpeed();
  /// Moves the camera rig toward the jumping body, the more the longer the run has gone.
  void CamFollow();
  /// The level's starting speed: the base speed plus one step per level after the first,
  /// within `moveAdd_Limits`.
  float LevelStartSpeed() const;
  /// Where the progress marker stands between the start (0) and the finish pad (1).
  float ProgressFactor(float z) const;

  // ---- Jumps ---------------------------------------------------------------------------
  /// Starts the jump that a pad has just filled in.
  void JumpStart();
  /// One step of the jump states.
  void JumpUpdate();
  /// Ends any jump at once, with the characters on the ground and unsquashed (a continue
  /// starts here).
  void ClearJumpState();

  // ---- Probes, hits and shells ---------------------------------------------------------
  void ObstacleCheck();
  /// kind 0 a hit, 1 a fall.
  void ObstacleHit(int kind);
  void RestoreShells();
  void Assign_brokenMats();
  void GroundSplashes(float delay);
  tw::Routine HitBlinkRoutine();

  // ---- Pickups, finish, saved progress, next level -------------------------------------
  /// Collects a coin or diamond (or a group holding one): plays its collect animation, counts it
  /// and shows the "+1". A pickup is counted once: false (and nothing happens) when it was
  /// collected already.
  bool CoinCollect(tw::GameObject* pickup);
  /// The object a pickup is counted by: the first of it and its first children (three deep)
  /// that carries an animator.
  static tw::GameObject* PickupVisual(tw::GameObject* pickup);
  /// The pickup was collected already.
  bool PickupCollected(tw::GameObject* pickup) const;
  void LevelFinish(const std::string& bonusText);
  tw::Routine RewardLandRoutine();
  void SetWin();
  void SpawnConfetti();
  /// Advances the level: releases the level's carving resources and reloads the scene.
  void NextLevel();

  // ---- Colours, camera routines, dust, power bar ---------------------------------------
  void SetCharRenderQueues();
  /// The level's colour index for `colours` entries of `cm_1`: the sets cycle through 0..n-3;
  /// -1 when the list is too short to give one (fewer than three entries).
  static int ColorIndex(int level, int colours);
  void ColorChange();
  tw::Routine ColorChangeRoutine(tw::MaterialPtr a, tw::MaterialPtr b);
  void DustFx();
  void NextCamRotation();
  tw::Routine CamRotateRoutine(tw::Vector3 angles, float fov);
  tw::Routine EndCamRoutine(tw::Vector3 endAngles, tw::Vector3 endPos, float endFov);
  tw::Routine PowerBarRoutine();
  /// The power bar's fill target: the speed the arches gave, full at 12 steps of `move_SpeedSub`.
  float PowerBarTarget() const;

  // ---- Helpers shared by the run's files -----------------------------------------------
  /// World z of `PlayerPivot`.
  float PlayerZ() const;
  /// Makes a fresh screen (a copy of `UI_gOver` under `Canvas`), holds it in `UI_canvas`
  /// and returns its screen controller (nullptr when the template has none).
  class UI_Objs* MakeScreen();
  /// Releases the face masks under the level root and empties the clip-target registry.
  void ReleaseLevelCarving();
  /// Highest level a saved value may hold; larger saved values are clamped to it.
  static constexpr int kMaxSavedLevel = 1000000;

 private:
  // The frame's steps, in the order `Update` calls them.
  void RunAdCountdown(float dt);
  /// Counts the attempt's whole seconds on the timer label once the intro is over.
  void UpdateTimerLabel(float dt);
  /// On reaching the finish road: the power bar starts and the trails are cleared.
  void EnterFinishRoad(float z);
  /// The praise popup, shown once, `Cool_Dist` before the finish pad when no arch was missed.
  void PraiseBeforeFinish(float z);
  /// Running on 320 past the finish pad goes on to the next level, won or not.
  void NextLevelFarPastFinish(float z);
  void DebugColorKeys();
  /// A won or lost attempt: its screen, its analytics and the run stopped, once.
  void EndOfAttempt(float z);
  /// Backspace restarts the attempt; space digs the start holes again.
  void DebugKeys();
  /// Reads the touch as the run state allows; the first touch starts the run.
  void InputByRunState(float dt);
  /// The praise debug line, at the player's z.
  std::string CoolLine(float z) const;

  // Steering helpers, in the order `CharWeave` calls them.
  /// The intro stages; false when the rest of the movement step must not run yet.
  bool IntroStep(float dt);
  void TutorialCheck();
  /// A knot is asked for by a release after a long enough hold.
  void KnotRequest();
  /// While a knot runs the weave goes on by itself until its loop is closed.
  void KnotProgress();
  /// Held (or forced): the lead moves in from its side, then swings.
  void SwingWhileHeld(float dt);
  /// Released: the lead moves out to its rest place and stays there.
  void MoveOutWhenReleased(float dt);
  /// Clamps the lead and its target to the rest places; the second character mirrors it.
  void KeepLeadInsideRoad();
  /// Within `ColorChangeThresh` of the centre the lead asks for a colour change every other step.
  void CentreColorToggle();
  /// Remembers the player's position as the continue point while on the ground.
  void KeepGroundPosition();
  /// The jump states (a grounded step keeps the continue point), then the forward probes.
  void JumpsAndProbes();
  /// The logical characters ease toward their targets.
  void ApproachTargets(float dt);
  /// The trail heights follow the twist curve.
  void TwistTrails();
  void RollShells();
  /// The visible characters ease toward the logical ones.
  void FollowCharacters(float dt);
  // Forward motion, in the order `ProgressAndSpeed` calls them.
  void MoveProgressMarker(float z);
  void ShowTrailMasks(float z);
  /// Fills the environment panels when there are none, and moves the first one behind the last
  /// once the player is far enough past it.
  void KeepEnvPanelsAhead(float z);
  void ArchMissPenalty();
  /// The running speed eases toward its target, within its limits.
  void EaseTowardTargetSpeed(float step);
  void StepForward();

  // Jump helpers. The states follow each other within one step; the jump state says which run.
  void JumpTakeOff();
  /// The flight and its landing; false when a hit in the air has ended the run.
  bool JumpInAir(float dt);
  /// Sets up the squash after a normal landing, or the bounce after the final one.
  void JumpLanded();
  void JumpSquashOrBounce(float dt);
  /// Back to normal size on the ground; after the final bounce the reward landing starts.
  void JumpSettle(float dt);
  /// World height of the jumping body (0 without one).
  float JumpBodyY() const;
  void SetJumpBodyHeight(float y);
  /// World position of the first visible character.
  tw::Vector3 Char1Position() const;
  /// The player has gone past the landing z.
  bool PastLanding(float z) const;
  void SetTrailAlphas(float a);
  void ClearTrails();

  // The road builder: `SpawnRoad` reads the layout into a plan and places it.
  /// Places the plan's pieces in order, each with what stands on it.
  void PlaceRoad(const RoadPlan& plan);
  /// The template of a planned piece; nullptr (the segment is skipped) when none matches.
  tw::GameObject* PieceTemplate(const RoadPlan::Piece& planned) const;
  void PlaceTrampolineCoins(tw::GameObject* piece, const std::string& segment);
  /// The finish pad at the end of the finish road piece, which starts at `z`, and the reward field.
  void PlaceFinish(float z, tw::GameObject* piece, const std::string& segment);
  /// A slope waiting from an earlier segment lands on the piece just placed.
  void LandPendingSlope(const RoadPlan::Piece& planned);
  /// A content token's arch, coin row and obstacle, on the last piece (the finish road piece for
  /// the obstacles of a finish segment).
  void PlaceContent(const RoadPlan::Content& content, const RoadPlan::Piece& planned, tw::GameObject* piece);
  /// The last piece of `roadPieces`, forgetting pieces destroyed meanwhile.
  tw::GameObject* LastRoadPiece();
  /// A placed piece's length along the road, and its start, end and middle (`PanelOffset` for no
  /// piece).
  float PieceLength(const tw::GameObject* p) const;
  float PieceStart(const tw::GameObject* p) const;
  float PieceEnd(const tw::GameObject* p) const;
  float PieceMiddle(const tw::GameObject* p) const;
  /// A copy of the template under the level root.
  tw::GameObject* PlaceUnderLevel(tw::GameObject* tmpl, tw::Vector3 pos, tw::Quaternion rot);

  void LoadProgress();
  void SetTrailsTime(float seconds, bool clear);
  void ApplyStartMaterials();
  void ResetCamera();
};

/// Parses a rig-angle list such as "0,90;-60,45": entries split at ";", numbers at ",".
std::vector<tw::Vector3> ParseCameraRotations(const std::string& text);
