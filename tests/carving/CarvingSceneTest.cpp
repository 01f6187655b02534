// The shipped scene's carving: trunk faces over the road's ground (none over a gap), and the
// trails of a run cut them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "CarvingRig.h"
#include "RunEnvironment.h"
#include "carving/TerrainDig.h"
#include "core/GameManager.h"
#include "game/GameScene.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/time/Time.h"

using namespace carving_test;

namespace {

class CarvingScene : public ::testing::Test {
 protected:
  tw::test::RunEnvironment env;
};

/// The live carving parts under a piece.
int Parts(tw::GameObject* piece, const std::string& name) {
  int n = 0;
  for (tw::Transform* c : piece->transform()->Children())
    if (c->gameObject()->name == "Carving" && !c->gameObject()->IsDestroyed())
      for (tw::Transform* p : c->Children())
        if (!p->gameObject()->IsDestroyed() && p->gameObject()->name.rfind(name, 0) == 0) ++n;
  return n;
}

}  // namespace

TEST_F(CarvingScene, RoadPiecesCarryTrunksAndGroundPlanesExceptOverGapsAndTheTrailsCutThem) {
  tw::Engine engine;
  tw::InputSystem input;
  engine.AddSystem(&input);
  tw::Time::SetFixedDeltaTime(kGameFixedStep);
  GameSceneOptions options;
  options.level = 1;
  options.layoutText = "Try#r1/r1/g1/r1/r2/r2f";
  BuildGameScene(options);
  for (int i = 0; i < 3; ++i) engine.Frame(1.0 / 30);
  GameManager& gm = *GameManager::instance;
  ASSERT_GE(gm.roadPieces.size(), 6u);
  struct Want {
    int trunks, planes;
  };
  const Want want[] = {{1, 1}, {1, 1}, {0, 0}, {1, 1}, {2, 0}, {2, 0}};
  for (size_t i = 0; i < 6; ++i) {
    tw::GameObject* piece = gm.roadPieces[i].get();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(Parts(piece, "Trunk"), want[i].trunks) << "piece " << i << " " << piece->name;
    EXPECT_EQ(Parts(piece, "GroundPlane"), want[i].planes) << "piece " << i << " " << piece->name;
  }
  // Hold to weave for a while: the trunk faces lose material along the trails.
  auto area = [&] {
    double a = 0;
    for (auto* trunk : gm.BG_Parent->GetComponentsInChildren<DestructibleTrunk>())
      for (const TrunkBlock& b : trunk->Blocks()) a += NetArea(b.polygons);
    return a;
  };
  const double before = area();
  tw::Input::Reset();
  tw::InputEvent press;
  press.kind = tw::InputEvent::Kind::TouchDown;
  press.position = {270, 480};
  tw::Input::Queue(press);
  for (int i = 0; i < 240; ++i) engine.Frame(1.0 / 30);
  EXPECT_GT(gm.PlayerPivot->transform()->Position().z, 5);
  EXPECT_LT(area(), before - 1) << "the trails cut the faces";
  // The ground plane of the first piece has a groove under the characters' path.
  auto* plane = gm.roadPieces[0]->GetComponentInChildren<TerrainDig>();
  ASSERT_NE(plane, nullptr);
  float deepest = 0;
  for (const tw::Vector3& v : plane->Vertices()) deepest = std::min(deepest, v.y);
  EXPECT_LT(deepest, -0.03f);
}
