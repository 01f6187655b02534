#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/ParticleCollisionEvent.h"
#include "platform/render/Renderer.h"

namespace tw {

/// A value picked at random between two bounds (equal bounds give a constant).
struct MinMaxFloat {
  float min = 0, max = 0;
  constexpr MinMaxFloat() = default;
  constexpr MinMaxFloat(float v) : min(v), max(v) {}
  constexpr MinMaxFloat(float lo, float hi) : min(lo), max(hi) {}
};

/// A colour picked at random between two colours.
struct MinMaxColor {
  Color min = Color::white(), max = Color::white();
  constexpr MinMaxColor() = default;
  constexpr MinMaxColor(Color c) : min(c), max(c) {}
  constexpr MinMaxColor(Color a, Color b) : min(a), max(b) {}
};

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemShapeType { Sphere, Hemisphere, Cone, Box };

/// `count` particles at `time` seconds into each cycle.
struct ParticleBurst {
  float time = 0;
  int count = 1;
};

/// Particles: emitted over time and in bursts from a shape, moving with their start speed and
/// gravity, fading through colour and size over their life, drawn as camera-facing quads with
/// the material (vertex colour times "_Color" times "_MainTex"). Simulated in LateUpdate with
/// the frame's game time.
class ParticleSystem final : public Renderer {
  TW_COMPONENT(ParticleSystem)
 public:
  ParticleSystem() = default;
  ParticleSystem(const ParticleSystem&) = default;

  // Main settings.
  float duration = 5.0f;  ///< length of one cycle, seconds
  bool loop = true;
  /// Starts playing at the first frame after the object is shown (so settings made right after
  /// adding the component apply).
  bool playOnAwake = true;
  MinMaxFloat startDelay{0.0f};
  MinMaxFloat startLifetime{5.0f};
  MinMaxFloat startSpeed{5.0f};
  MinMaxFloat startSize{1.0f};
  MinMaxFloat startRotation{0.0f};    ///< degrees, about the view axis
  MinMaxFloat angularVelocity{0.0f};  ///< degrees per second
  MinMaxColor startColor;
  float gravityModifier = 0.0f;  ///< times 9.81 down
  ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
  int maxParticles = 1000;

  // Emission.
  float rateOverTime = 10.0f;  ///< particles per second
  std::vector<ParticleBurst> bursts;

  // Shape (in the object's space; particles move away from the centre or along the cone).
  ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
  float shapeRadius = 1.0f;
  float shapeAngle = 25.0f;  ///< cone half angle, degrees
  Vector3 shapeBoxSize{1, 1, 1};
  /// Emit from the shape's surface only (sphere/hemisphere).
  bool emitFromShell = false;

  // Over lifetime (t = 0 at birth .. 1 at death).
  bool colorOverLifetimeEnabled = false;
  Color colorOverLifetimeStart = Color::white();
  Color colorOverLifetimeEnd = Color::white();
  /// Used instead of the start/end pair when set.
  std::function<Color(float)> colorOverLifetime;
  bool sizeOverLifetimeEnabled = false;
  float sizeOverLifetimeStart = 1.0f;
  float sizeOverLifetimeEnd = 1.0f;
  /// Speed kept per second (1 keeps all; 0.5 halves it each second).
  float drag = 1.0f;

  // Collision with the physics world (through the collision hook).
  bool collisionEnabled = false;
  /// Layers the particles collide with (every layer but "Ignore Raycast" by default).
  int collisionLayers = ~(1 << 2);
  /// Speed kept along the normal after a bounce (0 stops there, 1 bounces fully).
  float collisionBounce = 0.5f;
  /// Speed kept along the surface after a bounce.
  float collisionDampen = 1.0f;
  /// Share of its whole life a particle loses at each collision (1 ends it there).
  float collisionLifetimeLoss = 0.0f;
  /// Send OnParticleCollision to the objects met and to this system's object.
  bool sendCollisionMessages = false;

  /// The collision events of the last step with `other` (every event when `other` is null),
  /// written into `out` (cleared first; its storage is reused); returns their count.
  int GetCollisionEvents(const GameObject* other, std::vector<ParticleCollisionEvent>& out) const;
  /// Every collision event of the last step, in the order they happened.
  const std::vector<ParticleCollisionEvent>& CollisionEvents() const { return *collisionEvents_; }

  /// Use `randomSeed` for every play (repeatable effects and tests); else seeded from Random.
  bool useFixedSeed = false;
  uint32_t randomSeed = 0;

  void Play();
  /// Stops emitting; living particles finish their life.
  void Stop();
  /// Stops and removes every particle.
  void StopAndClear() {
    Stop();
    Clear();
  }
  void Clear();
  void Pause() { paused_.value = true; }
  /// Emits `count` particles now.
  void Emit(int count);
  /// True from Play until stopped (or a non-looping cycle ends) and every particle has died.
  bool isPlaying() const { return *playing_ && !*paused_; }
  bool isEmitting() const { return *emittingNow_; }
  int particleCount() const { return static_cast<int>(particles_->size()); }
  /// Seconds into the current cycle.
  float playbackTime() const { return static_cast<float>(*cycleTime_); }
  /// Advances the simulation by `dt` seconds (LateUpdate does it every frame).
  void Simulate(float dt);

  struct Particle {
    Vector3 position;  ///< local or world, as simulationSpace says
    Vector3 velocity;
    Color color;
    float size = 1, rotation = 0, angularVelocity = 0;
    float lifetime = 1, age = 0;
  };
  const std::vector<Particle>& Particles() const { return *particles_; }

  /// How particles meet the world, installed by the physics layer (render knows nothing of
  /// physics). `step` moves the particles over `dt`, colliding, and replaces the events with
  /// the step's; `sendMessages` sends the step's collision messages. Until it is installed
  /// (no physics world yet), particles with collision on move as through an empty world.
  struct CollisionHook {
    void (*step)(ParticleSystem& system, std::vector<Particle>& particles, std::vector<ParticleCollisionEvent>& events,
                 float dt) = nullptr;
    void (*sendMessages)(ParticleSystem& system) = nullptr;
  };
  /// Sets the collision step of every particle system.
  static void SetCollisionHook(CollisionHook hook);

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  Bounds bounds() const override;
  std::shared_ptr<Mesh> MeshForCamera(const Camera& camera, Matrix4x4& objectToWorld) override;

 private:
  float Rand01();
  float Pick(MinMaxFloat r) { return r.min + (r.max - r.min) * Rand01(); }
  void EmitOne();
  Transient<std::vector<Particle>> particles_;
  Transient<std::shared_ptr<Mesh>> mesh_;
  Transient<bool> playing_, paused_, emittingNow_, autoPlayPending_;
  Transient<double> cycleTime_, emitAccumulator_, delayLeft_;
  Transient<size_t> nextBurst_;
  Transient<uint64_t> rng_;
  Transient<std::vector<ParticleCollisionEvent>> collisionEvents_;
};

}  // namespace tw
