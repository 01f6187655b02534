#pragma once
#include <cstdint>
#include <memory>

namespace tw {

/// Base of everything that can be destroyed and referred to by a weak handle: scene objects,
/// components and assets (meshes, materials, textures).
class Object : public std::enable_shared_from_this<Object> {
 public:
  virtual ~Object() = default;
  /// Unique for the life of the process.
  uint64_t InstanceId() const { return id_; }
  /// True once a destroy has taken effect; handles then read as none.
  bool IsDestroyed() const { return destroyed_; }

 protected:
  Object();
  /// A copy is a new object: new id, not destroyed.
  Object(const Object&);
  Object& operator=(const Object&) { return *this; }
  void MarkDestroyed() { destroyed_ = true; }

 private:
  friend class World;
  friend class GameObject;
  uint64_t id_;
  bool destroyed_ = false;
};

}  // namespace tw
