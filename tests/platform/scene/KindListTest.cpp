// The world's lists of components of one kind: a removal of many in one pass leaves the list a
// removal of each one by one would, and asks about each entry once, in the list's order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace tw {
namespace {

class Tagged final : public Component {
  TW_COMPONENT(Tagged)
};

const char kOne = 0, kOther = 0;

}  // namespace

TEST(KindList, RemovingManyInOnePassLeavesWhatRemovingEachLeaves) {
  const std::string cases[] = {"", "x", "......", "xxxxxx", "x....x", ".x.x.x", "xx..xx", "..xx.."};
  for (const std::string& drop : cases) {
    Engine engine;
    World& world = engine.GetWorld();
    std::vector<Component*> made;
    for (size_t i = 0; i < std::max<size_t>(drop.size(), 1); ++i) {
      made.push_back(GameObject::Create("c")->AddComponent<Tagged>());
      world.AddToKind(&kOne, made.back());
      world.AddToKind(&kOther, made.back());
    }
    std::vector<Component*> expected = made;
    for (size_t i = 0; i < drop.size(); ++i)
      if (drop[i] == 'x') expected.erase(std::find(expected.begin(), expected.end(), made[i]));
    std::vector<Component*> asked;
    world.RemoveFromKindIf(&kOne, [&](Component* c) {
      asked.push_back(c);
      return asked.size() <= drop.size() && drop[asked.size() - 1] == 'x';
    });
    EXPECT_EQ(asked, made) << drop;
    EXPECT_EQ(world.OfKind(&kOne), expected) << drop;
    EXPECT_EQ(world.OfKind(&kOther), made) << drop << ": another kind keeps its entries";
  }
}

}  // namespace tw
