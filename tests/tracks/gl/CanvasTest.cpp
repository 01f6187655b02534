// The GPU canvas of a surface: stamps where they belong, brushes, clear, the timed repair,
// export (whole, into regular files in the data folder only), and the canvas made from the
// record's set-up values; checked on read-back pixels.
#include <stb_image.h>

#include <filesystem>

#include "platform/OutputTraps.h"
#include "platform/ScratchFolder.h"
#include "platform/base/Application.h"
#include "platform/math/Random.h"
#include "platform/render/GL.h"
#include "platform/storage/PlayerPrefs.h"
#include "tracks/CanvasExportPath.h"
#include "tracks/gl/TracksRig.h"

namespace tw::test {
namespace {

constexpr float kGrey = 128.0f / 255;

TEST_F(TracksTest, StampsAreCentredOnTheirTextureCoordinateInCanvasPixels) {
  Trevalon_Object* s = CanvasSurface("canvas", {0, 0, 0}, 1024, 1024);
  auto black = SolidTexture({0, 0, 0, 1});
  s->fGPUbased_CreateTrack({0.5f, 0.5f}, 100, black, nullptr, 0);
  Readback px = Read(s);
  EXPECT_FLOAT_EQ(px.At(462, 462), 0);
  EXPECT_FLOAT_EQ(px.At(561, 561), 0);
  EXPECT_NEAR(px.At(461, 500), kGrey, 0.01f);
  EXPECT_NEAR(px.At(562, 500), kGrey, 0.01f);
  EXPECT_NEAR(px.At(500, 461), kGrey, 0.01f);
  EXPECT_NEAR(px.At(500, 562), kGrey, 0.01f);
  // At (0, 0) the stamp is centred on the bottom-left corner: only its top-right quarter lands.
  s->fGPUbased_CreateTrack({0, 0}, 100, black, nullptr, 0);
  px = Read(s);
  EXPECT_FLOAT_EQ(px.At(0, 1023), 0);
  EXPECT_FLOAT_EQ(px.At(49, 974), 0);
  EXPECT_NEAR(px.At(50, 1023), kGrey, 0.01f);
  EXPECT_NEAR(px.At(0, 973), kGrey, 0.01f);

  // On a 2048 x 1024 canvas (0.25, 0.75) is pixel (512, 256) from the top-left corner.
  Trevalon_Object* wide = CanvasSurface("wide", {0, 0, 10}, 2048, 1024);
  wide->fGPUbased_CreateTrack({0.25f, 0.75f}, 10, black, nullptr, 45);  // no brush: no turn
  px = Read(wide);
  EXPECT_FLOAT_EQ(px.At(507, 251), 0);
  EXPECT_FLOAT_EQ(px.At(516, 260), 0);
  EXPECT_NEAR(px.At(506, 256), kGrey, 0.01f);
  EXPECT_NEAR(px.At(517, 256), kGrey, 0.01f);
  EXPECT_NEAR(px.At(512, 250), kGrey, 0.01f);
  EXPECT_NEAR(px.At(512, 261), kGrey, 0.01f);
  EXPECT_EQ(RenderTexture::active(), nullptr);
  EXPECT_EQ(GL::StackDepth(), 0);
}

TEST_F(TracksTest, TheBrushTurnsWeighsAndScalesTheStamp) {
  Trevalon_Object* s = CanvasSurface("canvas", {0, 0, 0}, 64, 64);
  // A graphic whose left half is black and right half transparent.
  auto half = Texture2D::Create(2, 1);
  half->SetPixels({{0, 0, 0, 1}, {0, 0, 0, 0}});
  half->SetFilterMode(FilterMode::Point);
  half->Apply();
  auto brush = Material::Create("Trailweave/TrackBrush", "brush");
  struct Case {
    float rotation, opacity, height;
    float left, right;  // canvas value left and right of the centre after the stamp
  } cases[] = {
      {0, 1, 0.5f, 0, kGrey},         // as drawn
      {180, 1, 0.5f, kGrey, 0},       // turned half round
      {0, 0.5f, 0.5f, 0.25f, kGrey},  // half strength: half way from grey to black
      {0, 1, 0.25f, 0.25f, kGrey},    // half height: half as deep
      {0, 1, 0, kGrey, kGrey},        // no height: flat
  };
  for (const Case& c : cases) {
    Fill(*s->tvl_trackParamsGPUbased->tvl_RenderTex, {0.5f, 0.5f, 0.5f, 1});
    brush->SetFloat("_Opacity", c.opacity);
    brush->SetFloat("_Height", c.height);
    s->fGPUbased_CreateTrack({0.5f, 0.5f}, 32, half, brush, c.rotation);
    EXPECT_FLOAT_EQ(brush->GetFloat("_Rotation"), c.rotation);
    Readback px = Read(s);
    EXPECT_NEAR(px.At(24, 32), c.left, 0.015f) << c.rotation << " " << c.opacity << " " << c.height;
    EXPECT_NEAR(px.At(40, 32), c.right, 0.015f) << c.rotation << " " << c.opacity << " " << c.height;
  }
}

TEST_F(TracksTest, ClearDrawsTheBlankCanvasAndAMissingCanvasIsReported) {
  Trevalon_Object* s = CanvasSurface("canvas", {0, 0, 0}, 32, 32);
  s->fGPUbased_CreateTrack({0.5f, 0.5f}, 20, SolidTexture({0, 0, 0, 1}), nullptr, 0);
  ASSERT_FLOAT_EQ(Read(s).At(16, 16), 0);
  s->fGPUbased_ClearCanvas();
  EXPECT_NEAR(Read(s).At(16, 16), kGrey, 0.01f);

  LogCapture log;
  s->tvl_trackParamsGPUbased->tvl_RenderTex.reset();
  s->fGPUbased_ClearCanvas();  // nothing, nothing said
  EXPECT_FALSE(log.HasPart("render texture"));
  s->fGPUbased_CreateTrack({0.5f, 0.5f}, 20, SolidTexture({0, 0, 0, 1}), nullptr, 0);
  EXPECT_TRUE(log.Has("Trevalon_Object: there is no render texture."));
  EXPECT_FALSE(s->Enabled());
}

TEST_F(TracksTest, RepairComesAtItsIntervalOnlyOnCanvasSurfaces) {
  // Each repair draws white at half strength over a black canvas: k repairs leave 1 - 0.5^k.
  auto repairsAfter = [&](Trevalon_Object* s) {
    float v = Read(s).At(4, 4);
    return static_cast<int>(std::lround(-std::log2(std::max(1 - v, 1e-3f))));
  };
  auto make = [&](const std::string& name, float interval, bool gpu) {
    Trevalon_Object* s = CanvasSurface(name, {0, 0, 0}, 8, 8, 0);
    auto& rec = *s->tvl_trackParamsGPUbased;
    rec.tvl_SurfaceRepairShader = true;
    rec.tvl_SurfaceRepairShaderInterval = interval;
    rec.tvl_CanvasRepairCopy = SolidTexture({1, 1, 1, 1});
    rec.tvl_RepairBrushType = Material::Create("Trailweave/TrackRepair", "repair");
    rec.tvl_RepairBrushType->SetFloat("_RepairStrength", 0.5f);
    s->tvl_UseGPUbasedType = gpu;
    return s;
  };
  Trevalon_Object* timed = make("timed", 0.1f, true);
  Trevalon_Object* everyFrame = make("every", 0.04f, true);
  Trevalon_Object* cpu = make("cpu", 0.04f, false);
  std::vector<int> timedCounts, everyCounts;
  for (int frame = 1; frame <= 9; ++frame) {
    engine.Frame(1.0 / 32);
    timedCounts.push_back(repairsAfter(timed));
    everyCounts.push_back(repairsAfter(everyFrame));
  }
  // The first repair on the fifth frame (0.125 s gathered before it), the next four frames on.
  EXPECT_EQ(timedCounts, (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1, 2}));
  everyCounts.resize(6);  // 8 bits run out near white
  EXPECT_EQ(everyCounts, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(repairsAfter(cpu), 0);
}

TEST_F(TracksTest, ExportWritesTheReadBackIntoTheDataFolderOnly) {
  ScratchFolder data;
  Application::SetDataPath(data.Path());
  Trevalon_Object* s = CanvasSurface("canvas", {0, 0, 0}, 64, 32);
  s->fGPUbased_CreateTrack({0.25f, 0.5f}, 16, SolidTexture({0, 0, 0, 1}), nullptr, 0);
  s->fGPUbased_CreateTrack({0.75f, 0.5f}, 16, SolidTexture({1, 1, 1, 1}), nullptr, 0);
  auto other = RenderTexture::Create(4, 4, 0);
  RenderTexture::SetActive(other.get());
  ASSERT_TRUE(s->fGPUbased_SaveCurrentCanvas("exports/canvas.png"));
  EXPECT_EQ(RenderTexture::active(), other.get()) << "the previous target comes back";
  RenderTexture::SetActive(nullptr);

  int w = 0, h = 0, n = 0;
  std::string file = data.File("exports/canvas.png");
  unsigned char* png = stbi_load(file.c_str(), &w, &h, &n, 4);
  ASSERT_TRUE(png) << file;
  ASSERT_EQ(w, 64);
  ASSERT_EQ(h, 32);
  Readback px = Read(s);
  int differing = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (std::abs(png[(y * w + x) * 4] - static_cast<int>(std::lround(px.At(x, y) * 255))) > 0) ++differing;
  stbi_image_free(png);
  EXPECT_EQ(differing, 0);
  EXPECT_FLOAT_EQ(px.At(16, 16), 0);
  EXPECT_FLOAT_EQ(px.At(48, 16), 1);

  LogCapture log;
  EXPECT_FALSE(s->fGPUbased_SaveCurrentCanvas(""));
  EXPECT_FALSE(s->fGPUbased_SaveCurrentCanvas("../escape.png"));
  EXPECT_FALSE(s->fGPUbased_SaveCurrentCanvas("/tmp/tw-canvas-anywhere.png"));
  EXPECT_TRUE(log.HasPart("the canvas is not exported to ../escape.png: it lies outside the data folder"));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(data.Path()).parent_path() / "escape.png"));
  // The export path the user gave on the command line is taken wherever it is.
  ScratchFolder elsewhere;
  CanvasExportPath::AllowUserPath(elsewhere.File("mine.png"));
  EXPECT_TRUE(s->fGPUbased_SaveCurrentCanvas(elsewhere.File("mine.png")));
  EXPECT_TRUE(std::filesystem::exists(elsewhere.File("mine.png")));
  CanvasExportPath::AllowUserPath("");
  // A write that fails is reported as a failure, with the file and the reason.
  std::filesystem::create_directories(data.File("taken.png"));
  EXPECT_FALSE(s->fGPUbased_SaveCurrentCanvas("taken.png"));
  EXPECT_TRUE(log.Has("Trevalon_Object: error while writing canvas data to " + data.File("taken.png") +
                      ": it is a folder, not a file"));
}

// An export meets a FIFO where its file goes, in the data folder or at the path given on the
// command line: refused at once, not waited on.
TEST_F(TracksTest, AnExportToAFifoIsRefusedWithoutWaiting) {
  ScratchFolder data, elsewhere;
  Application::SetDataPath(data.Path());
  Trevalon_Object* s = CanvasSurface("canvas", {0, 0, 0}, 16, 16);
  GuardedFifo inData(data.File("track_canvas.png")), given(elsewhere.File("mine.png"));
  ASSERT_TRUE(inData.Made() && given.Made());
  CanvasExportPath::AllowUserPath(given.Path());
  LogCapture log;
  EXPECT_FALSE(s->fGPUbased_SaveCurrentCanvas("track_canvas.png"));
  EXPECT_FALSE(s->fGPUbased_SaveCurrentCanvas(given.Path()));
  CanvasExportPath::AllowUserPath("");
  for (GuardedFifo* fifo : {&inData, &given}) {
    EXPECT_TRUE(log.Has("Trevalon_Object: error while writing canvas data to " + fifo->Path() +
                        ": it is not a regular file (a device or a pipe)"));
    EXPECT_FALSE(fifo->Unblocked());
    EXPECT_TRUE(std::filesystem::is_fifo(fifo->Path()));
  }
}

// The disk fills while the new picture is written: the old one stays whole, and the log says
// which file and why.
TEST_F(TracksTest, AnExportOnAFullDiskKeepsThePreviousPicture) {
  ScratchFolder data;
  Application::SetDataPath(data.Path());
  Trevalon_Object* s = CanvasSurface("canvas", {0, 0, 0}, 256, 256);
  s->fGPUbased_CreateTrack({0.5f, 0.5f}, 64, SolidTexture({0, 0, 0, 1}), nullptr, 0);
  ASSERT_TRUE(s->fGPUbased_SaveCurrentCanvas("track_canvas.png"));
  const std::string before = ScratchFolder::Read(data.File("track_canvas.png"));
  ASSERT_GT(before.size(), 64u);
  // Noise makes the next picture larger than the disk's room.
  Random::InitState(3);
  for (int i = 0; i < 400; ++i)
    s->fGPUbased_CreateTrack({Random::Value(), Random::Value()}, 8, SolidTexture({Random::Value(), 0, 0, 1}), nullptr,
                             0);
  LogCapture log;
  bool written = true;
  {
    FileSizeLimit full(before.size());
    ASSERT_TRUE(full.Set());
    written = s->fGPUbased_SaveCurrentCanvas("track_canvas.png");
  }
  EXPECT_FALSE(written);
  EXPECT_TRUE(log.Has("Trevalon_Object: error while writing canvas data to " + data.File("track_canvas.png") +
                      ": it cannot be written (File too large)"));
  EXPECT_EQ(ScratchFolder::Read(data.File("track_canvas.png")), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data.Path()), {}), 1) << "nothing part-written is left";
}

// A link in the data folder is judged by where it leads: never out of the folder, never onto the
// game's own files; those are not written over by name either.
TEST_F(TracksTest, AnExportStaysInTheDataFolderAndOffTheGamesOwnFiles) {
  ScratchFolder data, outside;
  Application::SetDataPath(data.Path());
  Trevalon_Object* s = CanvasSurface("canvas", {0, 0, 0}, 16, 16);
  namespace fs = std::filesystem;
  fs::create_symlink(outside.File("escaped.png"), data.File("track_canvas.png"));  // leads nowhere yet
  fs::create_symlink(PlayerPrefs::FileName(), data.File("to-store.png"));
  fs::create_symlink("inside.png", data.File("to-inside.png"));
  const char* own[] = {
      "prefs.db",         "prefs.db-journal", "services.json", "analytics_events.jsonl", "progression_events.jsonl",
      "attribution.jsonl"};
  for (const char* name : own) ScratchFolder::Write(data.File(name), "kept");
  LogCapture log;
  EXPECT_FALSE(s->fGPUbased_SaveCurrentCanvas("track_canvas.png"));
  EXPECT_TRUE(
      log.HasPart("the canvas is not exported to track_canvas.png: it is a link that leads outside the data folder"));
  EXPECT_FALSE(fs::exists(outside.File("escaped.png")));
  EXPECT_FALSE(s->fGPUbased_SaveCurrentCanvas("to-store.png"));
  EXPECT_TRUE(
      log.Has("Trevalon_Object: the canvas is not exported to to-store.png: it would replace the game's own prefs.db"));
  for (const char* name : own) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(s->fGPUbased_SaveCurrentCanvas(name));
    EXPECT_FALSE(s->fGPUbased_SaveCurrentCanvas(data.File(name)));
    EXPECT_EQ(ScratchFolder::Read(data.File(name)), "kept");
  }
  // A link that stays inside is followed.
  EXPECT_TRUE(s->fGPUbased_SaveCurrentCanvas("to-inside.png"));
  EXPECT_TRUE(fs::is_symlink(data.File("to-inside.png")));
  EXPECT_EQ(ScratchFolder::Read(data.File("inside.png")).rfind("\x89PNG", 0), 0u);
}

TEST_F(TracksTest, ExportWithoutMaterialOrDisplacementTextureIsLoggedAndSkipped) {
  ScratchFolder data;
  Application::SetDataPath(data.Path());
  Trevalon_Object* s = CanvasSurface("canvas", {0, 0, 0}, 16, 16);
  LogCapture log;
  s->tvl_trackParamsGPUbased->tvl_TrackMaterial = Material::Create("Standard", "plain");
  EXPECT_FALSE(s->fGPUbased_SaveCurrentCanvas("a.png"));
  EXPECT_TRUE(log.Has("Trevalon_Object: the track material has no \"_DispTex\" texture; the canvas is not exported"));
  s->tvl_trackParamsGPUbased->tvl_TrackMaterial.reset();
  EXPECT_FALSE(s->fGPUbased_SaveCurrentCanvas("exports/a.png"));
  EXPECT_TRUE(log.Has("Trevalon_Object: there is no track material; the canvas is not exported"));
  EXPECT_FALSE(std::filesystem::exists(data.File("a.png")));
  EXPECT_FALSE(std::filesystem::exists(data.File("exports")))
      << "no folder is made for an export that cannot be written";
}

TEST_F(TracksTest, ACanvasIsMadeAtItsQualitySizeFilledWithItsTone) {
  struct Case {
    CanvasQuality q;
    int size;
  } sizes[] = {{CanvasQuality::x128, 128},   {CanvasQuality::x256, 256},   {CanvasQuality::x512, 512},
               {CanvasQuality::x1024, 1024}, {CanvasQuality::x2048, 2048}, {CanvasQuality::x4096, 4096},
               {CanvasQuality::x8192, 8192}};
  for (const Case& c : sizes) EXPECT_EQ(Trevalon_Object::fGPUbased_CanvasSize(c.q), c.size);

  TrackParams_GPUbased rec;
  rec.tvl_GenerateCustomCanvas = true;
  rec.tvl_CanvasQuality = CanvasQuality::x256;
  rec.tvl_CustomCanvasTone = 0.25f;
  rec.tvl_TrackMaterial = Material::Create("Trailweave/TrackSurface", "surface");
  Trevalon_Object::fGPUbased_CreateCanvas(rec);
  ASSERT_TRUE(rec.tvl_RenderTex);
  EXPECT_EQ(rec.tvl_RenderTex->Width(), 256);
  EXPECT_EQ(rec.tvl_RenderTex->Format(), TextureFormat::RGBAFloat);
  EXPECT_EQ(rec.tvl_TrackMaterial->GetTexture("_DispTex"), rec.tvl_RenderTex);
  auto t = Texture2D::Create(256, 256, TextureFormat::RGBAFloat);
  RenderTexture::SetActive(rec.tvl_RenderTex.get());
  t->ReadPixels({0, 0, 256, 256}, 0, 0);
  RenderTexture::SetActive(nullptr);
  EXPECT_FLOAT_EQ(t->GetPixel(100, 100).r, 0.25f);
  ASSERT_TRUE(rec.tvl_Canvas && rec.tvl_CanvasRepairCopy);

  LogCapture log;
  TrackParams_GPUbased plain;
  plain.tvl_TrackMaterial = Material::Create("Standard", "plain");
  Trevalon_Object::fGPUbased_CreateCanvas(plain);
  EXPECT_TRUE(log.Has("Trevalon_Object: the track material plain has no \"_DispTex\"; the canvas is not shown"));
}

}  // namespace
}  // namespace tw::test
