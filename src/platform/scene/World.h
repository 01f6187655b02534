#pragma once
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/scene/GameObject.h"

namespace tw {

/// Every live scene object of an engine, the root order, the components that get frame
/// callbacks, and the queue of destroys that take effect at the end of the frame.
class World {
 public:
  World() = default;
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  GameObject* Add(std::shared_ptr<GameObject> go);
  std::vector<Transform*>& Roots() { return roots_; }
  /// Counts every component added and every child attached or detached anywhere in the world:
  /// a destroy whose callbacks changed none of these has its whole hierarchy in hand.
  void NoteHierarchyEdit() { ++hierarchyEdits_; }
  const std::vector<std::shared_ptr<GameObject>>& Objects() const { return objects_; }
  /// Components in creation order; destroyed ones are removed at the end of the frame.
  void RegisterComponent(Component* c);

  /// The components that get a frame callback: those whose class overrides it and that are
  /// enabled and active (OnEnable called), in creation order. While a phase runs (between
  /// BeginPhase and EndPhase) the list only shrinks in place: an entry destroyed meanwhile reads
  /// as nullptr, and components enabled meanwhile join when the phase ends. Callers still check
  /// each entry (started, active and enabled).
  const std::vector<Component*>& PhaseList(FramePhase phase) { return phases_[phase]; }
  void BeginPhase();
  void EndPhase();
  /// Called when a component's OnEnable is due / its OnDisable is due.
  void Listen(Component* c);
  void Unlisten(Component* c);

  /// Enabled components of one kind that a system finds often (root canvases); `kind` is any
  /// address the kind owns. The caller adds at OnEnable and removes at OnDisable.
  void AddToKind(const void* kind, Component* c);
  void RemoveFromKind(const void* kind, Component* c);
  const std::vector<Component*>& OfKind(const void* kind) const;
  /// Removes, in one pass and keeping the others' order, every entry of the kind for which
  /// `drop` says so; `drop` is asked once for each entry, in the list's order, and must not add
  /// to or remove from any kind.
  void RemoveFromKindIf(const void* kind, const std::function<bool(Component*)>& drop);

  /// Destroy at the end of the frame in which game time reaches `atTime`.
  void QueueDestroy(Object* target, double atTime);
  /// Carries out every queued destroy that is due at game time `now`. At the end of a frame
  /// (`spreadFrees`), objects leaving the world by the thousand (a level replaced) are freed over
  /// the following frames, a few hundred a frame; they are gone from the world at once.
  void ProcessDestroys(double now, bool spreadFrees = false);
  /// Destroys an object and its children at once. What its callbacks destroy (the dying objects
  /// too) stays in the lists, alive, until it returns; the caller compacts after it.
  void DestroyNow(GameObject* go);
  void DestroyComponentNow(Component* c);
  /// Destroys every object; persistent roots (and their children) stay when asked.
  void DestroyAll(bool keepPersistent);

  void QueueStart(Component* c);
  /// Runs Start for every component queued since the last call (and those they add).
  void RunPendingStarts();

  GameObject* FindActive(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;

 private:
  /// Adds `go` and its descendants in hierarchy order; raises `anyEnabled` when one of them has
  /// an enabled component.
  void Collect(GameObject* go, std::vector<GameObject*>& out, bool& anyEnabled);
  void Compact(bool spreadFrees = false);
  /// Frees some of the objects left to be freed later.
  void FreeSome();
  /// Drops phase-list entries that are disabled or destroyed (nulls them while a phase runs).
  void TidyPhases();
  void InsertInPhase(unsigned phase, Component* c);

  std::vector<std::shared_ptr<GameObject>> objects_;
  std::vector<Transform*> roots_;
  struct Pending {
    std::weak_ptr<Object> ref;
    Object* target;
    double atTime;
  };
  std::vector<Pending> destroys_;
  std::vector<Handle<Component>> startQueue_;
  bool dirtyLists_ = false;
  /// Objects a component was destroyed on since the last compaction.
  std::vector<std::weak_ptr<Object>> lostComponents_;
  std::vector<Component*> phases_[kFramePhaseCount];
  std::vector<Handle<Component>> joinAfterPhase_;
  int phaseDepth_ = 0;
  bool phasesStale_ = false;
  uint64_t nextOrder_ = 1;
  std::vector<std::pair<const void*, std::vector<Component*>>> kinds_;
  /// Objects out of the world (destroyed, unlinked) still to be freed, a batch each frame.
  std::vector<std::shared_ptr<GameObject>> toFree_;
  static constexpr size_t kFreedAtOnce = 256;
  uint64_t hierarchyEdits_ = 0;
  /// DestroyNow calls under way; the lists are compacted only when none is.
  int destroying_ = 0;
};

}  // namespace tw
