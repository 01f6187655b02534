/*
 * Paints tracks by pointer or touch. Awake prepares the brush and camera, then Update runs Draw on
 * each frame: it casts a ray, drops hits behind UI, settles on a graphic and asks the surface for
 * a stamp. tvl_SelectedTrackGraphicIndex is the shared state: palette buttons, setters and the
 * random pick write it, and Draw corrects it before use. A button knows its graphic only through
 * its object's name, which BuildPalette writes and SelectPaletteGraphic parses.
 */
#include "tracks/Trevalon_SurfaceDrawing.h"

#include <charconv>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/math/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/MethodList.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "tracks/Trevalon_Object.h"

namespace {
// The sprite covers the full texture in pixels. The texture is dereferenced, so callers check for
// null first.
tw::SpritePtr WholeTexture(const tw::Texture2DPtr& t) {
  return tw::Sprite::Create(t, tw::Rect(0, 0, static_cast<float>(t->Width()), static_cast<float>(t->Height())), {0, 0});
}
}  // namespace

void Trevalon_SurfaceDrawing::Awake() {
  drawBrush = tw::Material::Create(kBrushShader, "surface drawing brush");
  // A camera that was assigned beforehand wins; the main camera is only the fallback.
  if (!tvl_CamTarget) tvl_CamTarget = tw::Camera::Main();
  if (!tvl_CamTarget) {
    tw::Log::Error("Trevalon Surface Drawing - Camera Target is required");
    SetEnabled(false);
  }
}

void Trevalon_SurfaceDrawing::Start() {
  if (tvl_LoadTracksIntoLayoutGroup && tvl_LayoutGroupParent) BuildPalette();
}

void Trevalon_SurfaceDrawing::PUBLIC_ChangeTrackHeight(const tw::Slider& s) { tvl_TrackHeight = s.value(); }
void Trevalon_SurfaceDrawing::PUBLIC_ChangeTrackStrength(const tw::Slider& s) { tvl_TrackStrength = s.value(); }
void Trevalon_SurfaceDrawing::PUBLIC_ChangeTrackSize(const tw::Slider& s) { tvl_TrackSize = s.value(); }

void Trevalon_SurfaceDrawing::PUBLIC_SetImageToSelectedTrack(tw::Image& image) {
  int i = tvl_SelectedTrackGraphicIndex;
  if (tvl_TrackGraphics.empty() || i < 0 || i >= static_cast<int>(tvl_TrackGraphics.size())) return;
  if (const auto& t = tvl_TrackGraphics[static_cast<size_t>(i)]) image.sprite = WholeTexture(t);
}

void Trevalon_SurfaceDrawing::BuildPalette() {
  tw::RectTransform* parent = tvl_LayoutGroupParent.get();
  if (!parent) return;
  // Sizes of 5 or less are replaced in the field itself: 5 becomes 20, while 6 stays.
  if (tvl_ImageSize <= 5) tvl_ImageSize = 20;
  for (size_t k = 0; k < tvl_TrackGraphics.size(); ++k) {
    const tw::Texture2DPtr& tex = tvl_TrackGraphics[k];
    if (!tex) {
      tw::Log::Warning("Trevalon Surface Drawing - palette entry " + std::to_string(k) + " has no texture; no button");
      // Skipping leaves a gap in the numbering: with entry 1 empty, the buttons are "0" and "2"
      // and still match the list positions.
      continue;
    }
    // The name is data: SelectPaletteGraphic reads it back as the index, so renaming the object
    // changes what it selects.
    tw::GameObject* go = tw::GameObject::Create(std::to_string(k));
    auto* rect = tw::RectTransform::Ensure(go);
    auto* image = go->AddComponent<tw::Image>();
    auto* button = go->AddComponent<tw::Button>();
    go->transform()->SetParent(parent->transform(), false);
    rect->SetSizeDelta({tvl_ImageSize, tvl_ImageSize});
    button->colors = tw::ColorBlock();
    button->colors.highlightedColor = tw::Color(0, 0, 0, 0);
    image->sprite = WholeTexture(tex);
    button->targetGraphic = image;
    auto* pb = go->AddComponent<PaletteButton>();
    pb->image = image;
    pb->owner = this;
    // Bound by text, which must equal the name registered in PaletteButton::DeclareMethods.
    button->onClick.AddListener(pb, "SelectPaletteGraphic");
  }
}

void Trevalon_SurfaceDrawing::Draw() {
  // Reset so that a step that ends early does not keep the hit of an earlier frame.
  drawHit = tw::RaycastHit();
  tw::Camera* cam = tvl_CamTarget.get();
  if (!cam) return;
  // The pointer that draws: the last touch, or the mouse while the key is held.
  int pointerId = -1;
  if (tvl_MobilePlatform) {
    const auto& touches = tw::Input::Touches();
    if (touches.empty()) return;
    for (const tw::Touch& t : touches) {
      drawRay = cam->ScreenPointToRay({t.position.x, t.position.y, 0});
      pointerId = t.fingerId;
    }
  } else {
    // Set before the key test, so drawRay follows the mouse even while nothing is drawn.
    drawRay = cam->ScreenPointToRay(tw::Input::MousePosition());
    if (!tw::Input::GetKey(tvl_InputKey)) return;
  }
  if (!tw::Physics::Raycast(drawRay, drawHit, tw::Physics::Infinity, tvl_AllowedLayers)) return;
  // A finger on the palette or a slider must not paint through it: the touch that draws is
  // tested in touch mode; in mouse mode the mouse and any touch standing for it.
  if (tw::EventSystem::current()) {
    bool over = tvl_MobilePlatform ? tw::EventSystem::IsPointerOverGameObject(pointerId)
                                   : tw::EventSystem::IsPointerOverGameObject();
    if (over) return;
  }
  if (tvl_RandomizeTrackDrawing) {
    // Fractions are cut toward zero: x = 1.9 and y = 3.2 allow 1, 2 and 3. A reversed range yields
    // its x value. The pick overwrites the user's selection.
    int lo = static_cast<int>(std::trunc(tvl_RandomizeIndex.x)),
        hi = static_cast<int>(std::trunc(tvl_RandomizeIndex.y));
    tvl_SelectedTrackGraphicIndex = hi >= lo ? tw::Random::Range(lo, hi + 1) : lo;
  }
  // Covers bad values from the setters, the buttons and the random range. The empty list must
  // still be ruled out before indexing, since 0 is no valid entry there either.
  if (tvl_SelectedTrackGraphicIndex < 0 || tvl_SelectedTrackGraphicIndex >= static_cast<int>(tvl_TrackGraphics.size()))
    tvl_SelectedTrackGraphicIndex = 0;
  if (tvl_TrackGraphics.empty()) return;
  if (drawBrush) {
    // Written at each attempt, so slider changes show from the next stamp on.
    drawBrush->SetFloat("_Opacity", tvl_TrackStrength);
    drawBrush->SetFloat("_Height", tvl_TrackHeight);
  }
  tvl_SelectedTrackGraphic = tvl_TrackGraphics[static_cast<size_t>(tvl_SelectedTrackGraphicIndex)];
  tw::GameObject* hitObject = drawHit.gameObject();
  auto* surface = hitObject ? hitObject->GetComponent<Trevalon_Object>() : nullptr;
  // Surfaces of the CPU type are not painted by this tool.
  if (!surface || !surface->tvl_UseGPUbasedType) return;
  surface->fGPUbased_CreateTrack(drawHit.textureCoord, tvl_TrackSize, tvl_SelectedTrackGraphic, drawBrush, 0);
}

void PaletteButton::SelectPaletteGraphic() {
  Trevalon_SurfaceDrawing* tool = owner.get();
  if (!tool) return;
  const std::string& name = gameObject()->name;
  int index = 0;
  auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
  // The whole name must be a number that fits an int: "12" selects 12, while "12a", an empty name
  // or a too large number is refused. "-1" does parse, and the next stamp turns it into 0.
  if (ec != std::errc() || end != name.data() + name.size()) {
    tw::Log::Warning("Palette button " + name + " is not named by a number; no graphic chosen");
    return;
  }
  // Set before the event, so its listeners already see the new selection.
  tool->tvl_SelectedTrackGraphicIndex = index;
  tool->tvl_AdditionalOnClickEvent.Invoke();
}

void PaletteButton::DeclareMethods(tw::MethodList& m) {
  m.Add("SelectPaletteGraphic", &PaletteButton::SelectPaletteGraphic, this);
}
