/*
 * Queues ad notifications and hands them to subscribers once per deliver phase. Post stamps each
 * with a rising sequence number and a target frame; DeliverCallbacks lets the subclass advance,
 * takes out what is due and passes it through WillDeliver and Emit, which picks the signal by kind
 * and event.
 */
#include "platform/services/AdNetwork.h"

#include <algorithm>

#include "platform/time/Time.h"

namespace tw {

AdNetwork::~AdNetwork() {
  if (Engine::HasCurrent()) Engine::Current().RemoveSystem(this);
}

void AdNetwork::AttachToCurrentEngine() {
  if (Engine::HasCurrent()) Engine::Current().AddSystem(this);
}

void AdNetwork::Post(const AdNotification& n, int64_t frame) { pending_.push_back({frame, ++seq_, n}); }

void AdNetwork::DeliverCallbacks() {
  // Runs before the queue is examined, so a notification it posts with frame -1 goes out in this
  // same pass.
  Advance();
  const int64_t now = Time::FrameCount();
  const uint64_t lastQueued = seq_;  // what subscribers queue from here on waits a frame
  std::vector<Pending> due;
  auto keep = std::stable_partition(pending_.begin(), pending_.end(),
                                    [&](const Pending& p) { return p.seq > lastQueued || p.frame > now; });
  // Due entries move to a local list first: a subscriber may call Post, and growing pending_ would
  // invalidate a loop over it.
  due.assign(std::make_move_iterator(keep), std::make_move_iterator(pending_.end()));
  pending_.erase(keep, pending_.end());
  // Queue order decides, not target frame: at frame 10, seq 3 held for frame 10 precedes seq 5
  // posted with -1.
  std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) { return a.seq < b.seq; });
  for (const Pending& p : due) {
    WillDeliver(p.n);
    Emit(p.n);
  }
  Delivered();
}

void AdNetwork::Emit(const AdNotification& n) {
  if (n.event == AdEvent::Initialized) {
    initialized.Emit();
    return;
  }
  FullScreenAdEvents* ev = n.info.kind == AdKind::Interstitial ? &interstitial
                           : n.info.kind == AdKind::Rewarded   ? &rewarded
                                                               : nullptr;
  if (!ev) return;  // the banner sends nothing the game listens to
  switch (n.event) {
    // Already returned above; listed so the switch names every event.
    case AdEvent::Initialized: break;
    case AdEvent::Loaded: ev->loaded.Emit(n.info); break;
    case AdEvent::LoadFailed: ev->loadFailed.Emit(n.info, n.error); break;
    case AdEvent::Displayed: ev->displayed.Emit(n.info); break;
    case AdEvent::DisplayFailed: ev->displayFailed.Emit(n.info, n.error); break;
    case AdEvent::Clicked: ev->clicked.Emit(n.info); break;
    case AdEvent::Hidden: ev->hidden.Emit(n.info); break;
    case AdEvent::RewardReceived: ev->rewardReceived.Emit(n.info, n.reward); break;
  }
}

}  // namespace tw
