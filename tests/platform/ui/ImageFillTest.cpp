/*
 * Checks fill meshes by measurement instead of by vertex lists: covered area, bounds and texture
 * coordinates are compared with values worked out by hand. The first two tests call the static
 * FillGeometry directly, with a table of cases and with a formula for the radial area. The last
 * goes through PopulateMesh on a real Image, where the image type decides whether the fill counts
 * at all.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace tw {
namespace {

// Area and bounds are needed together. Filling 0.3 from the left or the right gives the same area
// and differs only in x, while three quarters of a turn reaches all four edges and only its area
// tells it from a full one. Fractions run from the lower left corner.
struct FillCase {
  const char* what;
  FillMethod method;
  int origin;
  bool clockwise;
  float amount;
  float area;            // fraction of the rectangle
  float x0, y0, x1, y1;  // bounds as fractions of the rectangle
};

TEST(ImageFill, GeometryCoversTheFilledPart) {
  const FillCase cases[] = {
      {"horizontal from the left", FillMethod::Horizontal, FillOrigin::Left, true, 0.3f, 0.3f, 0, 0, 0.3f, 1},
      {"horizontal from the right", FillMethod::Horizontal, FillOrigin::Right, true, 0.3f, 0.3f, 0.7f, 0, 1, 1},
      {"vertical from the bottom", FillMethod::Vertical, FillOrigin::Bottom, true, 0.25f, 0.25f, 0, 0, 1, 0.25f},
      {"vertical from the top", FillMethod::Vertical, FillOrigin::Top, true, 0.25f, 0.25f, 0, 0.75f, 1, 1},
      {"radial eighth to the corner", FillMethod::Radial360, FillOrigin::RadialTop, true, 0.125f, 0.125f, 0.5f, 0.5f, 1,
       1},
      {"radial quarter, clockwise from the top", FillMethod::Radial360, FillOrigin::RadialTop, true, 0.25f, 0.25f, 0.5f,
       0.5f, 1, 1},
      {"radial quarter, counter-clockwise from the top", FillMethod::Radial360, FillOrigin::RadialTop, false, 0.25f,
       0.25f, 0, 0.5f, 0.5f, 1},
      {"radial half, clockwise from the bottom", FillMethod::Radial360, FillOrigin::RadialBottom, true, 0.5f, 0.5f, 0,
       0, 0.5f, 1},
      {"radial half, counter-clockwise from the right", FillMethod::Radial360, FillOrigin::RadialRight, false, 0.5f,
       0.5f, 0, 0.5f, 1, 1},
      {"radial three quarters from the left", FillMethod::Radial360, FillOrigin::RadialLeft, true, 0.75f, 0.75f, 0, 0,
       1, 1},
      {"radial full", FillMethod::Radial360, FillOrigin::RadialBottom, true, 1, 1, 0, 0, 1, 1},
      {"amount above 1 is full", FillMethod::Horizontal, FillOrigin::Left, true, 1.5f, 1, 0, 0, 1, 1},
  };
  // Radial angles are taken as if the rectangle were square: an eighth of a turn ends exactly in
  // the corner, covering 0.125. A true 45 degrees in 200 x 100 would meet the top edge halfway and
  // cover only 0.0625.
  const Rect r{-100, -25, 200, 100};  // not square, not at the origin
  // An offset part of the texture, so a mesh that ignored the region would fail: at fx 0.3 the
  // expected u is 0.5 + 0.3 * 0.5 = 0.65.
  const Rect uv{0.5f, 0.25f, 0.5f, 0.5f};
  for (const auto& c : cases) {
    UIMesh m;
    Image::FillGeometry(m, r, uv, Color::white(), c.method, c.origin, c.clockwise, c.amount);
    EXPECT_NEAR(m.Area() / (r.width * r.height), c.area, 1e-4f) << c.what;
    // Inverted bounds, so the first vertex replaces all four.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const UIVertex& v : m.vertices) {
      float fx = (v.position.x - r.x) / r.width, fy = (v.position.y - r.y) / r.height;
      x0 = std::min(x0, fx), y0 = std::min(y0, fy), x1 = std::max(x1, fx), y1 = std::max(y1, fy);
      // Texture coordinates follow the position inside the sprite's region.
      EXPECT_NEAR(v.uv.x, uv.x + fx * uv.width, 1e-5f) << c.what;
      EXPECT_NEAR(v.uv.y, uv.y + fy * uv.height, 1e-5f) << c.what;
    }
    EXPECT_NEAR(x0, c.x0, 1e-4f) << c.what;
    EXPECT_NEAR(y0, c.y0, 1e-4f) << c.what;
    EXPECT_NEAR(x1, c.x1, 1e-4f) << c.what;
    EXPECT_NEAR(y1, c.y1, 1e-4f) << c.what;
  }
}

TEST(ImageFill, NothingAtZeroAndAreaFollowsTheAmount) {
  UIMesh empty;
  Image::FillGeometry(empty, {0, 0, 10, 10}, {0, 0, 1, 1}, Color::white(), FillMethod::Radial360, 0, true, 0);
  EXPECT_TRUE(empty.vertices.empty());
  for (float a = 0.05f; a < 1; a += 0.1f) {
    UIMesh m;
    Image::FillGeometry(m, {0, 0, 10, 10}, {0, 0, 1, 1}, Color::white(), FillMethod::Radial360, FillOrigin::RadialTop,
                        true, a);
    float expected = 0;  // sector of a square: exact through the corner geometry
    float deg = a * 360;
    float t = std::fmod(deg, 90.0f);
    float quarters = std::floor(deg / 90.0f);
    // Within a quadrant of side 5, up to 45 degrees the sector is a triangle with legs 5 and 5 tan
    // t; beyond that it is the quadrant's 25 less the triangle still open. For a = 0.15, t is 54
    // and the area 25 - 12.5 tan 36, about 15.92; for a = 0.35, one full quadrant plus 12.5 tan
    // 36, about 34.08.
    float partial =
        t <= 45 ? 0.5f * 5 * 5 * std::tan(t * Mathf::Deg2Rad) : 25 - 0.5f * 5 * 5 * std::tan((90 - t) * Mathf::Deg2Rad);
    expected = quarters * 25 + partial;
    EXPECT_NEAR(m.Area(), expected, 1e-3f) << a;
  }
}

TEST(ImageFill, SimpleImagesIgnoreTheFillAndCanKeepTheirAspect) {
  Engine engine;
  GameObject* go = GameObject::Create("img");
  auto* img = go->AddComponent<Image>();
  go->GetComponent<RectTransform>()->SetSizeDelta({200, 100});
  // Set while the image is still simple, so the full 200 x 100 is expected until the type changes.
  img->fillAmount = 0.25f;
  img->color = Color(1, 0, 0, 0.5f);
  UIMesh m;
  img->PopulateMesh(m);
  EXPECT_NEAR(m.Area(), 200 * 100, 1e-2f);
  ASSERT_EQ(m.vertices.size(), 4u);
  EXPECT_EQ(m.vertices[0].color, Color(1, 0, 0, 0.5f));

  img->type = ImageType::Filled;
  img->fillMethod = FillMethod::Horizontal;
  // The mesh is reused, and Area must measure this fill alone.
  m.Clear();
  img->PopulateMesh(m);
  EXPECT_NEAR(m.Area(), 50 * 100, 1e-2f);

  // A square sprite in a 200 x 100 rectangle keeps its shape, centred by the pivot.
  img->type = ImageType::Simple;
  img->sprite = Sprite::Create(Texture2D::Create(32, 32));
  // The height limits the square sprite to 100 x 100, so x runs from -50 to 50. The fill amount is
  // still 0.25 and is ignored again.
  img->preserveAspect = true;
  m.Clear();
  img->PopulateMesh(m);
  EXPECT_NEAR(m.Area(), 100 * 100, 1e-2f);
  // Vertices 0 and 2 are on opposite sides of the quad, so together they show its width and
  // centring.
  EXPECT_FLOAT_EQ(m.vertices[0].position.x, -50);
  EXPECT_FLOAT_EQ(m.vertices[2].position.x, 50);
}

}  // namespace
}  // namespace tw
