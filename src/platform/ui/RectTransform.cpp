#include "platform/ui/RectTransform.h"

#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"

namespace tw {

namespace {

Canvas* RootCanvasOn(const GameObject* go) {
  Canvas* c = go->GetComponent<Canvas>();
  return c && c->IsRoot() ? c : nullptr;
}

}  // namespace

RectTransform* RectTransform::Ensure(GameObject* go) {
  if (!go) return nullptr;
  if (auto* rt = go->GetComponent<RectTransform>()) return rt;
  auto* rt = go->AddComponent<RectTransform>();
  rt->Adopt();  // also when the object is inactive and Awake waits
  return rt;
}

void RectTransform::Adopt() {
  if (hasWritten_) return;
  Vector3 lp = transform()->LocalPosition();
  anchored_ = Vector2{lp.x, lp.y} - AnchorReference(ParentSize());
  written_ = lp;
  hasWritten_ = true;
  NoteLayoutChange();
}

// Settings changed through these are changes of the layout even when the element's own place
// stays (a new size moves the children).
void RectTransform::SetAnchorMin(Vector2 a) {
  Vector2 keep = AnchoredPosition();
  anchorMin_ = a;
  NoteLayoutChange();
  SetAnchoredPosition(keep);
}
void RectTransform::SetAnchorMax(Vector2 a) {
  Vector2 keep = AnchoredPosition();
  anchorMax_ = a;
  NoteLayoutChange();
  SetAnchoredPosition(keep);
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  Vector2 keep = AnchoredPosition();
  anchorMin_ = min;
  anchorMax_ = max;
  NoteLayoutChange();
  SetAnchoredPosition(keep);
}
void RectTransform::SetPivot(Vector2 p) {
  Vector2 keep = AnchoredPosition();
  pivot_ = p;
  NoteLayoutChange();
  SetAnchoredPosition(keep);
}
void RectTransform::SetSizeDelta(Vector2 s) {
  Vector2 keep = AnchoredPosition();
  sizeDelta_ = s;
  NoteLayoutChange();
  SetAnchoredPosition(keep);
}

Vector2 RectTransform::ParentSize() const {
  Transform* parent = transform()->Parent();
  if (parent)
    if (auto* prt = parent->gameObject()->GetComponent<RectTransform>()) return prt->rect().size();
  if (Canvas* c = RootCanvasOn(gameObject())) return c->Size();
  return {0, 0};
}

Rect RectTransform::rect() const {
  Vector2 size;
  if (Canvas* c = RootCanvasOn(gameObject())) {
    size = c->Size();
  } else {
    Vector2 ps = ParentSize();
    size = {ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x, ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
  }
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference(Vector2 parentSize) const {
  Transform* parent = transform()->Parent();
  RectTransform* prt = parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
  if (!prt || RootCanvasOn(gameObject())) return {0, 0};
  Rect pr = prt->rect();
  Vector2 f{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
            anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
  return {pr.x + parentSize.x * f.x, pr.y + parentSize.y * f.y};
}

Vector2 RectTransform::AnchoredPosition() const {
  Vector3 lp = transform()->LocalPosition();
  if (hasWritten_ && (lp.x != written_.x || lp.y != written_.y))
    return Vector2{lp.x, lp.y} - AnchorReference(ParentSize());
  if (!hasWritten_) return Vector2{lp.x, lp.y} - AnchorReference(ParentSize());
  return anchored_;
}

void RectTransform::SetAnchoredPosition(Vector2 p) { Write(p, AnchorReference(ParentSize())); }

void RectTransform::Write(Vector2 p, Vector2 ref) {
  Vector3 lp = transform()->LocalPosition();
  Vector3 want{ref.x + p.x, ref.y + p.y, lp.z};
  const bool move = lp.x != want.x || lp.y != want.y;
  // Only a change counts: a layout that finds everything in place leaves the epoch as it was.
  if (move || !hasWritten_ || p.x != anchored_.x || p.y != anchored_.y || want.x != written_.x || want.y != written_.y)
    NoteLayoutChange();
  anchored_ = p;
  if (move) transform()->SetLocalPosition(want);
  written_ = want;
  hasWritten_ = true;
}

void RectTransform::Sync() {
  if (RootCanvasOn(gameObject())) return;  // the canvas places itself over the screen
  anchored_ = AnchoredPosition();
  SetAnchoredPosition(anchored_);
}

Vector2 RectTransform::ReferenceWithin(const Rect* pr) const {
  if (!pr) return {0, 0};
  Vector2 f{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
            anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
  return {pr->x + pr->width * f.x, pr->y + pr->height * f.y};
}

void RectTransform::SyncWithin(const Rect* parentRect) {
  // Sync's steps, with the parent's rectangle given: below an enabled root canvas no element is
  // a root canvas, and the reference point is worked out from the parent's rectangle alone.
  const Vector2 ref = ReferenceWithin(parentRect);
  const Vector3 lp = transform()->LocalPosition();
  const bool moved = !hasWritten_ || lp.x != written_.x || lp.y != written_.y;
  Write(moved ? Vector2{lp.x, lp.y} - ref : anchored_, ref);
}

Rect RectTransform::RectWithin(const Rect* parentRect) const {
  const Vector2 ps = parentRect ? parentRect->size() : Vector2{0, 0};
  const Vector2 size{ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                     ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  Vector2 ps = ParentSize();
  Vector2 sd = sizeDelta_;
  if (axis == 0)
    sd.x = size - ps.x * (anchorMax_.x - anchorMin_.x);
  else
    sd.y = size - ps.y * (anchorMax_.y - anchorMin_.y);
  SetSizeDelta(sd);
}

void RectTransform::Place(Vector2 anchor, Vector2 size, Vector2 anchoredPosition, Vector2 pivot) {
  anchorMin_ = anchorMax_ = anchor;
  pivot_ = pivot;
  sizeDelta_ = size;
  NoteLayoutChange();
  SetAnchoredPosition(anchoredPosition);
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  sizeDelta_ = {-(left + right), -(bottom + top)};
  NoteLayoutChange();
  // The pivot's offset from the reference point follows from the uneven margins.
  SetAnchoredPosition({left * (1 - pivot_.x) - right * pivot_.x, bottom * (1 - pivot_.y) - top * pivot_.y});
}

namespace {
// Brings the chain of rect transforms from the canvas down to `t` up to date, the canvas first.
void SyncFromCanvas(Transform* t) {
  auto* rt = t->gameObject()->GetComponent<RectTransform>();
  if (!rt) return;
  if (Canvas* c = RootCanvasOn(t->gameObject()))
    c->UpdatePlacement();
  else if (Transform* parent = t->Parent())
    SyncFromCanvas(parent);
  rt->Sync();
}
}  // namespace

std::array<Vector3, 4> RectTransform::WorldCorners() const {
  SyncFromCanvas(transform());
  Rect r = rect();
  const Matrix4x4& m = transform()->LocalToWorldMatrix();
  return {m.MultiplyPoint3x4({r.x, r.y, 0}), m.MultiplyPoint3x4({r.x, r.yMax(), 0}),
          m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0}), m.MultiplyPoint3x4({r.xMax(), r.y, 0})};
}

bool RectTransform::ContainsScreenPoint(Vector2 p) const {
  auto c = WorldCorners();
  // Inside a convex quad when on the same side of all four edges.
  int sign = 0;
  for (int i = 0; i < 4; ++i) {
    Vector3 a = c[static_cast<size_t>(i)], b = c[static_cast<size_t>((i + 1) % 4)];
    float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (cross == 0) continue;
    int s = cross > 0 ? 1 : -1;
    if (sign == 0)
      sign = s;
    else if (s != sign)
      return false;
  }
  return sign != 0;
}

}  // namespace tw
