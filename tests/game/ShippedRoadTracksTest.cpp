// The shipped scene's road surface takes the characters' tracks, on the main thread and on its
// worker, and a level reset leaves one worker, the new surface's.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "game/GameScene.h"
#include "platform/ScratchFolder.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/GameObject.h"
#include "platform/services/Services.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/time/Time.h"
#include "tracks/Trevalon_Object.h"
#include "tracks/Trevalon_Worker.h"

namespace {

/// Vertices of the shown road mesh lowered by more than 0.1 below where the level built them.
int Pressed(Trevalon_Object* surface) {
  const auto& shown = surface->gameObject()->GetComponent<tw::MeshFilter>()->sharedMesh()->Vertices();
  const auto& start = surface->tvl_trackParamsCPUbased->startingVertices;
  int n = 0;
  for (size_t i = 0; i < shown.size() && i < start.size(); ++i) n += shown[i].y < start[i].y - 0.1f;
  return n;
}

}  // namespace

TEST(ShippedRoadTracks, TheRoadTakesTheCharactersTracksWithAndWithoutTheWorker) {
  for (bool worker : {false, true}) {
    tw::test::ScratchFolder dir;
    tw::PlayerPrefs::UseFolder(dir.Path());  // a folder of its own: tests run side by side
    tw::Services::InstallTestDoubles();
    tw::Input::Reset();
    tw::Engine engine;
    tw::InputSystem input;
    engine.AddSystem(&input);
    tw::Time::SetFixedDeltaTime(kGameFixedStep);
    GameSceneOptions options;
    options.level = 1;
    options.layoutText = "L#r1/r1/r1/r1/r1/r1/r1/r1/r1/r1f";
    options.surfaceWorker = worker;
    engine.RegisterScene("Game", [options] { BuildGameScene(options); });
    engine.LoadSceneNow("Game");
    GameManager& gm = *GameManager::instance;
    gm.SaveLoad = false;
    gm.Level = 3;  // past the tutorial

    tw::InputEvent down;
    down.kind = tw::InputEvent::Kind::TouchDown;
    down.position = {270, 480};
    tw::Input::Queue(down);
    for (int f = 0; f < 150; ++f) engine.Frame(1.0 / 30);

    auto* surface = gm.BG_Parent->GetComponent<Trevalon_Object>();
    ASSERT_NE(surface, nullptr);
    const TrackParamsCPUPtr rec = surface->tvl_trackParamsCPUbased;
    ASSERT_TRUE(rec);
    EXPECT_EQ(static_cast<bool>(rec->tvl_Thread), worker);
    EXPECT_GT(Pressed(surface), 50) << (worker ? "worker" : "main thread");

    // A level reset (the touch let go first, so no new run starts): the old surface's worker
    // is joined, the new surface starts its own.
    tw::InputEvent up = down;
    up.kind = tw::InputEvent::Kind::TouchUp;
    tw::Input::Queue(up);
    engine.Frame(1.0 / 30);
    gm.LvlReset();
    for (int f = 0; f < 3; ++f) engine.Frame(1.0 / 30);
    auto* next = gm.BG_Parent->GetComponent<Trevalon_Object>();
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, surface);
    EXPECT_EQ(next->tvl_trackParamsCPUbased, rec) << "the template's record, shared again";
    if (worker) {
      ASSERT_TRUE(rec->tvl_Thread);
      EXPECT_EQ(rec->tvl_Thread->Owner(), next);
    }
    EXPECT_EQ(Pressed(next), 0) << "a fresh road";
    tw::Input::Reset();
    tw::PlayerPrefs::Close();
    tw::PlayerPrefs::UseFolder("");
    tw::Services::Reset();
  }
}
