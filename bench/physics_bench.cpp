// Ray and sphere casts against the merged road of a 30-piece level.
//   cmake --build build --target benchmarks && ./build/bench/benchmarks --benchmark_filter=Physics
// "per_query" is the time of one cast (shown with SI prefixes: 1.2u = 1.2 microseconds).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/math/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Mesh.h"
#include "platform/scene/GameObject.h"

namespace {

constexpr int kPieces = 30;
constexpr float kPieceLength = 10.0f;
constexpr float kRoadWidth = 2.0f;
constexpr int kQueries = 100000;

/// One mesh holding `pieces` road pieces end to end: each a slab 2 wide, 10 long and 0.5 deep,
/// its top cut into half-unit cells (as the merged road of a level is: many small triangles).
tw::MeshPtr MergedRoad(int pieces = kPieces) {
  auto mesh = std::make_shared<tw::Mesh>("road");
  std::vector<tw::Vector3> v;
  std::vector<tw::Vector2> uv;
  std::vector<uint32_t> t;
  auto quad = [&](tw::Vector3 a, tw::Vector3 b, tw::Vector3 c, tw::Vector3 d) {
    auto base = static_cast<uint32_t>(v.size());
    for (tw::Vector3 p : {a, b, c, d}) {
      v.push_back(p);
      uv.push_back({p.x / kRoadWidth + 0.5f, p.z / (static_cast<float>(pieces) * kPieceLength)});
    }
    t.insert(t.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  };
  const float cell = 0.5f, h = kRoadWidth / 2, depth = 0.5f;
  for (int p = 0; p < pieces; ++p) {
    float z0 = p * kPieceLength, z1 = z0 + kPieceLength;
    for (float x = -h; x < h - 1e-4f; x += cell)
      for (float z = z0; z < z1 - 1e-4f; z += cell)
        quad({x, 0, z}, {x, 0, z + cell}, {x + cell, 0, z + cell}, {x + cell, 0, z});
    quad({-h, -depth, z0}, {-h, -depth, z1}, {-h, 0, z1}, {-h, 0, z0});          // left side
    quad({h, 0, z0}, {h, 0, z1}, {h, -depth, z1}, {h, -depth, z0});              // right side
    quad({-h, -depth, z1}, {h, -depth, z1}, {h, 0, z1}, {-h, 0, z1});            // end
    quad({-h, -depth, z0}, {h, -depth, z0}, {h, -depth, z1}, {-h, -depth, z1});  // bottom
  }
  mesh->SetVertices(std::move(v));
  mesh->SetUV(std::move(uv));
  mesh->SetTriangles(std::move(t));
  return mesh;
}

struct Level {
  tw::Engine engine;
  std::vector<tw::Vector3> points;
  tw::GameObject* player = nullptr;

  explicit Level(int pickups) {
    tw::Log::SetEchoToStderr(false);
    tw::GameObject::Create("road")->AddComponent<tw::MeshCollider>(MergedRoad());
    // Coins and obstacles standing on the road, as a built level has them.
    tw::Random::InitState(7);
    for (int i = 0; i < pickups; ++i) {
      auto* g = tw::GameObject::Create(i % 3 ? "coin" : "obstacle");
      g->transform()->SetPosition(
          {tw::Random::Range(-1.0f, 1.0f), 0.5f, tw::Random::Range(0.0f, kPieces * kPieceLength)});
      g->AddComponent<tw::BoxCollider>(tw::Vector3{0.4f, 0.4f, 0.4f})->SetIsTrigger(i % 3 != 0);
    }
    player = tw::GameObject::Create("player");
    player->AddComponent<tw::BoxCollider>(tw::Vector3{0.5f, 0.5f, 0.5f});
    player->transform()->SetPosition({0, 3, -5});
    for (int i = 0; i < kQueries; ++i)
      points.push_back({tw::Random::Range(-1.2f, 1.2f), 1.0f, tw::Random::Range(0.0f, kPieces * kPieceLength)});
    tw::Physics::SyncTransforms();
  }
};

void Report(benchmark::State& state) {
  state.counters["per_query"] =
      benchmark::Counter(kQueries, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

/// The road-under-player probe: from 1 above, straight down, 2 long, against all layers.
void BM_PhysicsRayDownRoad(benchmark::State& state) {
  Level level(static_cast<int>(state.range(0)));
  int hits = 0;
  for (auto _ : state)
    for (const tw::Vector3& p : level.points) hits += tw::Physics::Raycast(p, {0, -1, 0}, 2.0f);
  benchmark::DoNotOptimize(hits);
  Report(state);
}
BENCHMARK(BM_PhysicsRayDownRoad)->Arg(0)->Arg(600)->Unit(benchmark::kMillisecond);

/// The same with the full hit record (point, normal, triangle, texture coordinate).
void BM_PhysicsRayDownRoadRecord(benchmark::State& state) {
  Level level(0);
  tw::RaycastHit hit;
  float sum = 0;
  for (auto _ : state)
    for (const tw::Vector3& p : level.points)
      if (tw::Physics::Raycast(p, {0, -1, 0}, hit, 2.0f)) sum += hit.textureCoord.y;
  benchmark::DoNotOptimize(sum);
  Report(state);
}
BENCHMARK(BM_PhysicsRayDownRoadRecord)->Unit(benchmark::kMillisecond);

/// A ray with no end, as the painters cast them: the cast is cut to the level's extent.
void BM_PhysicsRayDownRoadUnbounded(benchmark::State& state) {
  Level level(600);
  int hits = 0;
  for (auto _ : state)
    for (const tw::Vector3& p : level.points) hits += tw::Physics::Raycast(p + tw::Vector3{0, 20, 0}, {0, -1, 0});
  benchmark::DoNotOptimize(hits);
  Report(state);
}
BENCHMARK(BM_PhysicsRayDownRoadUnbounded)->Unit(benchmark::kMillisecond);

/// A ray after the player moved: the world syncs the moved collider first.
void BM_PhysicsRayAfterPlayerMoved(benchmark::State& state) {
  Level level(600);
  int hits = 0;
  float z = 0;
  for (auto _ : state)
    for (const tw::Vector3& p : level.points) {
      level.player->transform()->SetPosition({0, 3, z += 0.001f});
      hits += tw::Physics::Raycast(p, {0, -1, 0}, 2.0f);
    }
  benchmark::DoNotOptimize(hits);
  Report(state);
}
BENCHMARK(BM_PhysicsRayAfterPlayerMoved)->Unit(benchmark::kMillisecond);

/// A sphere of radius 0.5 swept down onto the road from 2 above, 3 long.
void BM_PhysicsSphereCastDownRoad(benchmark::State& state) {
  Level level(static_cast<int>(state.range(0)));
  tw::RaycastHit hit;
  int hits = 0;
  for (auto _ : state)
    for (const tw::Vector3& p : level.points)
      hits += tw::Physics::SphereCast(p + tw::Vector3{0, 1, 0}, 0.5f, {0, -1, 0}, hit, 3.0f);
  benchmark::DoNotOptimize(hits);
  Report(state);
}
BENCHMARK(BM_PhysicsSphereCastDownRoad)->Arg(0)->Arg(600)->Unit(benchmark::kMillisecond);

/// Building the collider of a road of N pieces (168 triangles each) from its mesh, the tree
/// included: a level's first start does it once for its merged road. Each build's triangles are
/// new (one triangle's corners taken in another turn and one vertex moved a little), as a new
/// level's are: neither a refit nor a tree built before serves.
void BM_PhysicsRoadColliderBuild(benchmark::State& state) {
  tw::Engine engine;
  tw::Log::SetEchoToStderr(false);
  auto mesh = MergedRoad(static_cast<int>(state.range(0)));
  auto* collider = tw::GameObject::Create("road")->AddComponent<tw::MeshCollider>(mesh);
  std::vector<tw::Vector3> v = mesh->Vertices();
  std::vector<uint32_t> t = mesh->GetTriangles();
  int hits = 0;
  for (auto _ : state) {
    v[0].y += 1e-4f;
    std::rotate(t.begin(), t.begin() + 1, t.begin() + 3);
    mesh->SetVertices(v);
    mesh->SetTriangles(t);
    collider->SetSharedMesh(mesh);
    hits += tw::Physics::Raycast({0.1f, 1, 0.1f}, {0, -1, 0}, 2.0f);  // the shape is built by now
  }
  benchmark::DoNotOptimize(hits);
  state.counters["triangles"] = static_cast<double>(mesh->GetTriangles().size() / 3);
}
BENCHMARK(BM_PhysicsRoadColliderBuild)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
