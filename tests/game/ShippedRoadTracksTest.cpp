// The shipped scene's road surface takes the characters' tracks from their emitters, on the
// main thread and on its worker, only while a run goes; a level reset leaves one worker, the
// new surface's.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "RunEnvironment.h"
#include "core/GameManager.h"
#include "game/GameScene.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "tracks/Trevalon_Object.h"
#include "tracks/Trevalon_Track.h"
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

/// Whether the shown road is lowered by more than 0.1 within 0.5 (across the ground) of a point.
bool PressedNear(Trevalon_Object* surface, tw::Vector3 at) {
  const auto& shown = surface->gameObject()->GetComponent<tw::MeshFilter>()->sharedMesh()->Vertices();
  const auto& start = surface->tvl_trackParamsCPUbased->startingVertices;
  for (size_t i = 0; i < shown.size() && i < start.size(); ++i) {
    const float dx = start[i].x - at.x, dz = start[i].z - at.z;
    if (dx * dx + dz * dz < 0.25f && shown[i].y < start[i].y - 0.1f) return true;
  }
  return false;
}

/// Whether both characters' emitters are switched on.
bool EmittersOn(GameManager& gm) {
  bool on = true;
  for (tw::GameObject* ch : {gm.Char1M.get(), gm.Char2M.get()}) {
    auto* emitter = ch->GetComponent<Trevalon_Track>();
    EXPECT_NE(emitter, nullptr) << ch->name;
    on = on && emitter && emitter->Enabled();
  }
  return on;
}

}  // namespace

TEST(ShippedRoadTracks, TheRoadTakesTheCharactersTracksWithAndWithoutTheWorker) {
  for (bool worker : {false, true}) {
    tw::test::RunEnvironment env;  // a folder of its own: tests run side by side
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

    // Waiting for the first touch: no run, no ruts.
    for (int f = 0; f < 20; ++f) engine.Frame(1.0 / 30);
    auto* surface = gm.BG_Parent->GetComponent<Trevalon_Object>();
    ASSERT_NE(surface, nullptr);
    EXPECT_FALSE(EmittersOn(gm));
    EXPECT_EQ(Pressed(surface), 0) << "before the run";

    tw::InputEvent down;
    down.kind = tw::InputEvent::Kind::TouchDown;
    down.position = {270, 480};
    tw::Input::Queue(down);
    // Where each character was, every tenth frame of the run (the last few are left out: the
    // worker's presses show a frame or two later).
    std::vector<tw::Vector3> path[2];
    for (int f = 0; f < 150; ++f) {
      engine.Frame(1.0 / 30);
      if (f >= 20 && f % 10 == 0 && f < 140) {
        path[0].push_back(gm.Char1M->transform()->Position());
        path[1].push_back(gm.Char2M->transform()->Position());
      }
    }
    EXPECT_TRUE(EmittersOn(gm));

    const TrackParamsCPUPtr rec = surface->tvl_trackParamsCPUbased;
    ASSERT_TRUE(rec);
    EXPECT_EQ(static_cast<bool>(rec->tvl_Thread), worker);
    if (worker) {
      // The frames ran faster than real time: let the worker catch up (it pauses between
      // sweeps), then one frame hands its result to the mesh.
      for (int i = 0; i < 500; ++i) {
        {
          std::lock_guard<std::mutex> lock(rec->lock);
          if (rec->tvl_Thread->PendingLocked() == 0) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      engine.Frame(1.0 / 30);
    }
    EXPECT_GT(Pressed(surface), 50) << (worker ? "worker" : "main thread");
    // A rut behind each character, all along its path.
    for (int k = 0; k < 2; ++k)
      for (const tw::Vector3& at : path[k])
        EXPECT_TRUE(PressedNear(surface, at)) << "character " << k + 1 << " at " << at.x << ", " << at.z << " ("
                                              << (worker ? "worker" : "main thread") << ")";

    // The run ends (a finish or a failure stops the forward motion first): the emitters go off.
    tw::InputEvent up = down;
    up.kind = tw::InputEvent::Kind::TouchUp;
    tw::Input::Queue(up);
    gm.Moving = -2;
    engine.Frame(1.0 / 30);
    EXPECT_FALSE(EmittersOn(gm)) << "the run has ended";

    // A level reset (the touch let go, so no new run starts): the old surface's worker is
    // joined, the new surface starts its own.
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
    EXPECT_FALSE(EmittersOn(gm)) << "no run after the reset";
    EXPECT_EQ(Pressed(next), 0) << "a fresh road";
  }
}
