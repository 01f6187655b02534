#pragma once
#include <string_view>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace tw {

enum class Space { Self, World };

/// Placement of a scene object: local position, rotation and scale under an ordered parent.
class Transform final : public Component {
  TW_COMPONENT(Transform)

 public:
  Transform() = default;
  Transform(const Transform& o);
  ~Transform() override;

  Vector3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p);
  Quaternion LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q);
  Vector3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vector3 s);
  Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

  Vector3 Position() const;
  void SetPosition(Vector3 p);
  Quaternion Rotation() const;
  void SetRotation(Quaternion q);
  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  /// World scale, ignoring any skew from rotated parents.
  Vector3 LossyScale() const;
  void SetPositionAndRotation(Vector3 p, Quaternion q);

  Vector3 Forward() const { return Rotation() * Vector3::forward(); }
  Vector3 Right() const { return Rotation() * Vector3::right(); }
  Vector3 Up() const { return Rotation() * Vector3::up(); }
  void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }

  /// Moves by `v`, in own axes (rotation only, not scale) or world axes.
  void Translate(Vector3 v, Space space = Space::Self);
  /// Turns by Euler angles in own axes or world axes.
  void Rotate(Vector3 euler, Space space = Space::Self);
  void Rotate(Vector3 axis, float deg, Space space = Space::Self);
  void LookAt(Vector3 worldPoint, Vector3 up = Vector3::up());

  const Matrix4x4& LocalToWorldMatrix() const;
  Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
  Vector3 TransformPoint(Vector3 p) const { return LocalToWorldMatrix().MultiplyPoint3x4(p); }
  Vector3 InverseTransformPoint(Vector3 p) const { return WorldToLocalMatrix().MultiplyPoint3x4(p); }
  Vector3 TransformDirection(Vector3 d) const { return Rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(Rotation()) * d; }
  Vector3 TransformVector(Vector3 v) const { return LocalToWorldMatrix().MultiplyVector(v); }

  Transform* Parent() const { return parent_; }
  Transform* Root() const;
  /// Reparents at the end of the new parent's children; keeps the world placement unless told not to.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  /// The child at `index`, or nullptr (logged) when out of range.
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& Children() const { return children_; }
  /// Finds a direct child by name (inactive ones too), or a path of names such as "Mesh/dust_fx".
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* ancestor) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  void DetachChildren();

  /// True when the world placement (position, rotation or scale, through this transform or any
  /// parent, or by reparenting) changed since the flag was last cleared; true for a new transform.
  bool HasChanged() const;
  /// Clears the flag (false) or raises it (true).
  void SetHasChanged(bool changed);

  /// Counts every placement change in the process; physics uses it to skip syncing.
  static uint64_t ChangeCount() { return s_changeCount; }
  /// Physics watches the transforms of its colliders: a watched transform whose world placement
  /// changes is listed once in `Moved` until physics takes it, so that a sync visits what moved,
  /// not every collider. Calls nest (one per collider on the object).
  void Watch(bool on);
  /// Watched transforms moved since physics last took them (each once). Take with `TakeMoved`.
  static const std::vector<Transform*>& Moved() { return s_moved; }
  /// Empties the list, keeping the transforms for which `keep` is true.
  template <class F>
  static void TakeMoved(F&& keep) {
    size_t n = 0;
    for (Transform* t : s_moved) {
      if (keep(t))
        s_moved[n++] = t;
      else
        t->listedMoved_ = false;
    }
    s_moved.resize(n);
  }

 private:
  friend class GameObject;
  friend class World;
  friend GameObject* InstantiateObject(const GameObject*, Transform*, bool, const Vector3*, const Quaternion*);
  void MarkDirty();
  void Attach(Transform* parent, int index);
  void Detach();

  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable Matrix4x4 localToWorld_{};
  mutable Quaternion worldRotation_{};
  mutable bool dirty_ = true;
  bool listedMoved_ = false;
  int watchers_ = 0;
  static inline uint64_t s_changeCount = 0;
  static inline std::vector<Transform*> s_moved;
  // Placement-changed flag: the stamp of this transform's own last change against the stamp at
  // which the flag was cleared; ancestors' stamps count too, so a parent's move needs no walk.
  uint64_t changeStamp_ = ++s_changeCount;
  uint64_t clearedStamp_ = 0;
};

}  // namespace tw
