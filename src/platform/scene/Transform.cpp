/*
 * Turns local placement into world placement on demand and keeps the parent/child lists
 * consistent. Setters store local values and mark the subtree dirty; a world read then rebuilds
 * the cached matrix and rotation, parents first. World setters convert through the parent and end
 * in the local setters. Reparenting reads the world values, moves the node between sibling lists,
 * rewrites the local values and refreshes the active state. Change stamps and the list of moved
 * watched transforms are shared by all transforms.
 */
#include "platform/scene/Transform.h"

#include <algorithm>
#include <string>

#include "platform/base/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace tw {

World& CurrentWorld();

// Parent, children, watch count and stamps take their defaults, so a copy starts unattached, dirty
// and reporting a change.
Transform::Transform(const Transform& o)
    : Component(o), localPosition_(o.localPosition_), localRotation_(o.localRotation_), localScale_(o.localScale_) {}

// The moved list holds raw pointers, so a listed transform must take itself out before it goes.
Transform::~Transform() {
  if (listedMoved_) s_moved.erase(std::remove(s_moved.begin(), s_moved.end(), this), s_moved.end());
}

void Transform::Watch(bool on) {
  watchers_ += on ? 1 : -1;
  if (watchers_ < 0) watchers_ = 0;
}

void Transform::MarkDirty() {
  // Stamped before the early return, so a second move of a still dirty node counts too;
  // descendants see it through their ancestors' stamps.
  changeStamp_ = ++s_changeCount;
  if (dirty_) return;  // a dirty node's whole subtree is already dirty (and listed if watched)
  dirty_ = true;
  if (watchers_ > 0 && !listedMoved_) {
    listedMoved_ = true;
    s_moved.push_back(this);
  }
  for (Transform* c : children_) c->MarkDirty();
}

bool Transform::HasChanged() const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t->changeStamp_ > clearedStamp_) return true;
  return false;
}

// Stamps start at 1, so 0 makes any stamp newer. Clearing at count 7 hides earlier changes; a
// parent's move stamped 8 shows again.
void Transform::SetHasChanged(bool changed) { clearedStamp_ = changed ? 0 : s_changeCount; }

void Transform::SetLocalPosition(Vector3 p) {
  localPosition_ = p;
  dirty_ = false;  // force the subtree walk: children may be clean
  MarkDirty();
}
void Transform::SetLocalRotation(Quaternion q) {
  localRotation_ = q.Normalized();
  dirty_ = false;
  MarkDirty();
}
void Transform::SetLocalScale(Vector3 s) {
  localScale_ = s;
  dirty_ = false;
  MarkDirty();
}

// Reading the parent cleans it first, so a clean node never sits under a dirty one; the early
// return in `MarkDirty` relies on this. The reference points at the cache, whose contents change
// at a later rebuild.
const Matrix4x4& Transform::LocalToWorldMatrix() const {
  if (dirty_) {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
      localToWorld_ = parent_->LocalToWorldMatrix() * local;
      worldRotation_ = (parent_->Rotation() * localRotation_).Normalized();
    } else {
      localToWorld_ = local;
      worldRotation_ = localRotation_;
    }
    dirty_ = false;
  }
  return localToWorld_;
}

Vector3 Transform::Position() const { return LocalToWorldMatrix().GetPosition(); }

void Transform::SetPosition(Vector3 p) {
  if (parent_)
    SetLocalPosition(parent_->WorldToLocalMatrix().MultiplyPoint3x4(p));
  else
    SetLocalPosition(p);
}

Quaternion Transform::Rotation() const {
  LocalToWorldMatrix();
  return worldRotation_;
}

void Transform::SetRotation(Quaternion q) {
  if (parent_)
    SetLocalRotation(Quaternion::Inverse(parent_->Rotation()) * q);
  else
    SetLocalRotation(q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  SetPosition(p);
  SetRotation(q);
}

Vector3 Transform::LossyScale() const {
  Vector3 s = localScale_;
  for (Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
  return s;
}

void Transform::Translate(Vector3 v, Space space) {
  if (space == Space::Self)
    SetPosition(Position() + Rotation() * v);
  else
    SetPosition(Position() + v);
}

void Transform::Rotate(Vector3 euler, Space space) {
  Quaternion q = Quaternion::Euler(euler);
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * Rotation());
}

void Transform::Rotate(Vector3 axis, float deg, Space space) {
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * Quaternion::AngleAxis(deg, axis));
  else
    SetRotation(Quaternion::AngleAxis(deg, axis) * Rotation());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 up) {
  Vector3 d = worldPoint - Position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
  if (d.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(d, up));
}

Transform* Transform::Root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= static_cast<int>(children_.size())) {
    Log::Error("Transform child out of bounds: " + std::to_string(index) + " of " + gameObject()->name);
    return nullptr;
  }
  return children_[static_cast<size_t>(index)];
}

// For "Mesh/dust_fx" the slash is at 4: "Mesh" is matched, five characters are dropped, and
// "dust_fx" is sought below it. The first child with a matching name is followed, with no return
// to a later namesake. An empty path gives nullptr.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->gameObject()->name == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return cur == this ? nullptr : const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : CurrentWorld().Roots();
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : CurrentWorld().Roots();
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  // Clamped after the erase, so the index counts the list without this node: moving A to 2 in [A,
  // B, C] gives [B, C, A].
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  auto& list = parent_ ? parent_->children_ : CurrentWorld().Roots();
  SetSiblingIndex(static_cast<int>(list.size()));
}

void Transform::Detach() {
  World& world = CurrentWorld();
  world.NoteHierarchyEdit();
  auto& list = parent_ ? parent_->children_ : world.Roots();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  parent_ = nullptr;
}

// Does not leave the old list; call `Detach` first or the node stays in two. A negative or too
// large index appends.
void Transform::Attach(Transform* parent, int index) {
  World& world = CurrentWorld();
  world.NoteHierarchyEdit();
  parent_ = parent;
  auto& list = parent ? parent->children_ : world.Roots();
  if (index < 0 || index > static_cast<int>(list.size())) index = static_cast<int>(list.size());
  list.insert(list.begin() + index, this);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // `IsChildOf` is true for the node itself, so this also rejects parenting to itself.
  if (parent && parent->IsChildOf(this)) {
    Log::Error("SetParent: cannot put " + gameObject()->name + " under its own child");
    return;
  }
  // Read before `Detach`, while the old parent still defines them.
  Vector3 wp = Position();
  Quaternion wr = Rotation();
  Vector3 ws = LossyScale();
  Detach();
  Attach(parent, -1);
  if (worldPositionStays) {
    if (parent) {
      localPosition_ = parent->WorldToLocalMatrix().MultiplyPoint3x4(wp);
      localRotation_ = (Quaternion::Inverse(parent->Rotation()) * wr).Normalized();
      Vector3 ps = parent->LossyScale();
      // World scale 6 under a parent scale of 3 gives local 2; a zero parent scale keeps the world
      // value instead of dividing.
      auto div = [](float a, float b) { return b != 0 ? a / b : a; };
      localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    } else {
      localPosition_ = wp;
      localRotation_ = wr;
      localScale_ = ws;
    }
  }
  dirty_ = false;
  MarkDirty();
  GameObject* go = gameObject();
  // The new ancestors may differ in active state; a root counts as having an active parent.
  go->RefreshActive(parent ? parent->gameObject()->ActiveInHierarchy() : true);
}

void Transform::DetachChildren() {
  // Iterates a copy, because each `SetParent` erases from `children_`.
  std::vector<Transform*> kids = children_;
  for (Transform* c : kids) c->SetParent(nullptr, true);
}

}  // namespace tw
