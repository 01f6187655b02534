// Paint targets on offscreen GL: the bake, splats landing in their channel and texel, clearing,
// the colour pick, re-bakes after a move, and what a target makes and releases.
#include "PaintRig.h"

#include "platform/base/Log.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace paint_test {
namespace {

using test::GlTest;
using test::Near;
using test::ToText;

TEST_F(GlTest, BakeWritesWorldPositionsByTheSecondCoordinatesAndSpreadsThemTwoTexels) {
  OpenWindow(64, 64);
  PaintTarget* t = MakeTarget("square", {3, 1, 0});
  engine.Frame(1.0 / 30);
  ASSERT_TRUE(t->validTarget);
  ASSERT_TRUE(t->setupComplete);
  auto pos = ReadBack(*t->worldPosTex);
  // Texel 40 lies at second coordinate 40.5 / 64, first coordinate 0.766: x = 3 + 0.53, z = 0.53.
  Color p = pos->GetPixel(40, 40);
  // The 2-unit square covers 32 texels, so neighbouring texels lie 2 / 32 = 0.0625 apart. The
  // tolerance of 0.05 is smaller than that, and a bake shifted by one texel fails.
  EXPECT_NEAR(p.r, 3.53f, 0.05f);
  EXPECT_NEAR(p.g, 1.0f, 1e-4f);
  EXPECT_NEAR(p.b, 0.53f, 0.05f);
  EXPECT_EQ(p.a, 1.0f) << "covered";
  EXPECT_EQ(pos->GetPixel(49, 40).a, 1.0f) << "two texels past the chart: spread by the two dilations";
  // If the positions went on rising past the edge, texel 49 would lie 2 x 0.0625 = 0.125 beyond
  // texel 47, which the tolerance of 0.05 tells from a copy.
  EXPECT_NEAR(pos->GetPixel(49, 40).r, pos->GetPixel(47, 40).r, 0.05f) << "spread copies the edge";
  EXPECT_EQ(pos->GetPixel(52, 40).a, 0.0f) << "further out stays empty";
  EXPECT_EQ(pos->GetPixel(2, 2).a, 0.0f);
  auto tangent = ReadBack(*t->worldTangentTex);
  auto binormal = ReadBack(*t->worldBinormalTex);
  Color tg = tangent->GetPixel(30, 30), bn = binormal->GetPixel(30, 30);
  // Unit directions encoded into 0..1: each is a unit vector once decoded.
  auto len = [](Color c) { return std::hypot(c.r * 2 - 1, c.g * 2 - 1, c.b * 2 - 1); };
  EXPECT_NEAR(len(tg), 1.0f, 0.02f) << ToText(tg);
  EXPECT_NEAR(len(bn), 1.0f, 0.02f) << ToText(bn);
  // Green holds the y component, and 0.5 decodes to 0.5 x 2 - 1 = 0: no vertical part.
  EXPECT_NEAR(tg.g, 0.5f, 0.01f) << "the tangent of a floor lies flat";
  auto* mat = t->gameObject()->GetComponent<MeshRenderer>()->MaterialAt(0).get();
  EXPECT_EQ(mat->GetTexture("_WorldPosTex"), t->worldPosTex);
  EXPECT_EQ(mat->GetVector("_SplatTexSize").x, 64.0f);
  EXPECT_FALSE(t->transform()->HasChanged()) << "the bake clears the placement flag";
}

TEST_F(GlTest, SplatLandsInItsChannelAtItsTexelAndThePickReadsIt) {
  OpenWindow(64, 64);
  PaintTarget* t = MakeTarget("square", {0, 0, 0});
  engine.Frame(1.0 / 30);
  Brush green = SquareBrush(1, 0.5f);
  PaintTarget::PaintObject(t, {0.5f, 0, 0.5f}, {0, 1, 0}, green, Quaternion::identity());
  // PaintObject only queues the splat; the frame that follows draws the queue into a map. A check
  // of the map therefore needs an engine.Frame after the paint call.
  EXPECT_EQ(t->splatQueue.size(), 1u);
  engine.Frame(1.0 / 30);
  EXPECT_TRUE(t->splatQueue.empty());
  // The flag names the current map: true for splatTexAlt, false for splatTex. Each of the three
  // batches in this test flips it, so it goes true, false, true.
  EXPECT_TRUE(t->pingPong) << "the first batch writes the second map";
  auto* mat = t->gameObject()->GetComponent<MeshRenderer>()->MaterialAt(0).get();
  EXPECT_EQ(mat->GetTexture("_SplatTex"), t->splatTexAlt) << "the paint material shows the current map";
  // Point (0.5, 0.5) is at second coordinate 0.625: texel 40. The 0.5-wide splat spans texels 36 to 43.
  auto map = ReadBack(*t->splatTexAlt);
  // The four colour components are the four paint channels, so the 0 in alpha means no paint in
  // channel 3, not a transparent texel.
  EXPECT_TRUE(Near(map->GetPixel(40, 40), {0, 1, 0, 0})) << ToText(map->GetPixel(40, 40));
  EXPECT_TRUE(Near(map->GetPixel(30, 30), {0, 0, 0, 0})) << "away from the splat";
  // Column 40 lies under the splat but row 30 does not, so this catches a splat that is bounded
  // along one axis only.
  EXPECT_TRUE(Near(map->GetPixel(40, 30), {0, 0, 0, 0}));

  EXPECT_EQ(PaintTarget::RayChannel(Down(0.5f, 0.5f)), 1);
  EXPECT_EQ(PaintTarget::RayColor(Down(0.5f, 0.5f)), Color(0, 0, 1, 1)) << "channel 1 is the second colour";
  // Point (-0.5, -0.5) is at second coordinate 0.375, texel 24, outside the splat's 36 to 43. The
  // ray does hit the square here; -1 stands for bare surface as well as for no surface, as at (5,
  // 5) below.
  EXPECT_EQ(PaintTarget::RayChannel(Down(-0.5f, -0.5f)), -1);
  EXPECT_EQ(PaintTarget::RayColor(Down(-0.5f, -0.5f)), Color(0, 0, 0, 1));
  EXPECT_EQ(PaintTarget::RayChannel(Down(5, 5)), -1) << "no surface";

  // Red over the same spot in the next batch: drawn from the current map into the other.
  Brush red = SquareBrush(0, 0.5f);
  PaintTarget::PaintObject(t, {0.5f, 0, 0.5f}, {0, 1, 0}, red, Quaternion::identity());
  engine.Frame(1.0 / 30);
  EXPECT_FALSE(t->pingPong);
  // Green has to be back at 0: a splat replaces what the other channels held at full cover, it
  // does not add to it.
  EXPECT_TRUE(Near(ReadBack(*t->splatTex)->GetPixel(40, 40), {1, 0, 0, 0})) << "new paint covers the old";
  // The picks above already read the map once, so a new answer here shows that drawing a batch
  // also renews what the pick reads.
  EXPECT_EQ(PaintTarget::RayChannel(Down(0.5f, 0.5f)), 0);
  EXPECT_EQ(PaintTarget::RayColor(Down(0.5f, 0.5f)), Color(1, 0, 0, 1));
  // An erasing splat clears the spot.
  Brush eraser = SquareBrush(4, 0.5f);
  // Channel 4 has an all-zero mask, so this splat covers the spot with zeros in the four channels,
  // by the same path as ordinary paint.
  PaintTarget::PaintObject(t, {0.5f, 0, 0.5f}, {0, 1, 0}, eraser, Quaternion::identity());
  engine.Frame(1.0 / 30);
  EXPECT_TRUE(Near(ReadBack(Current(*t))->GetPixel(40, 40), {0, 0, 0, 0}));
}

TEST_F(GlTest, ClearEmptiesBothMapsAndThePickSeesIt) {
  OpenWindow(64, 64);
  PaintTarget* t = MakeTarget("square", {0, 0, 0});
  engine.Frame(1.0 / 30);
  Brush b = SquareBrush(0, 0.5f);
  // The frame inside the loop splits the splats into two batches, and each batch writes the other
  // map. Queued together they would go into one batch, and the clear would be tested on one
  // painted map.
  for (int i = 0; i < 2; ++i) {  // one splat in each map
    PaintTarget::PaintObject(t, {0.5f, 0, 0.5f}, {0, 1, 0}, b, Quaternion::identity());
    engine.Frame(1.0 / 30);
  }
  // This pick is also a set-up step: it takes the copy and leaves pickDirty false, so that the
  // flag found true further down must come from the clear.
  ASSERT_EQ(PaintTarget::RayChannel(Down(0.5f, 0.5f)), 0);
  EXPECT_FALSE(t->pickDirty);
  bool pingPong = t->pingPong;
  PaintTarget::ClearAllPaint();
  EXPECT_EQ(t->pingPong, pingPong) << "clearing keeps the current map";
  EXPECT_TRUE(Near(ReadBack(*t->splatTex)->GetPixel(40, 40), {0, 0, 0, 0}));
  EXPECT_TRUE(Near(ReadBack(*t->splatTexAlt)->GetPixel(40, 40), {0, 0, 0, 0}));
  EXPECT_TRUE(t->pickDirty) << "the copy taken before the clear is stale";
  EXPECT_EQ(PaintTarget::RayChannel(Down(0.5f, 0.5f)), -1) << "no paint is picked after a clear";
}

TEST_F(GlTest, PickOnTheFarEdgeReadsTheLastTexel) {
  OpenWindow(64, 64);
  // The left half of the square spans the whole map; on the right half the second coordinate
  // is 1.0 itself, one past the last texel if it were not held inside the map.
  MeshPtr edge = MeshPrimitives::Plane(2, 2, 2, 2);
  std::vector<Vector2> uv2;
  // Doubling and capping gives x = -1 the coordinate 0, x = 0 the coordinate 1, and x = 1 again 1.
  for (Vector2 t : edge->UV()) uv2.push_back({std::min(t.x * 2, 1.0f), t.y});
  edge->SetUV2(uv2);
  PaintTarget* t = MakeTarget("edge", {0, 0, 0}, true, edge);
  engine.Frame(1.0 / 30);
  Brush b = SquareBrush(1, 0.3f);
  // The 0.3-wide splat spans x from -0.25 to 0.05. It crosses the middle of the square, where the
  // coordinate reaches 1.0, and so paints up to texel 63 of its rows.
  PaintTarget::PaintObject(t, {-0.1f, 0, 0.5f}, {0, 1, 0}, b, Quaternion::identity());
  engine.Frame(1.0 / 30);
  // The raycast proves the premise before the pick is tried: the hit really carries 1.0, and 1.0 x
  // 64 = 64 is past the last index, 63.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Down(0.5f, 0.5f), hit));
  Vector2 uv;
  ASSERT_TRUE(PaintTarget::HitSecondTexCoord(hit, uv));
  EXPECT_NEAR(uv.x, 1.0f, 1e-6f);
  EXPECT_NEAR(uv.y, 0.75f, 1e-5f);
  EXPECT_EQ(PaintTarget::RayChannel(Down(0.5f, 0.5f)), 1) << "coordinate 1.0 reads texel 63";
}

TEST_F(GlTest, AMovedTargetIsBakedAgainBeforeItsNextBatch) {
  OpenWindow(64, 64);
  PaintTarget* t = MakeTarget("square", {0, 0, 0});
  engine.Frame(1.0 / 30);
  Brush b = SquareBrush(0, 0.5f);
  // Green is the baked height, 0 while the square stands at the origin. Comparing it later shows
  // whether the positions were baked again after the move.
  float before = ReadBack(*t->worldPosTex)->GetPixel(40, 40).g;
  PaintTarget::PaintObject(t, {0.5f, 0, 0.5f}, {0, 1, 0}, b, Quaternion::identity());
  engine.Frame(1.0 / 30);
  EXPECT_FLOAT_EQ(ReadBack(*t->worldPosTex)->GetPixel(40, 40).g, before) << "unmoved: not baked again";
  t->transform()->SetPosition({0, 2, 0});
  engine.Frame(1.0 / 30);
  // A move alone leaves the baked positions stale. The cost of a bake is put off until there is
  // something to paint.
  EXPECT_FLOAT_EQ(ReadBack(*t->worldPosTex)->GetPixel(40, 40).g, before) << "no batch, no bake";
  // The splat is aimed at height 2 while the map still says 0, so the frame has to bake first and
  // draw the batch second.
  PaintTarget::PaintObject(t, {0.5f, 2, 0.5f}, {0, 1, 0}, b, Quaternion::identity());
  engine.Frame(1.0 / 30);
  EXPECT_NEAR(ReadBack(*t->worldPosTex)->GetPixel(40, 40).g, 2.0f, 1e-4f);
  EXPECT_TRUE(Near(ReadBack(Current(*t))->GetPixel(40, 40), {1, 0, 0, 0})) << "the splat at the new place lands";
}

TEST_F(GlTest, TargetsShareOnePaintCameraThatDrawsNoSceneAndNoWindow) {
  OpenWindow(64, 64);
  PaintTarget* a = MakeTarget("a", {0, 0, 0});
  PaintTarget* b = MakeTarget("b", {5, 0, 0});
  // Set before the first frame, because the set-up that binds the debug view runs in that frame.
  b->debugTexture = PaintDebugTexture::worldPosTex;
  engine.Frame(1.0 / 30);
  EXPECT_EQ(b->gameObject()->GetComponent<MeshRenderer>()->MaterialAt(0)->mainTexture(), b->worldPosTex)
      << "the debug view shows the baked positions";
  EXPECT_NE(a->gameObject()->GetComponent<MeshRenderer>()->MaterialAt(0)->mainTexture(), a->worldPosTex);
  ASSERT_TRUE(a->paintCamera);
  EXPECT_EQ(a->paintCamera.get(), b->paintCamera.get());
  int cameras = 0;
  for (Camera* c : Camera::AllCameras()) cameras += c->gameObject()->name == "PaintCamera";
  EXPECT_EQ(cameras, 0) << "the paint camera is switched off: it draws only when asked";
  EXPECT_EQ(a->paintCamera->cullingMask, 0) << "the layer \"Nothing\" selects no layer, not every layer";
  EXPECT_TRUE(a->paintCamera->offscreen);
  // The name is checked on the camera itself, since the count above would also be 0 if the camera
  // were called something else.
  EXPECT_EQ(a->paintCamera->gameObject()->name, "PaintCamera");
}

TEST_F(GlTest, TargetsThatCannotBePaintedAreToldAndSkipped) {
  OpenWindow(64, 64);
  LogCapture log;
  // No renderer.
  GameObject* bare = GameObject::Create("bare");
  auto* noRenderer = bare->AddComponent<PaintTarget>();
  noRenderer->SetupOnStart = true;
  // Two materials, one submesh.
  PaintTarget* extra = MakeTarget("extra", {0, 0, 0});
  auto* r = extra->gameObject()->GetComponent<MeshRenderer>();
  // The plane has a single submesh, so the second material has nothing to draw on; this mismatch
  // is what the target reports.
  r->SetSharedMaterials({r->sharedMaterial(), Material::Create("Paint/Lit")});
  // A material that is not a paint material: not paintable, without a message.
  PaintTarget* plain = MakeTarget("plain", {5, 0, 0});
  // The material is swapped before the first frame, since whether a target can be painted is
  // settled when it starts.
  plain->gameObject()->GetComponent<MeshRenderer>()->SetSharedMaterial(Material::Create("Trailweave/Lit"));
  engine.Frame(1.0 / 30);
  EXPECT_TRUE(log.Has("PaintTarget on bare: the object has no renderer; it cannot be painted"));
  EXPECT_TRUE(log.Has("PaintTarget on bare: set-up skipped, the object has no renderer"));
  EXPECT_TRUE(log.Has("PaintTarget on extra: 2 materials but 1 submeshes; it cannot be painted"));
  EXPECT_FALSE(log.HasPart("plain"));
  Brush brush = SquareBrush(0, 0.5f);
  for (PaintTarget* t : {noRenderer, extra, plain}) {
    EXPECT_FALSE(t->validTarget);
    PaintTarget::PaintObject(t, {0, 0, 0}, {0, 1, 0}, brush, Quaternion::identity());
    EXPECT_TRUE(t->splatQueue.empty()) << "an unpaintable target queues nothing";
  }
  EXPECT_FALSE(noRenderer->setupComplete);
  EXPECT_EQ(noRenderer->splatTex, nullptr) << "nothing was made for it";
  // The two flags are independent: setupComplete says that the set-up ran, validTarget that the
  // object can be painted. Code that needs a paintable target has to look at validTarget.
  EXPECT_TRUE(plain->setupComplete) << "a set-up on start still runs for an object with a renderer";
  // The ray meets the collider of "plain", so this -1 comes from a surface that cannot be painted,
  // not from a miss.
  EXPECT_EQ(PaintTarget::RayChannel(Down(5, 0)), -1);
}

TEST_F(GlTest, EveryMapAndMaterialIsReleasedWithTheTargetAndTheScene) {
  OpenWindow(64, 64);
  engine.RegisterScene("paint", [] { MakeTarget("square", {0, 0, 0}); });
  ASSERT_TRUE(engine.LoadSceneNow("paint"));
  engine.Frame(1.0 / 30);
  // The list is shared by all targets and the newest is at its end, so back() is the one the scene
  // has just made.
  PaintTarget* t = PaintTarget::All().back();
  Brush b = SquareBrush(0, 0.5f);
  PaintTarget::PaintObject(t, {0.5f, 0, 0.5f}, {0, 1, 0}, b, Quaternion::identity());
  engine.Frame(1.0 / 30);
  ASSERT_TRUE(PaintTarget::splatObject);
  // These shared pointers keep the map objects alive across the reload, so that IsCreated can
  // still be asked. The target must therefore release the maps itself; dropping its references
  // would not be enough to pass.
  std::vector<RenderTexturePtr> maps = {t->splatTex,        t->splatTexAlt,     t->worldPosTex,
                                        t->worldPosTexTemp, t->worldTangentTex, t->worldBinormalTex};
  // The materials are held weakly, because a strong reference here would keep them alive and
  // expired() could never turn true.
  std::weak_ptr<Material> blit = t->paintBlitMaterial, pos = t->worldPosMaterial;
  for (const auto& m : maps) EXPECT_TRUE(m->IsCreated());
  size_t targets = PaintTarget::All().size();
  // The load destroys the old scene, and t with it. From here on only the saved maps, the weak
  // pointers and the count may be used.
  ASSERT_TRUE(engine.LoadSceneNow("paint"));
  for (const auto& m : maps) EXPECT_FALSE(m->IsCreated()) << m->name << " outlived the reload";
  EXPECT_TRUE(blit.expired());
  EXPECT_TRUE(pos.expired());
  EXPECT_FALSE(PaintTarget::splatObject) << "the projector went with the scene";
  EXPECT_EQ(PaintTarget::All().size(), targets) << "the old target is gone, the new one is there";
  // The new scene paints as the first did, with a new projector and camera.
  engine.Frame(1.0 / 30);
  // The target is fetched again, as it is a new object; the frame before this lets it finish its
  // set-up, without which it would not take a splat.
  PaintTarget* fresh = PaintTarget::All().back();
  PaintTarget::PaintObject(fresh, {0.5f, 0, 0.5f}, {0, 1, 0}, b, Quaternion::identity());
  engine.Frame(1.0 / 30);
  EXPECT_TRUE(Near(ReadBack(Current(*fresh))->GetPixel(40, 40), {1, 0, 0, 0}));
}

}  // namespace
}  // namespace paint_test
