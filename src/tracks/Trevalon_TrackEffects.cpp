// The moving track effects of an emitter: the fixed slot buffer, queueing from accepted hits
// and the per-frame routine that moves, ages and stamps them.
#include "tracks/Trevalon_TrackEffects.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "platform/base/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "tracks/Trevalon_Object.h"
#include "tracks/Trevalon_Track.h"

using tw::Vector3;

namespace {
/// The drag of a slowing effect never reaches 0, which would read as constant speed: a long
/// frame leaves it spent (the effect stops) instead of running on at full speed.
constexpr float kSpentDrag = 1e-6f;
}  // namespace

int EffectBufferLength(EffectQuality quality, int custom) {
  switch (quality) {
    case EffectQuality::Low: return 30;
    case EffectQuality::Medium: return 120;
    case EffectQuality::High: return 350;
    case EffectQuality::Extreme: return 500;
    case EffectQuality::Custom: return std::clamp(custom, 1, 1000);
  }
  return 350;
}

void Trevalon_Track::f_QueueForEffect(tvl_TrackLayer& L, int layerIndex, int secondCast) {
  if (effectBuffer.empty()) return;
  if (!L.tvl_trackEffects) {
    tw::Log::Warning("Trevalon_Track: layer " + L.tvl_TrackName +
                     " has track effects on but no effect settings; no effect");
    return;
  }
  auto slot =
      std::find_if(effectBuffer.begin(), effectBuffer.end(), [](const TrackEffectInstance& s) { return !s.active; });
  if (slot == effectBuffer.end()) return;  // a full buffer drops the effect
  const tvl_TrackEffects& E = *L.tvl_trackEffects;
  TrackEffectInstance& s = *slot;
  s.position = tvl_HitLocationHistory + Vector3(0, 1, 0) * 0.1f;
  s.active = true;
  s.elapsed = 0;
  s.layerIndex = layerIndex;
  if (E.tvl_adjustLifetimebyObjectSpeed) {
    // A standing emitter (speed 0) gives the longest life, or none for a lifetime of 0: never
    // the no-number of 0 / 0.
    float life = tvl_speed > 0 ? E.tvl_EffectLifetime / tvl_speed : (E.tvl_EffectLifetime > 0 ? 10.0f : 0.0f);
    s.lifetime = std::isnan(life) ? 0.0f : std::clamp(life, 0.0f, 10.0f);
  } else {
    s.lifetime = std::isnan(E.tvl_EffectLifetime) ? 0.01f : std::clamp(E.tvl_EffectLifetime, 0.01f, 10.0f);
  }
  s.drag = E.tvl_LinearMotion ? 0.0f : (E.tvl_MotionDrag == 0 ? 1.0f : E.tvl_MotionDrag);
  Vector3 D = secondCast == 1 ? E.tvl_DirectionDouble : E.tvl_Direction;
  if (E.tvl_SmartTrackRotation)
    s.direction = Vector3::Cross(tw::Quaternion::Euler(D) * GetMoveDirection(), transform()->Up());
  else if (E.tvl_LocalSpace)
    s.direction = tw::Quaternion::Euler(D) * transform()->Forward();
  else
    s.direction = D;
  s.trackSize = L.tvl_TrackSize;
  s.brush = E.tvl_useTrackReferences ? L.tvl_TrackBrush : E.tvl_TrackBrush;
  s.graphic = E.tvl_useTrackReferences ? L.tvl_TrackGraphic : E.tvl_TrackGraphic;
}

tw::Routine Trevalon_Track::EffectRoutine() {
  for (;;) {
    StepEffects(tw::Time::DeltaTime());
    co_await tw::NextFrame{};
  }
}

void Trevalon_Track::StepEffects(float dt) {
  for (TrackEffectInstance& s : effectBuffer) {
    if (!s.active) continue;
    if (s.layerIndex < 0 || static_cast<size_t>(s.layerIndex) >= TrackLayer.size() ||
        !TrackLayer[static_cast<size_t>(s.layerIndex)].tvl_trackEffects) {
      // Layers removed (or their settings taken away) while the effect ran: it ends here.
      tw::Log::Warning("Trevalon_Track: an effect of layer " + std::to_string(s.layerIndex) + " on " +
                       gameObject()->name + " has no layer or effect settings any more; it ends");
      s = TrackEffectInstance{};
      continue;
    }
    const tvl_TrackEffects& E = *TrackLayer[static_cast<size_t>(s.layerIndex)].tvl_trackEffects;
    float g = s.drag == 0 ? 1.0f : s.drag;
    s.position = s.position + s.direction * (E.tvl_MotionSpeed * g * dt);
    float f = s.lifetime > 0 ? std::clamp(s.elapsed / s.lifetime, 0.0f, 1.0f) : 1.0f;
    if (E.tvl_ChangeTrackSize) s.trackSize = E.tvl_StartTrackSize + (E.tvl_EndTrackSize - E.tvl_StartTrackSize) * f;
    if (s.drag > 0) s.drag = std::max(std::clamp(s.drag - s.drag * dt, 0.0f, 1.0f), kSpentDrag);
    if (E.tvl_ChangeBrushOpacity && s.brush)
      s.brush->SetFloat("_Opacity", E.tvl_StartBrushOpacity + (E.tvl_EndBrushOpacity - E.tvl_StartBrushOpacity) * f);
    StampEffect(s);
    s.elapsed += dt;
    if (s.elapsed >= s.lifetime) s.active = false;
  }
}

void Trevalon_Track::StampEffect(TrackEffectInstance& s) {
  if (s.layerIndex < 0 || static_cast<size_t>(s.layerIndex) >= TrackLayer.size()) return;
  const tvl_TrackLayer& L = TrackLayer[static_cast<size_t>(s.layerIndex)];
  tw::Ray ray(s.position, DirectionVector(L.tvl_RayDirection));
  int n =
      tw::Physics::RaycastNonAlloc(ray, std::span<tw::RaycastHit>(effectHits), L.tvl_RayDistance, L.tvl_AllowedLayers);
  if (n <= 0) return;
  // The nearest of the hits, whatever order the cast reported them in.
  const tw::RaycastHit* nearest = &effectHits[0];
  for (int i = 1; i < n; ++i)
    if (effectHits[static_cast<size_t>(i)].distance < nearest->distance) nearest = &effectHits[static_cast<size_t>(i)];
  effectHit = *nearest;
  tw::GameObject* hitObject = effectHit.gameObject();
  auto* surface = hitObject ? hitObject->GetComponent<Trevalon_Object>() : nullptr;
  if (!surface) return;
  if (!L.tvl_AllObjectsAllowed && surface->gameObject()->tag != L.tvl_AllowedWithTag) return;
  if (surface->tvl_UseGPUbasedType)
    surface->fGPUbased_CreateTrack(effectHit.textureCoord, s.trackSize, s.graphic, s.brush, 0);
  else if (surface->tvl_trackParamsCPUbased)
    surface->fCPUbased_CreateTrack(effectHit.point, s.trackSize, surface->tvl_trackParamsCPUbased->tvl_Direction);
}
