// The run controller: creation with saved progress, the level reset and its events, the end of
// an attempt, the continue, the restart and the next level, and the level build's road surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>

#include "RunEnvironment.h"
#include "ads/AdsDisplay.h"
#include "carving/ClipTargetRegistry.h"
#include "carving/DestructibleTrunkFaceRenderer.h"
#include "carving/IClip.h"
#include "carving/MeshCombine.h"
#include "carving/RuntimeCircleClipper.h"
#include "core/GameManager.h"
#include "core/LevelKit.h"
#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/TrailRenderer.h"
#include "platform/services/TestEventAnalytics.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/RawStore.h"
#include "platform/ui/Text.h"
#include "screens/UI_Objs.h"
#include "tracks/Trevalon_Object.h"

using levelkit::Child;
using levelkit::Kit;
using tw::GameObject;
using tw::Vector3;

namespace {

// Built from the product name as the prefs keys are, so the SQL statements below hit the same row
// that PlayerPrefs writes. With the product "Trailweave" it is "Trailweave_Level".
const std::string kLevelKey = tw::Application::ProductName() + "_Level";

/// The kit with the scene objects a run needs: the player hierarchy, the camera rig, a screen
/// template, a surface and brush template, and road meshes that merge.
struct RunKit : Kit {
  // The default layout builds three road pieces of 10 units each, the first behind the origin: z
  // -10 to 0, 0 to 10, and the finish piece 10 to 20. The tests' finRoadDist of 10 and finDist of
  // 20 come from this, so a changed default moves the positions they use.
  explicit RunKit(const std::string& layout = "r1/r1;c5/r1f") {
    // The layout and the references below must be in place before the first Engine::Frame, because
    // that frame builds the level. The controller itself has already woken inside Kit, before any
    // of these objects existed.
    gm->SpawnTxt = "Level#" + layout;
    GameObject* pivot = tw::GameObject::Create("PlayerPivot");
    pivot->transform()->SetPosition({0, 0.55f, -2.5f});
    GameObject* body = Child(pivot, "jumpBody");
    gm->PlayerPivot = pivot;
    gm->Char1 = Child(body, "Char1");
    gm->Char2 = Child(body, "Char2");
    // Both characters get the same child names, because children are looked up by path: the trail
    // test finds "Mesh/Paint" under each one. Renaming or re-nesting a node here breaks such
    // lookups.
    for (int i = 1; i <= 2; ++i) {
      GameObject* m = Child(body, "Char" + std::to_string(i) + "M");
      GameObject* mesh = Child(m, "Mesh");
      Child(Child(mesh, "Shell"), "Whole");
      Child(mesh, "Paint");
      Child(m, "Stencil_TrailMask");
      (i == 1 ? gm->Char1M : gm->Char2M) = m;
    }
    GameObject* rig = tw::GameObject::Create("mCam");
    GameObject* cam = Child(rig, "Main Camera", {0, 10, -10});
    cam->tag = "MainCamera";
    cam->AddComponent<tw::Camera>();
    gm->mCam = rig;
    gm->Canvas = tw::GameObject::Create("Canvas");
    gm->UI_gOver = Child(holder, "UI_gOver");
    gm->UI_gOver->AddComponent<UI_Objs>();
    GameObject* surface = Child(holder, "SurfaceTemplate");
    auto* trevalon = surface->AddComponent<Trevalon_Object>();
    // The template owns these records through shared pointers, and the surface of a built level
    // uses the very same CPU record, not a copy. The tests compare the pointers, so a template
    // without records would leave them nothing to compare.
    trevalon->tvl_trackParamsCPUbased = std::make_shared<TrackParams_CPUbased>();
    trevalon->tvl_trackParamsGPUbased = std::make_shared<TrackParams_GPUbased>();
    gm->rTrevalon = trevalon;
    gm->rClip = Child(holder, "Brush")->AddComponent<RuntimeCircleClipper>();
    gm->DigSurface_Mat = tw::Material::Create("Trailweave/Lit", "Dig");
    // The three tints differ in red (0, 0.1, 0.2), so a test can tell which index was chosen. One
    // material serves all three lists, which means that a colour set on it would show in each of
    // them.
    for (int i = 0; i < 3; ++i) {
      auto m = tw::Material::Create("Trailweave/Lit", "bg");
      m->SetColor("_Tint", tw::Color(0.1f * i, 0, 0, 1));
      gm->bg_Colors.push_back(m);
      gm->envirSkyB_Colors.push_back(m);
      gm->envir_Colors.push_back(m);
    }
    gm->pEnvir_Pannels.emplace_back(Child(holder, "envir"));
    // Ground of road "1": a 10 x 10 plane from z 0 to 10 at height 0, facing up.
    GameObject* ground = gm->pBG_Pannels[0]->transform()->Find("1")->gameObject();
    ground->AddComponent<tw::MeshFilter>()->SetSharedMesh(tw::MeshPrimitives::Plane(10, 10, 2, 2));
    ground->AddComponent<tw::MeshRenderer>();
    ground->AddComponent<MeshCombine>();
    ground->transform()->SetLocalPosition({0, 0, 5});  // its z-scale still gives the length
  }
};

// Each test makes its own Engine and then its kit as locals. Locals are destroyed in reverse order
// and before the fixture's members, so the kit goes first, then the engine, and the environment
// outlives both.
class RunControllerTest : public ::testing::Test {
 protected:
  tw::test::RunEnvironment env;  // a folder of its own: the same test may run in other builds at once
  // Points into env, so env has to stay declared above it: members are initialised in the order of
  // their declaration.
  tw::TestEventAnalytics* analytics = &env.Doubles().analytics;
};

TEST_F(RunControllerTest, StartResetsTheLevelAndReportsItsStart) {
  tw::Engine engine;
  RunKit kit;
  tw::LogCapture log;
  // The controller starts in this first frame, not when the kit is made. Without it there is no
  // level, no distances and no start event.
  engine.Frame(1.0 / 30);
  GameManager& gm = *kit.gm;
  EXPECT_EQ(GameManager::instance.get(), &gm);
  EXPECT_EQ(gm.Moving, -1);
  EXPECT_EQ(gm.GameOver, 0);
  EXPECT_EQ(gm.IntroAnim, -1);
  EXPECT_EQ(gm.pieceCounter, 0);
  // The finish piece begins at z 10 and ends at z 20, and that end is the finish distance.
  EXPECT_FLOAT_EQ(gm.finRoadDist, 10);
  EXPECT_FLOAT_EQ(gm.finDist, 20);
  EXPECT_FLOAT_EQ(gm.MoveSpeed, 0.16f);  // the level's starting speed, within its limits
  EXPECT_EQ(gm.camRotations.size(), 4u);
  EXPECT_TRUE(log.Has("LvlRes"));
  EXPECT_TRUE(log.Has("UI_Intro"));
  EXPECT_TRUE(log.Has("level_start |LevelNumber 1 |Times 0"));
  auto starts = analytics->EventsNamed("level_start");
  ASSERT_EQ(starts.size(), 1u);
  // Compares the order of the keys as well as their names, so adding or moving a parameter in the
  // event breaks this line.
  EXPECT_EQ(starts[0].params.Keys(),
            (std::vector<std::string>{"level_number", "level_name", "level_count", "level_diff", "level_random"}));
  EXPECT_EQ(starts[0].params.Get("level_name"), "Level 1");
  ASSERT_TRUE(gm.UI_canvas);
  EXPECT_EQ(gm.UI_canvas->transform()->Parent(), gm.Canvas->transform());
}

TEST_F(RunControllerTest, AnEndedAttemptIsHandledOnce) {
  tw::Engine engine;
  RunKit kit;
  engine.Frame(1.0 / 30);
  GameManager& gm = *kit.gm;
  // Drops the start events, so the counts below concern the end of the attempt alone.
  analytics->Clear();

  // 2 stands for a lost attempt and 1 for a won one. Handling a loss turns the 2 into 20, which
  // keeps the second frame from reporting it again; the two frames in a row are there to prove
  // that.
  gm.GameOver = 2;
  engine.Frame(1.0 / 30);
  engine.Frame(1.0 / 30);
  EXPECT_EQ(gm.GameOver, 20);
  EXPECT_EQ(gm.Moving, -2);
  EXPECT_EQ(Ads::AdsDisplay::LvlRedo_Count, 1);
  auto finishes = analytics->EventsNamed("level_finish");
  ASSERT_EQ(finishes.size(), 1u);
  EXPECT_EQ(finishes[0].params.Keys().size(), 8u);
  EXPECT_EQ(finishes[0].params.Get("result"), "lose");
  // Equals LvlRedo_Count after the loss has been added: 0 before, 1 now. A win clears the count
  // first, so its event below says "0".
  EXPECT_EQ(finishes[0].params.Get("time"), "1");
  EXPECT_EQ(finishes[0].params.Get("progress"), "0");  // z below 0 counts as no progress
  // Looks for the instance by its "(Clone)" name, since the template under the holder is called
  // plain "UI_gOver" and must not satisfy the check.
  EXPECT_EQ(tw::Engine::Current().GetWorld().FindActive("UI_gOver(Clone)") != nullptr, true);

  analytics->Clear();
  // A win set on top of the handled loss is still taken up, as 20 marks only the loss as done. The
  // event then reports progress 100, although the test never moved the pair to the finish.
  gm.GameOver = 1;
  tw::LogCapture log;
  engine.Frame(1.0 / 30);
  EXPECT_EQ(Ads::AdsDisplay::LvlRedo_Count, 0);
  finishes = analytics->EventsNamed("level_finish");
  ASSERT_EQ(finishes.size(), 1u);
  EXPECT_EQ(finishes[0].params.Get("result"), "win");
  EXPECT_EQ(finishes[0].params.Get("time"), "0");
  EXPECT_EQ(finishes[0].params.Get("progress"), "100");
  EXPECT_TRUE(log.HasPart("level_finish win |LevelNumber 1 |Times 0 |Progress 0"));
}

TEST_F(RunControllerTest, ContinuePutsThePairBackNearTheFailure) {
  tw::Engine engine;
  GameObject* adsObj = tw::GameObject::Create("Ads");
  // Created before the kit, so the ads component is already there when the controller starts. Its
  // rewardCount is the counter that the continue raises and the reset clears.
  auto* ads = adsObj->AddComponent<Ads::AdsDisplay>();
  RunKit kit;
  engine.Frame(1.0 / 30);
  GameManager& gm = *kit.gm;
  // The same state that a handled loss leaves behind: GameOver 20 and Moving -2. Setting it by
  // hand avoids playing a whole attempt.
  gm.GameOver = 20;
  gm.Moving = -2;
  gm.IntroAnim = 10;
  gm.lastGroundPos = {1, 0.55f, 14};
  gm.mCam->transform()->SetPosition({0, 0.55f, 16});  // where it followed the pair to the failure
  tw::LogCapture log;
  gm.LvlContinue();
  EXPECT_TRUE(log.Has("LvlContinue"));
  EXPECT_EQ(gm.GameOver, 0);
  EXPECT_EQ(gm.Moving, -1);
  // The intro stays finished through a continue, while Moving goes back to -1 to wait for a touch.
  EXPECT_EQ(gm.IntroAnim, 10);
  EXPECT_FLOAT_EQ(gm.shieldTimer, 2);
  EXPECT_FLOAT_EQ(ads->rewardCount, 1);
  // The pair returns 5 units before the last ground position, with x and height kept: z 14 becomes
  // z 9.
  EXPECT_EQ(gm.PlayerPivot->transform()->Position(), Vector3(1, 0.55f, 9));
  EXPECT_EQ(gm.mCam->transform()->Position(), Vector3(1, 0.55f, 9)) << "the camera rig comes back with the pair";
  // A new attempt clears the continue that the previous one used up, so the count goes from 1 back
  // to 0.
  gm.LvlReset();
  EXPECT_FLOAT_EQ(ads->rewardCount, 0);
  tw::Destroy(adsObj);
}

TEST_F(RunControllerTest, TheScoreCountsTheWholeSecondsOfRunningThroughAContinueAndANewAttemptStartsItAgain) {
  tw::Engine engine;
  RunKit kit;
  GameManager& gm = *kit.gm;
  tw::Text* label = tw::GameObject::Create("Score")->AddComponent<tw::Text>();
  gm.ScoreT = label;
  engine.Frame(1.0 / 30);
  auto run = [&](int frames) {
    for (int f = 0; f < frames; ++f) engine.Frame(1.0 / 30);
  };
  // Checks the static score and the label together, because they could drift apart: Score_S
  // belongs to the class and outlives a single controller, while the label belongs to this scene.
  auto expectScore = [&](int seconds, const char* when) {
    EXPECT_EQ(GameManager::Score_S, seconds) << when;
    EXPECT_EQ(label->text, std::to_string(seconds)) << when;
  };
  expectScore(0, "waiting for the first touch");
  run(10);
  expectScore(0, "no running yet");
  gm.IntroAnim = 10;  // the intro is over: each frame from the next one on runs
  gm.Moving = 1;
  // The checks fall on half seconds: 15 frames are 0.5 s, 45 are 1.5 s and, after the continue, 75
  // are 2.5 s. Rounding in the summed steps of 1/30 s therefore cannot tip a result over a whole
  // second.
  run(15);
  expectScore(0, "after 0.5 s");
  run(30);
  expectScore(1, "after 1.5 s");
  gm.GameOver = 20;  // failed, then continued
  // Puts Moving back to -1, so the ten frames that follow add nothing, but the 1.5 s already run
  // are kept. LvlReset at the end is what clears them.
  gm.LvlContinue();
  run(10);
  expectScore(1, "waiting again: the clock stands");
  gm.Moving = 1;  // the first touch after the continue
  run(30);
  expectScore(2, "after 2.5 s of running in this attempt");
  gm.LvlReset();
  expectScore(0, "a new attempt");
}

TEST_F(RunControllerTest, OnTheFinishRoadTheTrailsLengthenAndBeforeThePadThePraiseShowsWhenNoArchWasMissed) {
  struct Case {
    const char* what;
    float z;
    int archPenalties;
    float stage;  // CoolShow after the frame
    bool finishTrails, praise;
    const char* line;  // logged, or ""
  };
  // The level "r1/r1;c5/r1f": the finish road from z 10, the finish pad at 20; Cool_Dist 5.5.
  const Case cases[] = {
      {"short of the finish road", 7.9f, 0, 0, false, false, ""},
      {"2 before the finish road", 8.1f, 0, 1, true, false, ""},
      {"within Cool_Dist of the pad", 14.6f, 0, 2, true, true, "CoolText: 1 - 0 || 14.6 + 5.5 / 20"},
      {"there, with an arch missed", 14.6f, 1, 2, true, false, "CoolText: 1 - 1 || 14.6 + 5.5 / 20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new engine and controller for each row, since CoolShow and the trail times would otherwise
    // carry over from the row before.
    tw::Engine engine;
    RunKit kit;
    GameManager& gm = *kit.gm;
    GameObject* praise = Child(kit.holder, "CoolText");
    Child(praise, "Label")->AddComponent<tw::Text>();
    gm.Cool_Pref = praise;
    // The trails hang under each character's mesh (the controller woke before the kit made them).
    std::vector<tw::TrailRenderer*> trails;
    for (tw::Handle<GameObject>* paint : {&gm.PaintP1, &gm.PaintP2}) {
      tw::Transform* t = (paint == &gm.PaintP1 ? gm.Char1M : gm.Char2M)->transform()->Find("Mesh/Paint");
      ASSERT_NE(t, nullptr);
      *paint = t->gameObject();
      trails.push_back(t->gameObject()->AddComponent<tw::TrailRenderer>());
    }
    engine.Frame(1.0 / 30);  // the attempt starts: trails cleared and of no length
    // Gives each trail a point to lose. The cleared check below goes through the points that
    // remain, so it would prove nothing on a trail that had been empty from the start.
    for (tw::TrailRenderer* t : trails) t->AddPosition({0, 0, 1});
    gm.archPenalties = c.archPenalties;
    gm.PlayerPivot->transform()->SetPosition({0, 0.55f, c.z});
    tw::LogCapture log;
    engine.Frame(1.0 / 30);
    EXPECT_EQ(gm.CoolShow, c.stage);
    for (tw::TrailRenderer* t : trails) {
      EXPECT_FLOAT_EQ(t->time, c.finishTrails ? 1.4f : 0);
      // A point a frame old outlives 1.4 s of trail unless the trail was cleared.
      for (int i = 0; c.finishTrails && i < t->positionCount(); ++i)
        EXPECT_NE(t->GetPosition(i), Vector3(0, 0, 1)) << "cleared on the finish road";
    }
    std::vector<tw::Text*> shown;
    // The praise is cloned directly under the canvas. Counting by clone name also catches a second
    // copy, and the template under the holder is not among these children.
    for (tw::Transform* t : gm.Canvas->transform()->Children())
      if (t->gameObject()->name == "CoolText(Clone)")
        shown.push_back(t->gameObject()->GetComponentInChildren<tw::Text>(true));
    ASSERT_EQ(shown.size(), c.praise ? 1u : 0u);
    if (c.praise) {
      ASSERT_NE(shown[0], nullptr);
      // The chosen text is not fixed, so the test accepts any entry of the list instead of naming
      // one.
      const auto& texts = gm.coolT_AllArches;
      EXPECT_NE(std::find(texts.begin(), texts.end(), shown[0]->text), texts.end()) << shown[0]->text;
    }
    if (*c.line) {
      EXPECT_TRUE(log.Has(c.line));
    }
  }
}

TEST_F(RunControllerTest, EveryNewAttemptAndEveryContinueChangesTheColoursAgain) {
  // The same steps run with both ways of starting over, because LvlContinue and LvlReset each have
  // to bring back the start colours and begin the colour changes anew.
  for (const bool continued : {false, true}) {
    SCOPED_TRACE(continued ? "a continue" : "a new attempt");
    tw::Engine engine;
    RunKit kit;
    GameManager& gm = *kit.gm;
    auto swatch = [](tw::Color c) {
      auto m = tw::Material::Create(tw::ShaderPtr{}, "swatch");
      m->SetColor(c);
      return m;
    };
    gm.Char1Mat = swatch(tw::Color::white());
    gm.Char2Mat = swatch(tw::Color::white());
    gm.Char1bMat = swatch(tw::Color::white());
    gm.Char2bMat = swatch(tw::Color::white());
    // Both start references share one white material, so white is the colour expected after a
    // reset, for body and trail alike.
    gm.startMat = gm.startMat_Trail = swatch(tw::Color::white());
    for (int i = 0; i < 3; ++i) {  // level 1 takes the pair at index 0
      // The first list is reddish and the second bluish, with green rising by index. A swapped
      // character or a wrong index therefore gives a different colour and fails the comparison.
      gm.cm_1.push_back(swatch({0.2f, 0.1f * i, 0, 1}));
      gm.cm_2.push_back(swatch({0, 0.1f * i, 0.2f, 1}));
    }
    engine.Frame(1.0 / 30);
    // ColorChange starts a blend that runs over frames. Twenty frames, about 0.67 s, let it
    // finish, which the exact colour comparisons need.
    auto crossAndBlend = [&] {
      gm.ColorChange();
      for (int f = 0; f < 20; ++f) engine.Frame(1.0 / 30);
    };
    crossAndBlend();
    // Makes sure the blend has really changed the colour. Otherwise the later return to white
    // would pass without anything having been reset.
    ASSERT_EQ(gm.Char1bMat->color(), gm.cm_1[0]->color());
    if (continued) {
      gm.GameOver = 20;
      gm.LvlContinue();
    } else {
      gm.LvlReset();
    }
    EXPECT_EQ(gm.Char1bMat->color(), tw::Color::white()) << "the start colours again";
    // The second crossing must give index 0 again. If the count of crossings survived the restart,
    // the pair would move on to another entry of the lists.
    crossAndBlend();
    EXPECT_EQ(gm.Char1bMat->color(), gm.cm_1[0]->color()) << "the first crossing changes them again";
    EXPECT_EQ(gm.Char2bMat->color(), gm.cm_2[0]->color());
  }
}

TEST_F(RunControllerTest, SavedProgressDeleteSaveAndForceLevel) {
  tw::Engine engine;
  tw::PlayerPrefs::SetInt(kLevelKey, 5);
  tw::PlayerPrefs::SetInt(tw::Application::ProductName() + "_Coins", 42);
  // Awake has already run once when the kit is made, before the flags could be set. So the object
  // is switched off, the flags are filled in and Awake is called again by hand. The results are
  // copied out before the kit goes.
  auto make = [](bool deleteSave, int force) {
    Kit kit;
    kit.controllerObject->SetActive(false);
    kit.gm->SaveLoad = true;
    kit.gm->DeleteSave = deleteSave;
    kit.gm->ForceLevel = force;
    kit.gm->Level = 1;
    kit.gm->Awake();
    return std::pair{kit.gm->Level, kit.gm->CoinsTotal};
  };
  EXPECT_EQ(make(false, -1), (std::pair{5, 42}));
  EXPECT_EQ(make(false, 3), (std::pair{3, 42}));  // a forced level wins over the saved one
  // Zero counts as a forced level; -1 is the value that leaves the saved level in force.
  EXPECT_EQ(make(false, 0).first, 0);
  // The saved level is deleted once per process only.
  EXPECT_EQ(make(true, -1).first, 1);
  EXPECT_FALSE(tw::PlayerPrefs::HasKey(kLevelKey));
  EXPECT_EQ(Ads::AdsDisplay::DeleteSave, 1);
  tw::PlayerPrefs::SetInt(kLevelKey, 7);
  // The static DeleteSave flag is now 1, so a second controller with the same setting leaves the
  // key alone and loads the 7.
  EXPECT_EQ(make(true, -1).first, 7);
}

TEST_F(RunControllerTest, ASavedLevelOutOfRangeIsClampedAndShownAsStored) {
  tw::Engine engine;
  // Stored as SQL values, the way a damaged or hand-edited file can hold them.
  const struct {
    const char* stored;
    int level;
    const char* message;  // empty: none
  } cases[] = {
      {"2147483647", GameManager::kMaxSavedLevel, "Saved level 2147483647 is out of range; playing level 1000000"},
      {"5000000000", GameManager::kMaxSavedLevel, "Saved level 5000000000 is out of range; playing level 1000000"},
      {"-9000000000", 1, "Saved level -9000000000 is out of range; playing level 1"},
      {"-4", 1, "Saved level -4 is out of range; playing level 1"},
      {"0", 1, "Saved level 0 is out of range; playing level 1"},
      {"12", 12, ""},
      {"1000000", GameManager::kMaxSavedLevel, ""},
      {"12.5", 3,
       "Saved progress key \"Trailweave_Level\" holds 12.5 (a float), but its kind column says 1 (an integer)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // Creates the row, with its kind recorded as an integer, for the UPDATE to change. An UPDATE
    // on a missing key would alter nothing and still report no error.
    tw::PlayerPrefs::SetInt(kLevelKey, 1);
    const std::string file = tw::PlayerPrefs::FilePath();
    // The store is closed before the file is edited from outside, so the next read opens it anew
    // and sees the edited value.
    tw::PlayerPrefs::Close();
    ASSERT_EQ(tw::test::RunSql(
                  file, "UPDATE prefs SET value = " + std::string(c.stored) + " WHERE key = '" + kLevelKey + "'"),
              "");
    Kit kit;
    kit.controllerObject->SetActive(false);
    kit.gm->SaveLoad = true;
    kit.gm->Level = 3;
    tw::LogCapture log;
    kit.gm->Awake();
    EXPECT_EQ(kit.gm->Level, c.level);
    EXPECT_EQ(log.Lines().size(), *c.message ? 1u : 0u);
    if (*c.message) {
      EXPECT_TRUE(log.HasPart(c.message));
      EXPECT_TRUE(log.HasPart("and the value is kept in the table prefs_unreadable of " + file));
    }
    // What was reported survives the clamped level written over it.
    tw::PlayerPrefs::SetInt(kLevelKey, kit.gm->Level);
    tw::PlayerPrefs::Close();
    if (*c.message) {
      EXPECT_EQ(tw::test::QueryInt(file, "SELECT count(*) FROM prefs_unreadable WHERE key = '" + kLevelKey +
                                             "' AND value IS " + c.stored),
                1);
    }
  }
}

// A clip target with no mesh or renderer: being clipped just raises a counter. It gives the
// registry something to hold that a level change has to drop.
class FakeTrunk final : public tw::Component, public IClipTarget {
  TW_COMPONENT(FakeTrunk)
 public:
  int clips = 0;
  void ExecuteClip(IClip&, ClipMode) override { ++clips; }
  void ExecuteClip_Force(IClip&, ClipMode) override { ++clips; }
};

TEST_F(RunControllerTest, ResetAndRestartLetGoOfTheOldLevelsCarving) {
  tw::Engine engine;
  std::unique_ptr<RunKit> kit;
  // The loader replaces the kit each time the scene loads. After a reload, pointers and references
  // taken from the previous kit must not be used any more.
  engine.RegisterScene("Run", [&] { kit = std::make_unique<RunKit>(); });
  engine.LoadSceneNow("Run");
  engine.Frame(1.0 / 30);
  GameManager& gm = *kit->gm;
  GameObject* oldRoot = gm.BG_Parent.get();
  // The handle can still be asked after the object is gone, whereas the raw pointer may be
  // followed only until the next Frame. Up to then it serves to check the old root's state and to
  // compare it with the new one.
  tw::Handle<GameObject> oldRootHandle(oldRoot);
  GameObject* trunkObj = Child(oldRoot, "trunk");
  ClipTargetRegistry::Instance().RegisterTarget(trunkObj->AddComponent<FakeTrunk>());
  auto* face = trunkObj->AddComponent<DestructibleTrunkFaceRenderer>();
  // Asking for the texture makes the face create its mask, so there is something for the reset to
  // release.
  ASSERT_NE(face->GetRenderTexture(6, 10), nullptr);

  gm.LvlReset();
  EXPECT_EQ(ClipTargetRegistry::Instance().Count(), 0u);
  EXPECT_EQ(face->renderTexture, nullptr) << "the face mask released before the old level goes";
  EXPECT_FALSE(oldRoot->IsDestroyed());  // still there until the end of the frame, switched off
  EXPECT_FALSE(oldRoot->ActiveSelf());
  EXPECT_NE(gm.BG_Parent.get(), oldRoot);
  engine.Frame(1.0 / 30);
  EXPECT_FALSE(oldRootHandle);  // gone at the end of the frame

  auto* trunk2 = Child(gm.BG_Parent.get(), "trunk")->AddComponent<FakeTrunk>();
  ClipTargetRegistry::Instance().RegisterTarget(trunk2);
  // The registry must be empty as soon as the call returns, without a frame in between. Targets
  // left in it would belong to a level about to be destroyed.
  gm.LevelRestart();
  EXPECT_EQ(ClipTargetRegistry::Instance().Count(), 0u);
}

TEST_F(RunControllerTest, TheMergedRoadLeavesOutGapsAndCarriesTheCollider) {
  tw::Engine engine;
  // Road, gap, road: z -10 to 0, nothing from 0 to 10, then road again from 10 to 20. The three
  // rays below each fall into the middle of one piece.
  RunKit kit("r1/g1/r1");
  engine.Frame(1.0 / 30);
  GameManager& gm = *kit.gm;
  GameObject* root = gm.BG_Parent.get();
  auto* filter = root->GetComponent<tw::MeshFilter>();
  ASSERT_NE(filter, nullptr);
  const int planeVertices = tw::MeshPrimitives::Plane(10, 10, 2, 2)->VertexCount();
  EXPECT_EQ(filter->sharedMesh()->VertexCount(), 2 * planeVertices);  // the gap's ground is left out
  EXPECT_EQ(root->GetComponent<tw::MeshRenderer>()->sharedMaterial(), gm.DigSurface_Mat);
  auto* surface = root->GetComponent<Trevalon_Object>();
  ASSERT_NE(surface, nullptr);
  EXPECT_FALSE(surface->tvl_UseGPUbasedType);
  // The level's surface shares the template's record, and the record holds the merged mesh's
  // vertices: two planes' worth, as the gap adds none.
  EXPECT_EQ(surface->tvl_trackParamsCPUbased, gm.rTrevalon->tvl_trackParamsCPUbased);
  EXPECT_EQ(surface->tvl_trackParamsCPUbased->storedVertices.size(), static_cast<size_t>(2 * planeVertices));
  // The static instance has moved from the template's brush to the one on the new level root, so
  // later clipping goes through the level's own brush.
  EXPECT_EQ(RuntimeCircleClipper::instance.get(), root->GetComponent<RuntimeCircleClipper>());

  struct RayCase {
    float z;
    bool hits;
  } rays[] = {{-5, true}, {5, false}, {15, true}};
  for (const auto& r : rays) {
    tw::RaycastHit hit;
    // Starts at height 5 and reaches down 20 units. A miss at z 5 therefore means that the
    // collider has a hole there, not that the ray was too short.
    const bool got = tw::Physics::Raycast({1, 5, r.z}, Vector3::down(), hit, 20.0f);
    EXPECT_EQ(got, r.hits) << r.z;
    if (got) {
      EXPECT_NEAR(hit.point.y, -0.35f, 1e-4f) << r.z;
    }
  }
}

TEST_F(RunControllerTest, TheOldSurfaceLetsGoOfTheSharedRecordsBeforeTheyAreRefilled) {
  tw::Engine engine;
  RunKit kit("r1/r1/r1f");
  engine.Frame(1.0 / 30);
  GameManager& gm = *kit.gm;
  auto* oldSurface = gm.BG_Parent->GetComponent<Trevalon_Object>();
  ASSERT_NE(oldSurface, nullptr);
  auto shared = gm.rTrevalon->tvl_trackParamsCPUbased;
  EXPECT_EQ(oldSurface->tvl_trackParamsCPUbased, shared);

  // Two pieces instead of three, so the refilled record shrinks. A surface still holding it would
  // then expect more vertices than are stored.
  gm.SpawnTxt = std::string("Level#r1/r1f");  // a shorter road: the records get fewer vertices
  gm.LvlReset();
  // The old surface lives on until the end of the frame, but no longer uses the records.
  EXPECT_FALSE(oldSurface->IsDestroyed());
  EXPECT_EQ(oldSurface->tvl_trackParamsCPUbased, nullptr);
  EXPECT_FALSE(oldSurface->Enabled());
  auto* newSurface = gm.BG_Parent->GetComponent<Trevalon_Object>();
  EXPECT_EQ(newSurface->tvl_trackParamsCPUbased, shared);
  EXPECT_EQ(shared->storedVertices.size(),
            static_cast<size_t>(gm.BG_Parent->GetComponent<tw::MeshFilter>()->sharedMesh()->VertexCount()));
  // The record names the mesh filter it was filled from, and after the reset that must be the new
  // level's filter.
  EXPECT_EQ(shared->meshF.get(), gm.BG_Parent->GetComponent<tw::MeshFilter>());
  // Runs the delayed destruction of the old surface while the new one already owns the records.
  engine.Frame(1.0 / 30);
}

TEST_F(RunControllerTest, NestedRoadPartsAreMergedWithoutEmptyEntries) {
  tw::Engine engine;
  RunKit kit("r1/r1f");
  GameObject* ground = kit.gm->pBG_Pannels[0]->transform()->Find("1")->gameObject();
  // The kerb has its own MeshCombine inside the ground's. With two pieces the total must be two
  // planes and two cubes; merging the nested part both by itself and through its parent would
  // count the cube twice.
  GameObject* kerb = Child(ground, "kerb", {4, 0, 0});
  kerb->AddComponent<tw::MeshFilter>()->SetSharedMesh(tw::MeshPrimitives::Cube());
  kerb->AddComponent<tw::MeshRenderer>();
  kerb->AddComponent<MeshCombine>();
  engine.Frame(1.0 / 30);
  const int planeVertices = tw::MeshPrimitives::Plane(10, 10, 2, 2)->VertexCount();
  const int cubeVertices = tw::MeshPrimitives::Cube()->VertexCount();
  EXPECT_EQ(kit.gm->BG_Parent->GetComponent<tw::MeshFilter>()->sharedMesh()->VertexCount(),
            2 * (planeVertices + cubeVertices));
}

TEST_F(RunControllerTest, ColoursAndEnvironmentPanelsStayInRange) {
  tw::Engine engine;
  {
    RunKit kit;
    // In C++, -4 % 3 is -1, so using the remainder as an index without a check would read before
    // the start of the list.
    kit.gm->Level = -4;  // a negative remainder shows colour 0
    kit.gm->pEnvir_Pannels.emplace_back(Child(kit.holder, "envir2"));
    engine.Frame(1.0 / 30);
    EXPECT_EQ(tw::Camera::Main()->backgroundColor, kit.gm->bg_Colors[0]->GetColor("_Tint"));
    // Three panels come from two templates in turn, starting at index 1. They stand 50 apart from
    // z -15, which puts the second at z 35.
    ASSERT_EQ(kit.gm->envPanels.size(), 3u);
    EXPECT_EQ(kit.gm->envPanels[0]->name, "envir2(Clone)");  // a fresh level starts at template 1
    EXPECT_EQ(kit.gm->envPanels[1]->name, "envir(Clone)");
    EXPECT_FLOAT_EQ(kit.gm->envPanels[0]->transform()->Position().y, -175.2f);
    EXPECT_FLOAT_EQ(kit.gm->envPanels[1]->transform()->Position().z, -15 + 50);
    // Both kits live in one engine, so the first controller is removed at once; otherwise it would
    // also run in the second kit's frame.
    tw::DestroyImmediate(kit.controllerObject);
  }
  {
    RunKit kit;
    kit.gm->bg_Colors.clear();
    kit.gm->envir_Colors.clear();
    kit.gm->pEnvir_Pannels.clear();
    tw::LogCapture log;
    engine.Frame(1.0 / 30);
    EXPECT_TRUE(log.HasPart("bg_Colors is empty"));
    EXPECT_TRUE(log.HasPart("pEnvir_Pannels is empty"));
    EXPECT_TRUE(kit.gm->envPanels.empty());
    // Called directly because this step can also be triggered apart from a level start, and it has
    // to cope with the empty lists by itself.
    kit.gm->ApplyLevelColors(2);  // the debug colour step with empty lists
    EXPECT_TRUE(log.HasPart("envir_Colors is empty"));
  }
}

TEST_F(RunControllerTest, FarPastTheFinishTheNextLevelLoads) {
  tw::Engine engine;
  std::unique_ptr<RunKit> kit;
  engine.RegisterScene("Run", [&] { kit = std::make_unique<RunKit>(); });
  engine.LoadSceneNow("Run");
  engine.Frame(1.0 / 30);
  GameManager* first = kit->gm;
  // The id is copied now, because the reload destroys this controller and its pointer cannot be
  // read afterwards.
  const uint64_t firstId = first->InstanceId();
  // finDist is known only after the first frame has built the level. With the default layout this
  // puts the pair at z 340.
  first->PlayerPivot->transform()->SetPosition({0, 0.55f, first->finDist + 320});
  engine.Frame(1.0 / 30);  // asks for the reload, which happens at the end of this frame
  ASSERT_TRUE(GameManager::instance);
  EXPECT_NE(GameManager::instance->InstanceId(), firstId);
}

TEST_F(RunControllerTest, NextLevelEmptiesTheRegistryResetsTheFailCountAndReloads) {
  tw::Engine engine;
  std::unique_ptr<RunKit> kit;
  engine.RegisterScene("Run", [&] { kit = std::make_unique<RunKit>(); });
  engine.LoadSceneNow("Run");
  engine.Frame(1.0 / 30);
  GameManager* first = kit->gm;
  const uint64_t firstId = first->InstanceId();
  GameObject* trunkObj = Child(first->BG_Parent.get(), "trunk");
  ClipTargetRegistry::Instance().RegisterTarget(trunkObj->AddComponent<FakeTrunk>());
  auto* face = trunkObj->AddComponent<DestructibleTrunkFaceRenderer>();
  ASSERT_NE(face->GetRenderTexture(6, 10), nullptr);
  // The class keeps its own list of faces that hold masks, and NextLevel has to work through it.
  // The size of 1 shows that the face was really listed before the call.
  ASSERT_EQ(DestructibleTrunkFaceRenderer::HoldingMasks().size(), 1u);
  Ads::AdsDisplay::LvlRedo_Count = 3;

  // Everything from here to the next Frame may still read the old face, since the reload is only
  // requested now. After that frame just the saved id is used.
  first->NextLevel();
  EXPECT_EQ(ClipTargetRegistry::Instance().Count(), 0u);
  // Let go of at once, while the old level still stands: the reload comes at the frame's end.
  EXPECT_EQ(face->renderTexture, nullptr) << "the face mask released";
  EXPECT_TRUE(DestructibleTrunkFaceRenderer::HoldingMasks().empty());
  EXPECT_EQ(Ads::AdsDisplay::LvlRedo_Count, 0);
  engine.Frame(1.0 / 30);
  ASSERT_TRUE(GameManager::instance);
  EXPECT_NE(GameManager::instance->InstanceId(), firstId);
}

}  // namespace

TEST_F(RunControllerTest, WithoutALayoutNothingIsBuiltAndNoAttemptStarts) {
  tw::Engine engine;
  RunKit kit;
  // SpawnTxt is an optional, and this makes it empty rather than an empty string. The controller
  // notices in its first frame and disables itself before any road is built or level_start is
  // sent.
  kit.gm->SpawnTxt.reset();
  tw::LogCapture log;
  engine.Frame(1.0 / 30);
  EXPECT_TRUE(log.Has("GameManager: no layout text (SpawnTxt); the controller is switched off"));
  EXPECT_FALSE(kit.gm->Enabled());
  EXPECT_TRUE(kit.gm->roadPieces.empty());
  EXPECT_FALSE(log.Has("LvlRes"));
  EXPECT_TRUE(analytics->EventsNamed("level_start").empty());
}

TEST_F(RunControllerTest, TheLevelsBrushTakesTheTemplatesSettingsIncludingItsTrailWidth) {
  tw::Engine engine;
  RunKit kit;
  // Two different numbers, so a brush that mixed up the two diameters, or kept its own defaults,
  // would fail below.
  kit.gm->rClip->diameter = 3;
  kit.gm->rClip->objs_diameter = 4;
  engine.Frame(1.0 / 30);
  RuntimeCircleClipper* brush = kit.gm->BG_Parent->GetComponent<RuntimeCircleClipper>();
  ASSERT_NE(brush, nullptr);
  EXPECT_EQ(RuntimeCircleClipper::instance.get(), brush);
  EXPECT_FLOAT_EQ(brush->objs_diameter, 4);
  // After the holes dug at the start (in this frame) it is back at the template's trail width.
  EXPECT_FLOAT_EQ(brush->diameter, 3);
  EXPECT_FLOAT_EQ(brush->DefaultDiameter(), 3);
}
