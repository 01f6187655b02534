/*
 * Fits the interface to the screen, lays it out and turns it into meshes. Placement gives the root
 * canvas a position and scale that make world positions below it screen pixels; layout then works
 * from parents to children, and mesh building uses the resulting matrices. UpdateLayout does its
 * work on the root canvas and remembers the transform and layout counters there, so an unchanged
 * interface costs little more than a comparison. Enabled canvases are registered with the world,
 * from which RootCanvases picks and sorts the roots.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Screen.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace tw {

namespace {
// The world keeps its enabled canvases under this key, so the root ones are found without a
// walk over every component.
const char kCanvasKind = 0;
}  // namespace

void Canvas::OnEnable() {
  Engine::Current().GetWorld().AddToKind(&kCanvasKind, this);
  // Switching a canvas on or off can change which canvas is the root for those below it, so a
  // remembered layout may not stand.
  RectTransform::NoteLayoutChange();
}
void Canvas::OnDisable() {
  Engine::Current().GetWorld().RemoveFromKind(&kCanvasKind, this);
  RectTransform::NoteLayoutChange();
}

void Canvas::Awake() {
  RectTransform::Ensure(gameObject());
  UpdatePlacement();
}

float Canvas::ScaleFactor() const {
  if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  const Vector2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
  return ScaleFactorFor(screen, referenceResolution, screenMatchMode, matchWidthOrHeight);
}

float Canvas::ScaleFactorFor(Vector2 screen, Vector2 reference, CanvasScreenMatch mode, float match) {
  const float w = screen.x, h = screen.y;
  // An empty screen or reference gives 1, which keeps zero and negative ratios away from the
  // logarithm and the divisions by the scale.
  if (w <= 0 || h <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
  if (mode == CanvasScreenMatch::Expand) return std::min(w / reference.x, h / reference.y);
  // Blending logarithms treats doubling and halving as equal and opposite. A 2160 x 960 screen
  // with a 1080 x 1920 reference has ratios 2 and 0.5; a match of 0.5 gives 2^0 = 1, where a plain
  // average would give 1.25. Expand would give 0.5.
  float logW = std::log2(w / reference.x), logH = std::log2(h / reference.y);
  float m = Mathf::Clamp01(match);
  return std::exp2(logW + (logH - logW) * m);
}

Vector2 Canvas::Size() const {
  float s = ScaleFactor();
  return {static_cast<float>(Screen::Width()) / s, static_cast<float>(Screen::Height()) / s};
}

RectTransform* Canvas::rectTransform() const { return RectTransform::Ensure(gameObject()); }

bool Canvas::IsRoot() const {
  // Canvases above that are switched off do not count, so one below them can be a root itself.
  for (GameObject* g = gameObject()->Parent(); g; g = g->Parent())
    if (auto* c = g->GetComponent<Canvas>(); c && c->Enabled()) return false;
  return true;
}

Canvas* Canvas::RootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  // The walk goes on to the top and the last hit wins, giving the topmost enabled canvas, or this
  // one when none lies above.
  for (GameObject* g = gameObject()->Parent(); g; g = g->Parent())
    if (auto* c = g->GetComponent<Canvas>(); c && c->Enabled()) root = c;
  return root;
}

void Canvas::UpdatePlacement() {
  if (!IsRoot()) return;
  Transform* t = transform();
  float s = ScaleFactor();
  Vector3 centre{Screen::Width() * 0.5f, Screen::Height() * 0.5f, 0};
  // Position, rotation and scale are written only when they differ, because UpdateLayout takes a
  // changed transform count as a reason to lay out again.
  if (!(t->Position() == centre)) t->SetPosition(centre);
  // The absolute value is used because a quaternion and its negative are the same rotation.
  if (std::fabs(Quaternion::Dot(t->Rotation(), Quaternion::identity())) < 1.0f - 1e-7f)
    t->SetRotation(Quaternion::identity());
  Vector3 parentScale = t->Parent() ? t->Parent()->LossyScale() : Vector3::one();
  auto safe = [](float v) { return std::fabs(v) > 1e-12f ? v : 1.0f; };
  // Divides out the parent's scale, so the canvas ends up at s in the world: with s = 3 below a
  // parent scaled by 2, the local scale is 1.5. A parent scale of almost zero is treated as 1 to
  // avoid dividing by it.
  Vector3 want{s / safe(parentScale.x), s / safe(parentScale.y), s / safe(parentScale.z)};
  if (!(t->LocalScale() == want)) t->SetLocalScale(want);
}

namespace {

// Both walk the components in place: they run over the whole interface.
void LayoutBelow(Transform* t) {
  // The object's own rectangle is synced before its layout groups run, and its children come last
  // because their rectangles depend on both. Inactive objects are synced too, but their groups do
  // not run.
  GameObject* go = t->gameObject();
  if (auto* rt = go->GetComponent<RectTransform>()) rt->Sync();
  if (go->ActiveInHierarchy())
    for (size_t i = 0; i < go->Components().size(); ++i)
      if (auto* lg = dynamic_cast<LayoutGroup*>(go->Components()[i].get()); lg && !lg->IsDestroyed() && lg->Enabled())
        lg->ApplyLayout();
  for (size_t i = 0; i < t->Children().size(); ++i) LayoutBelow(t->Children()[i]);
}

// Below an enabled root canvas: the children of `t`, whose rectangle is `rect` (null when it has
// no rect transform), and below them, in LayoutBelow's order. Only objects holding one of
// `groups` run layout groups.
void PlaceBelow(Transform* t, const Rect* rect, const std::vector<LayoutGroup*>& groups) {
  GameObject* go = t->gameObject();
  if (go->ActiveInHierarchy() &&
      std::any_of(groups.begin(), groups.end(), [go](const LayoutGroup* g) { return g->gameObject() == go; }))
    for (size_t i = 0; i < go->Components().size(); ++i)
      if (auto* lg = dynamic_cast<LayoutGroup*>(go->Components()[i].get()); lg && !lg->IsDestroyed() && lg->Enabled())
        lg->ApplyLayout();
  // Children follow the layout groups, which may have just moved them.
  for (size_t i = 0; i < t->Children().size(); ++i) {
    Transform* child = t->Children()[i];
    if (auto* rt = child->gameObject()->GetComponent<RectTransform>()) {
      rt->SyncWithin(rect);
      // Worked out after the sync and handed down, so the children need not derive their parent's
      // rectangle again.
      const Rect own = rt->RectWithin(rect);
      PlaceBelow(child, &own, groups);
    } else {
      PlaceBelow(child, nullptr, groups);
    }
  }
}

void CollectGraphics(Transform* t, std::vector<Graphic*>& out) {
  GameObject* go = t->gameObject();
  // An inactive object hides everything below it. Otherwise a parent comes before its children and
  // earlier siblings before later ones, so what is later in the list is drawn on top.
  if (!go->ActiveInHierarchy()) return;
  for (const auto& c : go->Components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && !g->IsDestroyed() && g->Enabled()) out.push_back(g);
  for (Transform* c : t->Children()) CollectGraphics(c, out);
}

}  // namespace

void Canvas::UpdateLayout() {
  Canvas* root = RootCanvas();
  // Comes before the counters are compared, so that a new screen size shows up as a changed
  // transform.
  root->UpdatePlacement();
  if (!root->Enabled()) {
    // Canvases below one switched off may be roots of their own: the full layout sorts that out.
    root->UpdateLayoutFully();
    return;
  }
  std::vector<LayoutGroup*>& groups = *root->groups_;
  // Gathered afresh on each call, so groups that were switched on, off or moved elsewhere are
  // accounted for.
  groups.clear();
  for (Component* c : LayoutGroup::EnabledGroups())
    if (c->transform()->IsChildOf(root->transform())) groups.push_back(static_cast<LayoutGroup*>(c));
  LaidOut& last = *root->laidOut_;
  // A new screen size or scale moves or scales the canvas (UpdatePlacement): a placement change.
  bool same = last.valid && last.placements == Transform::ChangeCount() && last.epoch == RectTransform::LayoutEpoch();
  // Groups are asked for changed inputs only while the counters still match; one changed group is
  // enough for a full pass.
  for (size_t i = 0; same && i < groups.size(); ++i) same = !groups[i]->InputsChanged();
  if (same) return;
  const Rect rect = root->rectTransform()->rect();
  PlaceBelow(root->transform(), &rect, groups);
  for (LayoutGroup* g : groups) g->RememberInputs();
  // The counters are read after the pass because the pass itself moves transforms. If the count
  // goes from 40 to 43 during it, storing 40 would make the next call lay everything out again for
  // its own changes.
  last = {true, Transform::ChangeCount(), RectTransform::LayoutEpoch()};
}

void Canvas::UpdateLayoutFully() {
  Canvas* root = RootCanvas();
  root->UpdatePlacement();
  LayoutBelow(root->transform());
  // This pass records neither counters nor group inputs, so the next UpdateLayout on an enabled
  // root must do its own pass.
  root->laidOut_->valid = false;
}

std::vector<Graphic*> Canvas::DrawOrder() const {
  std::vector<Graphic*> out;
  DrawOrder(out);
  return out;
}

void Canvas::DrawOrder(std::vector<Graphic*>& out) const {
  // Starts at this canvas, root or not, and does not bring the layout up to date.
  out.clear();
  CollectGraphics(transform(), out);
}

std::vector<UIMesh> Canvas::BuildMeshes() {
  UpdateLayout();
  std::vector<UIMesh> out;
  for (Graphic* g : DrawOrder()) {
    UIMesh m;
    g->PopulateMesh(m);
    // A graphic without triangles adds no mesh, so the result can be shorter than the drawing
    // order and its indices need not match.
    if (m.indices.empty()) continue;
    const Matrix4x4& w = g->transform()->LocalToWorldMatrix();
    for (UIVertex& v : m.vertices) {
      // The matrix includes the root's placement, so the result is already in screen pixels; depth
      // is dropped.
      Vector3 p = w.MultiplyPoint3x4({v.position.x, v.position.y, 0});
      v.position = {p.x, p.y};
    }
    out.push_back(std::move(m));
  }
  return out;
}

std::vector<Canvas*> Canvas::RootCanvases() {
  std::vector<Canvas*> out;
  RootCanvases(out);
  return out;
}

void Canvas::RootCanvases(std::vector<Canvas*>& out) {
  out.clear();
  if (!Engine::HasCurrent()) return;
  // The cast relies on OnEnable being the only place that adds under this key, and it adds
  // canvases. Being registered is not enough: canvases that are inactive or lie below another
  // enabled canvas are left out.
  for (Component* c : Engine::Current().GetWorld().OfKind(&kCanvasKind))
    if (auto* canvas = static_cast<Canvas*>(c); canvas->IsActiveAndEnabled() && canvas->IsRoot()) out.push_back(canvas);
  // Insertion sort: stable, in place (a stable_sort takes a buffer), and the list is short.
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && out[j]->sortingOrder < out[j - 1]->sortingOrder; --j) std::swap(out[j], out[j - 1]);
}

}  // namespace tw
