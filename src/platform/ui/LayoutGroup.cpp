/*
 * Places the children of a layout group in a row, a column or a grid. Arrange and ApplyLayout
 * collect the active children, work out sizes and positions from the group's top left corner with
 * y down, and write them through SetChild. Enabled groups are registered with the world, where
 * EnabledGroups finds them. To tell whether a layout is due, Inputs packs what it depends on into
 * a key, which InputsChanged compares with the one RememberInputs stored.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace tw {

namespace {
/// The world's list of enabled layout groups on active objects.
const char kLayoutGroupKind = 0;
}  // namespace

void LayoutGroup::OnEnable() {
  // The address of the constant is the key of the list, not its value. OnDisable must pass the
  // same address to take the group out again.
  Engine::Current().GetWorld().AddToKind(&kLayoutGroupKind, this);
  RectTransform::NoteLayoutChange();
}

void LayoutGroup::OnDisable() {
  Engine::Current().GetWorld().RemoveFromKind(&kLayoutGroupKind, this);
  RectTransform::NoteLayoutChange();
}

const std::vector<Component*>& LayoutGroup::EnabledGroups() {
  static const std::vector<Component*> none;
  return Engine::HasCurrent() ? Engine::Current().GetWorld().OfKind(&kLayoutGroupKind) : none;
}

// Comparing bits rather than floats lets a NaN match itself, so it does not count as a change
// every time.
void LayoutGroup::AddBits(std::vector<uint64_t>& key, float v) { key.push_back(std::bit_cast<uint32_t>(v)); }

void LayoutGroup::AddBits(std::vector<uint64_t>& key, Vector2 v) {
  AddBits(key, v.x);
  AddBits(key, v.y);
}

void LayoutGroup::Inputs(std::vector<uint64_t>& key) {
  key.clear();
  AddSettings(key);
  AddBits(key, Vector2{padding.left, padding.right});
  AddBits(key, Vector2{padding.top, padding.bottom});
  key.push_back(static_cast<uint64_t>(childAlignment));
  const Rect r = RectTransform::Ensure(gameObject())->rect();
  AddBits(key, Vector2{r.x, r.y});
  AddBits(key, r.size());
  for (RectTransform* child : LayoutChildrenScratch()) {
    // The pointer stands for the child's identity, so adding, removing or reordering children
    // changes the key.
    key.push_back(reinterpret_cast<uintptr_t>(child));
    AddBits(key, child->Pivot());
    AddBits(key, child->rect().size());
    AddBits(key, ChildPreferred(child));
  }
}

// Leaves the remembered key alone, so the answer stays true until RememberInputs runs. That call
// belongs after the layout: child sizes are part of the key and the layout may change them.
bool LayoutGroup::InputsChanged() {
  Inputs(*inputs_);
  return *inputs_ != *remembered_;
}

void LayoutGroup::RememberInputs() { Inputs(*remembered_); }

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  for (Transform* c : transform()->Children())
    if (c->gameObject()->ActiveSelf())
      if (auto* rt = c->gameObject()->GetComponent<RectTransform>()) out.push_back(rt);
  return out;
}

// Refills one kept vector instead of allocating, so the returned list holds only until the next
// call, which Inputs makes as well.
std::vector<RectTransform*>& LayoutGroup::LayoutChildrenScratch() {
  std::vector<RectTransform*>& out = *childScratch_;
  out.clear();
  for (Transform* c : transform()->Children())
    if (c->gameObject()->ActiveSelf())
      if (auto* rt = c->gameObject()->GetComponent<RectTransform>()) out.push_back(rt);
  return out;
}

// Takes the largest wish on each axis separately and falls back to the current size where no
// graphic has one. Wishes of (100, 0) and (40, 0) on a child of 60 by 30 give (100, 30).
Vector2 LayoutGroup::ChildPreferred(RectTransform* child) {
  Vector2 own = child->rect().size();
  Vector2 pref{0, 0};
  for (const auto& c : child->gameObject()->Components()) {
    auto* g = dynamic_cast<Graphic*>(c.get());
    if (!g || g->IsDestroyed()) continue;
    Vector2 p = g->PreferredSize();
    pref.x = std::max(pref.x, p.x);
    pref.y = std::max(pref.y, p.y);
  }
  return {pref.x > 0 ? pref.x : own.x, pref.y > 0 ? pref.y : own.y};
}

void LayoutGroup::SetChild(RectTransform* child, Vector2 pos, Vector2 size) const {
  Vector2 pivot = child->Pivot();
  // Both anchors sit at the parent's top left corner, so the size delta is the size itself and y
  // turns negative going down. Position (10, 20), size (100, 40) and a centred pivot give the
  // anchored position (60, -40).
  child->SetAnchors({0, 1}, {0, 1});
  child->SetSizeDelta(size);
  child->SetAnchoredPosition({pos.x + size.x * pivot.x, -pos.y - size.y * (1 - pivot.y)});
}

// 0 is left or top, 0.5 the middle and 1 right or bottom. Alignment 5 gives 1 across and 0.5 down.
float LayoutGroup::AlignmentFraction(int axis) const {
  int i = static_cast<int>(childAlignment);
  return (axis == 0 ? i % 3 : i / 3) * 0.5f;
}

void HorizontalOrVerticalLayoutGroup::Arrange(int axis) {
  std::vector<RectTransform*>& children = LayoutChildrenScratch();
  // Reverses only the scratch list; the hierarchy keeps its order.
  if (reverseArrangement) std::reverse(children.begin(), children.end());
  if (children.empty()) return;
  Rect r = RectTransform::Ensure(gameObject())->rect();
  int cross = 1 - axis;
  Vector2 avail{r.width - padding.left - padding.right, r.height - padding.top - padding.bottom};
  bool control[2] = {childControlWidth, childControlHeight};
  bool expand[2] = {childForceExpandWidth, childForceExpandHeight};

  std::vector<Vector2>& sizes = *sizeScratch_;
  sizes.clear();
  float total = spacing * static_cast<float>(children.size() - 1);
  for (RectTransform* c : children) {
    Vector2 own = c->rect().size();
    Vector2 pref = ChildPreferred(c);
    Vector2 s = own;
    s[axis] = control[axis] ? pref[axis] : own[axis];
    // Across the line a controlled child fills the room when expanding and otherwise takes its
    // preferred size; an uncontrolled one keeps its own.
    s[cross] = control[cross] ? (expand[cross] ? avail[cross] : pref[cross]) : own[cross];
    sizes.push_back(s);
    total += s[axis];
  }
  float extra = avail[axis] - total;
  // Room of 300 with two children of 50 and spacing 10 leaves 190, so each slot grows by 95 to 145
  // and the second starts at 155. Without expansion the 190 shifts the whole line by the alignment
  // instead. When the children do not fit, `extra` is negative and a centred line sticks out
  // equally at both ends.
  float share = (expand[axis] && extra > 0) ? extra / static_cast<float>(children.size()) : 0;
  float pos = (share > 0 ? 0 : extra * AlignmentFraction(axis)) + (axis == 0 ? padding.left : padding.top);
  for (size_t i = 0; i < children.size(); ++i) {
    Vector2 s = sizes[i];
    float slot = s[axis] + share;
    float inSlot = 0;
    if (control[axis])
      s[axis] = slot;
    else
      inSlot = (slot - s[axis]) * AlignmentFraction(axis);
    Vector2 p;
    p[axis] = pos + inSlot;
    p[cross] = (cross == 0 ? padding.left : padding.top) + (avail[cross] - s[cross]) * AlignmentFraction(cross);
    SetChild(children[i], p, s);
    pos += slot + spacing;
  }
}

// A setting that affects the layout has to go into this key, or changing it alone would not
// register in InputsChanged.
void HorizontalOrVerticalLayoutGroup::AddSettings(std::vector<uint64_t>& key) const {
  AddBits(key, spacing);
  key.push_back(uint64_t{childControlWidth} | uint64_t{childControlHeight} << 1 | uint64_t{childForceExpandWidth} << 2 |
                uint64_t{childForceExpandHeight} << 3 | uint64_t{reverseArrangement} << 4);
}

void GridLayoutGroup::AddSettings(std::vector<uint64_t>& key) const {
  AddBits(key, cellSize);
  AddBits(key, spacing);
  // Each enum gets eight bits, so its values must stay below 256 to keep the fields apart.
  key.push_back(static_cast<uint64_t>(startCorner) | static_cast<uint64_t>(startAxis) << 8 |
                static_cast<uint64_t>(constraint) << 16);
  key.push_back(static_cast<uint64_t>(static_cast<uint32_t>(constraintCount)));
}

void GridLayoutGroup::ApplyLayout() {
  std::vector<RectTransform*>& children = LayoutChildrenScratch();
  if (children.empty()) return;
  int n = static_cast<int>(children.size());
  Rect r = RectTransform::Ensure(gameObject())->rect();
  Vector2 avail{r.width - padding.left - padding.right, r.height - padding.top - padding.bottom};
  auto fitting = [&](int axis) {
    float step = cellSize[axis] + spacing[axis];
    // The last cell needs no spacing after it, hence the added spacing: 320 wide with cells of 100
    // and gaps of 10 gives 330 / 110 = 3. The small extra keeps rounding from losing a cell that
    // fits exactly. At least 1 is returned, so the divisions below never see zero.
    return std::max(1, step > 0 ? static_cast<int>(std::floor((avail[axis] + spacing[axis] + 1e-3f) / step)) : 1);
  };
  int cols, rows;
  if (constraint == Constraint::FixedColumnCount) {
    cols = std::max(1, constraintCount);
    // Rounds up: 7 children in 3 columns need 3 rows.
    rows = (n + cols - 1) / cols;
  } else if (constraint == Constraint::FixedRowCount) {
    rows = std::max(1, constraintCount);
    cols = (n + rows - 1) / rows;
  } else if (startAxis == Axis::Horizontal) {
    // Capped at the number of children, so a single short row is aligned by the cells it really
    // has.
    cols = std::min(fitting(0), n);
    rows = (n + cols - 1) / cols;
  } else {
    rows = std::min(fitting(1), n);
    cols = (n + rows - 1) / rows;
  }
  Vector2 block{cols * cellSize.x + (cols - 1) * spacing.x, rows * cellSize.y + (rows - 1) * spacing.y};
  Vector2 start{padding.left + (avail.x - block.x) * AlignmentFraction(0),
                padding.top + (avail.y - block.y) * AlignmentFraction(1)};
  bool flipX = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
  bool flipY = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
  for (int i = 0; i < n; ++i) {
    int cx = startAxis == Axis::Horizontal ? i % cols : i / rows;
    int cy = startAxis == Axis::Horizontal ? i / cols : i % rows;
    // Mirrors the cell within the block: with 3 columns, child 3 falls in column 0 and moves to
    // column 2.
    if (flipX) cx = cols - 1 - cx;
    if (flipY) cy = rows - 1 - cy;
    SetChild(children[static_cast<size_t>(i)],
             {start.x + cx * (cellSize.x + spacing.x), start.y + cy * (cellSize.y + spacing.y)}, cellSize);
  }
}

}  // namespace tw
