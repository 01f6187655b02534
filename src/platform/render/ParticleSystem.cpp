/*
 * Runs a particle effect on the CPU and turns its particles into camera-facing quads. LateUpdate
 * starts a pending auto-play and hands the frame time to Simulate, which steps the live particles
 * first and then spawns new ones through Emit and EmitOne. Playing and emitting are separate
 * states, so an effect that has stopped emitting runs on until its last particle is gone. Rand01
 * draws from a state kept per system, so the order of draws decides what a fixed seed produces.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Random.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace tw {

namespace {
constexpr float kGravity = 9.81f;
// Shared by all systems. With a step function set, the hook takes over moving the particles of
// systems that have collision enabled.
ParticleSystem::CollisionHook g_collisionHook;
}  // namespace

void ParticleSystem::SetCollisionHook(CollisionHook hook) { g_collisionHook = hook; }

float ParticleSystem::Rand01() {
  // xorshift64*: small, fast and the same on every platform.
  uint64_t& s = rng_.value;
  // A zero state would stay zero through the shifts and the multiplication.
  if (s == 0) s = 0x9E3779B97F4A7C15ull;
  s ^= s >> 12;
  s ^= s << 25;
  s ^= s >> 27;
  uint64_t r = s * 2685821657736338717ull;
  return static_cast<float>((r >> 40) & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

void ParticleSystem::OnEnable() { autoPlayPending_.value = true; }

void ParticleSystem::OnDisable() {
  // A hidden effect starts afresh when shown again.
  playing_.value = false;
  emittingNow_.value = false;
  particles_->clear();
}

void ParticleSystem::Play() {
  if (*playing_ && !*paused_ && *emittingNow_) return;
  // Resuming keeps the cycle, the random state and whether it was emitting. Everything past this
  // branch is a restart, which leaves live particles in place.
  if (*paused_ && *playing_) {
    paused_.value = false;
    return;
  }
  paused_.value = false;
  playing_.value = true;
  emittingNow_.value = true;
  cycleTime_.value = 0;
  emitAccumulator_.value = 0;
  nextBurst_.value = 0;
  // The added low bit keeps the state from being 0, which Emit reads as unseeded: seed 0 becomes
  // 1, seed 5 becomes 11.
  rng_.value =
      useFixedSeed ? (static_cast<uint64_t>(randomSeed) << 1 | 1) : (static_cast<uint64_t>(Random::NextU32()) << 1 | 1);
  delayLeft_.value = 0;
  delayLeft_.value = Pick(startDelay);
  // Simulate walks the bursts with a single index, which needs them in time order.
  std::stable_sort(bursts.begin(), bursts.end(),
                   [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
}

void ParticleSystem::Stop() { emittingNow_.value = false; }

void ParticleSystem::Clear() { particles_->clear(); }

void ParticleSystem::Emit(int count) {
  if (rng_.value == 0)
    rng_.value = useFixedSeed ? (static_cast<uint64_t>(randomSeed) << 1 | 1)
                              : (static_cast<uint64_t>(Random::NextU32()) << 1 | 1);
  for (int i = 0; i < count; ++i) EmitOne();
  if (count > 0 && !*playing_) {
    // Emitted particles live out their life even without a cycle running.
    playing_.value = true;
    emittingNow_.value = false;
  }
}

void ParticleSystem::EmitOne() {
  // At the cap the particle is dropped before any random draw.
  if (static_cast<int>(particles_->size()) >= maxParticles) return;
  Vector3 pos, dir{0, 0, 1};
  switch (shapeType) {
    case ParticleSystemShapeType::Sphere:
    case ParticleSystemShapeType::Hemisphere: {
      float z = Rand01() * 2 - 1, phi = Rand01() * 2 * Mathf::PI;
      float r = std::sqrt(std::max(0.0f, 1 - z * z));
      dir = {r * std::cos(phi), r * std::sin(phi), z};
      if (shapeType == ParticleSystemShapeType::Hemisphere) dir.z = std::fabs(dir.z);
      // The cube root fills the volume evenly: an eighth of it lies within half the radius, and a
      // draw of 0.125 gives 0.5.
      float radial = emitFromShell ? 1.0f : std::cbrt(Rand01());
      pos = dir * (shapeRadius * radial);
      break;
    }
    case ParticleSystemShapeType::Cone: {
      float f = emitFromShell ? 1.0f : std::sqrt(Rand01()), phi = Rand01() * 2 * Mathf::PI;
      pos = {std::cos(phi) * f * shapeRadius, std::sin(phi) * f * shapeRadius, 0};
      // The tilt grows with the distance from the axis: straight ahead at the centre, the full
      // shapeAngle at the rim.
      float a = shapeAngle * Mathf::Deg2Rad * f;
      dir = {std::cos(phi) * std::sin(a), std::sin(phi) * std::sin(a), std::cos(a)};
      break;
    }
    case ParticleSystemShapeType::Box:
      pos = {(Rand01() - 0.5f) * shapeBoxSize.x, (Rand01() - 0.5f) * shapeBoxSize.y,
             (Rand01() - 0.5f) * shapeBoxSize.z};
      break;
  }
  Particle p;
  float speed = Pick(startSpeed);
  // World particles use the transform once, here, and then no longer follow the object; local ones
  // are transformed when drawn.
  if (simulationSpace == ParticleSystemSimulationSpace::World && gameObject()) {
    Transform* t = transform();
    p.position = t->TransformPoint(pos);
    p.velocity = t->TransformDirection(dir) * speed;
  } else {
    p.position = pos;
    p.velocity = dir * speed;
  }
  float c = Rand01();
  p.color = Color::Lerp(startColor.min, startColor.max, c);
  p.size = Pick(startSize);
  p.rotation = Pick(startRotation);
  p.angularVelocity = Pick(angularVelocity);
  // Keeps the division by lifetime in MeshForCamera away from zero.
  p.lifetime = std::max(1e-4f, Pick(startLifetime));
  p.age = 0;
  particles_->push_back(p);
}

void ParticleSystem::LateUpdate() {
  if (*autoPlayPending_) {
    autoPlayPending_.value = false;
    if (playOnAwake && !*playing_) Play();
  }
  Simulate(Time::DeltaTime());
}

void ParticleSystem::Simulate(float dt) {
  if (*paused_ || dt < 0) return;
  auto& ps = *particles_;
  Vector3 gravity = Vector3::down() * (kGravity * gravityModifier);
  if (simulationSpace == ParticleSystemSimulationSpace::Local && gameObject())
    gravity = transform()->InverseTransformDirection(gravity);
  // Here drag is the share of speed kept per second: 0.25 over half a second keeps 0.5, so two
  // half steps damp as much as one whole step. From 1 upwards nothing is lost.
  float keep = drag >= 1.0f ? 1.0f : std::pow(std::max(drag, 0.0f), dt);
  const bool colliding = collisionEnabled && g_collisionHook.step;
  for (Particle& p : ps) {
    p.age += dt;
    p.velocity = (p.velocity + gravity * dt) * keep;
    if (!colliding) p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
  }
  if (colliding) {
    g_collisionHook.step(*this, ps, *collisionEvents_, dt);
  } else {
    // Otherwise GetCollisionEvents would still report the contacts of an earlier step.
    collisionEvents_->clear();
  }
  ps.erase(std::remove_if(ps.begin(), ps.end(), [](const Particle& p) { return p.age >= p.lifetime; }), ps.end());
  if (colliding && sendCollisionMessages && !collisionEvents_->empty() && g_collisionHook.sendMessages)
    g_collisionHook.sendMessages(*this);

  if (*playing_ && *emittingNow_) {
    // A delay that ends within the step uses only its part: with 0.25 left and dt 1, the cycle
    // gets 0.75.
    double left = dt;
    if (*delayLeft_ > 0) {
      double d = std::min<double>(left, *delayLeft_);
      delayLeft_.value -= d;
      left -= d;
    }
    while (*delayLeft_ <= 0 && *emittingNow_) {
      double cycleLeft = duration - *cycleTime_;
      // A pass stops at the end of the cycle. With duration 1, cycle time 0.75 and 0.5 to spend, a
      // looping system takes 0.25, starts again at 0 and takes the other 0.25.
      double step = std::min(left, std::max(0.0, cycleLeft));
      double to = *cycleTime_ + step;
      // Bursts fire once per cycle, when the cycle time reaches them.
      for (; *nextBurst_ < bursts.size() && bursts[*nextBurst_].time <= to; ++nextBurst_.value)
        Emit(bursts[*nextBurst_].count);
      // The fraction carries over: at rate 10 and steps of 0.25 the sum is 2.5, so 2 go out, then
      // 0.5 + 2.5 gives 3.
      emitAccumulator_.value += rateOverTime * step;
      int n = static_cast<int>(std::floor(*emitAccumulator_));
      if (n > 0) {
        emitAccumulator_.value -= n;
        Emit(n);
      }
      cycleTime_.value = to;
      left -= step;
      if (*cycleTime_ >= duration) {
        if (loop && duration > 0) {
          cycleTime_.value = 0;
          nextBurst_.value = 0;
        } else {
          emittingNow_.value = false;
        }
      }
      if (left <= 0 || duration <= 0) break;
    }
  }
  if (*playing_ && !*emittingNow_ && ps.empty()) playing_.value = false;
}

int ParticleSystem::GetCollisionEvents(const GameObject* other, std::vector<ParticleCollisionEvent>& out) const {
  out.clear();
  for (const ParticleCollisionEvent& e : *collisionEvents_)
    if (!other || e.other.rawTarget() == other) out.push_back(e);
  return static_cast<int>(out.size());
}

Bounds ParticleSystem::bounds() const {
  Bounds b;
  bool local = simulationSpace == ParticleSystemSimulationSpace::Local;
  const Transform* t = transform();
  b.center = t->Position();
  float maxSize = 0;
  for (const Particle& p : *particles_) {
    b.Encapsulate(local ? t->TransformPoint(p.position) : p.position);
    maxSize = std::max(maxSize, p.size);
  }
  b.extents = b.extents + Vector3::one() * maxSize;
  return b;
}

std::shared_ptr<Mesh> ParticleSystem::MeshForCamera(const Camera& camera, Matrix4x4& objectToWorld) {
  objectToWorld = Matrix4x4::identity();
  const auto& ps = *particles_;
  if (ps.empty()) return nullptr;
  bool local = simulationSpace == ParticleSystemSimulationSpace::Local;
  const Transform* t = transform();
  Vector3 right = camera.transform()->Right(), up = camera.transform()->Up(), fwd = camera.transform()->Forward();

  struct Item {
    Vector3 pos;
    float depth;
    const Particle* p;
  };
  std::vector<Item> items;
  items.reserve(ps.size());
  for (const Particle& p : ps) {
    Vector3 w = local ? t->TransformPoint(p.position) : p.position;
    items.push_back({w, Vector3::Dot(w - camera.Position(), fwd), &p});
  }
  // Far particles first so that blending layers them correctly.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });

  std::vector<Vector3> verts;
  std::vector<Color> cols;
  std::vector<Vector2> uvs;
  std::vector<uint32_t> tris;
  verts.reserve(items.size() * 4);
  cols.reserve(items.size() * 4);
  uvs.reserve(items.size() * 4);
  tris.reserve(items.size() * 6);
  for (const Item& it : items) {
    const Particle& p = *it.p;
    float life = Mathf::Clamp01(p.age / p.lifetime);
    Color c = p.color;
    if (colorOverLifetimeEnabled)
      c = c * (colorOverLifetime ? colorOverLifetime(life)
                                 : Color::Lerp(colorOverLifetimeStart, colorOverLifetimeEnd, life));
    float size = p.size;
    if (sizeOverLifetimeEnabled) size *= Mathf::Lerp(sizeOverLifetimeStart, sizeOverLifetimeEnd, life);
    float h = size * 0.5f;
    float a = p.rotation * Mathf::Deg2Rad, ca = std::cos(a), sa = std::sin(a);
    // Turns the camera's axes by the particle's rotation within the view plane, scaled so that a
    // corner lies half a size out along both.
    Vector3 r = (right * ca + up * sa) * h, u = (up * ca - right * sa) * h;
    auto k = static_cast<uint32_t>(verts.size());
    verts.insert(verts.end(), {it.pos - r - u, it.pos + r - u, it.pos + r + u, it.pos - r + u});
    cols.insert(cols.end(), {c, c, c, c});
    uvs.insert(uvs.end(), {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)});
    // Bottom left, top right, bottom right runs clockwise as the camera sees it, the front side by
    // the rule in RecalculateNormals.
    tris.insert(tris.end(), {k, k + 2, k + 1, k, k + 3, k + 2});
  }
  // One mesh per system is refilled on each call that has particles, so a call for another camera
  // replaces what an earlier caller was given.
  if (!*mesh_) {
    mesh_.value = std::make_shared<Mesh>("particles");
    mesh_.value->MarkDynamic();
  }
  (*mesh_)->Assign(std::move(verts), std::move(cols), std::move(uvs), std::move(tris));
  return *mesh_;
}

}  // namespace tw
