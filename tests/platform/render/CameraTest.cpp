/*
 * Checks the conversions between world, viewport and screen points, the choice of the main camera
 * and the pixel size a camera draws to. The fixture owns the Engine and fixes the screen at 540 by
 * 960, on which the expected pixel values rest. Make builds tagged cameras in that Engine;
 * conversions are read straight after the camera is set up, without running a frame.
 */
#include <gtest/gtest.h>

#include "platform/base/Screen.h"
#include "platform/engine/Engine.h"
#include "platform/math/MathTestSupport.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"

namespace tw {
namespace {

using test::Near;

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override { Screen::SetSize(540, 960); }
  Camera* Make(bool ortho, Vector3 pos, Vector3 euler) {
    GameObject* go = GameObject::Create("cam");
    // The tag lets Camera::Main() return cameras made here; the main camera test adds an untagged
    // one by hand for contrast.
    go->tag = "MainCamera";
    auto* c = go->AddComponent<Camera>();
    c->orthographic = ortho;
    c->fieldOfView = 50;
    c->orthographicSize = 4;
    go->transform()->SetPosition(pos);
    go->transform()->SetRotation(Quaternion::Euler(euler));
    return c;
  }
  Engine engine;
};

TEST_F(CameraTest, WorldPointsMapToViewportAndScreen) {
  Camera* c = Make(false, {0, 0, -10}, {0, 0, 0});
  // The third component is the depth along the view, 10 here, and is not scaled to 0..1 like x and
  // y.
  EXPECT_TRUE(Near(c->WorldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, 10}, 1e-3f));
  EXPECT_TRUE(Near(c->WorldToScreenPoint({0, 0, 0}), {270, 480, 10}, 1e-3f));
  // Up in the world is up on screen and right is right (y from the bottom).
  Vector3 up = c->WorldToViewportPoint({0, 1, 0}), right = c->WorldToViewportPoint({1, 0, 0});
  EXPECT_GT(up.y, 0.5f);
  EXPECT_GT(right.x, 0.5f);
  // The top edge of the view at distance 10 is 10 tan(25 degrees) up.
  EXPECT_TRUE(Near(c->WorldToViewportPoint({0, 10 * std::tan(25 * Mathf::Deg2Rad), 0}), {0.5f, 1.0f, 10}, 1e-3f));
  EXPECT_NEAR(c->WorldToViewportPoint({0, 0, -12}).z, -2.0f, 1e-3f) << "behind the camera: negative depth";
}

TEST_F(CameraTest, ScreenPointToRayAndBackForBothProjections) {
  struct Case {
    bool ortho;
    Vector3 pos, euler;
  } cases[] = {{false, {0, 3, -6}, {20, 0, 0}},
               {false, {5, 1, 2}, {-10, 135, 0}},
               {true, {0, 10, 0}, {90, 0, 0}},
               {true, {1, 2, 3}, {30, -45, 0}}};
  Vector3 screens[] = {{270, 480, 0}, {0, 0, 0}, {540, 960, 0}, {100, 800, 0}};
  for (const Case& k : cases) {
    Camera* c = Make(k.ortho, k.pos, k.euler);
    for (Vector3 s : screens) {
      Ray r = c->ScreenPointToRay(s);
      EXPECT_NEAR(r.direction.Magnitude(), 1.0f, 1e-5f);
      EXPECT_GT(Vector3::Dot(r.direction, c->transform()->Forward()), 0.0f) << "the ray goes into the view";
      // Points at different distances along one ray must all project back to the pixel it came
      // from, within 0.05 pixel.
      for (float d : {1.0f, 7.5f, 40.0f}) {
        Vector3 back = c->WorldToScreenPoint(r.GetPoint(d));
        EXPECT_NEAR(back.x, s.x, 0.05f) << (k.ortho ? "ortho" : "persp") << " at " << d;
        EXPECT_NEAR(back.y, s.y, 0.05f);
      }
      EXPECT_TRUE(Near(c->ScreenToWorldPoint({s.x, s.y, 5}),
                       c->ViewportToWorldPoint(c->ScreenToViewportPoint({s.x, s.y, 5})), 1e-3f));
      // The z passed in is a view depth, not a distance along the ray, so it comes back as 5 even
      // at the screen corners.
      Vector3 w = c->ScreenToWorldPoint({s.x, s.y, 5});
      EXPECT_NEAR(c->WorldToScreenPoint(w).z, 5.0f, 1e-3f);
    }
    // Orthographic rays are parallel, so even the corner ray points straight forward.
    if (k.ortho) {
      EXPECT_TRUE(Near(c->ScreenPointToRay({0, 0, 0}).direction, c->transform()->Forward(), 1e-3f));
    }
    // No frame runs in this test, so the camera is removed at once, before the next case makes its
    // own.
    DestroyImmediate(c->gameObject());
  }
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCameraOnAnActiveObject) {
  EXPECT_EQ(Camera::Main(), nullptr);
  GameObject* ui = GameObject::Create("ui");
  ui->AddComponent<Camera>()->depth = 5;
  EXPECT_EQ(Camera::Main(), nullptr) << "untagged cameras do not count";
  Camera* a = Make(false, {}, {});
  Camera* b = Make(false, {}, {});
  EXPECT_EQ(Camera::Main(), a);
  a->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), b);
  b->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::Main(), nullptr);
  a->SetEnabled(true);
  EXPECT_EQ(Camera::Main(), a);
  auto all = Camera::AllCameras();
  // Only a and ui are left, since b sits on an inactive object; ui has depth 5 and comes last.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all.back()->gameObject(), ui) << "drawn in depth order";
}

TEST_F(CameraTest, ViewportRectAndTargetTextureSetThePixelSize) {
  Camera* c = Make(false, {}, {});
  c->rect = {0.5f, 0, 0.5f, 1};
  EXPECT_EQ(c->pixelWidth(), 270);
  EXPECT_EQ(c->pixelHeight(), 960);
  // The rect covers pixels 270 to 540 across, so a point straight ahead lands at 270 + 135 = 405:
  // screen points count from the screen's corner, not the rect's.
  EXPECT_TRUE(Near(c->WorldToScreenPoint({0, 0, 10}), {405, 480, 10}, 1e-3f));
  // Back to the full rect, so the size read next is that of the whole texture.
  c->rect = {0, 0, 1, 1};
  c->targetTexture = RenderTexture::Create(64, 32);
  EXPECT_EQ(c->pixelWidth(), 64);
  EXPECT_FLOAT_EQ(c->aspect(), 2.0f);
}

}  // namespace
}  // namespace tw
