/*
 * Checks how game objects report their own state and how searches by name, tag and component type
 * pick and order their results. Small component classes carry an id, a weight or a counter, so
 * that a result shows which instance was reached. The tests build a hierarchy through Create,
 * SetParent and SetSiblingIndex, attach components with AddComponent, then compare each query with
 * a list written out by hand. The active filter depends on an object and its ancestors together,
 * so several tests switch a parent and look at what happens to its children.
 */
#include <gtest/gtest.h>

#include "platform/Recorder.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"

namespace tw {
namespace {

// The id comes from the arguments of AddComponent and names the instance in the expected strings.
// The default lets a test add one without caring which it is.
class Marker : public Component {
  TW_COMPONENT(Marker)

 public:
  explicit Marker(std::string n = "") : id(std::move(n)) {}
  std::string id;
};

// Adds nothing to Marker but a type of its own, so a query for Marker finds it too, while a query
// for SpecialMarker passes over plain markers.
class SpecialMarker : public Marker {
  TW_COMPONENT(SpecialMarker)

 public:
  using Marker::Marker;
};

/// A final class is matched by its exact type; one whose Component part does not come first too.
class LeafMarker final : public Marker {
  TW_COMPONENT(LeafMarker)

 public:
  using Marker::Marker;
};
// Not a component. Crate lists it first among its bases, so a pointer to the Component part need
// not equal a pointer to the Crate, and a query has to convert between them. Reading weight as 7
// through a found pointer shows that the conversion was right.
struct Payload {
  virtual ~Payload() = default;
  int weight = 7;
};
class Crate final : public Payload, public Component {
  TW_COMPONENT(Crate)
};

// Joins the ids in list order with single spaces, so one comparison checks both content and order:
// markers "a" and "a2" give "a a2", and an empty list gives "".
std::string Ids(const std::vector<Marker*>& list) {
  std::string s;
  for (Marker* m : list) s += (s.empty() ? "" : " ") + m->id;
  return s;
}

// Googletest builds a new fixture for each test, so each test starts with its own engine, made
// before the body creates its first object.
struct GameObjectTest : testing::Test {
  Engine engine;
};

TEST_F(GameObjectTest, NameTagLayerAndActiveState) {
  GameObject* o = GameObject::Create("thing");
  EXPECT_EQ(o->name, "thing");
  EXPECT_EQ(o->tag, "Untagged");
  EXPECT_EQ(o->layer, 0);
  EXPECT_TRUE(o->ActiveSelf());
  EXPECT_TRUE(o->ActiveInHierarchy());
  EXPECT_EQ(o->transform()->gameObject(), o);
  EXPECT_EQ(GameObject::Create()->name, "GameObject");

  GameObject* child = GameObject::Create("child", o->transform());
  // The object's own flag and its state in the hierarchy are separate: the child keeps its flag
  // on, yet counts as inactive because its parent is off.
  o->SetActive(false);
  EXPECT_TRUE(child->ActiveSelf());
  EXPECT_FALSE(child->ActiveInHierarchy());
  // The child's flag is cleared while the parent is off, so switching the parent back on must not
  // bring the child back. It needs both flags.
  child->SetActive(false);
  o->SetActive(true);
  EXPECT_FALSE(child->ActiveInHierarchy());
  child->SetActive(true);
  EXPECT_TRUE(child->ActiveInHierarchy());

  // Moving under an inactive parent makes an object inactive in the hierarchy, and back.
  GameObject* off = GameObject::Create("off");
  off->SetActive(false);
  child->transform()->SetParent(off->transform());
  EXPECT_FALSE(child->ActiveInHierarchy());
  child->transform()->SetParent(nullptr);
  EXPECT_TRUE(child->ActiveInHierarchy());
}

TEST_F(GameObjectTest, FindsActiveObjectsByNameAndTag) {
  GameObject* a = GameObject::Create("Player");
  a->tag = "Player";
  GameObject* b = GameObject::Create("Coin");
  b->tag = "Pickup";
  GameObject* c = GameObject::Create("Coin");
  c->tag = "Pickup";
  GameObject* hidden = GameObject::Create("Hidden");
  hidden->tag = "Secret";
  hidden->SetActive(false);
  // Its own flag stays on; only the inactive parent hides it from Find.
  GameObject* under = GameObject::Create("Under", hidden->transform());

  EXPECT_EQ(GameObject::Find("Player"), a);
  // Two active objects share this name, and the one made first is returned.
  EXPECT_EQ(GameObject::Find("Coin"), b);
  EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
  EXPECT_EQ(GameObject::Find("Under"), nullptr);
  EXPECT_EQ(GameObject::Find("Nobody"), nullptr);
  EXPECT_EQ(GameObject::FindWithTag("Player"), a);
  EXPECT_EQ(GameObject::FindWithTag("Secret"), nullptr);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Pickup"), (std::vector<GameObject*>{b, c}));
  EXPECT_TRUE(a->CompareTag("Player"));
  // As a root it no longer has an inactive ancestor, so Find sees it without any SetActive call.
  under->transform()->SetParent(nullptr);
  EXPECT_EQ(GameObject::Find("Under"), under);
}

TEST_F(GameObjectTest, ComponentQueriesFollowHierarchyOrderAndActiveFilter) {
  // root
  //   b            (made first, moved behind a)
  //   a
  //     a1         (inactive)
  //       a1x
  //     a2
  //   c            (component disabled: still found)
  GameObject* root = GameObject::Create("root");
  GameObject* b = GameObject::Create("b", root->transform());
  GameObject* a = GameObject::Create("a", root->transform());
  GameObject* a1 = GameObject::Create("a1", a->transform());
  GameObject* a1x = GameObject::Create("a1x", a1->transform());
  GameObject* a2 = GameObject::Create("a2", a->transform());
  GameObject* c = GameObject::Create("c", root->transform());
  // Siblings start as b, a, c. Moving b to index 1 gives a, b, c, so an answer in order of
  // creation would differ from one in hierarchy order.
  b->transform()->SetSiblingIndex(1);
  // Components are added in an order unlike the hierarchy's, for example a2 before its parent a,
  // so the expected lists cannot come out right by following the order of addition.
  root->AddComponent<Marker>("root");
  a2->AddComponent<Marker>("a2");
  a1x->AddComponent<Marker>("a1x");
  a1->AddComponent<SpecialMarker>("a1");
  a->AddComponent<Marker>("a");
  a->AddComponent<SpecialMarker>("a-special");
  b->AddComponent<Marker>("b");
  c->AddComponent<Marker>("c")->SetEnabled(false);
  a1->SetActive(false);

  // Parents come before their children and siblings go by index; components on one object keep the
  // order they were added. The inactive a1 takes a1x out with it, though a1x has its own flag on.
  EXPECT_EQ(Ids(root->GetComponentsInChildren<Marker>()), "root a a-special a2 b c");
  EXPECT_EQ(Ids(root->GetComponentsInChildren<Marker>(true)), "root a a-special a1 a1x a2 b c");
  EXPECT_EQ(Ids(a->GetComponentsInChildren<Marker>()), "a a-special a2");
  EXPECT_EQ(a->GetComponentsInChildren<SpecialMarker>().size(), 1u);
  EXPECT_EQ(a->GetComponentsInChildren<SpecialMarker>(true).size(), 2u);
  EXPECT_EQ(a1->GetComponentsInChildren<Marker>().size(), 0u);  // itself inactive
  EXPECT_EQ(Ids(a1->GetComponentsInChildren<Marker>(true)), "a1 a1x");
  // Walks the objects themselves instead of their components, to show that the same order and
  // filter apply. The starting object is visited too, unless the filter drops it.
  auto names = [](const GameObject* from, bool includeInactive) {
    std::string out;
    from->ForEachInChildren(includeInactive, [&](const GameObject* g) { out += (out.empty() ? "" : " ") + g->name; });
    return out;
  };
  EXPECT_EQ(names(root, false), "root a a2 b c");
  EXPECT_EQ(names(root, true), "root a a1 a1x a2 b c");
  EXPECT_EQ(names(a1, false), "");

  EXPECT_EQ(a->GetComponentInChildren<Marker>()->id, "a");
  EXPECT_EQ(a1->GetComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(a1->GetComponentInChildren<Marker>(true)->id, "a1");
  // The first match in hierarchy order wins: root holds only a plain Marker, so the search goes on
  // to the second component of a.
  EXPECT_EQ(root->GetComponentInChildren<SpecialMarker>()->id, "a-special");
  b->SetActive(false);
  // Both SpecialMarkers sit at or below a, so switching a off leaves none for the filtered search,
  // while the unfiltered one still meets a before a1.
  a->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<SpecialMarker>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<SpecialMarker>(true)->id, "a-special");
  a->SetActive(true);
  b->SetActive(true);

  EXPECT_EQ(a->GetComponent<Marker>()->id, "a");
  EXPECT_EQ(a->GetComponent<SpecialMarker>()->id, "a-special");
  EXPECT_EQ(Ids(a->GetComponents<Marker>()), "a a-special");
  EXPECT_EQ(a->GetComponent<Transform>(), a->transform());
  EXPECT_EQ(a2->GetComponent<SpecialMarker>(), nullptr);
  // The upward search begins at the object itself and then climbs. a1x has only a plain Marker, so
  // a1 answers, even though a1 is inactive.
  EXPECT_EQ(a1x->GetComponentInParent<SpecialMarker>()->id, "a1");
  EXPECT_EQ(a2->GetComponentInParent<Marker>()->id, "a2");
  EXPECT_EQ(a2->GetComponentInParent<SpecialMarker>()->id, "a-special");
  // Only ancestors are searched: a, which has a SpecialMarker, is a sibling of b and does not
  // count.
  EXPECT_EQ(b->GetComponentInParent<SpecialMarker>(), nullptr);

  // Final classes: found by their own type and through their bases alike, at the same address.
  a2->AddComponent<LeafMarker>("a2-leaf");
  Crate* crate = a->AddComponent<Crate>();
  c->AddComponent<Crate>();
  // The leaf is found through its Marker base and follows a2's earlier marker. The crates are not
  // markers, so they add nothing here.
  EXPECT_EQ(Ids(root->GetComponentsInChildren<Marker>()), "root a a-special a2 a2-leaf b c");
  ASSERT_EQ(root->GetComponentsInChildren<LeafMarker>().size(), 1u);
  EXPECT_EQ(root->GetComponentsInChildren<LeafMarker>()[0]->id, "a2-leaf");
  EXPECT_EQ(a2->GetComponentInParent<LeafMarker>()->id, "a2-leaf");
  EXPECT_EQ(root->GetComponentsInChildren<Crate>(), (std::vector<Crate*>{crate, c->GetComponent<Crate>()}));
  EXPECT_EQ(root->GetComponentInChildren<Crate>(), crate);
  EXPECT_EQ(root->GetComponentInChildren<Crate>()->weight, 7);
  EXPECT_EQ(a->GetComponents<Crate>(), std::vector<Crate*>{crate});
  EXPECT_EQ(b->GetComponent<Crate>(), nullptr);
}

class Greeter : public Component {
  TW_COMPONENT(Greeter)

 public:
  int hellos = 0;
  void Hello() { ++hellos; }
  // The name is bound to this instance, so a call by name reaches the component that declared it,
  // not another Greeter on the same object.
  void DeclareMethods(MethodList& m) override { m.Add("Hello", &Greeter::Hello, this); }
};

TEST_F(GameObjectTest, OperationsByName) {
  GameObject* o = GameObject::Create("o");
  Greeter* g1 = o->AddComponent<Greeter>();
  Greeter* g2 = o->AddComponent<Greeter>();
  o->AddComponent<Marker>();
  // CallMethod addresses one component and reports whether it knows the name. SendMessage offers
  // the name to the object's components, and succeeds here although the Marker declares no such
  // method.
  EXPECT_TRUE(g1->CallMethod("Hello"));
  EXPECT_FALSE(g1->CallMethod("Goodbye"));
  EXPECT_TRUE(o->SendMessage("Hello"));
  EXPECT_FALSE(o->SendMessage("Goodbye"));
  // g1 was called once directly and once through the message, g2 through the message only.
  EXPECT_EQ(g1->hellos, 2);
  EXPECT_EQ(g2->hellos, 1);
}

}  // namespace
}  // namespace tw
