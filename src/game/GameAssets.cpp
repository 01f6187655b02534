/*
 * Builds in code the textures, materials, meshes and animator controllers that the game shares,
 * all in one go when `Get` is first called. The results sit in the members of a single object, and
 * textures come first because the materials take them as finished inputs. Small helpers create
 * each family of materials with the same shader and set of properties. Level and character colours
 * are stored as materials too, in lists matched by index. Meshes come from primitives, from
 * `MeshBuilder` shapes or, for roads, from one build per distinct shape key.
 */
#include "game/GameAssets.h"

#include <cmath>

#include "core/GameManager.h"
#include "game/MeshBuilder.h"
#include "game/RoadShapes.h"
#include "platform/anim/AnimationClip.h"
#include "platform/math/Mathf.h"
#include "platform/render/Primitives.h"
#include "platform/render/ProceduralTextures.h"
#include "screens/Set_Float.h"

using tw::Color;
using tw::MaterialPtr;
using tw::Vector3;

namespace {

Color Hex(uint32_t rgb, float a = 1) { return Color::FromHex(rgb, a); }

// Emission defaults to black, so a material made here glows only when the caller passes a colour.
MaterialPtr Lit(const std::string& name, Color c, float gloss = 0.3f, Color emission = {0, 0, 0, 1}) {
  auto m = tw::Material::Create("Trailweave/Lit", name);
  m->SetColor(c);
  m->SetFloat("_Glossiness", gloss);
  m->SetColor("_EmissionColor", emission);
  m->SetColor("_HeightFogColor", {0, 0, 0, 0});  // no fog on the road and its content
  return m;
}

// The alpha of `c` is the opacity: the whole shells pass 0.3, the broken one 0.6.
MaterialPtr LitTransparent(const std::string& name, Color c, float gloss) {
  auto m = tw::Material::Create("Trailweave/Lit Transparent", name);
  m->SetColor(c);
  m->SetFloat("_Glossiness", gloss);
  m->SetColor("_EmissionColor", {0, 0, 0, 1});
  m->SetColor("_HeightFogColor", {0, 0, 0, 0});
  return m;
}

MaterialPtr Unlit(const std::string& name, Color c, const char* shader = "Trailweave/Unlit Transparent") {
  auto m = tw::Material::Create(shader, name);
  m->SetColor(c);
  return m;
}

/// A colour carrier of the level colour lists.
MaterialPtr Swatch(const std::string& name, Color main, Color fog = {0, 0, 0, 0}, Color tint = {0, 0, 0, 0}) {
  auto m = tw::Material::Create("Trailweave/Lit", name);
  m->SetColor(main);
  m->SetColor("_HeightFogColor", fog);
  m->SetColor("_Tint", tint);
  return m;
}

// Emission is a quarter of the colour, so a red of 1.0 also glows with 0.25 and the character
// keeps its hue in shade.
MaterialPtr CharColour(const std::string& name, Color c) {
  auto m = tw::Material::Create("Trailweave/Lit", name);
  m->SetColor(c);
  m->SetColor("_EmissionColor", c * 0.25f);
  return m;
}

/// Keeps the mesh's triangles in submesh 0 and adds `other`'s as submesh 1.
tw::MeshPtr TwoPartMesh(const std::string& name, const MeshBuilder& first, const MeshBuilder& second) {
  MeshBuilder all = first;
  // The second part's indices count from its own first vertex, so they must be shifted past the
  // first part's vertices: with 100 vertices in `first`, index 3 of `second` becomes 103.
  const auto offset = static_cast<uint32_t>(first.v.size());
  all.Append(second);
  auto m = std::make_shared<tw::Mesh>(name);
  m->SetVertices(all.v);
  m->SetNormals(all.n);
  m->SetUV(all.uv);
  m->SetColors(all.col);
  m->SetSubMeshCount(2);
  m->SetTriangles(first.t, 0);
  std::vector<uint32_t> tris;
  for (uint32_t i : second.t) tris.push_back(offset + i);
  m->SetTriangles(std::move(tris), 1);
  m->RecalculateBounds();
  return m;
}

}  // namespace

// The object is never deleted, so references to it stay valid until the process ends, even while
// other statics are being destroyed.
GameAssets& GameAssets::Get() {
  static GameAssets* assets = new GameAssets();  // shared for the process, as asset files are
  return *assets;
}

GameAssets::GameAssets() {
  // Must stay ahead of `MakeMaterials`, which hands `softCircle` to the splash, dust, shell-free
  // glow and start ring materials; run later, they would be given a null texture.
  MakeTextures();
  MakeMaterials();
  MakeMeshes();
  MakeAnimations();
}

void GameAssets::MakeTextures() {
  namespace PT = tw::ProceduralTextures;
  softCircle = PT::SoftCircle(64, 0.2f);
  // A white box with rounded corners for interface panels and buttons.
  roundedBox = tw::Texture2D::Create(64, 64, tw::TextureFormat::RGBA32, "RoundedBox");
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // How far the pixel centre lies outside the central 40 x 40 square on each axis, 0 within
      // it. The distance built from the two is round only at the corners.
      const float cx = std::max(std::fabs(x + 0.5f - 32) - 20, 0.0f),
                  cy = std::max(std::fabs(y + 0.5f - 32) - 20, 0.0f);
      const float d = std::sqrt(cx * cx + cy * cy);
      // Opaque up to 11.5 from the central square and clear from 12.5, which gives a soft edge one
      // pixel wide. The middle of a side is at most 11.5 away and stays solid; the corner pixel is
      // about 16.3 away and is clear.
      roundedBox->SetPixel(x, y, {1, 1, 1, tw::Mathf::Clamp01(12.5f - d)});
    }
  roundedBox->Apply();
  auto icon = [](const char* name, Color fill, Color rim, int shape) {
    auto t = tw::Texture2D::Create(64, 64, tw::TextureFormat::RGBA32, name);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const float dx = x + 0.5f - 32, dy = y + 0.5f - 32;
        // Shape 0 measures a circle; any other value measures a diamond, where the factor 0.8 on
        // the vertical part makes it taller than wide.
        float d = shape == 0 ? std::sqrt(dx * dx + dy * dy) : std::fabs(dx) + std::fabs(dy) * 0.8f;
        const float a = tw::Mathf::Clamp01(29.5f - d);
        // The rim colour starts at distance 23 and the alpha fades from 28.5 to 29.5, so the rim
        // is about 6 pixels wide on the circle.
        t->SetPixel(x, y, d > 23 ? Color{rim.r, rim.g, rim.b, a} : Color{fill.r, fill.g, fill.b, a});
      }
    t->Apply();
    return t;
  };
  coinIcon = icon("CoinIcon", Hex(0xFFD23F), Hex(0xF29E1F), 0);
  diamondIcon = icon("DiamondIcon", Hex(0x7FE7FF), Hex(0x3BA6E0), 1);
  // A tap ring.
  handIcon = tw::Texture2D::Create(64, 64, tw::TextureFormat::RGBA32, "TapRing");
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const float d = std::sqrt((x + 0.5f - 32) * (x + 0.5f - 32) + (y + 0.5f - 32) * (y + 0.5f - 32));
      // The ring is solid within 3.5 pixels of radius 25 and gone at 4.5, so it spans about 20.5
      // to 29.5. The dot is solid to radius 10.5. The two never overlap, so the larger value
      // simply joins them.
      const float ring = tw::Mathf::Clamp01(4.5f - std::fabs(d - 25)), dot = tw::Mathf::Clamp01(11.5f - d);
      handIcon->SetPixel(x, y, {1, 1, 1, std::max(ring, dot)});
    }
  handIcon->Apply();
  // Crack lines on a clear background, for cracked shells.
  crackTexture = tw::Texture2D::Create(128, 128, tw::TextureFormat::RGBA32, "Crack");
  crackTexture->Fill({1, 1, 1, 1});
  for (int k = 0; k < 6; ++k) {
    // Each of the six cracks starts at the centre, with headings 1.05 radians (about 60 degrees)
    // apart, so together they go round the full circle.
    float x = 64, y = 64, a = k * 1.05f;
    for (int s = 0; s < 60; ++s) {
      // The heading sways by at most 0.25 radians a step, and `k` shifts the phase so that the
      // cracks differ. Nothing is random, so the texture is the same on every start. Sixty steps
      // of length 1 from 64 stay between 4 and 124.
      a += std::sin(s * 0.7f + k) * 0.25f;
      x += std::cos(a);
      y += std::sin(a);
      for (int o = -1; o <= 1; ++o) {
        const int px = static_cast<int>(x) + o, py = static_cast<int>(y);
        if (px >= 0 && px < 128 && py >= 0 && py < 128) crackTexture->SetPixel(px, py, {0.25f, 0.25f, 0.3f, 1});
      }
    }
  }
  crackTexture->Apply();
}

void GameAssets::MakeMaterials() {
  namespace PT = tw::ProceduralTextures;
  roadTemplate = Lit("RoadTemplate", Hex(0xF2E6D8), 0.1f);
  // The colour change tints the uncovered ground with the characters' splat colours.
  digSurface = tw::Material::Create("Trailweave/Dig Surface", "DigSurface");
  digSurface->SetColor(Hex(0xF4E4CF));
  digSurface->SetFloat("_Glossiness", 0.12f);
  digSurface->SetColor("_EmissionColor", {0, 0, 0, 1});
  digSurface->SetColor("_HeightFogColor", {0, 0, 0, 0});
  obstacle = Lit("Obstacle", Hex(0xFF5A6E), 0.55f, Hex(0x3A0810));
  obstacleTop = Lit("ObstacleTop", Hex(0xFFE3E8), 0.3f);
  trampoline = Lit("Trampoline", Hex(0x3D8BFF), 0.6f, Hex(0x0A1C40));
  trampolineFrame = Lit("TrampolineFrame", Hex(0xFFFFFF), 0.4f);
  slopePad = Lit("SlopePad", Hex(0xFFB020), 0.5f, Hex(0x3A2200));
  finishPad = Lit("FinishPad", Color::white(), 0.2f);
  finishPad->SetMainTexture(tw::ProceduralTextures::Checker(64, 8, Hex(0x222233), Color::white()));
  finishPad->SetMainTextureScale({4, 0.5f});
  rewardBase = Lit("RewardBase", Hex(0xFFFFFF), 0.2f);
  // The stripes share one name, so their order in the list is what tells them apart.
  for (uint32_t c : {0xFF6F91u, 0xFF9671u, 0xFFC75Fu, 0xF9F871u, 0x9BDE7Eu, 0x4BBC8Eu, 0x39A7D6u, 0x8E7CE8u})
    rewardStripes.push_back(Lit("RewardStripe", Hex(c), 0.3f));
  rewardDigits = Lit("RewardDigits", Color::white(), 0.2f, Hex(0x606060));
  archFrame = Lit("ArchFrame", Hex(0xFFD65C), 0.7f, Hex(0x40300A));
  // Repeats the values of `archFrame` in a separate material. Changing one does not change the
  // other, so a new arch colour has to be set in both if they are to match.
  archDef = Lit("Arch_Def", Hex(0xFFD65C), 0.7f, Hex(0x40300A));
  archPass = Lit("Arch_Pass", Hex(0x6CF07A), 0.7f, Hex(0x2C8A3A));
  // Colour and emission both start at alpha 0, so an arch shows no glow until its light-up raises
  // them.
  archGlow = Unlit("ArchGlow", {1, 1, 1, 0}, "Trailweave/Unlit Additive");
  archGlow->SetMainTexture(tw::ProceduralTextures::Stripes(8, 64, 6, Color::white(), {1, 1, 1, 0.2f}));
  archGlow->SetColor("_Emmision", {1, 1, 1, 0});
  archFx = Unlit("ArchFx", Hex(0xB8FFC0, 0.8f), "Trailweave/Unlit Additive");
  archFx->SetMainTexture(softCircle);
  coin = Lit("Coin", Hex(0xFFC928), 0.85f, Hex(0x6A4500));
  diamond = Lit("Diamond", Hex(0x8FEBFF), 0.95f, Hex(0x1E5A80));
  envir = Lit("Envir", Hex(0x7FD8A0), 0.05f);
  // `Lit` leaves the fog colour at alpha 0, so these heights have no visible effect until a fog
  // colour with alpha is set, such as the sky colour held in `envirColors`.
  envir->SetFloat("_HeightFogStart", -90);
  envir->SetFloat("_HeightFogEnd", -230);
  envirSkyBorder = Lit("EnvirSkyBorder", Hex(0xF7D9A8), 0.0f, Hex(0x505050));
  envirSkyBorder->SetColor("_HeightFogColor", {0, 0, 0, 0});
  envirReward = Lit("EnvirReward", Hex(0x7FD8A0), 0.2f);
  envirReward->SetFloat("_HeightFogStart", -2);
  envirReward->SetFloat("_HeightFogEnd", -40);
  splash = Unlit("Splash", {1, 1, 1, 0.8f});
  splash->SetMainTexture(softCircle);
  dust = Unlit("Dust", {1, 0.97f, 0.92f, 0.6f});
  dust->SetMainTexture(softCircle);
  confetti = Unlit("Confetti", Color::white(), "Trailweave/Unlit");
  finishFx = Unlit("FinishFx", {1, 0.95f, 0.6f, 0.9f}, "Trailweave/Unlit Additive");
  finishFx->SetMainTexture(softCircle);
  startRing = Unlit("StartRing", {1, 1, 1, 0.22f});
  startRing->SetMainTexture(softCircle);
  shadow = Unlit("Shadow", {0.35f, 0.2f, 0.3f, 0.35f});
  shadow->SetMainTexture(PT::SoftCircle(64, 0.35f));

  char1Trail = Unlit("Char1Trail", Hex(0xFF6FA8));
  char2Trail = Unlit("Char2Trail", Hex(0x39C9F2));
  // The braces copy the pointers, not the materials, so the setting reaches the two trail
  // materials themselves.
  for (auto& m : {char1Trail, char2Trail}) m->SetFloat("_ZWrite2", 0);
  char1Shell = LitTransparent("Char1Shell", {1, 1, 1, 0.3f}, 0.88f);
  char2Shell = LitTransparent("Char2Shell", {1, 1, 1, 0.3f}, 0.88f);
  startShell = LitTransparent("StartShell", {1, 1, 1, 0.3f}, 0.88f);
  startShell->SetColor("_EmissionColor", {0.08f, 0.08f, 0.1f, 1});
  startTrail = Unlit("StartTrail", {1, 1, 1, 0.9f});
  startTrail->SetColor("_EmissionColor", {0, 0, 0, 1});
  char1Body = Lit("Char1Body", Hex(0xFF5C9D), 0.6f, Hex(0x401028));
  char2Body = Lit("Char2Body", Hex(0x2FB8F0), 0.6f, Hex(0x0A3048));
  eyes = Lit("Eyes", Hex(0x1D1B2E), 0.9f);
  brokenShell = LitTransparent("BrokenShell", {1, 1, 1, 0.6f}, 0.8f);

  // Colour pairs of the two characters by level (the last two of cm_1 are never chosen).
  const uint32_t pairs1[] = {0xFF5C9D, 0xFF8A3D, 0x8E6CFF, 0x3DDC84, 0xFFD23F, 0xFF4F5E, 0x38B6FF};
  const uint32_t pairs2[] = {0x2FB8F0, 0x3DE0C5, 0xFFB03D, 0xFF5CC8, 0x5C7CFF, 0x42E6A4, 0xFF9F1C};
  // Entry i of `cm1` belongs with entry i of `cm2`: index 0 pairs pink with blue, the same colours
  // as the default bodies. Both tables must keep seven entries in matching order, or the loop
  // reads past an end or mixes the pairs.
  for (int i = 0; i < 7; ++i) {
    cm1.push_back(CharColour("cm_1", Hex(pairs1[i])));
    cm2.push_back(CharColour("cm_2", Hex(pairs2[i])));
  }
  for (uint32_t c : {0xFF5C5Cu, 0xFFA53Du, 0xFFE23Du, 0x5CE05Cu, 0x3DC4FFu, 0x6C6CFFu, 0xC45CFFu, 0xFF5CC4u})
    cmRainbow.push_back(CharColour("cm_Rainbow", Hex(c)));

  // Level colour sets: sky, sky border (cliffs and clouds), environment with its fog.
  struct Palette {
    uint32_t sky, border, envir;
  };
  const Palette palettes[] = {
      {0x9FDcFF, 0xFFE3B8, 0x7ED9A2},  // meadow under a blue sky
      {0xFFC2A8, 0xB58CE0, 0xF08AA8},  // peach sunset
      {0xA8F0DC, 0xFFF3A8, 0x52C4B0},  // mint lagoon
      {0xCFC2FF, 0xFFC2E0, 0x8C7CE8},  // lavender
      {0xFFE9A0, 0xB8E08C, 0xF5A25C},  // lemon dunes
      {0x8FD4FF, 0xEAF4FF, 0x4F8FE8},  // ice blue
  };
  // Each pass adds one entry to all three lists, so a single index picks a matching set: index 1
  // gives the peach sky, a purple border and a pink environment.
  for (const auto& p : palettes) {
    const Color sky = Hex(p.sky);
    bgColors.push_back(Swatch("bg", sky, {0, 0, 0, 0}, sky));
    skyBorderColors.push_back(Swatch("skyBorder", Hex(p.border)));
    // The fog is the sky colour at full alpha, so the environment fades into the sky of its own
    // set. The other two swatches keep fog alpha 0.
    envirColors.push_back(Swatch("envir", Hex(p.envir), {sky.r, sky.g, sky.b, 1}));
  }
}

void GameAssets::MakeMeshes() {
  namespace MP = tw::MeshPrimitives;
  sphere = MP::Sphere(0.5f, 32, 20);
  lowSphere = MP::Sphere(0.5f, 12, 8);
  cube = MP::Cube();
  cylinder = MP::Cylinder(0.5f, 1, 24);
  disc = MP::Quad(1, 1);

  {  // A coin: a thick disc standing up, facing along z.
    MeshBuilder mb;
    mb.Prism({0, -0.07f, 0}, 0.42f, 0, 0.14f, 20);
    // The prism is centred on y 0 (from -0.07 to 0.07), so turning it about x leaves it centred on
    // its origin. The normals need the same turn, or the coin would be lit as if it lay flat.
    for (auto& p : mb.v) p = tw::Quaternion::Euler(90, 0, 0) * p;
    for (auto& q : mb.n) q = tw::Quaternion::Euler(90, 0, 0) * q;
    coinMesh = mb.Make("Coin", false);
  }
  {  // A diamond: two cones.
    MeshBuilder mb;
    // The lower part opens from a point at y -0.45 to radius 0.4 at y 0, and the upper one narrows
    // from there to a flat top of radius 0.22. Both need the same rim radius and six sides to meet
    // without a gap.
    mb.Prism({0, 0, 0}, 0.0f, -0.45f, 0.0f, 6, Color::white(), 0.4f);
    mb.Prism({0, 0, 0}, 0.4f, 0.0f, 0.22f, 6, Color::white(), 0.22f);
    diamondMesh = mb.Make("Diamond", false);
  }
  {  // An arch gate: glow ribbon (submesh 0) inside a round frame (submesh 1).
    MeshBuilder glow, frame;
    const int segs = 28;
    const float r = 1.9f, tube = 0.22f;
    for (int i = 0; i < segs; ++i) {
      // The angle runs from 0 to pi, from the foot at +x over the top to the foot at -x, in steps
      // of about 6.4 degrees.
      const float a0 = tw::Mathf::PI * i / segs, a1 = tw::Mathf::PI * (i + 1) / segs;
      const Vector3 p0{std::cos(a0) * r, std::sin(a0) * r, 0}, p1{std::cos(a1) * r, std::sin(a1) * r, 0};
      // Frame: a square tube along the half circle.
      const Vector3 d0{std::cos(a0), std::sin(a0), 0}, d1{std::cos(a1), std::sin(a1), 0};
      const Vector3 fz{0, 0, tube};
      frame.Quad(p0 + d0 * tube - fz, p1 + d1 * tube - fz, p1 + d1 * tube + fz, p0 + d0 * tube + fz,
                 (d0 + d1).Normalized());
      // The inner wall faces the centre of the arch, so its normal is the outer wall's reversed.
      frame.Quad(p0 - d0 * tube - fz, p1 - d1 * tube - fz, p1 - d1 * tube + fz, p0 - d0 * tube + fz,
                 -(d0 + d1).Normalized());
      frame.Quad(p0 - d0 * tube - fz, p1 - d1 * tube - fz, p1 + d1 * tube - fz, p0 + d0 * tube - fz, {0, 0, -1});
      frame.Quad(p0 - d0 * tube + fz, p1 - d1 * tube + fz, p1 + d1 * tube + fz, p0 + d0 * tube + fz, {0, 0, 1});
      // Glow: a band just inside the frame.
      const float g = 0.55f;
      // The band reaches from radius 1.68, the frame's inner wall, to 1.13. Its v runs from 0 to 1
      // along the whole arch and its u from the frame inwards, so the stripe texture follows the
      // curve.
      uint32_t a = glow.Add(p0 - d0 * tube, {0, 0, -1}, {0, static_cast<float>(i) / segs});
      uint32_t b = glow.Add(p1 - d1 * tube, {0, 0, -1}, {0, static_cast<float>(i + 1) / segs});
      uint32_t c = glow.Add(p1 - d1 * (tube + g), {0, 0, -1}, {1, static_cast<float>(i + 1) / segs});
      uint32_t d = glow.Add(p0 - d0 * (tube + g), {0, 0, -1}, {1, static_cast<float>(i) / segs});
      glow.Tri(a, b, c, {0, 0, -1});
      glow.Tri(a, c, d, {0, 0, -1});
    }
    frame.Box({-r, -0.25f, 0}, {0.55f, 0.5f, 0.6f});  // feet
    frame.Box({r, -0.25f, 0}, {0.55f, 0.5f, 0.6f});
    // The argument order fixes the submesh order, so a renderer's material list has to put the
    // glow first and the frame second.
    archMesh = TwoPartMesh("Arch", glow, frame);
    MeshBuilder burst;
    burst.Quad({-r, 0, 0}, {-r, r, 0}, {r, r, 0}, {r, 0, 0}, {0, 0, -1});
    archPassMesh = burst.Make("ArchPass", false);
  }
  {  // Trampoline pad and its frame.
    MeshBuilder pad, frm;
    // The pad's top at 0.32 stands above the frame's top at 0.2, so the wider frame shows as a
    // ring round it.
    pad.Prism({0, 0, 0}, 1.45f, 0.1f, 0.32f, 24);
    frm.Prism({0, 0, 0}, 1.7f, 0.0f, 0.2f, 24);
    for (int k = 0; k < 4; ++k) {
      // The offset 0.785 is about pi / 4, which puts the four legs on the diagonals. Each leg
      // reaches from y 0 down to -0.5.
      const float a = tw::Mathf::PI * 0.5f * k + 0.785f;
      frm.Box({std::cos(a) * 1.55f, -0.25f, std::sin(a) * 1.55f}, {0.22f, 0.5f, 0.22f});
    }
    trampolineMesh = pad.Make("TrampolinePad", false);
    trampolineFrameMesh = frm.Make("TrampolineFrame", false);
  }
  {  // Slope ramp across the road: rises from the road to a lip at local z 0.
    MeshBuilder mb;
    const float w = 8.4f, z0 = -2.4f, z1 = 0.5f, h = 0.9f;
    // The normal is the slope turned by a right angle: the run from -2.4 to 0.5 is 2.9 and the
    // rise of 0.88 is rounded to 0.9. It is typed in, so changing `z0`, `z1` or `h` means changing
    // it too.
    mb.Quad({-w, 0.02f, z0}, {-w, h, z1}, {w, h, z1}, {w, 0.02f, z0}, Vector3(0, 2.9f, -0.9f).Normalized());
    mb.Quad({-w, h, z1}, {-w, -1.2f, z1}, {w, -1.2f, z1}, {w, h, z1}, {0, 0, 1});
    // The side walls go down to -1.2, below the road level, so no gap opens under the ramp.
    mb.Quad({-w, 0.02f, z0}, {-w, h, z1}, {-w, -1.2f, z1}, {-w, -1.2f, z0}, {-1, 0, 0});
    mb.Quad({w, 0.02f, z0}, {w, h, z1}, {w, -1.2f, z1}, {w, -1.2f, z0}, {1, 0, 0});
    for (int k = -3; k <= 3; ++k)  // chevrons on the ramp
      mb.Box({k * 2.3f, h * 0.62f, -0.35f}, {1.1f, 0.06f, 0.35f}, {1, 0.93f, 0.7f, 1},
             tw::Quaternion::Euler(-17, 0, 0));
    slopeRampMesh = mb.Make("SlopeRamp");
  }
  {  // Finish pad: a checkered strip with posts.
    MeshBuilder mb;
    // Centred at z 1 with depth 2, the strip begins at the object's own z and extends 2 forward.
    mb.Box({0, 0.03f, 1}, {17.4f, 0.06f, 2});
    finishPadMesh = mb.Make("FinishPad", false);
  }
  {  // Environment panel: a square of rolling hills 50 x 50, level with its neighbours at the edges.
    MeshBuilder mb;
    const int cells = 24;
    const float half = 25;
    // `ex` and `ez` are 0 at the panel's edges (x or z at -25 or 25) and 1 in the middle, so the
    // height falls to 0 along the whole border and panels laid side by side meet. Any term added
    // here must keep such a factor.
    auto height = [&](float x, float z) {
      const float ex = std::sin(tw::Mathf::PI * (x + half) / (2 * half));
      const float ez = std::sin(tw::Mathf::PI * (z + half) / (2 * half));
      const float hills = 0.5f + 0.5f * std::sin(x * 0.31f + 1.3f) * std::cos(z * 0.27f - 0.4f);
      return 9.0f * ex * ex * ez * ez * hills + 1.5f * std::sin(x * 0.9f) * std::sin(z * 0.8f) * ex * ez;
    };
    // Cells share their corner vertices through this table, 25 x 25 in all, so the shading runs
    // smoothly across the hills.
    std::vector<std::vector<uint32_t>> idx(cells + 1, std::vector<uint32_t>(cells + 1));
    for (int j = 0; j <= cells; ++j)
      for (int i = 0; i <= cells; ++i) {
        const float x = -half + 2 * half * i / cells, z = -half + 2 * half * j / cells;
        const float y = height(x, z);
        const float e = 0.3f;
        // The normal comes from the height difference across 0.3 on either side: ground that rises
        // towards +x gives a negative x part, so the normal leans back from the rise.
        Vector3 nrm =
            Vector3(height(x - e, z) - height(x + e, z), 2 * e, height(x, z - e) - height(x, z + e)).Normalized();
        // Low ground is darkened to 0.85 and full brightness is reached at height 8; a height of 4
        // gives 0.925.
        const float shade = 0.85f + 0.15f * tw::Mathf::Clamp01(y / 8);
        idx[j][i] = mb.Add({x, y, z}, nrm, {}, {shade, shade, shade, 1});
      }
    for (int j = 0; j < cells; ++j)
      for (int i = 0; i < cells; ++i) {
        mb.Tri(idx[j][i], idx[j + 1][i], idx[j + 1][i + 1], {0, 1, 0});
        mb.Tri(idx[j][i], idx[j + 1][i + 1], idx[j][i + 1], {0, 1, 0});
      }
    envirPanelMesh = mb.Make("EnvirPanel");
    MeshBuilder pillar;
    // One unit tall with its base at y 0, so an object's y scale is the pillar's height and it
    // grows upwards from its place.
    pillar.Prism({0, 0, 0}, 1.0f, 0, 1, 7, Color::white(), 0.8f);
    envirPillarMesh = pillar.Make("EnvirPillar", false);
  }
  {
    MeshBuilder shard;
    shard.Prism({0, 0, 0}, 0.18f, -0.12f, 0.12f, 3, Color::white(), 0.05f);
    brokenShard = shard.Make("Shard", false);
    splashMesh = MP::Quad(1, 1);
  }
  for (const std::string& name : GameManager::roadNames()) {
    if (name == "reward_field") continue;
    RoadShape shape = RoadShapeFor(name);
    // Road names with the same key share one mesh, and the first one met builds it. The key must
    // therefore cover everything that changes the geometry, or a later shape would get the wrong
    // mesh.
    if (!roadMeshes.count(shape.meshKey)) roadMeshes[shape.meshKey] = BuildRoadMesh(shape);
  }
}

// The clip writes absolute scales, so an arch that is itself scaled needs keys multiplied to
// match, or it would jump to size 1 during the bounce. With scale 1.5 the key at 0.12 s is 1.68,
// 1.35, 1.5. Each call makes a new controller.
tw::AnimatorControllerPtr GameAssets::ArchAnimator(float scale) {
  using tw::AnimationClip;
  auto c = tw::AnimatorController::Make("Arch");
  c->AddState("Still", AnimationClip::Make("Still"));
  auto bounce = AnimationClip::Make("bounce");
  const auto k = [scale](float x, float y, float z) { return tw::Vector3{x * scale, y * scale, z * scale}; };
  bounce->LocalScale("", {{0, k(1, 1, 1)}, {0.12f, k(1.12f, 0.9f, 1)}, {0.3f, k(0.96f, 1.05f, 1)}, {0.45f, k(1, 1, 1)}},
                     tw::KeyShape::Smooth);
  c->AddState("bounce", bounce);
  return c;
}

void GameAssets::MakeAnimations() {
  using tw::AnimationClip;
  using tw::KeyShape;
  auto still = AnimationClip::Make("Still");
  {
    auto c = tw::AnimatorController::Make("Coin");
    c->AddState("Still", still);
    auto idle = AnimationClip::Make("Coin_idle", true);
    // The last key, 360 degrees, faces the same way as the first, so the loop has no visible jump.
    // The bob below also returns to 0 at 1.2 s.
    idle->LocalEulerAngles("", {{0, {0, 0, 0}}, {0.6f, {0, 180, 0}}, {1.2f, {0, 360, 0}}});
    idle->LocalPosition("", {{0, {0, 0, 0}}, {0.6f, {0, 0.18f, 0}}, {1.2f, {0, 0, 0}}}, KeyShape::Flat);
    c->AddState("Coin_idle", idle);
    auto collect = AnimationClip::Make("Coin_collect");
    collect->LocalPosition("", {{0, {0, 0, 0}}, {0.35f, {0, 1.6f, 0}}});
    // The coin swells to 1.5 and then shrinks to nothing as it reaches the top of its rise. The
    // clip only hides it by scale; it does not remove the object.
    collect->LocalScale("", {{0, {1, 1, 1}}, {0.15f, {1.5f, 1.5f, 1.5f}}, {0.35f, {0, 0, 0}}});
    c->AddState("Coin_collect", collect);
    coinAnimator = c;
  }
  {
    auto c = tw::AnimatorController::Make("Diamond");
    // A diamond's turn starts a quarter round in, so that it shows a face at once.
    c->AddParameter("Offset", tw::AnimatorParameterType::Float);
    c->AddState("Still", still).AddBehaviour<Set_Float>()->Value = 0.25f;
    auto idle = AnimationClip::Make("Diamond_idle", true);
    idle->LocalEulerAngles("", {{0, {0, 0, 0}}, {1.0f, {0, 180, 0}}, {2.0f, {0, 360, 0}}});
    idle->LocalPosition("", {{0, {0, 0, 0}}, {1.0f, {0, 0.25f, 0}}, {2.0f, {0, 0, 0}}}, KeyShape::Flat);
    // The offset is a share of the clip's length: 0.25 of 2 seconds starts the loop at 0.5 s,
    // where the turn is at 90 degrees.
    c->AddState("Diamond_idle", idle).cycleOffsetParameter = "Offset";
    auto collect = AnimationClip::Make("Diamond_collect");
    collect->LocalPosition("", {{0, {0, 0, 0}}, {0.4f, {0, 2.0f, 0}}});
    collect->LocalScale("", {{0, {1, 1, 1}}, {0.15f, {1.6f, 1.6f, 1.6f}}, {0.4f, {0, 0, 0}}});
    c->AddState("Diamond_collect", collect);
    diamondAnimator = c;
  }
  archAnimator = ArchAnimator(1);
  {
    auto c = tw::AnimatorController::Make("Trampoline");
    c->AddState("Still", still);
    auto wave = AnimationClip::Make("wave");
    // Width and height move against each other, so the pad looks squeezed and then stretched
    // before it settles at 1. These are absolute scales, so the animated object should have a
    // local scale of 1.
    wave->LocalScale("",
                     {{0, {1, 1, 1}}, {0.1f, {1.15f, 0.45f, 1.15f}}, {0.3f, {0.95f, 1.2f, 0.95f}}, {0.5f, {1, 1, 1}}},
                     KeyShape::Smooth);
    c->AddState("wave", wave);
    trampolineAnimator = c;
  }
  {
    auto c = tw::AnimatorController::Make("Popup");
    auto pop = AnimationClip::Make("pop");
    // The label below the popup's root moves, so the root keeps the place the game gave it.
    pop->LocalScale("Label", {{0, {0.4f, 0.4f, 1}}, {0.15f, {1.15f, 1.15f, 1}}, {0.3f, {1, 1, 1}}}, KeyShape::Smooth);
    // The label rises 140 units in 1.4 s, while the next curve keeps it opaque until 0.9 s and
    // fades it out by the end. All three curves need a child named exactly "Label".
    pop->Curve("Label", tw::AnimatedProperty::PositionY, tw::AnimationCurve::Linear(0, 0, 1.4f, 140));
    pop->Curve("Label", tw::AnimatedProperty::ColorA, tw::AnimationCurve({{0, 1}, {0.9f, 1}, {1.4f, 0}}));
    c->AddState("pop", pop);
    popupAnimator = c;
  }
}
