#pragma once
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector2.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/UIEvent.h"

namespace tw {
class Image;
class RectTransform;
class Slider;
}  // namespace tw

/// Lets the user paint tracks onto GPU surfaces by hand: while the input key is held (or a
/// finger touches the screen) every frame casts from the camera through the pointer and stamps
/// the selected graphic with the tool's brush, size, strength and height. A palette of image
/// buttons picks the graphic; the public setters serve sliders and other controls.
class Trevalon_SurfaceDrawing final : public tw::Component {
  TW_COMPONENT(Trevalon_SurfaceDrawing)

 public:
  /// The brush shader the tool stamps through.
  static constexpr const char* kBrushShader = "Trailweave/TrackBrush";

  std::vector<tw::Texture2DPtr> tvl_TrackGraphics;
  /// Graphic of the last stamp attempt.
  tw::TexturePtr tvl_SelectedTrackGraphic;
  int tvl_SelectedTrackGraphicIndex = 0;
  tw::KeyCode tvl_InputKey = tw::KeyCode::Mouse0;
  float tvl_TrackSize = 100;
  float tvl_TrackStrength = 1;
  float tvl_TrackHeight = 0.5f;
  bool tvl_LoadTracksIntoLayoutGroup = false;
  /// Parent of the palette buttons (a layout group arranges them).
  tw::Handle<tw::RectTransform> tvl_LayoutGroupParent;
  float tvl_ImageSize = 50;
  tw::UIEvent<> tvl_AdditionalOnClickEvent;
  tw::Handle<tw::Camera> tvl_CamTarget;
  bool tvl_MobilePlatform = false;
  int tvl_AllowedLayers = tw::Physics::AllLayers;
  bool tvl_RandomizeTrackDrawing = false;
  /// Index range of the random pick (x lowest, y highest, both inclusive).
  tw::Vector2 tvl_RandomizeIndex;
  tw::RaycastHit drawHit;
  tw::Ray drawRay;
  tw::MaterialPtr drawBrush;

  void PUBLIC_ChangeTrackHeight(float value) { tvl_TrackHeight = value; }
  void PUBLIC_ChangeTrackHeight(const tw::Slider& slider);
  void PUBLIC_ChangeTrackStrength(float value) { tvl_TrackStrength = value; }
  void PUBLIC_ChangeTrackStrength(const tw::Slider& slider);
  void PUBLIC_ChangeTrackSize(float value) { tvl_TrackSize = value; }
  void PUBLIC_ChangeTrackSize(const tw::Slider& slider);
  /// No range check: the next stamp corrects an index outside the palette.
  void PUBLIC_ChangeTrackGraphic(int index) { tvl_SelectedTrackGraphicIndex = index; }
  /// Shows the selected graphic on `image` (left alone with an empty palette or a bad index).
  void PUBLIC_SetImageToSelectedTrack(tw::Image& image);

  /// Builds the palette buttons under `tvl_LayoutGroupParent`.
  void BuildPalette();
  /// One drawing step (the per-frame callback).
  void Draw();

  void Awake() override;
  void Start() override;
  void Update() override { Draw(); }
};

/// One palette button: clicking it selects the graphic its object's name numbers.
class PaletteButton final : public tw::Component {
  TW_COMPONENT(PaletteButton)

 public:
  tw::Handle<tw::Image> image;
  tw::Handle<Trevalon_SurfaceDrawing> owner;

  /// The button's click: the owner's index = this object's name read as a number.
  void SelectPaletteGraphic();
  void DeclareMethods(tw::MethodList& m) override;
};
