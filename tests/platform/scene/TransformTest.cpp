/*
 * Checks the placement arithmetic, the hierarchy and the change tracking of Transform against
 * values worked out by hand. Each test builds a small tree of objects in a fresh engine, sets
 * local or world values on one transform and reads the other side back. A local value becomes a
 * world value by being scaled, turned and then moved by the parent, and setting a world value runs
 * those steps backwards. Within a test the steps build on each other, so the expected numbers hold
 * only in the order written.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/math/MathTestSupport.h"
#include "platform/scene/GameObject.h"

namespace tw {
namespace {

using test::Near;

// GameObject::Create takes no world, and the new objects turn up in this engine's world, so every
// test starts with an empty tree of its own.
struct TransformTest : testing::Test {
  Engine engine;
};

TEST_F(TransformTest, WorldPlacementUnderTurnedAndScaledParents) {
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->SetLocalPosition({1, 2, 3});
  parent->transform()->SetLocalRotation(Quaternion::Euler(0, 90, 0));
  parent->transform()->SetLocalScale({2, 2, 2});
  GameObject* child = GameObject::Create("child", parent->transform());
  Transform* c = child->transform();
  EXPECT_EQ(c->LocalPosition(), Vector3::zero());  // Create under a parent keeps a local zero
  c->SetLocalPosition({1, 0, 0});
  c->SetLocalRotation(Quaternion::Euler(0, 0, 90));

  EXPECT_TRUE(Near(c->Position(), {1, 2, 1}));  // (1,0,0) scaled to 2, turned to (0,0,-2), moved
  // The parent's rotation is the left factor: a vector is turned by the child first and by the
  // parent after it. Swapping the two gives another rotation, because these turns are about
  // different axes.
  EXPECT_EQ(c->Rotation(), Quaternion::Euler(0, 90, 0) * Quaternion::Euler(0, 0, 90));
  EXPECT_TRUE(Near(c->LossyScale(), {2, 2, 2}));
  // The child's turn of 90 about z leaves its forward alone, and the parent's turn of 90 about y
  // then takes +z to +x. In the same way right goes x to y and stays there, and up goes y to -x to
  // +z.
  EXPECT_TRUE(Near(c->Forward(), Vector3::right()));
  EXPECT_TRUE(Near(c->Right(), Vector3::up()));
  EXPECT_TRUE(Near(c->Up(), Vector3::forward()));
  EXPECT_TRUE(Near(c->TransformPoint({0, 1, 0}), {1, 2, 3}));  // the child's own up is the parent's -x
  EXPECT_TRUE(Near(c->TransformPoint({0, 0, 1}), {3, 2, 1}));
  EXPECT_TRUE(Near(c->InverseTransformPoint(c->TransformPoint({0.5f, -3, 7})), {0.5f, -3, 7}));
  EXPECT_TRUE(Near(c->TransformDirection(Vector3::forward()), c->Forward()));
  EXPECT_TRUE(Near(c->InverseTransformDirection(c->Forward()), Vector3::forward()));

  // Setting world values works back through the parent.
  c->SetPosition({5, 5, 5});
  EXPECT_TRUE(Near(c->Position(), {5, 5, 5}));
  // The world offset from the parent is (5,5,5) - (1,2,3) = (4,3,2). It is turned back by the
  // parent's rotation and then divided by the parent's scale of 2.
  EXPECT_TRUE(Near(c->LocalPosition(), Quaternion::Inverse(Quaternion::Euler(0, 90, 0)) * Vector3(4, 3, 2) * 0.5f));
  c->SetRotation(Quaternion::identity());
  EXPECT_EQ(c->Rotation(), Quaternion::identity());
  // The parent is turned by 90 about y, so the child needs -90 locally for the product to come out
  // as no turn at all.
  EXPECT_EQ(c->LocalRotation(), Quaternion::Euler(0, -90, 0));
  c->SetEulerAngles({10, 20, 30});
  // Angles pass through a quaternion and back, so they get a wider tolerance than positions.
  EXPECT_TRUE(Near(c->EulerAngles(), {10, 20, 30}, 1e-3f));

  // Non-uniform scale on a turned parent stretches the child's offset along the parent's axes.
  parent->transform()->SetLocalScale({1, 2, 3});
  c->SetLocalPosition({1, 1, 1});
  // The offset (1,1,1) is scaled to (1,2,3), turned to (3,2,-1) and moved to (4,4,2). Scaling
  // after the turn would stretch the wrong axes.
  EXPECT_TRUE(Near(c->Position(), Vector3(1, 2, 3) + Quaternion::Euler(0, 90, 0) * Vector3(1, 2, 3)));
  // The child is still turned against its parent here, yet the expected value is the plain product
  // of the local scales, with no account taken of that turn.
  EXPECT_TRUE(Near(c->LossyScale(), {1, 2, 3}));
}

TEST_F(TransformTest, CachedWorldPlacementFollowsAncestors) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b", a->transform());
  GameObject* c = GameObject::Create("c", b->transform());
  c->transform()->SetLocalPosition({0, 0, 1});
  EXPECT_TRUE(Near(c->transform()->Position(), {0, 0, 1}));  // fills the caches
  // The counter belongs to the class and not to one transform. The test asks only that it grows,
  // so one change may raise it by more than one.
  uint64_t changes = Transform::ChangeCount();
  a->transform()->SetLocalPosition({10, 0, 0});
  EXPECT_GT(Transform::ChangeCount(), changes);
  EXPECT_TRUE(Near(b->transform()->Position(), {10, 0, 0}));
  // Only `a` was written to, so `c`, two levels down, has to drop a world position it had already
  // worked out.
  EXPECT_TRUE(Near(c->transform()->Position(), {10, 0, 1}));
  a->transform()->SetLocalRotation(Quaternion::Euler(0, 90, 0));
  // The local offset (0,0,1) is turned to (1,0,0) and added to a's (10,0,0). With b's scale of 3
  // below, the offset becomes 3 and the sum 13.
  EXPECT_TRUE(Near(c->transform()->Position(), {11, 0, 0}));
  b->transform()->SetLocalScale({3, 3, 3});
  EXPECT_TRUE(Near(c->transform()->Position(), {13, 0, 0}));
  a->transform()->SetPosition({0, 0, 0});
  EXPECT_TRUE(Near(c->transform()->Position(), {3, 0, 0}));
}

TEST_F(TransformTest, SetParentKeepsWorldPlacementUnlessTold) {
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->SetPositionAndRotation({0, 10, 0}, Quaternion::Euler(0, 90, 0));
  parent->transform()->SetLocalScale({2, 2, 2});

  GameObject* kept = GameObject::Create("kept");
  kept->transform()->SetPositionAndRotation({4, 0, 0}, Quaternion::Euler(0, 45, 0));
  kept->transform()->SetParent(parent->transform());
  EXPECT_TRUE(Near(kept->transform()->Position(), {4, 0, 0}));
  EXPECT_EQ(kept->transform()->Rotation(), Quaternion::Euler(0, 45, 0));
  EXPECT_TRUE(Near(kept->transform()->LossyScale(), {1, 1, 1}));
  // The object keeps a world scale of 1 under a parent scaled by 2, so its local scale becomes
  // 0.5. The local turn is likewise 45 - 90 = -45.
  EXPECT_TRUE(Near(kept->transform()->LocalScale(), {0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(kept->transform()->LocalRotation(), Quaternion::Euler(0, -45, 0));
  // The world offset (4,0,0) - (0,10,0) = (4,-10,0) is turned back by 90 and halved.
  EXPECT_TRUE(Near(kept->transform()->LocalPosition(), Quaternion::Euler(0, -90, 0) * Vector3(4, -10, 0) * 0.5f));

  GameObject* moved = GameObject::Create("moved");
  moved->transform()->SetPositionAndRotation({4, 0, 0}, Quaternion::Euler(0, 45, 0));
  // With false the local values stay as they were and the world placement changes: the offset 4 is
  // scaled to 8 and turned onto -z, giving (0,10,-8).
  moved->transform()->SetParent(parent->transform(), false);
  EXPECT_TRUE(Near(moved->transform()->LocalPosition(), {4, 0, 0}));
  EXPECT_EQ(moved->transform()->LocalRotation(), Quaternion::Euler(0, 45, 0));
  EXPECT_TRUE(Near(moved->transform()->Position(), Vector3(0, 10, 0) + Quaternion::Euler(0, 90, 0) * Vector3(8, 0, 0)));
  EXPECT_EQ(moved->transform()->Rotation(), Quaternion::Euler(0, 135, 0));

  // Back to the root keeps the world placement too.
  kept->transform()->SetParent(nullptr);
  EXPECT_EQ(kept->transform()->Parent(), nullptr);
  EXPECT_TRUE(Near(kept->transform()->LocalPosition(), {4, 0, 0}));
  EXPECT_TRUE(Near(kept->transform()->LocalScale(), {1, 1, 1}));

  // An object cannot go under its own descendant.
  GameObject* grandchild = GameObject::Create("grandchild", moved->transform());
  LogCapture log;
  // `grandchild` sits two levels below `parent`, so a check of direct children alone would miss
  // this loop. The refused call must leave the tree unchanged, as the lines below confirm.
  parent->transform()->SetParent(grandchild->transform());
  EXPECT_EQ(parent->transform()->Parent(), nullptr);
  EXPECT_TRUE(log.Has("SetParent: cannot put parent under its own child"));
  EXPECT_TRUE(grandchild->transform()->IsChildOf(parent->transform()));
  EXPECT_EQ(grandchild->transform()->Root(), parent->transform());
}

TEST_F(TransformTest, ChildrenKeepTheirOrder) {
  GameObject* root = GameObject::Create("root");
  Transform* r = root->transform();
  GameObject* a = GameObject::Create("a", r);
  GameObject* b = GameObject::Create("b", r);
  GameObject* c = GameObject::Create("c");
  c->transform()->SetParent(r);
  // Reads the children anew at each call, so one string shows the whole order after every move.
  auto names = [&] {
    std::string s;
    for (Transform* t : r->Children()) s += t->gameObject()->name;
    return s;
  };
  EXPECT_EQ(names(), "abc");
  EXPECT_EQ(r->ChildCount(), 3);
  EXPECT_EQ(r->GetChild(1), b->transform());
  EXPECT_EQ(c->transform()->GetSiblingIndex(), 2);
  c->transform()->SetAsFirstSibling();
  EXPECT_EQ(names(), "cab");
  // The index is the place after the move: from "cab", `a` is taken out to leave "cb" and put back
  // at 2, giving "cba".
  a->transform()->SetSiblingIndex(2);
  EXPECT_EQ(names(), "cba");
  EXPECT_EQ(a->transform()->GetSiblingIndex(), 2);
  c->transform()->SetAsLastSibling();
  EXPECT_EQ(names(), "bac");
  b->transform()->SetSiblingIndex(99);  // clamped to the end
  EXPECT_EQ(names(), "acb");
  // Leaving and rejoining puts a child at the end.
  a->transform()->SetParent(nullptr);
  a->transform()->SetParent(r);
  EXPECT_EQ(names(), "cba");

  // Roots have an order too.
  GameObject* r2 = GameObject::Create("r2");
  // A new root joins at the end of the world's list, so its index is the size less one.
  EXPECT_EQ(r2->transform()->GetSiblingIndex(), static_cast<int>(engine.GetWorld().Roots().size()) - 1);
  r2->transform()->SetAsFirstSibling();
  EXPECT_EQ(engine.GetWorld().Roots().front(), r2->transform());

  LogCapture log;
  // Three children have indices 0 to 2, so 3 is the first one past the end. A bad index gives null
  // and a log line, not a crash.
  EXPECT_EQ(r->GetChild(3), nullptr);
  EXPECT_EQ(r->GetChild(-1), nullptr);
  EXPECT_TRUE(log.HasPart("Transform child out of bounds: 3"));

  r->DetachChildren();
  EXPECT_EQ(r->ChildCount(), 0);
  EXPECT_EQ(b->transform()->Parent(), nullptr);
}

TEST_F(TransformTest, FindsDirectChildrenAndPathsInactiveIncluded) {
  GameObject* root = GameObject::Create("player");
  GameObject* mesh = GameObject::Create("Mesh", root->transform());
  GameObject* dust = GameObject::Create("dust_fx", mesh->transform());
  GameObject* hidden = GameObject::Create("shell", root->transform());
  // `deep` is itself switched on but lies under an inactive object, so the search has to pass
  // through `hidden` to reach it.
  hidden->SetActive(false);
  GameObject* deep = GameObject::Create("deep", hidden->transform());

  struct Case {
    const char* path;
    GameObject* want;
  };
  // A path starts below the transform that is asked, and each part names a direct child of the one
  // before. So "dust_fx" alone finds nothing, being a grandchild, and "player" does not match the
  // object itself.
  const Case cases[] = {
      {"Mesh", mesh},         {"Mesh/dust_fx", dust}, {"shell", hidden}, {"shell/deep", deep}, {"dust_fx", nullptr},
      {"Mesh/none", nullptr}, {"none", nullptr},      {"", nullptr},     {"player", nullptr},
  };
  for (const auto& c : cases) {
    Transform* t = root->transform()->Find(c.path);
    EXPECT_EQ(t ? t->gameObject() : nullptr, c.want) << "'" << c.path << "'";
  }
}

TEST_F(TransformTest, TranslateAndRotateInOwnOrWorldAxes) {
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->SetLocalScale({5, 5, 5});  // own axes ignore scale
  GameObject* o = GameObject::Create("o", parent->transform());
  Transform* t = o->transform();
  t->SetRotation(Quaternion::Euler(0, 90, 0));
  t->Translate({0, 0, 2});
  // Own +z points along world +x after the turn, and the step is 2 world units although the
  // parent's scale is 5. The local position therefore moves by only 0.4.
  EXPECT_TRUE(Near(t->Position(), {2, 0, 0}));
  t->Translate({0, 0, 2}, Space::World);
  EXPECT_TRUE(Near(t->Position(), {2, 0, 2}));

  t->SetRotation(Quaternion::Euler(90, 0, 0));  // looking down
  t->Rotate({0, 90, 0});                        // turn about own up
  // A turn about own axes is multiplied on the right of the current rotation. The world turn below
  // goes on the left, which is the order Euler(90, 90, 0) stands for: x first, then y.
  EXPECT_EQ(t->Rotation(), Quaternion::Euler(90, 0, 0) * Quaternion::Euler(0, 90, 0));
  t->SetRotation(Quaternion::Euler(90, 0, 0));
  t->Rotate({0, 90, 0}, Space::World);  // turn about world up
  EXPECT_EQ(t->Rotation(), Quaternion::Euler(90, 90, 0));
  t->SetRotation(Quaternion::identity());
  t->Rotate(Vector3::up(), 90);
  EXPECT_TRUE(Near(t->Forward(), Vector3::right()));

  t->SetPosition({0, 0, 0});
  t->LookAt({0, 0, -5});
  EXPECT_TRUE(Near(t->Forward(), Vector3::back()));
  t->SetLocalEulerAngles({0, 30, 0});
  EXPECT_TRUE(Near(t->LocalEulerAngles(), {0, 30, 0}, 1e-3f));
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

TEST_F(TransformTest, PlacementChangedFlagFollowsOwnAndParentChanges) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child", parent->transform());
  GameObject* other = GameObject::Create("other");
  Transform* t = child->transform();
  EXPECT_TRUE(t->HasChanged()) << "a new transform counts as changed";
  // The rows run in order on the same three objects. "old parent moved" expects no change only
  // because the row before it has already put the child under `other`.
  struct Case {
    const char* what;
    std::function<void()> change;
    bool changed;
  } cases[] = {
      {"nothing", [] {}, false},
      {"own position",
       [&] {
         t->SetPosition({1, 0, 0});
       },
       true},
      {"own rotation", [&] { t->SetLocalRotation(Quaternion::Euler(0, 30, 0)); }, true},
      {"own scale",
       [&] {
         t->SetLocalScale({2, 2, 2});
       },
       true},
      {"parent moved",
       [&] {
         parent->transform()->SetPosition({0, 5, 0});
       },
       true},
      {"parent turned",
       [&] {
         parent->transform()->Rotate({0, 10, 0});
       },
       true},
      {"reparented", [&] { t->SetParent(other->transform()); }, true},
      {"old parent moved",
       [&] {
         parent->transform()->SetPosition({0, 9, 0});
       },
       false},
      {"an unrelated object moved",
       [&] {
         GameObject::Create("x")->transform()->SetPosition({3, 3, 3});
       },
       false},
      {"matrix read only", [&] { (void)t->LocalToWorldMatrix(); }, false},
  };
  for (const Case& c : cases) {
    // Clearing the flag before each change keeps one row's result from showing up in the next.
    t->SetHasChanged(false);
    c.change();
    EXPECT_EQ(t->HasChanged(), c.changed) << c.what;
  }
  t->SetHasChanged(false);
  t->SetHasChanged(true);
  EXPECT_TRUE(t->HasChanged()) << "the flag can be raised by hand";
}

}  // namespace
}  // namespace tw
