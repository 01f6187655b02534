#pragma once
#include <cstdint>

#include "platform/math/Vector3.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

/// Settings of the moving effects one track layer spawns from its accepted hits (held by the
/// layer in `tvl_trackEffects`). A copy takes every field.
class tvl_TrackEffects {
 public:
  float tvl_MotionSpeed = 2;
  bool tvl_LinearMotion = false;
  /// Starting drag factor; 0 counts as 1.
  float tvl_MotionDrag = 0.5f;
  bool tvl_ChangeTrackSize = false;
  float tvl_StartTrackSize = 100;
  float tvl_EndTrackSize = 0;
  bool tvl_ChangeBrushOpacity = false;
  float tvl_StartBrushOpacity = 1;
  float tvl_EndBrushOpacity = 0;
  /// Euler angles (degrees) when the direction is turned, a world vector otherwise.
  tw::Vector3 tvl_Direction{1, 0, 0};
  tw::Vector3 tvl_DirectionDouble{-1, 0, 0};
  bool tvl_SmartTrackRotation = true;
  bool tvl_LocalSpace = true;
  bool tvl_useDoubleCast = false;
  /// Stamp with the layer's graphic and brush instead of this record's.
  bool tvl_useTrackReferences = true;
  tw::TexturePtr tvl_TrackGraphic;
  tw::MaterialPtr tvl_TrackBrush;
  bool tvl_adjustLifetimebyObjectSpeed = false;
  float tvl_EffectLifetime = 5;
};

/// Size class of an emitter's effect buffer.
enum class EffectQuality : int32_t { Low = 0, Medium = 1, High = 2, Extreme = 3, Custom = 4 };

/// Buffer length of a quality class (`custom` is used, clamped to 1..1000, for Custom).
int EffectBufferLength(EffectQuality quality, int custom);

/// One slot of the effect buffer.
struct TrackEffectInstance {
  bool active = false;
  int32_t layerIndex = 0;
  float trackSize = 0;
  tw::TexturePtr graphic;
  tw::MaterialPtr brush;
  tw::Vector3 position;
  /// Not normalized: its length scales the motion.
  tw::Vector3 direction;
  /// 0 means constant speed.
  float drag = 0;
  float lifetime = 0;
  float elapsed = 0;
};
