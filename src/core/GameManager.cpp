// The run controller: creation and start, the frame loop, the fixed-step loop, the level reset,
// the continue, the restart and the next level.
#include "core/GameManager.h"

#include <algorithm>
#include <cmath>

#include "ads/AdsDisplay.h"
#include "ads/AnalyticsTracker.h"
#include "carving/ClipTargetRegistry.h"
#include "carving/DestructibleTrunkFaceRenderer.h"
#include "core/TextOps.h"
#include "platform/anim/Animator.h"
#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/math/NumberText.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/Transform.h"
#include "platform/services/Services.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/time/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/UI_Objs.h"

using Ads::AdsDisplay;
using tw::FloatToText;
using tw::GameObject;
using tw::IntToText;
using tw::Log;
using tw::Quaternion;
using tw::Transform;
using tw::Vector3;
using tw::Mathf::Clamp;
using tw::Mathf::Clamp01;

tw::Handle<GameManager> GameManager::instance;
// Static, so score and distance outlive a scene reload; LvlReset puts both back to 0.
int GameManager::Score_S = 0;
int GameManager::Distance_S = 0;

namespace {

// Null for a missing object or an index out of range, so lookups can be chained: Awake passes a
// mesh that may not have been found and simply gets null for its children.
GameObject* ChildAt(const tw::Handle<GameObject>& h, int index) {
  GameObject* g = h.get();
  if (!g || index < 0 || index >= g->transform()->ChildCount()) return nullptr;
  return g->transform()->Children()[static_cast<size_t>(index)]->gameObject();
}

GameObject* ChildNamed(const tw::Handle<GameObject>& h, const char* name) {
  GameObject* g = h.get();
  Transform* t = g ? g->transform()->Find(name) : nullptr;
  return t ? t->gameObject() : nullptr;
}

void SetLabel(const tw::Handle<tw::Text>& label, const std::string& text) {
  if (tw::Text* t = label.get()) t->text = text;
}

tw::TrailRenderer* TrailOf(const tw::Handle<GameObject>& h) {
  GameObject* g = h.get();
  return g ? g->GetComponent<tw::TrailRenderer>() : nullptr;
}

/// z / finDist, with 0 for a level without a finish distance.
float ProgressRatio(float z, float finDist) {
  if (finDist == 0) return 0;
  const float r = z / finDist;
  return std::isfinite(r) ? r : 0.0f;
}

// An empty string when the ray hit nothing or the collider is gone; the analytics calls and the
// road lookup accept that as "no name".
std::string HitColliderName(const tw::RaycastHit& hit) {
  tw::Collider* c = hit.collider.get();
  return c ? c->name() : std::string();
}

}  // namespace

// Entries are split at ';' and their x, y, z at ','. "0,10,0;5,-20" gives two rotations, the
// second with its z left at the default. A part that does not parse also keeps the default, and
// parts after the third are ignored.
std::vector<Vector3> ParseCameraRotations(const std::string& text) {
  std::vector<Vector3> out;
  for (const std::string& entry : TextOps::Split(text, ';')) {
    Vector3 v;
    const std::vector<std::string> parts = TextOps::Split(entry, ',');
    for (size_t k = 0; k < parts.size() && k < 3; ++k)
      if (auto f = tw::ParseFloatText(parts[k])) v[static_cast<int>(k)] = *f;
    out.push_back(v);
  }
  return out;
}

float GameManager::PlayerZ() const {
  GameObject* p = PlayerPivot.get();
  return p ? p->transform()->Position().z : 0.0f;
}

void GameManager::DeclareMethods(tw::MethodList& m) {
  m.Add("LvlReset", &GameManager::LvlReset, this);
  m.Add("LvlContinue", &GameManager::LvlContinue, this);
  m.Add("LevelRestart", &GameManager::LevelRestart, this);
  m.Add("NextLevel", &GameManager::NextLevel, this);
  m.Add("DigUnderObjects", &GameManager::DigUnderObjects, this);
  m.Add("SetWin", &GameManager::SetWin, this);
  m.Add("SpawnConfetti", &GameManager::SpawnConfetti, this);
  m.Add("Assign_brokenMats", &GameManager::Assign_brokenMats, this);
}

// Looks up the parts of the player rig and records the values later resets go back to. The order
// matters: the meshes are found before their children, and the speed, height and camera pose are
// read before Start calls LvlReset, which overwrites them.
void GameManager::Awake() {
  instance = this;
  DigRun::SetCurrent(this);
  jumpBody = ChildAt(PlayerPivot, 0);
  char1Mesh = ChildNamed(Char1M, "Mesh");
  char2Mesh = ChildNamed(Char2M, "Mesh");
  char1Shell = ChildAt(char1Mesh, 0);
  char2Shell = ChildAt(char2Mesh, 0);
  PaintP1 = ChildAt(char1Mesh, 1);
  PaintP2 = ChildAt(char2Mesh, 1);
  move_targetSpeed = MoveSpeed;
  // LvlReset writes a level's own speed into `MoveSpeed`, so the configured value is kept here.
  baseMoveSpeed = MoveSpeed;
  charAnimator = jumpBody ? jumpBody->GetComponent<tw::Animator>() : nullptr;
  // The height LvlReset and LvlContinue put the pivot back to, whatever height a run ended at.
  if (PlayerPivot) restY = PlayerPivot->transform()->Position().y;
  SetCharRenderQueues();
  tw::Application::SetTargetFrameRate(30);
  trailMask1 = ChildNamed(Char1M, "Stencil_TrailMask");
  trailMask2 = ChildNamed(Char2M, "Stencil_TrailMask");
  baseLerpEase = LerpEase;
  if (charAnimator) charAnimator->SetEnabled(false);
  LoadProgress();
  if (GameObject* cam = ChildAt(mCam, 0)) {
    camChildPos = cam->transform()->LocalPosition();
    camChildEuler = cam->transform()->LocalEulerAngles();
  }
  // AdsDisplay::DeleteSave is static and remembers that the wipe was done, so Awake running again
  // after a scene reload does not erase the level a second time. Only the level key is deleted;
  // coins and diamonds stay.
  if (DeleteSave) {
    const std::string levelKey = tw::Application::ProductName() + "_Level";
    if (AdsDisplay::DeleteSave <= 0 && tw::PlayerPrefs::HasKey(levelKey)) {
      tw::PlayerPrefs::DeleteKey(levelKey);
      Level = 1;
    }
    AdsDisplay::DeleteSave = 1;
  }
  // Comes after LoadProgress so that a forced level wins over the saved one. A negative value
  // turns it off; 0 still counts as a level.
  if (ForceLevel >= 0) Level = ForceLevel;
}

// The totals start from 0, so the labels are right even with `SaveLoad` off. `Level` is left as it
// was when nothing is stored for it.
void GameManager::LoadProgress() {
  CoinsTotal = 0;
  DiamondTotal = 0;
  if (SaveLoad) {
    const std::string product = tw::Application::ProductName();
    if (tw::PlayerPrefs::HasKey(product + "_Coins")) CoinsTotal = tw::PlayerPrefs::GetInt(product + "_Coins");
    // The key's spelling is part of the save format: changing it would lose the diamonds players
    // have stored.
    if (tw::PlayerPrefs::HasKey(product + "_Doamonds")) DiamondTotal = tw::PlayerPrefs::GetInt(product + "_Doamonds");
    const auto saved = tw::PlayerPrefs::GetStoredInt(product + "_Level");
    if (saved.state == tw::PlayerPrefs::StoredInt::State::Ok) {
      // A damaged or hand-edited value must not make the level arithmetic overflow. Read in
      // 64 bits, so that the message shows the value stored, however large.
      Level = static_cast<int>(std::clamp<int64_t>(saved.value, 1, kMaxSavedLevel));
      if (Level != saved.value) {
        // Kept aside first: the next win writes the clamped level over it.
        const std::string kept = tw::PlayerPrefs::KeepAside(product + "_Level");
        Log::Warning("Saved level " + IntToText(saved.value) + " is out of range; playing level " + IntToText(Level) +
                     kept);
      }
    } else if (saved.state == tw::PlayerPrefs::StoredInt::State::Unreadable) {
      Level = tw::PlayerPrefs::GetInt(product + "_Level", Level);  // reports the value and keeps it
    }
  }
  SetLabel(coins_Text, IntToText(CoinsTotal));
  SetLabel(diamonds_Text, IntToText(DiamondTotal));
}

// The rotations must be parsed before LvlReset, because ResetCamera turns the rig to the first of
// them.
void GameManager::Start() {
  instance = this;
  DigRun::SetCurrent(this);
  camRotations = ParseCameraRotations(CameraRotations);
  if (tw::Camera* cam = tw::Camera::Main()) baseFov = cam->fieldOfView;
  LvlReset();
}

// Puts a fresh copy of the screen template under the canvas and remembers it in `UI_canvas`, which
// EndOfAttempt destroys before asking for the next one. Null when there is no template or the copy
// has no UI_Objs, so callers test the result.
UI_Objs* GameManager::MakeScreen() {
  GameObject* tmpl = UI_gOver.get();
  if (!tmpl) return nullptr;
  GameObject* copy = tw::Instantiate(tmpl, Canvas ? Canvas->transform() : nullptr);
  UI_canvas = copy;
  return copy ? copy->GetComponent<UI_Objs>() : nullptr;
}

// Sets how long both paint trails last. The resets pass 0, which leaves no visible trail, and the
// finish road passes 1.4 seconds; `clear` also drops the points already laid.
void GameManager::SetTrailsTime(float seconds, bool clear) {
  for (auto* trail : {TrailOf(PaintP1), TrailOf(PaintP2)}) {
    if (!trail) continue;
    if (clear) trail->Clear();
    trail->time = seconds;
  }
}

// `z` is read once, before a requested reset may move the player. That does no harm to
// EndOfAttempt, since LvlReset sets `GameOver` to 0 and neither of its branches then runs.
void GameManager::Update() {
  const float dt = tw::Time::DeltaTime();
  const float z = PlayerZ();
  RunAdCountdown(dt);
  UpdateTimerLabel(dt);
  passPercent = finDist - z;
  // Must come before PraiseBeforeFinish: that one raises `CoolShow` to 2, and if both were due in
  // the same frame the power bar would never start.
  EnterFinishRoad(z);
  PraiseBeforeFinish(z);
  NextLevelFarPastFinish(z);
  if (LvlRes) {
    // Cleared first, so one request gives one reset.
    LvlRes = false;
    LvlReset();
  }
  DebugColorKeys();
  EndOfAttempt(z);
  DebugKeys();
  InputByRunState(dt);
}

void GameManager::RunAdCountdown(float dt) {
  // The ad manager's countdown runs here; nothing here decides on it.
  if (AdsDisplay* ads = AdsDisplay::instance.get()) {
    ads->AdsCountDown -= dt;
    ads->AdsTimer = ads->AdsCountDown;
  }
}

void GameManager::UpdateTimerLabel(float dt) {
  if (TimerT && GameOver <= 0 && TimerType == 0 && IntroAnim > 5) {
    timerCount += dt;
    SetLabel(TimerT, IntToText(static_cast<int64_t>(std::floor(timerCount))));
  }
}

// Runs once per attempt, from two units before the finish road: with `finRoadDist` at 100 it fires
// when z passes 98. `CoolShow` is the stage counter, 0 after a reset, 1 from here and 2 after the
// praise.
void GameManager::EnterFinishRoad(float z) {
  if (z - finRoadDist > -2 && CoolShow < 1) {
    CoolShow = 1;
    // A bar routine still running is stopped first, so two never drive the bar together.
    if (!powerBarRoutine.IsNone()) StopRoutine(powerBarRoutine);
    powerBarRoutine = StartRoutine(PowerBarRoutine());
    if (Char2Mat) Char2Mat->SetFloat("_ZWrite2", 1);
    if (Char1Mat) Char1Mat->SetFloat("_ZWrite2", 1);
    SetTrailsTime(1.4f, true);
  }
}

std::string GameManager::CoolLine(float z) const {
  return "CoolText: " + FloatToText(CoolShow) + " - " + IntToText(archPenalties) + " || " + FloatToText(z) + " + " +
         FloatToText(Cool_Dist) + " / " + FloatToText(finDist);
}

void GameManager::PraiseBeforeFinish(float z) {
  // With `finDist` 300 and `Cool_Dist` 10 this fires once z passes 290. The stage moves to 2 even
  // when penalties rule out the praise, so there is one chance per attempt.
  if (z + Cool_Dist > finDist && CoolShow < 2) {
    Log::Info(CoolLine(z));
    CoolShow = 2;
    if (archPenalties < 1 && Cool_Pref && !coolT_AllArches.empty()) {
      GameObject* popup = tw::Instantiate(Cool_Pref.get(), Canvas ? Canvas->transform() : nullptr);
      tw::Text* label = popup ? popup->GetComponentInChildren<tw::Text>(true) : nullptr;
      if (label)
        label->text =
            coolT_AllArches[static_cast<size_t>(tw::Random::Range(0, static_cast<int>(coolT_AllArches.size())))];
    }
  }
}

void GameManager::NextLevelFarPastFinish(float z) {
  if (z + Cool_Dist > finDist + 307 + 13) {
    Level += 1;
    Log::Info(CoolLine(z));
    moveOn = false;
    CoolShow = 2;
    Moving = -2;
    CanControl = false;
    NextLevel();
  }
}

void GameManager::DebugColorKeys() {
  if (CamColor_On && !bg_Colors.empty()) {
    const int n = static_cast<int>(bg_Colors.size());
    bool changed = false;
    if (tw::Input::GetKeyDown(tw::KeyCode::RightArrow)) {
      colorOffset += 1;
      if (Level % n + colorOffset > n - 1) colorOffset = -Level;
      changed = true;
    }
    if (tw::Input::GetKeyDown(tw::KeyCode::LeftArrow)) {
      colorOffset -= 1;
      if (Level % n + colorOffset < 0) colorOffset = n - 1 - Level;
      changed = true;
    }
    if (changed) ApplyLevelColors(Level % n + colorOffset);
  }
}

// Turns a result into a screen and its analytics, once. `GameOver` 1 is a completed level and 2 to
// 19 a failed one; both end at 20, which lies outside the two tests, so the next frame does
// nothing.
void GameManager::EndOfAttempt(float z) {
  if (GameOver == 1) {
    Moving = -2;
    // Destroyed before MakeScreen, which overwrites the handle; afterwards the old screen could no
    // longer be reached from here.
    if (UI_canvas) tw::Destroy(UI_canvas.get());
    if (UI_Objs* screen = MakeScreen()) screen->Completed();
    GameOver = 20;
    AdsDisplay::LvlRedo_Count = 0;
    AnalyticsTracker::TrackLevelCompleted(Level, "");
    SendLevelFinishEvent(true);
  } else if (GameOver >= 2 && GameOver <= 19) {
    // Codes 2 to 9 stop the run here; 10 to 19 show the same screen but leave `Moving` as it is.
    if (GameOver <= 9) Moving = -2;
    AdsDisplay::LvlRedo_Count += 1;
    SendLevelFinishEvent(false);
    if (UI_canvas) tw::Destroy(UI_canvas.get());
    if (UI_Objs* screen = MakeScreen()) screen->AdOn();
    GameOver = 20;
    AnalyticsTracker::TrackLevelFailed(Level, "", ProgressRatio(z, finDist), Distance_S, HitColliderName(probeHit));
  }
}

void GameManager::DebugKeys() {
  if (tw::Input::GetKeyDown(tw::KeyCode::Backspace)) LvlReset();
  if (tw::Input::GetKeyDown(tw::KeyCode::Space)) DigUnderObjects();
}

// `Moving` drives the run: -2 is stopped, -1 and 0 wait for the first touch, 1 is the intro and 2
// the normal run. A touch that sets `moveOn` leads from waiting to 1, and `IntroAnim` reaching 10
// leads from 1 to 2.
void GameManager::InputByRunState(float dt) {
  if (Moving >= 1) {
    if (Moving >= 2) {
      if (CanControl) ReadTouch();
    } else if (IntroAnim < 10) {
      CanControl = true;
      ReadTouch();
      CharWeave();
    } else {
      moveOn = false;
      Moving = 2;
      if (CanControl) ReadTouch();
    }
    attemptTime += dt;
    // The score is the attempt's time in whole seconds, so 12.7 shows as 12. The time does not
    // advance while waiting or stopped.
    Score_S = static_cast<int>(std::floor(attemptTime));
    SetLabel(ScoreT, IntToText(Score_S));
    Distance_S = static_cast<int>(std::floor(PlayerZ()));
  } else if (Moving == -1 || Moving == 0) {
    ReadTouch();
    if (moveOn) {
      Moving = 1;
      // ResetCamera leaves the index at -1; it becomes 0 as the run starts, before the first
      // change of rotation.
      camRotIndex = 0;
      NextCamRotation();
    }
  }
}

void GameManager::MoveStep() {
  if (Moving >= 1) {
    ProgressAndSpeed();
    CharWeave();
    if (GameObject* p = PlayerPivot.get()) {
      tw::RaycastHit hit;
      // Starts one unit above the pivot and is two long, so it finds ground down to one unit
      // below. Road colliders are named by number: "7" selects entry 7 of `strPub3_Level`. Over
      // other names, or numbers outside the list, `CurrentRoad` keeps its last value.
      if (tw::Physics::Raycast(p->transform()->Position() + Vector3::up(), Vector3::down(), hit, 2.0f,
                               tw::Physics::AllLayers)) {
        if (auto i = tw::ParseIntText(HitColliderName(hit));
            i && *i >= 0 && *i < static_cast<int64_t>(strPub3_Level.size()))
          CurrentRoad = strPub3_Level[static_cast<size_t>(*i)];
      }
    }
  } else if (Moving == -1) {
    // Only the waiting state -1 looks for obstacles here; at 0 and -2 this step does nothing.
    ObstacleCheck();
  }
}

void GameManager::ApplyStartMaterials() {
  if (startMat_Trail) {
    if (Char1Mat) Char1Mat->SetColor(startMat_Trail->color());
    if (Char2Mat) Char2Mat->SetColor(startMat_Trail->color());
  }
  if (startMat) {
    if (Char1bMat) Char1bMat->SetColor(startMat->color());
    if (Char2bMat) Char2bMat->SetColor(startMat->color());
  }
  for (const auto& m : {Char1Mat, Char2Mat, Char1bMat, Char2bMat})
    if (m) m->SetFloat("_Glossiness", 0);
  if (startMat) {
    if (Char1bMat) Char1bMat->SetColor("_EmissionColor", startMat->GetColor("_EmissionColor"));
    if (Char2bMat) Char2bMat->SetColor("_EmissionColor", startMat->GetColor("_EmissionColor"));
  }
  if (startMat_Trail) {
    if (Char1Mat) Char1Mat->SetColor("_EmissionColor", startMat_Trail->GetColor("_EmissionColor"));
    if (Char2Mat) Char2Mat->SetColor("_EmissionColor", startMat_Trail->GetColor("_EmissionColor"));
  }
}

// Moves the rig back along z only, keeping its x and y, and gives the camera below it the pose
// recorded in Awake. Without parsed rotations the rig is set to no rotation.
void GameManager::ResetCamera() {
  GameObject* rig = mCam.get();
  if (!rig) return;
  rig->transform()->SetRotation(Quaternion::Euler(camRotations.empty() ? Vector3{} : camRotations[0]));
  Vector3 p = rig->transform()->Position();
  rig->transform()->SetPosition({p.x, p.y, 0});
  if (GameObject* cam = ChildAt(mCam, 0)) {
    cam->transform()->SetLocalPosition(camChildPos);
    cam->transform()->SetLocalEulerAngles(camChildEuler);
  }
  camRotIndex = -1;
}

// Rebuilds the attempt in a fixed order: run state first, then the player's pose, the intro
// screen, the removal of the old level, and the new level. The progress marker and the start
// events come last because they need the finished level.
void GameManager::LvlReset() {
  if (!powerBarRoutine.IsNone()) StopRoutine(powerBarRoutine);
  // Emptied after the stop, so EnterFinishRoad does not try to stop the same routine again.
  powerBarRoutine = {};
  jumpMoveBoost = 0;
  archPenalties = 0;
  CoolShow = 0;
  timerCount = 0;

  if (GameObject* body = jumpBody.get()) {
    auto* rb = body->GetComponent<tw::Rigidbody>();
    if (!rb) rb = body->AddComponent<tw::Rigidbody>();
    // Kinematic, so that physics does not move the body while the code places it.
    rb->SetIsKinematic(true);
  }

  GameOver = 0;
  ColorChangeOnce = 0;
  Jump = 0;
  attemptTime = 0;
  finRoadDist = -1;
  finDist = -1;
  IntroAnim = -1;
  Moving = -1;
  furthestZ = StartPos;

  Score_S = 0;
  Distance_S = 0;
  SetLabel(ScoreT, "0");

  btnPress = 0;
  LerpPos = 0;
  OndulateStep = 0;
  noHit_Force = false;
  lastHitPos = Vector3();
  LastJump = false;
  collectedPickups.clear();
  cId = 0;
  pieceCounter = -3;
  envTemplateCursor = 0;
  envSpawnCount = 0;
  followGrade = 0;

  if (fJump_PowBar) fJump_PowBar->alpha = 0;
  if (tw::Image* fill = fJump_Fill.get()) {
    fill->fillAmount = 0;
    fill->color = fJump_PowColors.Evaluate(0);
  }

  if (AdsDisplay* ads = AdsDisplay::instance.get()) {
    ads->rewardCount = 0;
    ads->rewardCall = 0;
  }

  const float levelSpeed = LevelStartSpeed();
  // Current and target speed get the same value, so the attempt starts at the level's speed
  // instead of easing towards it from the last run's.
  MoveSpeed = levelSpeed;
  if (!demoBuild) move_Limits.x = levelSpeed;
  move_targetSpeed = levelSpeed;

  CanControl = false;
  SetCharRenderQueues();

  if (GameObject* p = PlayerPivot.get()) {
    Vector3 pos = p->transform()->Position();
    p->transform()->SetPosition({pos.x, restY, StartPos});
    p->transform()->SetLocalRotation(Quaternion::identity());
  }
  if (GameObject* body = jumpBody.get()) {
    body->transform()->SetLocalPosition({});
    body->transform()->SetLocalRotation(Quaternion::identity());
  }
  for (const auto* h : {&Char1, &Char2, &Char1M, &Char2M, &char1Shell, &char2Shell})
    if (GameObject* g = h->get()) g->transform()->SetLocalPosition({});
  // The two paint objects sit 0.02 apart in height, so they do not lie in one plane.
  if (PaintP2) PaintP2->transform()->SetLocalPosition({0, 0.01f, 0});
  if (PaintP1) PaintP1->transform()->SetLocalPosition({0, -0.01f, 0});
  if (char1Shell) char1Shell->transform()->SetLocalRotation(Quaternion::identity());
  if (char2Shell) char2Shell->transform()->SetLocalRotation(Quaternion::identity());

  // Cleared after the pivot has moved back to the start; points laid before the move would leave a
  // streak across the level.
  SetTrailsTime(0, true);

  if (trailMask1) trailMask1->SetActive(true);
  if (trailMask2) trailMask2->SetActive(true);
  if (IntroTrail_L) IntroTrail_L->fillAmount = 0;
  if (IntroTrail_R) IntroTrail_R->fillAmount = 0;

  ApplyStartMaterials();
  DustFx();
  ResetCamera();

  if (UI_Objs* screen = MakeScreen()) screen->Intro_UI();

  if (gameObject()->transform()->ChildCount() > 0 || BG_Parent) {
    if (GameObject* old = BG_Parent.get()) {
      // The old level's trunks must let go of their masks and leave the registry while they
      // still exist; the root itself goes at the end of the frame.
      ReleaseLevelCarving();
      // Destroy takes effect only at the end of the frame. Switching the root off now keeps the
      // old level from being drawn or hit beside the new one, which is built in this same call.
      old->SetActive(false);
      tw::Destroy(old);
      BG_Parent = nullptr;
    }
    // Both lists belong to the level just removed and must be empty before BuildLevel.
    roadPieces.clear();
    envPanels.clear();
  }

  BuildLevel();
  if (!Enabled()) return;  // no layout: no level, so no attempt starts
  RestoreShells();

  const float z = PlayerZ();
  if (GameObject* marker = progress_point.get()) {
    Vector3 lp = marker->transform()->LocalPosition();
    // `finDist` was put at -1 further up, so the ratio is taken only after BuildLevel. The clamp
    // keeps the marker inside its range when z lies before 0 or past the finish.
    lp.x = tw::Mathf::Lerp(progressRange.x, progressRange.y, Clamp01(ProgressRatio(z, finDist)));
    marker->transform()->SetLocalPosition(lp);
  }
  SetLabel(progress_LvlC, IntToText(Level));
  // Added in 64 bits, so the largest `Level` cannot overflow.
  SetLabel(progress_LvlN, IntToText(static_cast<int64_t>(Level) + 1));

  Log::Info("LvlRes");
  AnalyticsTracker::TrackLevelStart(Level, "");
  SendLevelStartEvent();
}

// Resumes the same level after a failure. Unlike LvlReset it keeps the built level, its distances,
// the attempt time and the picked-up coins; only the player's pose and the state tied to the
// failure are reset.
void GameManager::LvlContinue() {
  jumpMoveBoost = 0;
  if (GameObject* body = jumpBody.get())
    if (auto* rb = body->GetComponent<tw::Rigidbody>()) rb->SetIsKinematic(true);
  Log::Info("LvlContinue");
  if (AdsDisplay* ads = AdsDisplay::instance.get()) ads->rewardCount = 1;
  // Drops a reset already requested; otherwise the next Update would rebuild the level and undo
  // the continue.
  LvlRes = false;
  GameOver = 0;
  RestoreShells();
  btnPress = 0;
  // Must be false while `Moving` is -1, or InputByRunState would start the run at once without
  // waiting for a touch.
  moveOn = false;
  noHit_Force = false;
  Moving = -1;
  shieldTimer = 2;
  lastHitPos = Vector3();
  SetCharRenderQueues();
  if (GameObject* p = PlayerPivot.get()) {
    p->transform()->SetPosition(ContinuePoint());
    p->transform()->SetLocalRotation(Quaternion::identity());
  }
  if (GameObject* body = jumpBody.get()) {
    body->transform()->SetLocalPosition({});
    body->transform()->SetLocalRotation(Quaternion::identity());
  }
  // A run that ended in the air must not carry its jump on: pads would stay blocked.
  ClearJumpState();
  for (auto* trail : {TrailOf(PaintP1), TrailOf(PaintP2)})
    if (trail) trail->Clear();
  ApplyStartMaterials();
  ColorChangeOnce = 0;
  // Taken after the pivot has moved, so it restarts from the continue point and not from where the
  // run failed.
  furthestZ = PlayerZ();
  SetTrailsTime(0, true);
  DustFx();
  if (UI_Objs* screen = MakeScreen()) screen->Intro_UI();
  // The rig jumps to the pivot with it, so the camera does not have to travel back from the place
  // of the failure.
  if (mCam && PlayerPivot) mCam->transform()->SetPosition(PlayerPivot->transform()->Position());
  const float z = PlayerZ();
  if (GameObject* marker = progress_point.get()) {
    Vector3 lp = marker->transform()->LocalPosition();
    lp.x = tw::Mathf::Lerp(progressRange.x, progressRange.y, Clamp01(ProgressRatio(z, finDist)));
    marker->transform()->SetLocalPosition(lp);
  }
  CanControl = true;
  AnalyticsTracker::TrackLevelContinue(Level, "", ProgressRatio(z, finDist), Distance_S, HitColliderName(probeHit));
}

// Tells whether the player could start from `pivot`: ground below at every probe, and nothing but
// a coin or diamond met first ahead. The pivot's own line and those of both characters are tested,
// since the pair may be spread sideways. Without a player pivot it answers true.
bool GameManager::SafeToStand(const Vector3& pivot) const {
  GameObject* p = PlayerPivot.get();
  if (!p) return true;
  const Vector3 now = p->transform()->Position();
  std::vector<float> xs{pivot.x};
  for (const auto* h : {&Char1M, &Char2M})
    if (GameObject* c = h->get()) xs.push_back(pivot.x + c->transform()->Position().x - now.x);
  const float y = restY + 0.3f;
  for (const float x : xs) {
    // Ground under the whole length of the pair, a little ahead too: the fall check looks
    // straight down from the lead character.
    for (const float dz : {-0.5f, 0.0f, 0.75f, 1.5f})
      if (!tw::Physics::Raycast(Vector3{x, y, pivot.z + dz}, Vector3::down(), 5.0f, tw::Physics::AllLayers))
        return false;
    tw::RaycastHit ahead;
    if (tw::Physics::Raycast(Vector3{x, y, pivot.z - 0.3f}, Vector3::forward(), ahead, Obst_RayLenght + 1.5f,
                             ObstLayers)) {
      const std::string name = HitColliderName(ahead);
      if (!TextOps::Contains(name, "coin") && !TextOps::Contains(name, "diamond")) return false;
    }
  }
  return true;
}

// Searches in half-unit steps from five units behind the last ground. With that ground at z 100 it
// tries 95, 94.5 and so on down to 55, then 95.5 up to 115, and returns the first point
// SafeToStand accepts.
Vector3 GameManager::ContinuePoint() const {
  const Vector3 plain{lastGroundPos.x, restY, lastGroundPos.z - 5};
  // Behind the plain point first (ground already passed), then ahead up to the failure.
  for (int k = 0; k <= 80; ++k) {
    const Vector3 c{plain.x, restY, plain.z - 0.5f * static_cast<float>(k)};
    // Never goes back past the start of the level; the 0.01 lets a point at `StartPos` itself pass
    // despite rounding.
    if (c.z < StartPos - 0.01f) break;
    if (SafeToStand(c)) return c;
  }
  for (int k = 1; k <= 40; ++k) {
    const Vector3 c{plain.x, restY, plain.z + 0.5f * static_cast<float>(k)};
    if (SafeToStand(c)) return c;
  }
  Log::Warning("LvlContinue: no ground found near " + FloatToText(plain.z) + "; continuing there");
  return plain;
}

// The masks are released through the level root, so this must run while the root still exists. The
// registry is emptied even when there is no root.
void GameManager::ReleaseLevelCarving() {
  if (GameObject* root = BG_Parent.get()) DestructibleTrunkFaceRenderer::ReleaseMasksUnder(root->transform());
  ClipTargetRegistry::Instance().ClearTargets();
}

void GameManager::LevelRestart() {
  // Like the next level: the old level's masks and carvable targets go before the reload.
  ReleaseLevelCarving();
  tw::SceneManager::LoadScene(tw::SceneManager::ActiveSceneName());
}

void GameManager::NextLevel() {
  Level += 1;
  // The count of failed tries belongs to one level, so it starts again from 0 with the next.
  AdsDisplay::LvlRedo_Count = 0;
  if (BG_Parent) ReleaseLevelCarving();
  tw::SceneManager::LoadScene(tw::SceneManager::ActiveSceneName());
}

// Sends the events still waiting in the buffer before the process ends; without an analytics
// service there is nothing to do.
void GameManager::OnApplicationQuit() {
  if (tw::EventAnalytics* analytics = tw::Services::Analytics()) analytics->SendEventsBuffer();
}
