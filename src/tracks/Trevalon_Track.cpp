/*
 * Casts one ray per layer, from the object or through the pointer, and turns accepted hits into
 * tracks, events and queued effects. Update first measures speed against the trailing position,
 * then runs the detection pass, and only then moves the trailing position. Speed, move direction
 * and smart rotation all derive from that one lagging point, so this order matters. Effects wait
 * in a buffer sized by Awake, which a routine started in OnEnable steps.
 */
#include "tracks/Trevalon_Track.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "tracks/Trevalon_Object.h"

using tw::Vector3;

void Trevalon_Track::Awake() {
  // The effect buffer is made once, at its quality's length, and keeps it.
  if (tvl_useEffects) {
    maxTrackBuffers_ = EffectBufferLength(tvl_effectQuality, tvl_CustomTrackBuffers);
    effectBuffer.assign(static_cast<size_t>(maxTrackBuffers_), TrackEffectInstance{});
  } else {
    maxTrackBuffers_ = 0;
    effectBuffer.clear();
  }
}

void Trevalon_Track::OnEnable() {
  // The flag keeps a second routine from stepping the same slots twice a frame; OnDisable clears
  // it so that the next enable can start one again.
  if (tvl_useEffects && !effectRoutineRunning) {
    effectRoutineRunning = true;
    StartRoutine(EffectRoutine());
  }
}

void Trevalon_Track::OnDisable() {
  if (tvl_useEffects) {
    StopAllRoutines();
    effectRoutineRunning = false;
  }
}

// Without this the first frame would measure the distance from the default position as a burst of
// speed.
void Trevalon_Track::Start() { tvl_previousPos = transform()->Position(); }

void Trevalon_Track::Update() {
  float dt = tw::Time::DeltaTime();
  Vector3 position = transform()->Position();
  // A frame of no time (time scale 0) says nothing about the speed: the estimate holds.
  if (dt > 0) {
    float raw = (tvl_previousPos - position).Magnitude() / dt;
    // The blend weight grows with the frame time: 0.02 s gives 0.48, and from 1/24 s up the
    // estimate jumps straight to the raw value.
    tvl_speed = tvl_speed + (raw - tvl_speed) * std::min(1.0f, std::max(0.0f, dt * 24));
    tvl_speed = std::nearbyint(tvl_speed * 100.0f) / 100.0f;
    // Each estimate builds on the last, so a single NaN would otherwise stay for good.
    if (!std::isfinite(tvl_speed)) tvl_speed = 0;
  }
  // Checking on every frame takes precedence over the interval; with both off, Update detects
  // nothing.
  if (tvl_AlwaysCheckSurface) {
    f_DetectSurface();
  } else if (tvl_UseInterval) {
    intervalTimer += dt;
    if (intervalTimer > tvl_Interval) {
      f_DetectSurface();
      intervalTimer = 0;
    }
  }
  // Closes half the gap per frame, whatever the frame time. For an object starting to move 1 unit
  // a frame, the gap measured above runs 1, 1.5, 1.75 and approaches 2.
  tvl_previousPos = tvl_previousPos + (position - tvl_previousPos) * 0.5f;
}

Vector3 Trevalon_Track::GetMoveDirection() const {
  Vector3 d = tvl_previousPos - transform()->Position();
  // Points backward along the motion: moving toward +x gives (-1, 0, 0). The threshold avoids
  // dividing by a length near 0.
  return d.Magnitude() <= 1e-5f ? Vector3() : d / d.Magnitude();
}

Vector3 Trevalon_Track::MoveEulerAngles() const {
  return tw::Quaternion::LookRotation(tvl_previousPos - transform()->Position(), Vector3::up()).EulerAngles();
}

Vector3 Trevalon_Track::DirectionVector(LayerDirection d) {
  switch (d) {
    case LayerDirection::Down: return {0, -1, 0};
    case LayerDirection::Up: return {0, 1, 0};
    case LayerDirection::Right: return {1, 0, 0};
    case LayerDirection::Left: return {-1, 0, 0};
    case LayerDirection::Forward: return {0, 0, 1};
    case LayerDirection::Backward: return {0, 0, -1};
  }
  // Reached only by a value outside the enum.
  return {};
}

void Trevalon_Track::RaiseSurfaceExit(tvl_TrackLayer& layer) {
  if (!layer.tvl_EnableEvents || !layer.Event_Enter) return;
  // Cleared first: a handler may change the layer list.
  layer.Event_Enter = false;
  layer.tvl_Event_SurfaceExit.Invoke();
}

// The closest owner wins: the object, then its parent, then its root. Ancestors between parent and
// root are not searched.
Trevalon_Object* Trevalon_Track::FindSurface(tw::GameObject* hitObject) {
  if (!hitObject) return nullptr;
  if (auto* s = hitObject->GetComponent<Trevalon_Object>()) return s;
  tw::Transform* parent = hitObject->transform()->Parent();
  if (parent)
    if (auto* s = parent->gameObject()->GetComponent<Trevalon_Object>()) return s;
  tw::Transform* root = hitObject->transform()->Root();
  if (root && root != hitObject->transform())
    if (auto* s = root->gameObject()->GetComponent<Trevalon_Object>()) return s;
  return nullptr;
}

// Has three outcomes: false means no camera, which ends the whole pass; true with `skip` set means
// this layer has nothing to cast now; true alone means detectRay is ready.
bool Trevalon_Track::BuildRay(tvl_TrackLayer& L, bool& skip) {
  skip = false;
  if (L.tvl_RayOriginIsCursor) {
    // The camera found is stored in the layer, so later passes reuse it.
    if (!L.tvl_CameraTarget) L.tvl_CameraTarget = tw::Camera::Main();
    tw::Camera* cam = L.tvl_CameraTarget.get();
    if (!cam) {
      tw::Log::Error("Camera Target is missing in Trevalon_Track! Layer Name: " + L.tvl_TrackName);
      SetEnabled(false);
      return false;
    }
    if (L.tvl_MobilePlatform) {
      const auto& touches = tw::Input::Touches();
      if (touches.empty()) {
        skip = true;
        return true;
      }
      // Every touch makes its ray; the last one is cast.
      for (const tw::Touch& t : touches) detectRay = cam->ScreenPointToRay({t.position.x, t.position.y, 0});
    } else {
      if (L.tvl_InputEvent && !tw::Input::GetKey(L.tvl_InputKey)) {
        skip = true;
        return true;
      }
      detectRay = cam->ScreenPointToRay(tw::Input::MousePosition());
    }
    return true;
  }
  tw::Transform* t = transform();
  Vector3 o = L.tvl_RayOriginOffset;
  // The origin offset turns with the object but the direction does not: a tilted object still
  // casts Down along world (0, -1, 0).
  detectRay = tw::Ray(t->Position() + t->Forward() * o.z + t->Right() * o.x + t->Up() * o.y,
                      DirectionVector(L.tvl_RayDirection));
  return true;
}

float Trevalon_Track::LayerRotation(const tvl_TrackLayer& L) const {
  if (L.tvl_UseSmartLayerRotation) {
    // The squared limit equals a distance of 1e-5, as in GetMoveDirection. A still object gives no
    // direction to look along, so it gets rotation 0.
    if ((tvl_previousPos - transform()->Position()).SqrMagnitude() < 1e-10f) return 0;
    // The angle looks back along the path, and the inverse flag turns it by half a circle. The sum
    // is not wrapped: 270 becomes 450.
    return MoveEulerAngles().y + (L.tvl_InverseSmartLayerRotation ? 180.0f : 0.0f);
  }
  if (L.tvl_CopyObjectRotation) return transform()->EulerAngles().y;
  return 0;
}

void Trevalon_Track::f_DetectSurface() {
  for (size_t i = 0; i < TrackLayer.size(); ++i) {
    tvl_TrackLayer& L = TrackLayer[i];
    if (L.tvl_InternalScaleMultiplier == 0) L.tvl_InternalScaleMultiplier = 1;
    bool skip = false;
    if (!BuildRay(L, skip)) return;  // no camera: the emitter is switched off
    // The layer's enter state stays as it was: releasing the key raises no exit event.
    if (skip) continue;

    surfaceHit = tw::RaycastHit();
    if (!tw::Physics::Raycast(detectRay, surfaceHit, L.tvl_RayDistance, L.tvl_AllowedLayers)) {
      RaiseSurfaceExit(L);
      continue;
    }
    tw::GameObject* hitObject = surfaceHit.gameObject();
    bool tagOk = L.tvl_AllObjectsAllowed || (hitObject && hitObject->tag == L.tvl_AllowedWithTag);
    // Both limits are exclusive: with 1 and 100, a speed of exactly 1 is refused. Pointer layers
    // ignore them, since their object need not move.
    bool speedOk = L.tvl_RayOriginIsCursor || !L.tvl_UseSpeedLimits ||
                   (L.tvl_SpeedLimitMin < tvl_speed && tvl_speed < L.tvl_SpeedLimitMax);
    if (!tagOk || !speedOk) {
      // A refused hit counts as leaving the surface, just like a miss.
      RaiseSurfaceExit(L);
      continue;
    }
    // Must be set before effects are queued, because f_QueueForEffect starts them from this point.
    tvl_HitLocationHistory = surfaceHit.point;
    if (!L.tvl_TrackGraphic && !tvl_TargetedToCPUBasedType) {
      tw::Log::Error("Track Graphic is missing in Track Layer array element! Track Name: " + L.tvl_TrackName);
      continue;
    }
    if (L.tvl_FixObjectScaleWithTrackSize) {
      tw::Transform* from = L.tvl_GetScaleFromRoot ? transform()->Root() : transform();
      // Overwrites the configured size, using the x scale alone: scale 2 with multiplier 50 gives
      // 100. Done before queueing, so effects copy the new size.
      L.tvl_TrackSize = from->LocalScale().x * L.tvl_InternalScaleMultiplier;
    }
    float rotation = LayerRotation(L);
    if (tvl_useEffects && L.tvl_enabledTrackEffects) {
      f_QueueForEffect(L, static_cast<int>(i), 0);
      // The second cast takes its own slot and uses tvl_DirectionDouble.
      if (L.tvl_trackEffects && L.tvl_trackEffects->tvl_useDoubleCast) f_QueueForEffect(L, static_cast<int>(i), 1);
    }
    if (Trevalon_Object* surface = FindSurface(hitObject)) {
      if (surface->tvl_UseGPUbasedType) {
        // GPU surfaces are addressed by texture coordinate, CPU ones by world point; only the GPU
        // call takes the rotation.
        surface->fGPUbased_CreateTrack(surfaceHit.textureCoord, L.tvl_TrackSize, L.tvl_TrackGraphic, L.tvl_TrackBrush,
                                       rotation);
      } else if (surface->tvl_trackParamsCPUbased) {
        surface->fCPUbased_CreateTrack(surfaceHit.point, L.tvl_TrackSize,
                                       surface->tvl_trackParamsCPUbased->tvl_Direction);
      } else {
        tw::Log::Warning("Trevalon_Track: the surface " + surface->gameObject()->name +
                         " has no CPU parameter record; no track");
      }
    }
    // Also reached when the accepted object has no Trevalon_Object, so events do not depend on a
    // track being made.
    if (L.tvl_EnableEvents) {
      if (L.tvl_Event_UpdateEventEveryFrame) {
        L.tvl_Event_SurfaceDetected.Invoke();
      } else if (!L.Event_Enter) {
        L.Event_Enter = true;
        L.tvl_Event_SurfaceDetected.Invoke();
      }
    }
  }
}
