#pragma once
#include "platform/math/Color.h"
#include "platform/scene/Component.h"

namespace tw {

enum class LightType { Directional };

/// The scene's directional light: shines along its object's forward.
class Light final : public Component {
  TW_COMPONENT(Light)
 public:
  Light();
  Light(const Light& o);
  ~Light() override;

  LightType type = LightType::Directional;
  Color color = Color::white();
  float intensity = 1.0f;

  /// The first enabled light on an active object; nullptr when none.
  static Light* Main();
};

/// Scene-wide lighting settings.
class RenderSettings {
 public:
  /// Light added everywhere, whatever the surface's direction.
  static Color ambientLight();
  static void SetAmbientLight(Color c);
};

}  // namespace tw
