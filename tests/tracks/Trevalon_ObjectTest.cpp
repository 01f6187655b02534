/*
 * Runs Trevalon_Object inside a live engine and compares what its tracks leave in the record's
 * stored vertices, in the shown mesh and in the collider. A track pressed on the main thread is in
 * the stored vertices when the call returns, while a worker takes it from a queue; in both cases
 * the mesh follows in a later frame. The tests therefore run a first frame, press, run more frames
 * (or wait for the worker) and only then read Shown. Frames last 1/30 s, on which the expected
 * smoothing and repair heights depend.
 */
#include "tracks/Trevalon_Object.h"

#include <gtest/gtest.h>

#include <mutex>
#include <random>

#include "SurfaceRig.h"
#include "platform/base/Log.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace tracks_test;
using tw::Vector3;

namespace {

/// Index of the grid vertex nearest to local (x, z).
size_t Nearest(const std::vector<Vector3>& v, float x, float z) {
  // Height is left out of the distance, so a pressed or raised vertex is still found by its place
  // on the grid. On a tie the lower index stays, and an empty list gives 0, which the caller must
  // not use as an index.
  size_t best = 0;
  for (size_t i = 1; i < v.size(); ++i)
    if ((Vector3(x, 0, z) - Vector3(v[i].x, 0, v[i].z)).SqrMagnitude() <
        (Vector3(x, 0, z) - Vector3(v[best].x, 0, v[best].z)).SqrMagnitude())
      best = i;
  return best;
}

// One track to press: the point in world space and the radius.
struct Request {
  Vector3 point;
  float size;
};

// The same seed gives the same stream, which lets two surfaces be fed identical requests. Points
// reach 4.5 from the origin, the half width of the 61 x 0.15 grid; on the default grid, which ends
// at 2, part of them land beside the surface.
std::vector<Request> RandomStream(int count, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> at(-4.5f, 4.5f), size(0.2f, 2.5f);
  std::vector<Request> out;
  // Braced lists are evaluated from left to right, so the draws come in the fixed order x, z,
  // size. The height 3 has no effect on the depth, as only horizontal distance counts.
  for (int k = 0; k < count; ++k) out.push_back({{at(rng), 3, at(rng)}, size(rng)});
  return out;
}

}  // namespace

// Both checks run within AddComponent, as the objects are active and no frame is run before the
// log is read. The capture has to exist before the first component is added.
TEST(Trevalon_Object, CreationChecksLogAndSwitchTheSurfaceOff) {
  tw::Engine engine;
  tw::LogCapture log;
  tw::GameObject* bare = tw::GameObject::Create("bare");
  auto* a = bare->AddComponent<Trevalon_Object>();
  EXPECT_TRUE(log.Has("Trevalon Object - there is no mesh renderer."));
  EXPECT_FALSE(a->Enabled());

  tw::GameObject* plain = tw::GameObject::Create("plain");
  plain->AddComponent<tw::MeshRenderer>();
  auto* b = plain->AddComponent<Trevalon_Object>();
  EXPECT_TRUE(log.Has("Trevalon Object - there is no material."));
  EXPECT_FALSE(b->Enabled());
  // A surface that fails its checks must not leave a collider behind on the object.
  EXPECT_EQ(plain->GetComponent<tw::MeshCollider>(), nullptr);
}

TEST(Trevalon_Object, ATrackShowsAfterTheFrameOnTheSurfacesOwnMeshAndTheTemplateMeshStays) {
  tw::Engine engine;
  Surface s;
  engine.Frame(1.0 / 30);
  const size_t centre = Nearest(s.Shown(), 0, 0);
  // The point lies 10 above the centre vertex, so the horizontal distance is 0 and the depth is
  // the full radius, 0.8 - 0.
  s.surface->fCPUbased_CreateTrack({0, 10, 0}, 0.8f, {0, -1, 0});
  EXPECT_NEAR(s.Stored()[centre].y, -0.8f, 1e-5);
  engine.Frame(1.0 / 30);
  EXPECT_NEAR(s.Shown()[centre].y, -0.8f, 1e-5);
  // The filter started out with the template's mesh; by now it must hold another one, or a press
  // would show on everything that shares the template.
  EXPECT_NE(s.go->GetComponent<tw::MeshFilter>()->sharedMesh(), s.shared);
  for (const Vector3& v : s.shared->Vertices()) ASSERT_EQ(v.y, 0) << "the template's mesh is never pressed";
}

TEST(Trevalon_Object, TheColliderAnswersARayAtThePressedDepth) {
  tw::Engine engine;
  Surface s;
  // The offset shifts the collider alone, so each expected height below is the offset minus the
  // depth: -0.35 - 0.8 = -1.15 at the centre and -0.35 - 0.4 = -0.75 at 0.4 from it.
  s.surface->tvl_Collider_ColliderOffset = {0, -0.35f, 0};
  s.surface->f_UpdateMeshCollider();
  engine.Frame(1.0 / 30);
  tw::RaycastHit hit;
  ASSERT_TRUE(tw::Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 20));
  EXPECT_NEAR(hit.point.y, -0.35f, 1e-4);
  // Kept from before the track, so that the pointer comparison at the end can tell a refit from a
  // new mesh.
  const tw::MeshPtr before = s.go->GetComponent<tw::MeshCollider>()->SharedMesh();

  s.surface->fCPUbased_CreateTrack({0, 0, 0}, 0.8f, {0, -1, 0});
  engine.Frame(1.0 / 30);
  ASSERT_TRUE(tw::Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 20));
  EXPECT_NEAR(hit.point.y, -1.15f, 1e-4);
  // Halfway out the track is half as deep; a sideways ray meets the wall of the dent.
  ASSERT_TRUE(tw::Physics::Raycast({0.4f, 5, 0}, {0, -1, 0}, hit, 20));
  EXPECT_NEAR(hit.point.y, -0.75f, 1e-3);
  // At height -0.9 the dent is 0.55 deep, which puts its walls at x = -0.25 and 0.25, both within
  // the ray's length of 4. Bounds left at the flat height of -0.35 would let the ray pass
  // underneath.
  EXPECT_TRUE(tw::Physics::Raycast({-2, -0.9f, 0}, {1, 0, 0}, hit, 4)) << "the tree above the dent was refitted";
  EXPECT_EQ(s.go->GetComponent<tw::MeshCollider>()->SharedMesh(), before) << "refitted, not rebuilt";
}

TEST(Trevalon_Object, TheWorkerGivesTheSameMeshAsTheMainThreadForTheSameRequests) {
  tw::Engine engine;
  // Both stand under a scaled, turned parent: the world scale counts on both paths.
  tw::GameObject* parent = tw::GameObject::Create("parent");
  parent->transform()->SetPosition({1, 0, -2});
  parent->transform()->SetLocalScale({1.5f, 1, 0.75f});
  parent->transform()->SetEulerAngles({0, 30, 0});
  Surface main(false, nullptr, 61, 0.15f, parent->transform());
  Surface worker(true, nullptr, 61, 0.15f, parent->transform());
  // Without a pause between rounds the worker gets through the long queue well within the 10 s
  // that WaitForWorker allows.
  worker.rec->tvl_ThreadSleep = 0;
  engine.Frame(1.0 / 30);
  ASSERT_TRUE(worker.rec->tvl_Thread && worker.rec->tvl_Thread->Running());

  const auto stream = RandomStream(1000, 3);
  for (const Request& r : stream) {
    main.surface->fCPUbased_CreateTrack(r.point, r.size, {0, -0.6f, 0});
    worker.surface->fCPUbased_CreateTrack(r.point, r.size, {0, -0.6f, 0});
  }
  // A burst of 1000 requests: every one is applied (queued, none lost), in order.
  ASSERT_TRUE(worker.WaitForWorker(engine, stream.size()));
  {
    // The worker's counters are read under the record's lock. WaitForWorker accepts any count from
    // the wanted one upwards, so the exact number is checked here.
    std::lock_guard<std::mutex> lock(worker.rec->lock);
    EXPECT_EQ(worker.rec->tvl_Thread->AppliedLocked(), stream.size());
  }
  // The comparison is exact, without tolerance: the worker has to use the same arithmetic in the
  // same order as the main thread.
  EXPECT_EQ(worker.Stored(), main.Stored());
  EXPECT_EQ(worker.Shown(), main.Shown()) << "the mesh shows the last request, not one behind";
  // Two untouched flat meshes would also be equal, so more than 1000 of the 3721 vertices must
  // really have been pressed.
  int pressed = 0;
  for (const Vector3& v : main.Shown()) pressed += v.y < 0;
  EXPECT_GT(pressed, 1000);
}

TEST(Trevalon_Object, AnUpwardTrackRaisesOnTheWorkerAsOnTheMainThread) {
  tw::Engine engine;
  Surface main(false), worker(true);
  // The record's direction is set to agree with the one passed to each call.
  for (Surface* s : {&main, &worker}) s->rec->tvl_Direction = {0, 1, 0};
  engine.Frame(1.0 / 30);
  for (Surface* s : {&main, &worker}) {
    s->surface->fCPUbased_CreateTrack({0, 0, 0}, 0.8f, {0, 1, 0});
    // The smaller track lies inside the first and moves no vertex, since 0.4 - d is below 0.8 - d
    // everywhere. The worker must still count it, or the wait for 2 would time out.
    s->surface->fCPUbased_CreateTrack({0, 0, 0}, 0.4f, {0, 1, 0});
  }
  ASSERT_TRUE(worker.WaitForWorker(engine, 2));
  const size_t centre = Nearest(main.Shown(), 0, 0);
  EXPECT_NEAR(main.Shown()[centre].y, 0.8f, 1e-5);
  EXPECT_EQ(worker.Shown(), main.Shown());
}

TEST(Trevalon_Object, AResetIsNotUndoneByTheRequestsBeforeIt) {
  tw::Engine engine;
  Surface main(false), worker(true), fresh(false);
  engine.Frame(1.0 / 30);
  for (Surface* s : {&main, &worker}) {
    for (const Request& r : RandomStream(50, 9)) s->surface->fCPUbased_CreateTrack(r.point, r.size, {0, -1, 0});
    // The reset comes while the worker may still have most of the 50 requests queued. The track
    // after it is what makes the mesh take the reset vertices too.
    s->surface->fCPUbased_ResetSurface();
    s->surface->fCPUbased_CreateTrack({1, 0, 1}, 0.6f, {0, -1, 0});
  }
  fresh.surface->fCPUbased_CreateTrack({1, 0, 1}, 0.6f, {0, -1, 0});
  // How many earlier requests were applied before the reset depends on timing, so only one is
  // asked for; the empty queue that WaitForWorker also demands marks the real end.
  ASSERT_TRUE(worker.WaitForWorker(engine, 1));
  // Extra frames give a late press from before the reset the chance to show up.
  for (int k = 0; k < 5; ++k) engine.Frame(1.0 / 30);
  EXPECT_EQ(main.Stored(), fresh.Stored());
  EXPECT_EQ(worker.Stored(), fresh.Stored()) << "no request from before the reset pressed after it";
  EXPECT_EQ(worker.Shown(), fresh.Shown());
  EXPECT_EQ(main.Shown(), fresh.Shown()) << "the tracks from before the reset are gone from the mesh";
}

// Tracks in many places over many frames: the collider answers every ray as one built afresh from
// the shown mesh does, and the shown normals are the mesh's own.
TEST(Trevalon_Object, TheColliderFollowsEveryTrackOfEveryFrame) {
  // The halved sizes give radii from 0.1 to 1.25, so the dents stay local and differ from frame to
  // frame.
  tw::Engine engine;
  Surface s;
  s.surface->f_UpdateMeshCollider();
  engine.Frame(1.0 / 30);
  for (const Request& r : RandomStream(24, 4)) {
    s.surface->fCPUbased_CreateTrack(r.point, 0.5f * r.size, {0, -1, 0});
    engine.Frame(1.0 / 30);
  }
  ASSERT_EQ(s.Shown(), s.Stored());
  EXPECT_EQ(s.go->GetComponent<tw::MeshCollider>()->SharedMesh()->Vertices(), s.Shown());
  // A deep copy of the shown mesh, from which a second collider is built in one go as the
  // reference. It stands 20 away so that neither collider meets the other's rays.
  auto fresh = std::make_shared<tw::Mesh>(*s.go->GetComponent<tw::MeshFilter>()->sharedMesh());
  tw::GameObject* other = tw::GameObject::Create("fresh");
  other->transform()->SetPosition({20, 0, 0});
  other->AddComponent<tw::MeshCollider>(fresh);
  std::mt19937 rng(2);
  // Staying within 1.9 keeps the rays off the grid's edge at 2, where a hit would be uncertain.
  std::uniform_real_distribution<float> at(-1.9f, 1.9f);
  for (int q = 0; q < 200; ++q) {
    const float x = at(rng), z = at(rng);
    tw::RaycastHit a, b;
    ASSERT_TRUE(tw::Physics::Raycast({x, 5, z}, {0, -1, 0}, a, 20)) << q;
    ASSERT_TRUE(tw::Physics::Raycast({x + 20, 5, z}, {0, -1, 0}, b, 20)) << q;
    ASSERT_NEAR(a.point.y, b.point.y, 1e-5) << q;
  }
  // Recomputing all normals on another copy shows whether those kept up frame by frame are exactly
  // equal.
  tw::Mesh whole(*fresh);
  whole.RecalculateNormals();
  EXPECT_EQ(fresh->Normals(), whole.Normals());
}

TEST(Trevalon_Object, AResetAloneLeavesTheMeshShowingTheOldTracks) {
  tw::Engine engine;
  Surface s;
  engine.Frame(1.0 / 30);
  s.surface->fCPUbased_CreateTrack({0, 0, 0}, 0.8f, {0, -1, 0});
  engine.Frame(1.0 / 30);
  // The reset puts the stored vertices back but does not by itself make the mesh take them; a
  // later track does.
  s.surface->fCPUbased_ResetSurface();
  engine.Frame(1.0 / 30);
  const size_t centre = Nearest(s.Shown(), 0, 0);
  EXPECT_EQ(s.Stored()[centre].y, 0);
  EXPECT_NEAR(s.Shown()[centre].y, -0.8f, 1e-5);
}

TEST(Trevalon_Object, OneWorkerPerRecordAndItEndsWithItsSurface) {
  tw::Engine engine;
  // Both surfaces get this one record, and with it a single slot for a worker.
  auto shared = std::make_shared<TrackParams_CPUbased>();
  Surface first(true, shared);
  engine.Frame(1.0 / 30);
  ASSERT_TRUE(shared->tvl_Thread);
  EXPECT_EQ(shared->tvl_Thread->Owner(), first.surface);

  // A second surface starting a worker on the same record stops and joins the first one.
  Surface second(true, shared);
  engine.Frame(1.0 / 30);
  ASSERT_TRUE(shared->tvl_Thread);
  EXPECT_EQ(shared->tvl_Thread->Owner(), second.surface);

  // The first surface's destruction leaves the second's worker alone; the second's ends it.
  tw::Destroy(first.go);
  engine.Frame(1.0 / 30);
  ASSERT_TRUE(shared->tvl_Thread);
  // A track that arrives shows that the remaining worker still does its job, not merely that the
  // pointer is set.
  second.surface->fCPUbased_CreateTrack({0, 0, 0}, 0.5f, {0, -1, 0});
  ASSERT_TRUE(second.WaitForWorker(engine, 1));
  tw::Destroy(second.go);
  engine.Frame(1.0 / 30);
  EXPECT_FALSE(shared->tvl_Thread) << "stopped and joined when its surface is destroyed";
}

TEST(Trevalon_Object, AReloadingLevelStopsThePreviousSurfacesWorkerBeforeTheRecordIsRefilled) {
  tw::Engine engine;
  Surface old(true);
  engine.Frame(1.0 / 30);
  ASSERT_TRUE(old.rec->tvl_Thread);
  // What the level build does before it refills the shared record for the new surface.
  Trevalon_Object::DetachRecordsFromOthers(old.rec, nullptr);
  EXPECT_FALSE(old.rec->tvl_Thread);
  EXPECT_FALSE(old.surface->Enabled());
  EXPECT_FALSE(old.surface->tvl_trackParamsCPUbased);
}

TEST(Trevalon_Object, SmoothingEasesTheMeshTowardTheTracksAndRepairEasesThemBack) {
  tw::Engine engine;
  Surface eased;
  eased.rec->tvl_CustomInteractionSpeed = true;  // rate 1.5: 5% of the way per 1/30 s frame
  Surface repaired;
  repaired.rec->tvl_RepairSurface = true;  // rate 0.5: 1/60 of the way per frame
  engine.Frame(1.0 / 30);
  const size_t centre = Nearest(eased.Shown(), 0, 0);
  eased.surface->fCPUbased_CreateTrack({0, 0, 0}, 0.8f, {0, -1, 0});
  repaired.surface->fCPUbased_CreateTrack({0, 0, 0}, 0.8f, {0, -1, 0});
  engine.Frame(1.0 / 30);
  EXPECT_NEAR(eased.Shown()[centre].y, -0.8f * 0.05f, 1e-4);
  // Repair eases the stored vertices themselves, so the mesh, which is not smoothed here, shows
  // the same height.
  EXPECT_NEAR(repaired.Stored()[centre].y, -0.8f * (1 - 1.0f / 60), 1e-4);
  EXPECT_NEAR(repaired.Shown()[centre].y, repaired.Stored()[centre].y, 1e-6);
  // Repair leaves (59/60)^401 of the 0.8, about 0.00095, which is just inside the tolerance of
  // 0.001; noticeably fewer frames would fail.
  for (int k = 0; k < 400; ++k) engine.Frame(1.0 / 30);
  EXPECT_NEAR(eased.Shown()[centre].y, -0.8f, 1e-4);
  EXPECT_NEAR(repaired.Shown()[centre].y, 0, 1e-3);
}

// Continuous smoothing eases the base of later tracks with the shown mesh, so that a track
// pressed again where one has settled goes deeper; plain smoothing eases a copy of the mesh, and
// a track pressed again from the unchanged base goes no deeper.
TEST(Trevalon_Object, ContinuousSmoothingEasesTheBaseSoThatTracksBuildOnOneAnother) {
  // The second track is measured from the base. Plain smoothing leaves that at 0, giving -0.8
  // again; continuous smoothing has brought it to -0.8, giving -1.6.
  struct Case {
    bool continuous;
    float baseAfterOneFrame, settledAgain;  // centre heights
  };
  for (const Case c : {Case{false, 0, -0.8f}, Case{true, -0.8f * 0.05f, -1.6f}}) {
    SCOPED_TRACE(c.continuous ? "continuous" : "plain");
    tw::Engine engine;
    Surface s;
    s.rec->tvl_CustomInteractionSpeed = true;  // rate 1.5: 5% of the way per 1/30 s frame
    s.rec->tvl_ContinuousEffect = c.continuous;
    engine.Frame(1.0 / 30);
    const size_t centre = Nearest(s.Shown(), 0, 0);
    // Reads the height afresh on each call, under the lock that guards the record's vertex lists.
    auto base = [&] {
      std::lock_guard<std::mutex> lock(s.rec->lock);
      return s.rec->originalVertices[centre].y;
    };
    s.surface->fCPUbased_CreateTrack({0, 0, 0}, 0.8f, {0, -1, 0});
    engine.Frame(1.0 / 30);
    EXPECT_NEAR(s.Shown()[centre].y, -0.8f * 0.05f, 1e-4) << "a twentieth of the way";
    EXPECT_NEAR(base(), c.baseAfterOneFrame, 1e-4);
    for (int k = 0; k < 400; ++k) engine.Frame(1.0 / 30);
    EXPECT_NEAR(s.Shown()[centre].y, -0.8f, 1e-4) << "settled";
    s.surface->fCPUbased_CreateTrack({0, 0, 0}, 0.8f, {0, -1, 0});
    for (int k = 0; k < 400; ++k) engine.Frame(1.0 / 30);
    EXPECT_NEAR(s.Shown()[centre].y, c.settledAgain, 1e-3) << "the same track again";
  }
}

TEST(Trevalon_Object, ContactsPressTracksWithTheirOwnRadiusAndRespectTheMinimumSpeed) {
  tw::Engine engine;
  Surface s(false, nullptr, 41, 0.1f);
  Surface still(false, nullptr, 41, 0.1f);
  // Moved 20 aside so that each ball touches one surface only.
  still.go->transform()->SetPosition({20, 0, 0});
  still.rec->tvl_MinimumForceDetection = 1000;  // nothing here moves that fast
  for (Vector3 at : {Vector3{0, 1, 0}, Vector3{20, 1, 0}}) {
    tw::GameObject* ball = tw::GameObject::Create("ball");
    ball->transform()->SetPosition(at);
    ball->AddComponent<tw::SphereCollider>(0.5f);
    ball->AddComponent<tw::Rigidbody>();
  }
  for (int k = 0; k < 60; ++k) engine.Frame(1.0 / 30);
  const size_t centre = Nearest(s.Shown(), 0, 0);
  // A unit-scale ball presses with 0.25 x sqrt 3; the shared record keeps its own radius.
  EXPECT_LT(s.Shown()[centre].y, -0.2f);
  EXPECT_EQ(s.Shown()[Nearest(s.Shown(), 1.0f, 0)].y, 0) << "well beyond 0.433 of the contacts";
  // The contact's radius must not be written to the record, where it would change later tracks.
  EXPECT_FLOAT_EQ(s.rec->tvl_Radius, 0.8f);
  for (const Vector3& v : still.Shown()) ASSERT_EQ(v.y, 0) << "too slow for the minimum";
}
