// The splat queue and the painting operations, without drawing (no GL context: batches are
// taken off the queue as they would be drawn).
#include <gtest/gtest.h>

#include "PaintRig.h"
#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/physics/Physics.h"

namespace paint_test {
namespace {

struct SplatQueueTest : testing::Test {
  SplatQueueTest() { Application::SetAssetPath(TW_ASSET_DIR); }
  Engine engine;
  void Frame() { engine.Frame(1.0 / 30); }
  // Every splat gets the same brush, and so the same atlas, which leaves the batch size as the
  // only thing that splits the queue.
  static void Queue(PaintTarget* t, Brush& b, int n, Vector3 at = {0, 0, 0}) {
    for (int i = 0; i < n; ++i) PaintTarget::PaintObject(t, at, {0, 1, 0}, b, Quaternion::identity());
  }
};

TEST_F(SplatQueueTest, TenSplatsABatchOneBatchAFrameUnlessAllAreAsked) {
  PaintTarget* t = MakeTarget("square", {0, 0, 0});
  Frame();
  Brush b = SquareBrush(0, 0.5f);
  struct Case {
    bool all;
    // Twelve splats make a batch of ten and a batch of two. One batch a frame leaves 2 and then 0;
    // with PaintAllSplats both run in the first frame.
    std::vector<size_t> leftAfterFrames;
  } cases[] = {{false, {2, 0}}, {true, {0, 0}}};
  for (const Case& c : cases) {
    t->PaintAllSplats = c.all;
    Queue(t, b, 12);
    // Each batch flips pingPong, so after two batches it is back at this value in both cases,
    // however the batches were spread over the frames.
    bool pingPong = t->pingPong;
    for (size_t f = 0; f < c.leftAfterFrames.size(); ++f) {
      Frame();
      EXPECT_EQ(t->splatQueue.size(), c.leftAfterFrames[f]) << (c.all ? "all" : "one batch") << ", frame " << f + 1;
    }
    EXPECT_EQ(t->pingPong, pingPong) << "two batches: the maps swapped twice";
  }
}

TEST_F(SplatQueueTest, ABatchTakesOnlySplatsOfTheFirstSplatsAtlasAndKeepsTheOrderOfTheRest) {
  PaintTarget* t = MakeTarget("square", {0, 0, 0});
  Frame();
  Brush a = SquareBrush(0, 0.5f), other = SquareBrush(0, 0.5f), none = SquareBrush(0, 0.5f);
  // Any texture other than the brush's own would do: batches are told apart by which texture a
  // splat refers to.
  other.splatTexture = Texture2D::blackTexture();
  none.splatTexture = nullptr;
  // 12 with atlas a, 6 with another, 3 with none, mixed.
  const char* pattern = "aoaNaoaaoNaaoaoaNaoaa";
  for (int i = 0; pattern[i]; ++i) {
    Brush& b = pattern[i] == 'N' ? none : (pattern[i] == 'o' ? other : a);
    // The x position grows with i, so each splat carries its place in the original order.
    PaintTarget::PaintObject(t, {static_cast<float>(i) * 0.01f, 0, 0}, {0, 1, 0}, b, Quaternion::identity());
  }
  ASSERT_EQ(t->splatQueue.size(), 21u);
  Frame();
  ASSERT_EQ(t->splatQueue.size(), 11u) << "ten splats with the first splat's atlas";
  std::vector<float> order;
  int withA = 0;
  for (const Splat& s : t->splatQueue) {
    withA += s.splatTexture == a.splatTexture;
    // Without rotation the matrix maps x to (x - px) / size. Its first row therefore holds 1 /
    // size and -px / size, and the negated quotient gives px back.
    order.push_back(-s.splatMatrix(0, 3) / s.splatMatrix(0, 0));  // the projector's x
  }
  EXPECT_EQ(withA, 2) << "two of the twelve wait for the next batch";
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << "the rest keep their order";
  Frame();
  EXPECT_NE(t->splatQueue.front().splatTexture, a.splatTexture);
  // After the first batch the queue starts with an `o`. The batches that follow hold the six `o`,
  // the three without an atlas and the last two `a`, so these frames are enough to empty it.
  for (int f = 0; f < 4; ++f) Frame();
  EXPECT_TRUE(t->splatQueue.empty()) << "two missing atlases count as one";
}

TEST_F(SplatQueueTest, AQueueThatIsNotDrawnStaysBounded) {
  PaintTarget* t = MakeTarget("square", {0, 0, 0});
  Frame();
  t->SetEnabled(false);  // painting switched off: no batches run
  Brush b = SquareBrush(0, 0.5f);
  LogCapture log;
  // Painting still queues on a disabled target. The last 100 splats find the queue full and are
  // dropped.
  Queue(t, b, static_cast<int>(PaintTarget::kMaxQueuedSplats) + 100);
  EXPECT_EQ(t->splatQueue.size(), PaintTarget::kMaxQueuedSplats);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "told once, not once per splat";
  EXPECT_TRUE(
      log.Has("PaintTarget on square: 1024 splats are waiting; further splats are dropped until they are drawn"));
  t->SetEnabled(true);
  Frame();
  // Enabled again, the target draws one batch of ten from the full queue: 1024 - 10 = 1014.
  EXPECT_EQ(t->splatQueue.size(), PaintTarget::kMaxQueuedSplats - 10);
}

TEST_F(SplatQueueTest, PlacementOfASplatFromPointScaleAndRotation) {
  PaintTarget* t = MakeTarget("square", {0, 0, 0});
  Frame();
  Brush b = SquareBrush(2, 0.5f);
  // Equal limits turn the random scale into a fixed factor: 0.5 x 2 gives the size 1 used in the
  // expected matrix.
  b.splatRandomScaleMin = b.splatRandomScaleMax = 2;
  b.splatsX = b.splatsY = 2;
  b.splatIndex = 3;
  // The normal points along x while the expected matrix is built from the rotation alone, so with
  // a rotation given the normal must not turn the splat.
  PaintTarget::PaintObject(t, {0.2f, 0, -0.3f}, {1, 0, 0}, b, Quaternion::Euler(0, 45, 0));
  ASSERT_EQ(t->splatQueue.size(), 1u);
  const Splat& s = t->splatQueue.front();
  Matrix4x4 expected = Matrix4x4::TRS({0.2f, 0, -0.3f}, Quaternion::Euler(0, 45, 0), {1, 1, 1}).Inverse();
  Vector3 local = s.splatMatrix.MultiplyPoint3x4({0.2f + 0.5f, 0, -0.3f});
  Vector3 want = expected.MultiplyPoint3x4({0.7f, 0, -0.3f});
  EXPECT_NEAR(local.x, want.x, 1e-5f) << "a splat of size 1: its box is one unit";
  EXPECT_NEAR(local.z, want.z, 1e-5f);
  EXPECT_EQ(s.channelMask, Vector4(0, 0, 1, 0));
  // Tile 3 of a 2 x 2 atlas is the second column of the second row: a scale of 1/2 and an offset
  // of 1/2 on both axes.
  EXPECT_EQ(s.scaleBias, Vector4(0.5f, 0.5f, 0.5f, 0.5f));
  EXPECT_EQ(GameObject::Find("splatObject"), PaintTarget::splatObject.get()) << "one shared projector";
}

TEST_F(SplatQueueTest, RayPaintingSpreadsToEveryTargetNearTheHitCentredOnIt) {
  PaintTarget* left = MakeTarget("left", {-1, 0, 0});
  PaintTarget* right = MakeTarget("right", {1, 0, 0});
  PaintTarget* far = MakeTarget("far", {8, 0, 0});
  Frame();
  Brush b = SquareBrush(0, 0.3f);
  // A hit 0.1 from the seam: the sweep of radius 0.3 touches both squares.
  PaintTarget::PaintRay(Ray({-0.1f, 3, 0}, {0, -1, 0}), b);
  EXPECT_EQ(left->splatQueue.size(), 1u);
  EXPECT_EQ(right->splatQueue.size(), 1u);
  EXPECT_EQ(far->splatQueue.size(), 0u);
  for (PaintTarget* t : {left, right}) {
    // The projector's origin taken back to the world is the splat's centre. For the right square
    // it lies outside the square itself, at -0.1, so only the rim of the splat falls on it.
    Vector3 centre = t->splatQueue.front().splatMatrix.Inverse().MultiplyPoint3x4({0, 0, 0});
    EXPECT_NEAR(centre.x, -0.1f, 1e-5f) << t->gameObject()->name << ": centred on the first hit";
  }
  // The end point gives only the direction: a surface beyond it is still painted.
  PaintTarget::PaintLine({8, 3, 0}, {8, 2.5f, 0}, b);
  EXPECT_EQ(far->splatQueue.size(), 1u);
  PaintTarget::PaintLine({20, 3, 0}, {20, 2, 0}, b);  // nothing below
  EXPECT_EQ(far->splatQueue.size(), 1u);
}

TEST_F(SplatQueueTest, WithoutAMainCameraTheCursorOperationsSaySo) {
  MakeTarget("square", {0, 0, 0});
  Frame();
  LogCapture log;
  Brush b = SquareBrush(0, 0.5f);
  PaintTarget::PaintCursor(b);
  EXPECT_EQ(PaintTarget::CursorColor(), Color(0, 0, 0, 1));
  EXPECT_EQ(PaintTarget::CursorChannel(), -1);
  int told = 0;
  // Only lines with exactly this text count, so other messages do not disturb the total of one per
  // operation.
  for (const auto& l : log.Lines()) told += l.text == "Warning: No Main Camera tagged";
  EXPECT_EQ(told, 3);
  EXPECT_TRUE(PaintTarget::All().back()->splatQueue.empty());
}

}  // namespace
}  // namespace paint_test
