/*
 * Checks what copying an object, or a single component, carries over and when the copy wakes. The
 * fixture builds a template whose Links component refers to things inside the template, to things
 * outside it and to nothing. Each test copies it through Instantiate or AddComponentCopy, then
 * reads the copy's fields and the events logged by a Recorder. Those events go to a shared list
 * that TakeEvents reads and empties, so a test has to empty it after any setup step that logs
 * something.
 */
#include <gtest/gtest.h>

#include "platform/Recorder.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"

namespace tw {
namespace {

using test::Recorder;
using test::TakeEvents;
using Lines = std::vector<std::string>;

class Buddy : public Component {
  TW_COMPONENT(Buddy)

 public:
  // The fixture sets 3 on the template, so a copy that reads 1 would be a fresh component whose
  // fields were not copied.
  int hp = 1;
};

/// Holds every kind of reference a component can keep.
class Links : public Component {
  TW_COMPONENT(Links)

 public:
  int value = 0;
  std::string label = "links";
  Handle<GameObject> object;
  // A member called transform would hide the inherited transform() that Awake calls.
  Handle<Transform> transform_;
  Handle<Buddy> buddy;
  Handle<Component> anyComponent;
  Handle<Links> self;
  std::vector<Handle<GameObject>> list;
  std::vector<Handle<Buddy>> buddies;
  // Working data that belongs to one instance: a copy begins with an empty vector whatever the
  // source holds.
  Transient<std::vector<int>> cache;

  // What Awake saw on the copy.
  int awakeValue = -1;
  bool awakeSawOwnBuddy = false;
  // Keeps what the fields held at that moment, so a test can tell whether they were filled first.
  // The template's own Awake ran inside AddComponent, with value still 0, so an awakeValue of 42
  // on a copy can only come from the copy's Awake.
  void Awake() override {
    awakeValue = value;
    // True only if the reference had already been turned to the Buddy inside this copy. The handle
    // is tested first because it is still empty when the template's Links wakes.
    awakeSawOwnBuddy = buddy && buddy->transform()->IsChildOf(transform());
  }
};

struct InstantiateTest : testing::Test {
  Engine engine;
  // template: "Runner" (Links, Recorder)
  //             "Mesh" (Buddy)
  //               "dust_fx"
  //           "Outside" (Buddy)
  GameObject* tpl = nullptr;
  GameObject* mesh = nullptr;
  GameObject* dust = nullptr;
  GameObject* outside = nullptr;
  Links* links = nullptr;
  Buddy* inner = nullptr;
  Buddy* outer = nullptr;

  InstantiateTest() {
    tpl = GameObject::Create("Runner");
    tpl->tag = "Player";
    tpl->layer = 8;
    tpl->transform()->SetLocalPosition({1, 2, 3});
    mesh = GameObject::Create("Mesh", tpl->transform());
    mesh->transform()->SetLocalPosition({0, 1, 0});
    dust = GameObject::Create("dust_fx", mesh->transform());
    // One inactive object in the template shows whether active flags are copied.
    dust->SetActive(false);
    outside = GameObject::Create("Outside");
    inner = mesh->AddComponent<Buddy>();
    inner->hp = 3;
    outer = outside->AddComponent<Buddy>();
    links = tpl->AddComponent<Links>();
    links->value = 42;
    links->label = "copied";
    links->object = mesh;
    links->transform_ = dust->transform();
    links->buddy = inner;
    // outer lives outside the template, so copies must keep pointing at it. The other single
    // references lead to something inside and must change.
    links->anyComponent = outer;
    links->self = links;
    // Covers the four cases in one list: a child, an outside object, the template's root and none.
    links->list = {mesh, outside, tpl, nullptr};
    links->buddies = {inner, outer};
    links->cache->push_back(7);
    // The name is copied along with the component, so the template and its copies both log as
    // "copy". Tests rely on emptying the list to tell them apart.
    tpl->AddComponent<Recorder>("copy");
    engine.Frame(1.0 / 30);  // the template's own Start
    TakeEvents();
  }
};

TEST_F(InstantiateTest, CopiesTheWholeHierarchyWithCloneOnTheRootName) {
  GameObject* copy = Instantiate(tpl);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name, "Runner(Clone)");
  EXPECT_EQ(tpl->name, "Runner");
  EXPECT_EQ(copy->tag, "Player");
  EXPECT_EQ(copy->layer, 8);
  Transform* m = copy->transform()->Find("Mesh");
  ASSERT_NE(m, nullptr);
  Transform* d = copy->transform()->Find("Mesh/dust_fx");
  ASSERT_NE(d, nullptr);
  EXPECT_NE(m, mesh->transform());
  EXPECT_FALSE(d->gameObject()->ActiveSelf());  // active flags are copied
  EXPECT_TRUE(m->gameObject()->ActiveSelf());
  EXPECT_EQ(m->gameObject()->GetComponent<Buddy>()->hp, 3);
  EXPECT_EQ(copy->transform()->LocalPosition(), Vector3(1, 2, 3));
  // World position of the child: (1, 2, 3) of the root plus the local (0, 1, 0) gives (1, 3, 3),
  // since the root is not rotated.
  EXPECT_EQ(m->Position(), Vector3(1, 3, 3));
  EXPECT_EQ(copy->transform()->Parent(), nullptr);
  // A copy of a copy gets the ending once more.
  EXPECT_EQ(Instantiate(copy)->name, "Runner(Clone)(Clone)");
}

TEST_F(InstantiateTest, ReferencesIntoTheTemplateTurnToTheCopy) {
  GameObject* copy = Instantiate(tpl);
  auto* c = copy->GetComponent<Links>();
  ASSERT_NE(c, nullptr);
  ASSERT_NE(c, links);
  GameObject* cMesh = copy->transform()->Find("Mesh")->gameObject();
  Transform* cDust = copy->transform()->Find("Mesh/dust_fx");
  Buddy* cInner = cMesh->GetComponent<Buddy>();

  EXPECT_EQ(c->value, 42);
  EXPECT_EQ(c->label, "copied");
  EXPECT_EQ(c->object.get(), cMesh);
  EXPECT_EQ(c->transform_.get(), cDust);
  EXPECT_EQ(c->buddy.get(), cInner);
  EXPECT_EQ(c->self.get(), c);
  EXPECT_EQ(c->anyComponent.get(), outer);  // outside the template: kept
  ASSERT_EQ(c->list.size(), 4u);
  EXPECT_EQ(c->list[0].get(), cMesh);
  EXPECT_EQ(c->list[1].get(), outside);
  // The entry for the template's root becomes the root of the copy.
  EXPECT_EQ(c->list[2].get(), copy);
  EXPECT_EQ(c->list[3].get(), nullptr);
  ASSERT_EQ(c->buddies.size(), 2u);
  EXPECT_EQ(c->buddies[0].get(), cInner);
  EXPECT_EQ(c->buddies[1].get(), outer);
  EXPECT_TRUE(c->cache->empty());  // not copied

  // The template is untouched.
  EXPECT_EQ(links->object.get(), mesh);
  EXPECT_EQ(links->buddies[0].get(), inner);
  EXPECT_EQ(links->self.get(), links);
  EXPECT_EQ(links->cache->size(), 1u);

  // Copying a child alone: references to its parent stay, those into it turn.
  Links* childLinks = mesh->AddComponent<Links>();
  // With mesh as the thing being copied, its parent tpl now lies outside, although the same object
  // counted as inside when tpl was copied.
  childLinks->object = tpl;
  childLinks->buddy = inner;
  GameObject* meshCopy = Instantiate(mesh);
  auto* cc = meshCopy->GetComponent<Links>();
  EXPECT_EQ(cc->object.get(), tpl);
  EXPECT_EQ(cc->buddy.get(), meshCopy->GetComponent<Buddy>());
}

TEST_F(InstantiateTest, AwakeRunsOnTheCopyAfterItsFieldsAreCopied) {
  GameObject* copy = Instantiate(tpl);
  auto* c = copy->GetComponent<Links>();
  EXPECT_EQ(c->awakeValue, 42);
  EXPECT_TRUE(c->awakeSawOwnBuddy);
  // Both callbacks have run by the time Instantiate returns; Start waits for the next frame.
  EXPECT_EQ(TakeEvents(), (Lines{"copy.Awake", "copy.OnEnable"}));
  engine.Frame(1.0 / 30);
  EXPECT_EQ(TakeEvents(), (Lines{"copy.Start"}));

  // An inactive template gives an inactive copy that wakes at its activation.
  tpl->SetActive(false);
  // Switching the template off makes its own Recorder log under the same name, so those events are
  // dropped before copying.
  TakeEvents();
  GameObject* sleeping = Instantiate(tpl);
  EXPECT_FALSE(sleeping->ActiveSelf());
  EXPECT_EQ(TakeEvents(), Lines{});
  sleeping->SetActive(true);
  EXPECT_EQ(TakeEvents(), (Lines{"copy.Awake", "copy.OnEnable"}));

  // A disabled component is copied disabled: woken but not enabled.
  tpl->SetActive(true);
  tpl->GetComponent<Recorder>()->SetEnabled(false);
  TakeEvents();
  GameObject* quiet = Instantiate(tpl);
  EXPECT_FALSE(quiet->GetComponent<Recorder>()->Enabled());
  EXPECT_EQ(TakeEvents(), (Lines{"copy.Awake"}));
}

TEST_F(InstantiateTest, PlacedUnderAParentOrInTheWorld) {
  GameObject* holder = GameObject::Create("holder");
  holder->transform()->SetLocalPosition({10, 0, 0});
  holder->transform()->SetLocalRotation(Quaternion::Euler(0, 90, 0));

  GameObject* local = Instantiate(tpl, holder->transform());
  EXPECT_EQ(local->transform()->Parent(), holder->transform());
  // With only a parent given, the local values are kept, so the copy's place in the world follows
  // the holder's move and turn.
  EXPECT_EQ(local->transform()->LocalPosition(), Vector3(1, 2, 3));
  EXPECT_EQ(holder->transform()->GetChild(0), local->transform());

  // Here position and rotation are meant in the world, even with a parent, so the holder at (10,
  // 0, 0), turned by 90 degrees, must not shift them.
  GameObject* placed = Instantiate(tpl, Vector3(5, 6, 7), Quaternion::Euler(0, 45, 0), holder->transform());
  EXPECT_EQ(placed->transform()->Position(), Vector3(5, 6, 7));
  EXPECT_EQ(placed->transform()->Rotation(), Quaternion::Euler(0, 45, 0));
  EXPECT_EQ(placed->transform()->Parent(), holder->transform());
  Transform* m = placed->transform()->Find("Mesh");
  // A turn about the vertical axis leaves the child's offset (0, 1, 0) as it is, so it lands at
  // (5, 7, 7). The tolerance allows for rounding in the rotations.
  EXPECT_LT(Vector3::Distance(m->Position(), Vector3(5, 7, 7)), 1e-4f);

  GameObject* root = Instantiate(tpl, Vector3(0, 0, 9), Quaternion::identity());
  EXPECT_EQ(root->transform()->Parent(), nullptr);
  EXPECT_EQ(root->transform()->Position(), Vector3(0, 0, 9));

  // Under an inactive parent the copy is inactive in the hierarchy.
  holder->SetActive(false);
  // The two earlier copies under the holder log their OnDisable here.
  TakeEvents();
  GameObject* hidden = Instantiate(tpl, holder->transform());
  EXPECT_TRUE(hidden->ActiveSelf());
  EXPECT_FALSE(hidden->ActiveInHierarchy());
  EXPECT_EQ(TakeEvents(), Lines{});
}

TEST_F(InstantiateTest, CopyingAComponentGivesTheCopysMatchingComponent) {
  // Copies the whole object the component sits on and returns the counterpart of the component
  // passed in. Only mesh and what is below it are copied, so the name is built from "Mesh".
  Buddy* b = Instantiate(inner);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b, inner);
  EXPECT_EQ(b->gameObject()->name, "Mesh(Clone)");
  EXPECT_EQ(b->hp, 3);
  Links* l = Instantiate(links, Vector3(0, 5, 0), Quaternion::identity());
  EXPECT_EQ(l->gameObject()->name, "Runner(Clone)");
  EXPECT_EQ(l->self.get(), l);
  EXPECT_EQ(l->transform()->Position(), Vector3(0, 5, 0));
}

TEST_F(InstantiateTest, MissingOrDestroyedTemplatesAreLogged) {
  LogCapture log;
  EXPECT_EQ(Instantiate(static_cast<GameObject*>(nullptr)), nullptr);
  // links->anyComponent, list[1] and buddies[1] all refer to this object or its Buddy, so the
  // template is left holding references to something gone.
  Destroy(outside);
  engine.Frame(1.0 / 30);
  EXPECT_TRUE(log.Has("Instantiate: the object to copy is missing or destroyed"));
  // A reference to something destroyed stays none in the copy.
  Links* l = Instantiate(links);
  EXPECT_FALSE(l->anyComponent);
  EXPECT_FALSE(l->list[1]);
}

TEST_F(InstantiateTest, AddComponentCopyTakesTheFieldsAsTheyAreNow) {
  GameObject* other = GameObject::Create("other");
  // The fixture had set 42, so reading 7 on the copy shows that the fields are taken at the time
  // of the call.
  links->value = 7;
  // The result is typed as a base class. The cast holds because the new component has the type of
  // the one passed in.
  auto* c = static_cast<Links*>(other->AddComponentCopy(*links));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->gameObject(), other);
  EXPECT_EQ(c->value, 7);
  EXPECT_EQ(c->awakeValue, 7);       // Awake after the fields, as for a fresh component
  EXPECT_EQ(c->object.get(), mesh);  // no hierarchy was copied: references stay
  EXPECT_TRUE(c->cache->empty());
  EXPECT_EQ(other->GetComponent<Links>(), c);

  auto* r = other->AddComponentCopy(*tpl->GetComponent<Recorder>());
  EXPECT_EQ(TakeEvents(), (Lines{"copy.Awake", "copy.OnEnable"}));
  EXPECT_STREQ(r->TypeName(), "Recorder");

  LogCapture log;
  // The target already has its transform, so the request is refused with null and a log line.
  EXPECT_EQ(other->AddComponentCopy(*tpl->transform()), nullptr);
  EXPECT_TRUE(log.Has("AddComponentCopy: an object has exactly one transform"));
}

}  // namespace
}  // namespace tw
