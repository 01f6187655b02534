#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/time/Routine.h"
#include "platform/ui/UIEvent.h"
#include "tracks/Trevalon_TrackEffects.h"

class Trevalon_Object;

/// World direction of an object ray.
enum class LayerDirection : int32_t { Down = 0, Up = 1, Right = 2, Left = 3, Forward = 4, Backward = 5 };

/// One ray of a track emitter: where it starts, where it points, what it accepts, what it
/// stamps and which events it raises.
class tvl_TrackLayer {
 public:
  std::string tvl_TrackName;
  /// Stamp side in canvas pixels on a GPU surface, radius in world units on a CPU one.
  float tvl_TrackSize = 150;
  tw::TexturePtr tvl_TrackGraphic;
  tw::MaterialPtr tvl_TrackBrush;
  bool tvl_CopyObjectRotation = false;
  bool tvl_UseSmartLayerRotation = false;
  bool tvl_InverseSmartLayerRotation = false;
  bool tvl_FixObjectScaleWithTrackSize = false;
  bool tvl_GetScaleFromRoot = false;
  float tvl_InternalScaleMultiplier = 1;
  bool tvl_enabledTrackEffects = false;
  /// The layer's effect settings; needed when `tvl_enabledTrackEffects` is used.
  std::optional<tvl_TrackEffects> tvl_trackEffects = tvl_TrackEffects();
  bool tvl_MobilePlatform = false;
  bool tvl_RayOriginIsCursor = false;
  tw::Handle<tw::Camera> tvl_CameraTarget;
  bool tvl_InputEvent = false;
  tw::KeyCode tvl_InputKey = tw::KeyCode::Mouse0;
  LayerDirection tvl_RayDirection = LayerDirection::Down;
  float tvl_RayDistance = 10;
  /// Along the object's own right (x), up (y) and forward (z) axes.
  tw::Vector3 tvl_RayOriginOffset;
  int tvl_AllowedLayers = tw::Physics::AllLayers;
  bool tvl_AllObjectsAllowed = true;
  std::string tvl_AllowedWithTag;
  bool tvl_UseSpeedLimits = true;
  float tvl_SpeedLimitMin = 1;
  float tvl_SpeedLimitMax = 100;
  bool tvl_EnableEvents = false;
  bool tvl_Event_UpdateEventEveryFrame = false;
  tw::UIEvent<> tvl_Event_SurfaceDetected;
  tw::UIEvent<> tvl_Event_SurfaceExit;
  /// The detected event has been raised and the exit event not yet.
  bool Event_Enter = false;
  bool tvl_Debug_ShowDebugGraphic = false;
};

/// Leaves tracks on the deformable surfaces under it (or under the pointer): once per frame,
/// or at an interval, each layer casts its ray, filters the hit by tag and speed and asks the
/// surface it found for a track, stamped on the GPU or pressed on the CPU as the surface
/// decides; accepted hits can also launch moving track effects.
class Trevalon_Track final : public tw::Component {
  TW_COMPONENT(Trevalon_Track)

 public:
  /// Layers aim at CPU surfaces: a layer without a track graphic is accepted.
  bool tvl_TargetedToCPUBasedType = false;
  tw::RaycastHit surfaceHit;
  tw::Ray detectRay;
  /// World point of the last accepted hit of any layer; new effects start from it.
  tw::Vector3 tvl_HitLocationHistory;
  std::vector<tvl_TrackLayer> TrackLayer;
  bool tvl_AlwaysCheckSurface = true;
  bool tvl_UseInterval = true;
  float tvl_Interval = 2;
  bool tvl_useEffects = false;
  EffectQuality tvl_effectQuality = EffectQuality::High;
  int tvl_CustomTrackBuffers = 5;
  /// The effect slots, made once when the component is created.
  std::vector<TrackEffectInstance> effectBuffer;
  float intervalTimer = 0;
  /// Smoothed speed estimate (world units per second, 2 decimals).
  float tvl_speed = 0;
  /// Smoothed trailing position.
  tw::Vector3 tvl_previousPos;
  bool effectRoutineRunning = false;
  tw::MeshPtr previewPlaneMesh;
  tw::MaterialPtr previewMaterial;
  std::array<tw::RaycastHit, 5> effectHits{};
  tw::RaycastHit effectHit;

  /// Length of the effect buffer; 0 while there is none.
  int tvl_MaxTrackBuffers() const { return maxTrackBuffers_; }

  /// One detection pass over every layer, in list order.
  void f_DetectSurface();
  /// (trailing position - position) normalized, or zero when the object has not moved.
  tw::Vector3 GetMoveDirection() const;
  /// Euler angles (0..360) of looking from the object back toward its trailing position.
  tw::Vector3 MoveEulerAngles() const;
  static tw::Vector3 DirectionVector(LayerDirection d);
  /// Raises the exit event of a layer that is inside a surface.
  void RaiseSurfaceExit(tvl_TrackLayer& layer);

  /// Queues one effect for an accepted hit of layer `layerIndex` (secondCast 1: the second
  /// effect of a double cast).
  void f_QueueForEffect(tvl_TrackLayer& layer, int layerIndex, int secondCast);
  /// The per-frame routine over the effect buffer.
  tw::Routine EffectRoutine();
  /// One step of every active effect (the routine's body; tests call it directly).
  void StepEffects(float dt);
  /// One cast and one track for a slot.
  void StampEffect(TrackEffectInstance& slot);

  /// The surface that owns a collider's object: on it, its parent or its root.
  static Trevalon_Object* FindSurface(tw::GameObject* hitObject);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  /// Speed estimate and trailing position for a frame of `dt` seconds.
  void EstimateSpeed(float dt);
  bool BuildRay(tvl_TrackLayer& layer, bool& skip);
  float LayerRotation(const tvl_TrackLayer& layer) const;
  int maxTrackBuffers_ = 0;
  bool reportedStaleLayer_ = false;
};
