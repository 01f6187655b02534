// The level layout text and its interpreter.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "carving/MeshCombine.h"
#include "core/AnimPlay_AutoDelay.h"
#include "core/GameManager.h"
#include "core/LevelKit.h"
#include "core/Spring_Jump.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"

using levelkit::Kit;
using levelkit::Z;
using tw::GameObject;

namespace {

Spring_Jump* PadOf(GameObject* padCopy) {
  return padCopy->transform()->GetChild(0)->gameObject()->GetComponent<Spring_Jump>();
}

TEST(LevelLayout, WorkedExample) {
  tw::Engine engine;
  Kit kit;
  tw::LogCapture log;
  kit.Spawn("r1;c5,50/r2-1;s1,1;arch/g1;0/r3f");
  GameManager& gm = *kit.gm;

  EXPECT_EQ(gm.PanelCount, 4);
  EXPECT_EQ(gm.strPub3_Level, (std::vector<std::string>{"r1;c5,50", "r2-1;s1,1;arch", "g1;0", "r3f"}));

  ASSERT_EQ(gm.roadPieces.size(), 5u);
  const char* names[] = {"1(Clone)", "2-1(Clone)", "1(Clone)", "3(Clone)", "reward_field(Clone)"};
  const float zs[] = {-10, 0, 10, 20, 33};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(gm.roadPieces[i]->name, names[i]);
    EXPECT_FLOAT_EQ(Z(gm.roadPieces[i].get()), zs[i]);
  }
  EXPECT_EQ(gm.pieceCounter, 1);  // -3 and four segment pieces; the reward field does not count
  GameObject* reward = gm.roadPieces[4].get();
  EXPECT_FLOAT_EQ(reward->transform()->Position().y, 0.3f);
  EXPECT_EQ(reward->transform()->Rotation(), tw::Quaternion::Euler(0, 90, 0));
  EXPECT_FLOAT_EQ(gm.finRoadDist, 20);
  EXPECT_FLOAT_EQ(gm.finDist, 30);

  // Gap: the third piece has no ground.
  EXPECT_FALSE(gm.roadPieces[2]->transform()->Find("1")->gameObject()->ActiveSelf());
  EXPECT_TRUE(gm.roadPieces[0]->transform()->Find("1")->gameObject()->ActiveSelf());

  auto coins = kit.Placed("c5");
  ASSERT_EQ(coins.size(), 1u);
  EXPECT_FLOAT_EQ(Z(coins[0]), -5);
  auto arches = kit.Placed("arch(Clone)");
  ASSERT_EQ(arches.size(), 1u);
  EXPECT_FLOAT_EQ(Z(arches[0]), 5);

  auto pads = kit.Placed("spring_slope1");
  ASSERT_EQ(pads.size(), 2u);
  EXPECT_FLOAT_EQ(Z(pads[0]), 11.8f);
  Spring_Jump* front = PadOf(pads[0]);
  EXPECT_FLOAT_EQ(front->Jump_Pos.x, 10);
  EXPECT_FLOAT_EQ(front->Jump_Pos.y, 21);
  EXPECT_FLOAT_EQ(front->InfusedJumpSpeed, 20);
  EXPECT_EQ(front->debStr, "10 - 20 -Count: 3");
  EXPECT_TRUE(front->Enabled());
  EXPECT_FLOAT_EQ(Z(pads[1]), 20);
  EXPECT_EQ(pads[1]->transform()->Rotation(), tw::Quaternion::Euler(0, 180, 0));
  EXPECT_FALSE(PadOf(pads[1])->Enabled());

  auto finish = kit.Placed("fin_pad");
  ASSERT_EQ(finish.size(), 1u);
  EXPECT_FLOAT_EQ(finish[0]->transform()->Position().y, 0.05f);
  EXPECT_FLOAT_EQ(Z(finish[0]), 30);
  Spring_Jump* fin = PadOf(finish[0]);
  EXPECT_TRUE(fin->LastJump);
  EXPECT_FLOAT_EQ(fin->InfusedJumpSpeed, gm.FinishJump);
  EXPECT_FLOAT_EQ(fin->InfusedJumpPower, gm.FinisUp * gm.MoveSpeed);
  EXPECT_FLOAT_EQ(fin->DistThresh, 1);

  for (const char* line :
       {"spRoad: -10 - 1", "spRoad: 0 - 2-1", "spRoad: 10 - 1", "spRoad: 20 - 3", "oCount: 1 / 2 -- c5,50",
        "oCount: 1 / 3 -- s1,1", "oCount: 2 / 3 -- arch", "temp: s1,1", "TrampoS1: g1;0", "oCount: 1 / 2 -- 0"})
    EXPECT_TRUE(log.Has(line)) << line;
  EXPECT_EQ(log.Count(tw::LogLevel::Warning), 0);
  EXPECT_EQ(log.Count(tw::LogLevel::Error), 0);
}

struct EntryCase {
  int entries;
  const char* after;  // nullptr: no after-sequence
  int level;
  int expectedEntry;
};

TEST(LevelLayout, EntryChoiceAndAfterSequence) {
  const EntryCase cases[] = {
      {5, nullptr, 1, 1},
      {5, nullptr, 2, 3},
      {5, nullptr, 3, 4},
      {5, nullptr, 0, 0},
      {5, nullptr, -4, 0},
      {5, nullptr, 2000000000, 4},
      {5, "2,1", 2, 3},  // not past the end yet
      {5, "2,1", 3, 3},  // odd count: level m + 1 uses item 0
      {5, "2,1", 4, 1},
      {5, "2,1", 5, 3},
      {5, "2,1", 0, 0},
      {4, "1,2", 2, 3},  // even count: the last layout level already uses the last item
      {4, "1,2", 3, 1},
      {4, "1,2", 4, 3},
      {5, "z", 3, 4},  // not a number: the clamped entry stays
      {5, "9", 3, 4},  // a level beyond the text: the clamped entry stays
      {5, "0", 3, 4},  // level numbers start at 1
      {1, "1", 1, 0},  // one entry: clamped to entry 0
      {5, "2,1", 2000000000, 1},
      // Items whose doubling overflows: no entry, never a negative one.
      {5, "4611686018427387905", 3, 4},
      {5, "9223372036854775807", 3, 4},
      {5, "-9223372036854775808", 3, 4},
  };
  for (const auto& c : cases) {
    tw::Engine engine;
    Kit kit;
    tw::LogCapture log;
    std::string text;
    for (int i = 0; i < c.entries; ++i) text += (i ? "#" : "") + std::string("e") + std::to_string(i);
    kit.gm->SpawnTxt = text;
    if (c.after) kit.gm->AfterSequenceTxt = std::string(c.after);
    kit.gm->Level = c.level;
    kit.gm->FormationSpawn();
    const std::string label = std::to_string(c.entries) + " entries, after " + (c.after ? c.after : "-") + ", level " +
                              std::to_string(c.level);
    ASSERT_EQ(kit.gm->strPub3_Level.size(), 1u) << label;
    EXPECT_EQ(kit.gm->strPub3_Level[0], "e" + std::to_string(c.expectedEntry)) << label;
    EXPECT_EQ(kit.gm->strPub1_AllLevels.size(), static_cast<size_t>(c.entries)) << label;
    const bool applies = c.after && 2LL * c.level - 1 >= c.entries - 1;
    EXPECT_EQ(log.HasPart("AfterSeq: Lvl: " + std::to_string(c.level)), applies) << label;
    EXPECT_EQ(log.HasPart("loopVal: "), applies) << label;
  }
}

TEST(LevelLayout, AfterSequenceDebugLines) {
  tw::Engine engine;
  Kit kit;
  tw::LogCapture log;
  kit.gm->SpawnTxt = std::string("e0#e1#e2#e3#e4");
  kit.gm->AfterSequenceTxt = std::string("2,1");
  kit.gm->Level = 4;
  kit.gm->FormationSpawn();
  EXPECT_TRUE(log.Has("loopVal: 1 ,Lvl: 4 ,c_Lvl: 7 ,strArr2: 2 ,arrStr1/2: 2 ,num1: 2 ,num2: 2 ,num3: 0.5 ,num4: 1"));
  EXPECT_TRUE(log.Has("AfterSeq: Lvl: 4 ,c_Lvl: 7 - [lvl]: 1 ,varInt: 1 ,arrId: 2 ,arrLenght: 5 -- Level Str:e1"));
}

TEST(LevelLayout, NormalisationAndMissingText) {
  tw::Engine engine;
  Kit kit;
  kit.Spawn(" r1 ;\r\nc5 /x r1x\n");
  EXPECT_EQ(kit.gm->strPub3_Level, (std::vector<std::string>{"r1;c5", "r1"}));
  EXPECT_EQ(kit.gm->roadPieces.size(), 2u);

  tw::LogCapture log;
  kit.gm->SpawnTxt.reset();
  kit.gm->FormationSpawn();
  EXPECT_FALSE(kit.gm->Enabled());
  EXPECT_EQ(log.Count(tw::LogLevel::Error), 1);
}

TEST(LevelLayout, EveryRoadNameReachesItsTemplate) {
  tw::Engine engine;
  const auto& names = GameManager::roadNames();
  ASSERT_EQ(names.size(), 50u);
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == "reward_field") continue;
    Kit kit;
    kit.Spawn("r" + names[i]);
    ASSERT_EQ(kit.gm->roadPieces.size(), 1u) << names[i];
    EXPECT_EQ(kit.gm->roadPieces[0]->name, names[i] + "(Clone)");
  }
  // The reward field only comes from the finish rule; a bare name places nothing.
  for (const char* t : {"rreward_field", "1", "q1"}) {
    Kit kit;
    kit.Spawn(t);
    EXPECT_TRUE(kit.gm->roadPieces.empty()) << t;
  }
}

TEST(LevelLayout, TrampolinesOverlapAndCarryCoins) {
  tw::Engine engine;
  Kit kit;
  tw::LogCapture log;
  // The first segment has no segment before it: no offset. Later trampolines after a
  // trampoline segment are pulled back by 5.
  kit.Spawn("t1/ct1/t1/r1");
  ASSERT_EQ(kit.gm->roadPieces.size(), 4u);
  const float zs[] = {-10, -5, 0, 10};
  for (size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(Z(kit.gm->roadPieces[i].get()), zs[i]) << i;
  EXPECT_TRUE(log.Has("t1 -trmp- 0"));
  EXPECT_TRUE(log.Has("ct1 -trmp- 0"));
  // Coins on both points of the second trampoline's first child.
  GameObject* second = kit.gm->roadPieces[1].get();
  tw::Transform* holder = second->transform()->Find("TrampCoins");
  ASSERT_NE(holder, nullptr);
  ASSERT_EQ(holder->ChildCount(), 2);
  EXPECT_EQ(holder->GetChild(0)->Position(), tw::Vector3(-2, 2, -1));
  EXPECT_EQ(holder->GetChild(0)->gameObject()->name, "coins_tramp(Clone)");
  EXPECT_EQ(kit.gm->roadPieces[0]->transform()->Find("TrampCoins"), nullptr);
}

TEST(LevelLayout, TemplateListsTooShortAreLoggedAndSkipped) {
  tw::Engine engine;
  {
    Kit kit(/*trampolineCoins=*/false);
    tw::LogCapture log;
    kit.Spawn("ct1/r1");
    EXPECT_EQ(kit.gm->roadPieces.size(), 2u);
    EXPECT_TRUE(log.HasPart("pCoins element 52"));
    EXPECT_EQ(kit.gm->roadPieces[0]->transform()->Find("TrampCoins"), nullptr);
  }
  {
    Kit kit;
    kit.gm->pFinish.clear();
    kit.gm->pArch.resize(1);
    tw::LogCapture log;
    kit.Spawn("r1;archa2/r1f");
    EXPECT_TRUE(log.HasPart("pArch needs element 1"));
    EXPECT_TRUE(log.HasPart("pFinish needs element 0"));
    EXPECT_TRUE(kit.Placed("arch").empty());
    EXPECT_FLOAT_EQ(kit.gm->finDist, 10);
    EXPECT_EQ(kit.gm->roadPieces.size(), 3u);
  }
  {
    Kit kit;
    kit.gm->pBG_Pannels.resize(10);  // the road list ends before "3" and the reward field
    tw::LogCapture log;
    kit.Spawn("r1/r3/r1f");
    EXPECT_EQ(kit.gm->roadPieces.size(), 2u);  // "3" skipped; no reward field
    EXPECT_TRUE(log.HasPart("Road template missing: index 21"));
  }
}

TEST(LevelLayout, SlopePads) {
  tw::Engine engine;
  {
    // Pending across a skipped segment; applied to the next placed piece.
    Kit kit;
    kit.Spawn("r1;s2,0/1/r1");
    auto pads = kit.Placed("spring_slope2");
    ASSERT_EQ(pads.size(), 1u);
    EXPECT_FLOAT_EQ(Z(pads[0]), 1.8f);
    EXPECT_TRUE(kit.gm->pendingSlope.empty());
  }
  {
    // In a trampoline segment the pad lands a fixed distance on.
    Kit kit;
    tw::LogCapture log;
    kit.Spawn("r1;s1,0/t1");
    auto pads = kit.Placed("spring_slope1");
    ASSERT_EQ(pads.size(), 1u);
    EXPECT_FLOAT_EQ(PadOf(pads[0])->Jump_Pos.x, 0);
    EXPECT_FLOAT_EQ(PadOf(pads[0])->Jump_Pos.y, 3.5f);
    EXPECT_TRUE(log.Has("TrampoSpawnt1"));
  }
  {
    Kit kit;
    tw::LogCapture log;
    kit.Spawn("r1;s5,1/r1;s1/r1");
    EXPECT_TRUE(log.Has("JumpSlope out of array lenght: pid 4 | r1;s1"));
    // A slope token without "," also goes through the obstacle rule.
    EXPECT_TRUE(log.Has("Wrong Obstacle Name: s1 -- under parent 1(Clone)"));
    EXPECT_EQ(kit.Placed("spring_slope1").size(), 2u);  // the back pad of s5,1 and the front pad of s1
  }
  {
    Kit kit;
    kit.gm->pSlopeJump.clear();
    tw::LogCapture log;
    kit.Spawn("r1;s1,0/r1;s0,1/r1");  // numbers 0 and 1 out of range are silent
    EXPECT_EQ(log.Count(tw::LogLevel::Warning), 0);
  }
}

TEST(LevelLayout, NumbersAtTheEdgesOfTheirRangeAreRejectedBeforeAnyArithmetic) {
  tw::Engine engine;
  {
    // "n - 1" of the most negative slope number must not wrap to a pad number out of range.
    Kit kit;
    tw::LogCapture log;
    kit.Spawn("r1;s-9223372036854775808,-9223372036854775808/r1;s9223372036854775807/r1");
    EXPECT_TRUE(kit.Placed("spring_slope").empty());
    // The most negative number is silent (n - 1 is below 1); only the largest one is reported.
    std::vector<std::string> slopeWarnings;
    for (const std::string& w : log.Texts(tw::LogLevel::Warning))
      if (w.rfind("JumpSlope", 0) == 0) slopeWarnings.push_back(w);
    EXPECT_EQ(slopeWarnings, (std::vector<std::string>{"JumpSlope out of array lenght: pid 9223372036854775806 | r1"}));
  }
  {
    Kit kit;
    tw::LogCapture log;
    kit.gm->SpawnTxt = std::string("e0#r1#e2#r1;c5");
    kit.gm->AfterSequenceTxt = std::string("9223372036854775807");
    kit.gm->Level = 3;
    kit.gm->FormationSpawn();
    EXPECT_EQ(kit.gm->strPub3_Level, (std::vector<std::string>{"r1;c5"}));
    EXPECT_TRUE(log.Has("AfterSeq: item 0 (9223372036854775807) is no level of the layout; playing entry 3"));
  }
}

TEST(LevelLayout, ACoinRowAtAPositionThatIsNoNumberIsRejected) {
  tw::Engine engine;
  for (const char* token : {"c5,nan", "c5,NaN", "c5,inf", "c5,-inf", "c5,infinity"}) {
    SCOPED_TRACE(token);
    Kit kit;
    tw::LogCapture log;
    const std::string segment = std::string("r1;") + token;
    kit.Spawn(segment + "/r1;c5,25");
    EXPECT_TRUE(log.Has("Coin row position is not a number: " + std::string(token) + " | " + segment));
    EXPECT_EQ(kit.Placed("c5").size(), 1u);  // only the good row of the second piece
  }
}

TEST(LevelLayout, ALayoutWhoseLevelsReadTitlesSaysSo) {
  tw::Engine engine;
  Kit kit;
  tw::LogCapture log;
  kit.gm->SpawnTxt = std::string("r1/r1;c5/r1f#Title 2#r1/r1f");  // the first entry is a level
  kit.gm->Level = 1;
  kit.gm->FormationSpawn();
  kit.gm->SpawnRoad();
  EXPECT_TRUE(kit.gm->roadPieces.empty());
  EXPECT_TRUE(
      log.Has("Level 1 has no road: its layout entry \"Title2\" names no road piece. A layout text "
              "begins with a title, and its entries (between \"#\") alternate a title and a level: "
              "level N is entry 2N-1, counted from 0"));
}

// The merged road has one collider, which holds a bounded number of triangles.
TEST(LevelLayout, ARoadTooLongForItsColliderEndsBeforeThePieceThatPassesIt) {
  tw::Engine engine;
  Kit kit;
  auto mesh = std::make_shared<tw::Mesh>("heavy");
  mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
  const size_t perPiece = tw::MeshCollider::kMaxTriangles / 4 + 1;  // four pieces pass the limit
  std::vector<uint32_t> tris(perPiece * 3);
  for (size_t k = 0; k < tris.size(); ++k) tris[k] = static_cast<uint32_t>(k % 3);
  mesh->SetTriangles(std::move(tris));
  GameObject* ground = kit.gm->pBG_Pannels[0]->transform()->GetChild(0)->gameObject();
  ground->AddComponent<tw::MeshFilter>()->SetMesh(mesh);
  ground->AddComponent<MeshCombine>();

  tw::LogCapture log;
  kit.Spawn("r1/g1/r1/r1/r1/r1f");  // the gap's ground is left out of the road
  EXPECT_EQ(kit.gm->roadPieces.size(), 4u);
  EXPECT_TRUE(log.Has("Level 1: the layout is too long for one road; segment 4 of 6 would bring the road to " +
                      std::to_string(perPiece * 4) +
                      " triangles, more than its collider holds (2097152); the "
                      "road ends before it"));
}

TEST(LevelLayout, SlopeOnAPieceWithoutUnderRoadMesh) {
  tw::Engine engine;
  Kit kit;
  kit.gm->pBG_Pannels[42] = levelkit::RoadTemplate(kit.holder, "5", 1, /*withMesh=*/false);
  tw::LogCapture log;
  kit.Spawn("r1;s1,2/r5");
  EXPECT_TRUE(log.Has("No Under road mesh: id1 -- 5(Clone)"));
  EXPECT_EQ(log.Count(tw::LogLevel::Error), 1);
  EXPECT_EQ(kit.Placed("spring_slope1").size(), 1u);  // the front pad still stands
  EXPECT_TRUE(kit.Placed("spring_slope2").empty());   // the back pad needs the ground's end
}

TEST(LevelLayout, ArchesAndCoinRows) {
  tw::Engine engine;
  Kit kit;
  kit.Spawn("r1;arch/r1,0.5;arch/r1;archa2;c5;c5,25;c5,0.75;c5,-3;c5,150;diamond1,0;c999/r1f;arch");
  auto normal = kit.Placed("arch(Clone)");
  ASSERT_EQ(normal.size(), 2u);
  EXPECT_FLOAT_EQ(Z(normal[0]), -5);
  EXPECT_FLOAT_EQ(Z(normal[1]), 2.5f);  // a half-length piece: its own middle as well
  auto a2 = kit.Placed("arch_a2");
  ASSERT_EQ(a2.size(), 1u);
  EXPECT_FLOAT_EQ(Z(a2[0]), 10);
  std::vector<float> coinZ;
  for (GameObject* c : kit.Placed("c5")) coinZ.push_back(Z(c));
  EXPECT_EQ(coinZ, (std::vector<float>{10, 7.5f, 12.5f, 10, 15}));
  auto diamonds = kit.Placed("diamond1");
  ASSERT_EQ(diamonds.size(), 1u);
  EXPECT_FLOAT_EQ(Z(diamonds[0]), 5);
  EXPECT_TRUE(kit.Placed("c999").empty());
}

TEST(LevelLayout, Obstacles) {
  tw::Engine engine;
  Kit kit;
  tw::GameObject* tmpl = kit.gm->pBG_Pannels[0].get();
  levelkit::Child(tmpl, "o1", {3, -2, 4})->SetActive(false);
  levelkit::Child(tmpl, "o2", {0, -2, 5})->SetActive(false);
  levelkit::Child(tmpl, "o2 ", {1, -2, 6})->SetActive(false);
  kit.gm->pBG_Pannels[44] = nullptr;  // no reward field: the finish piece is the last piece
  tw::LogCapture log;
  kit.Spawn("r1;o1;0;t0;o9/r1;o2/r1f;o1");
  GameObject* first = kit.gm->roadPieces[0].get();
  GameObject* o1 = first->transform()->Find("o1")->gameObject();
  EXPECT_TRUE(o1->ActiveSelf());
  EXPECT_EQ(o1->transform()->LocalPosition(), tw::Vector3(3, 0.3f, 4));
  EXPECT_TRUE(log.Has("ObstOn:o1 -- under gObj: o1"));
  EXPECT_TRUE(log.Has("Wrong Obstacle Name: o9 -- under parent 1(Clone)"));
  EXPECT_EQ(log.Count(tw::LogLevel::Warning), 1);  // "0" and "t0" mean no obstacle
  // A name with a trailing blank wins.
  GameObject* second = kit.gm->roadPieces[1].get();
  EXPECT_TRUE(second->transform()->Find("o2 ")->gameObject()->ActiveSelf());
  EXPECT_FALSE(second->transform()->Find("o2")->gameObject()->ActiveSelf());
  // The finish segment's obstacle is on the finish road piece.
  ASSERT_EQ(kit.gm->roadPieces.size(), 3u);
  EXPECT_TRUE(kit.gm->roadPieces[2]->transform()->Find("o1")->gameObject()->ActiveSelf());
}

TEST(LevelLayout, FinishSegmentObstacleIsOnTheFinishRoadNotTheRewardField) {
  tw::Engine engine;
  Kit kit;
  levelkit::Child(kit.gm->pBG_Pannels[21].get(), "o1")->SetActive(false);
  tw::LogCapture log;
  kit.Spawn("r3f;o1");
  ASSERT_EQ(kit.gm->roadPieces.size(), 2u);
  EXPECT_TRUE(kit.gm->roadPieces[0]->transform()->Find("o1")->gameObject()->ActiveSelf());
  EXPECT_EQ(log.Count(tw::LogLevel::Warning), 0);
}

TEST(LevelLayout, WithoutFinish) {
  tw::Engine engine;
  Kit kit;
  kit.Spawn("r1/r1,1.5");
  EXPECT_FLOAT_EQ(kit.gm->finRoadDist, -1);
  EXPECT_FLOAT_EQ(kit.gm->finDist, 0);  // the start of the last piece
}

TEST(LevelLayout, ParseFloat) {
  struct Case {
    const char* text;
    float value;
  } cases[] = {{"0.25", 0.25f}, {"0,25", 0.25f}, {"50", 50}, {"-3", -3}, {"abc", -1}, {"", -1}, {"1.5e1", 15}};
  const char* localeNames[] = {"C", "de_DE.UTF-8", "fr_FR.UTF-8"};
  for (const char* loc : localeNames) {
    if (!std::setlocale(LC_ALL, loc)) continue;  // not installed here
    for (const auto& c : cases) EXPECT_FLOAT_EQ(GameManager::ParseFloat(c.text), c.value) << c.text << " in " << loc;
  }
  std::setlocale(LC_ALL, "C");
}

TEST(LevelLayout, CameraRotations) {
  struct Case {
    const char* text;
    std::vector<tw::Vector3> rotations;
  } cases[] = {
      {"0,90;-60,45;0,0;0,-75", {{0, 90, 0}, {-60, 45, 0}, {0, 0, 0}, {0, -75, 0}}},
      {"", {{0, 0, 0}}},
      {"10", {{10, 0, 0}}},
      {"a,5", {{0, 5, 0}}},
      {"1,2,3,4;;-0.5", {{1, 2, 3}, {0, 0, 0}, {-0.5f, 0, 0}}},
  };
  for (const auto& c : cases) {
    auto got = ParseCameraRotations(c.text);
    ASSERT_EQ(got.size(), c.rotations.size()) << c.text;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], c.rotations[i]) << c.text << " #" << i;
  }
}

}  // namespace
