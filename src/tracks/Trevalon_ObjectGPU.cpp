// The GPU path of a deformable surface: stamps into its displacement canvas, the timed repair,
// clearing, export, and the making of a canvas from the record's set-up values.
#include <algorithm>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/base/Log.h"
#include "platform/base/OutputFile.h"
#include "platform/render/GL.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "tracks/CanvasExportPath.h"
#include "tracks/Trevalon_Object.h"

namespace {

/// Without a GL context (headless runs that do not draw) no canvas can be drawn: said once.
bool CanDraw() {
  if (tw::Graphics::HasContext()) return true;
  // One flag serves stamps, repairs and clears of every surface, so a scene repairing each frame
  // does not flood the log.
  static bool told = false;
  if (!told) {
    told = true;
    tw::Log::Warning("Trevalon_Object: no GL context; canvas stamps, repairs and clears are skipped");
  }
  return false;
}

/// The canvas as the active target with a pixel matrix (0 at the top edge); the previous target
/// and matrix come back when it goes.
class CanvasDraw {
 public:
  // The previous target is read before the canvas replaces it, and the matrix is pushed before the
  // pixel matrix overwrites it; swapped, the destructor would have nothing right to bring back.
  explicit CanvasDraw(tw::RenderTexture& rt) : previous_(tw::RenderTexture::active()) {
    tw::RenderTexture::SetActive(&rt);
    tw::GL::PushMatrix();
    tw::GL::LoadPixelMatrix(0, static_cast<float>(rt.Width()), static_cast<float>(rt.Height()), 0);
  }
  ~CanvasDraw() {
    tw::GL::PopMatrix();
    tw::RenderTexture::SetActive(previous_);
  }
  // A copy would pop the matrix stack a second time when it goes, so the object stays tied to one
  // scope.
  CanvasDraw(const CanvasDraw&) = delete;
  CanvasDraw& operator=(const CanvasDraw&) = delete;

 private:
  // Not owned: the earlier target has to outlive this object.
  tw::RenderTexture* previous_;
};

/// The texture set on the material under `prop` (not the shader's default), or none.
tw::TexturePtr SetTexture(const tw::Material& m, const std::string& prop) {
  auto it = m.Values().find(prop);
  if (it == m.Values().end()) return nullptr;
  // A value of another kind stored under `prop` gives a null pointer here and so counts as no
  // texture.
  const auto* t = std::get_if<tw::TexturePtr>(&it->second);
  return t ? *t : nullptr;
}

tw::Rect Whole(const tw::RenderTexture& rt) {
  return {0, 0, static_cast<float>(rt.Width()), static_cast<float>(rt.Height())};
}

}  // namespace

int Trevalon_Object::fGPUbased_CanvasSize(CanvasQuality quality) {
  // Out-of-range values are clamped before the shift: 0 gives 128, 3 gives 128 << 3 = 1024, and 6
  // or more gives 8192.
  int q = std::clamp(static_cast<int>(quality), 0, 6);
  return 128 << q;
}

void Trevalon_Object::fGPUbased_CreateCanvas(TrackParams_GPUbased& rec) {
  float tone = std::clamp(rec.tvl_CustomCanvasTone, 0.0f, 1.0f);
  // Each call makes a separate texture, so the clear and repair pictures can be changed
  // independently. Sixteen texels are enough because the tone is uniform and the draws stretch it
  // over the whole canvas.
  auto blank = [tone] {
    auto t = tw::Texture2D::Create(4, 4, tw::TextureFormat::RGBA32, "blank canvas");
    t->Fill({tone, tone, tone, 1});
    t->Apply();
    return t;
  };
  // Only what is missing is made; textures already in the record stay. This comes before the
  // material checks, so clearing and repairing have their pictures even when the function returns
  // early below.
  if (!rec.tvl_Canvas) rec.tvl_Canvas = blank();
  if (!rec.tvl_CanvasRepairCopy) rec.tvl_CanvasRepairCopy = blank();
  if (!rec.tvl_RenderTex && rec.tvl_GenerateCustomCanvas) {
    int size = fGPUbased_CanvasSize(rec.tvl_CanvasQuality);
    rec.tvl_RenderTex = tw::RenderTexture::Create(size, size, 0, tw::TextureFormat::RGBAFloat);
    rec.tvl_RenderTex->name = "displacement canvas";
    // The fill needs a live target. Without one the record still keeps the texture object, and it
    // is still set on the material below.
    if (tw::Graphics::HasContext() && rec.tvl_RenderTex->Create()) {
      tw::RenderTexture* previous = tw::RenderTexture::active();
      tw::RenderTexture::SetActive(rec.tvl_RenderTex.get());
      tw::Graphics::Clear(false, true, {tone, tone, tone, 1});
      tw::RenderTexture::SetActive(previous);
    }
  }
  if (!rec.tvl_TrackMaterial) {
    tw::Log::Error("Trevalon_Object: the canvas record has no track material; the canvas is not shown");
    return;
  }
  if (!rec.tvl_TrackMaterial->shader() || !rec.tvl_TrackMaterial->shader()->HasProperty("_DispTex")) {
    tw::Log::Error("Trevalon_Object: the track material " + rec.tvl_TrackMaterial->name +
                   " has no \"_DispTex\"; the canvas is not shown");
    return;
  }
  // Reached also for a render texture the record already held, so a canvas that was not generated
  // here is bound the same way.
  if (rec.tvl_RenderTex) rec.tvl_TrackMaterial->SetTexture("_DispTex", rec.tvl_RenderTex);
}

void Trevalon_Object::fGPUbased_CreateTrack(tw::Vector2 uv, float size, const tw::TexturePtr& track,
                                            const tw::MaterialPtr& brush, float rotation) {
  TrackParams_GPUbased* rec = tvl_trackParamsGPUbased.get();
  // A missing record or canvas is a set-up error and switches the surface off; a missing track
  // texture or GL context further down skips just this stamp.
  if (!rec || !rec->tvl_RenderTex) {
    tw::Log::Error("Trevalon_Object: there is no render texture.");
    SetEnabled(false);
    return;
  }
  if (!track || !CanDraw()) return;
  tw::RenderTexture& rt = *rec->tvl_RenderTex;
  CanvasDraw draw(rt);
  float w = static_cast<float>(rt.Width()), h = static_cast<float>(rt.Height());
  // The rectangle is centred on `uv`, with v flipped because the pixel matrix counts from the top.
  // On a 1024 canvas, uv (0.25, 0.75) and size 64 give x = 256 - 32 = 224 and y = 1024 - 768 - 32
  // = 224.
  tw::Rect rect(uv.x * w - size * 0.5f, h - uv.y * h - size * 0.5f, size, size);
  if (brush) {
    // The angle is written into the brush material itself and stays there, so it has to be set
    // before each draw that uses the brush.
    brush->SetFloat("_Rotation", rotation);
    tw::GL::DrawTexture(rect, track, brush.get());
  } else {
    tw::GL::DrawTexture(rect, track);
  }
}

void Trevalon_Object::fGPUbased_CreateRepairTrack() {
  TrackParams_GPUbased* rec = tvl_trackParamsGPUbased.get();
  // Returns without an error because Update may call this every frame. CanDraw comes last, so its
  // warning appears only when there was something to draw.
  if (!rec || !rec->tvl_RenderTex || !rec->tvl_CanvasRepairCopy || !CanDraw()) return;
  CanvasDraw draw(*rec->tvl_RenderTex);
  tw::GL::DrawTexture(Whole(*rec->tvl_RenderTex), rec->tvl_CanvasRepairCopy, rec->tvl_RepairBrushType.get());
}

void Trevalon_Object::fGPUbased_ClearCanvas() {
  TrackParams_GPUbased* rec = tvl_trackParamsGPUbased.get();
  if (!rec || !rec->tvl_RenderTex) return;
  if (!rec->tvl_Canvas) {
    tw::Log::Warning("Trevalon_Object: there is no blank canvas to clear " + gameObject()->name + " with");
    return;
  }
  if (!CanDraw()) return;
  CanvasDraw draw(*rec->tvl_RenderTex);
  tw::GL::DrawTexture(Whole(*rec->tvl_RenderTex), rec->tvl_Canvas);
}

bool Trevalon_Object::fGPUbased_SaveCurrentCanvas(const std::string& path) {
  if (path.empty()) return false;
  std::string why;
  std::optional<std::string> file = CanvasExportPath::Resolve(path, why);
  if (!file) {
    tw::Log::Error("Trevalon_Object: the canvas is not exported to " + path + ": " + why);
    return false;
  }
  TrackParams_GPUbased* rec = tvl_trackParamsGPUbased.get();
  if (!rec || !rec->tvl_TrackMaterial) {
    tw::Log::Error("Trevalon_Object: there is no track material; the canvas is not exported");
    return false;
  }
  // The export reads whatever texture the material holds under "_DispTex", which need not be the
  // record's own `tvl_RenderTex`.
  tw::TexturePtr source = SetTexture(*rec->tvl_TrackMaterial, "_DispTex");
  if (!source) {
    tw::Log::Error("Trevalon_Object: the track material has no \"_DispTex\" texture; the canvas is not exported");
    return false;
  }
  if (!tw::Graphics::HasContext()) {
    tw::Log::Error("Trevalon_Object: no GL context to read the canvas back; it is not exported");
    return false;
  }
  int w = source->Width(), h = source->Height();
  auto pixels = tw::Texture2D::Create(w, h, tw::TextureFormat::RGBA32, "canvas export");
  {
    // The copy is 8-bit, as the file is; it goes (and the previous target comes back) here.
    auto copy = tw::RenderTexture::Create(w, h, 32, tw::TextureFormat::RGBA32);
    // Taken before the blit, so the right target comes back whatever the blit leaves active.
    tw::RenderTexture* previous = tw::RenderTexture::active();
    tw::Graphics::Blit(source, copy.get());
    // ReadPixels is given no source and reads the active target, so the copy must be active first.
    tw::RenderTexture::SetActive(copy.get());
    pixels->ReadPixels({0, 0, static_cast<float>(w), static_cast<float>(h)}, 0, 0);
    pixels->Apply();
    // Done while the copy still exists; otherwise the active target would be a texture released at
    // the end of this block.
    tw::RenderTexture::SetActive(previous);
  }
  std::vector<uint8_t> png = pixels->EncodeToPNG();
  // The path was resolved through its links already: one that appears meanwhile is not followed.
  why = "the picture cannot be encoded";
  // An empty encoding stops the condition before Replace is called, so the file already at that
  // path is left alone.
  if (png.empty() || !tw::OutputFile::Replace(*file, {reinterpret_cast<const char*>(png.data()), png.size()}, why,
                                              {.makeFolder = true, .followFinalLink = false})) {
    tw::Log::Error("Trevalon_Object: error while writing canvas data to " + *file + ": " +
                   (png.empty() ? why : "it " + why));
    return false;
  }
  return true;
}

void Trevalon_Object::Update() {
  if (!tvl_UseGPUbasedType) return;
  TrackParams_GPUbased* rec = tvl_trackParamsGPUbased.get();
  if (!rec || !rec->tvl_SurfaceRepairShader || !rec->tvl_CanvasRepairCopy) return;
  // Intervals this short repair on every frame and leave the timer untouched.
  if (rec->tvl_SurfaceRepairShaderInterval <= 0.04f) {
    fGPUbased_CreateRepairTrack();
    return;
  }
  // The timer is tested before this frame's time is added, and the reset drops any overshoot. With
  // an interval of 0.1 and frames of 0.03 s, it is seen at 0.03, 0.06, 0.09 and 0.12, so repairs
  // come every fourth frame, 0.12 s apart.
  if (repairTimer > rec->tvl_SurfaceRepairShaderInterval) {
    fGPUbased_CreateRepairTrack();
    repairTimer = 0;
  }
  repairTimer += tw::Time::DeltaTime();
}
