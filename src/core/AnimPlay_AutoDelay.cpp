/*
 * Starts the idle animation of a group's coins in order of z and collects them as the lead
 * character comes near. Start sorts the children into `coinList` and launches IdleRoutine; Update
 * removes coins from that same list, so the routine checks its size again after waiting.
 * Collecting goes through Take, which leaves the counting to the GameManager. TrampCoins swaps the
 * list, half a second later, for the children of the parent and clears the marks that block
 * another praise.
 */
#include "core/AnimPlay_AutoDelay.h"

#include "core/GameManager.h"
#include "core/TextOps.h"
#include "platform/anim/Animator.h"
#include "platform/base/Log.h"
#include "platform/math/NumberText.h"
#include "platform/math/Random.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"

using tw::GameObject;
using tw::Vector3;

namespace {

// Added to the parent's name once a group under it has praised, so that other groups of the same
// parent stay silent. ParentToCoinsList removes it again.
constexpr const char* kCollectedMark = "-coinsCollected-";

// A destroyed object counts as z 0, so the sort and the row tests need no null check of their own.
float ZOf(const tw::Handle<GameObject>& h) {
  GameObject* g = h.get();
  return g ? g->transform()->Position().z : 0.0f;
}

}  // namespace

void AnimPlay_AutoDelay::DeclareMethods(tw::MethodList& m) {
  m.Add("ParentToCoinsList", &AnimPlay_AutoDelay::ParentToCoinsList, this);
  m.Add("TrampCoins", &AnimPlay_AutoDelay::TrampCoins, this);
}

void AnimPlay_AutoDelay::Start() {
  if (transform()->ChildCount() == 0) return;
  SortCoinsByDepth();
  GameManager* gm = GameManager::instance.get();
  if (gm) idleAnim = gm->coinA_Idle;
  if (gm && TextOps::Contains(TextOps::ToLower(name()), "diamond")) idleAnim = gm->diamond_Idle;
  StartRoutine(IdleRoutine());
}

// Selection sort: each pass moves the lowest z left in `workList` to the end of `coinList`.
// Children at z 4, 2, 2 come out as second, third, first.
void AnimPlay_AutoDelay::SortCoinsByDepth() {
  workList.clear();
  for (tw::Transform* c : transform()->Children()) workList.emplace_back(c->gameObject());
  coinList.clear();
  const size_t n = workList.size();
  for (size_t k = 0; k < n && !workList.empty(); ++k) {
    size_t best = 0;
    for (size_t i = 1; i < workList.size(); ++i)
      if (ZOf(workList[i]) < ZOf(workList[best])) best = i;  // ties keep the earlier one
    coinList.push_back(workList[best]);
    workList.erase(workList.begin() + static_cast<std::ptrdiff_t>(best));
  }
  debG = coinList;
}

tw::Routine AnimPlay_AutoDelay::IdleRoutine() {
  int i = -1;
  float wait = -1;
  const float delay = GameManager::instance ? GameManager::instance->coin_AnimDelay : 0.2f;
  while (true) {
    while (wait >= 0) {
      wait -= tw::Time::DeltaTime();
      co_await tw::NextFrame{};
    }
    i += 1;
    // Coins are taken while the ripple runs: the list may have become shorter.
    if (i >= static_cast<int>(coinList.size())) co_return;
    const size_t at = static_cast<size_t>(i);
    if (GameObject* coin = coinList[at].get(); coin && coin->transform()->ChildCount() > 0)
      if (auto* anim = coin->transform()->GetChild(0)->gameObject()->GetComponent<tw::Animator>()) anim->Play(idleAnim);
    wait = delay;
    if (at + 1 >= coinList.size()) co_return;
    // Exact comparison: coins form one row only with the very same z. With z 1, 1, 3 and a delay
    // of 0.2, the first two start in one frame and the third once the 0.2 seconds are used up.
    if (ZOf(coinList[at + 1]) == ZOf(coinList[at])) {
      wait = -1;  // a cross row starts together
      continue;
    }
    co_await tw::NextFrame{};
  }
}

void AnimPlay_AutoDelay::Take(size_t index) {
  GameObject* coin = coinList[index].get();
  coinList.erase(coinList.begin() + static_cast<std::ptrdiff_t>(index));
  if (!coin) return;
  // Counted once, whichever of the group and the forward probes meets it first.
  if (GameManager* gm = GameManager::instance.get()) gm->CoinCollect(coin);
}

void AnimPlay_AutoDelay::Update() {
  GameManager* gm = GameManager::instance.get();
  if (!gm || transform()->ChildCount() == 0) return;
  GameObject* pivot = gm->PlayerPivot.get();
  GameObject* lead = gm->Char1M.get();
  if (!pivot || !lead) return;
  const Vector3 here = transform()->Position();
  // Measured from the group's own position, not from its coins; at exactly 20 the group is already
  // idle.
  if (Vector3::Distance(here, pivot->transform()->Position()) >= kActiveDistance) return;

  const Vector3 p = lead->transform()->Position() + Vector3(0, 0, Check_FrowardOffset);
  const float reach = gm->coin_PickUp_Range + LocalRangeAdd;
  for (size_t i = 0; i < coinList.size();) {
    GameObject* coin = coinList[i].get();
    if (!coin) {
      coinList.erase(coinList.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    // A coin the probes took already is dropped like one reached, without a second count, and
    // its cross row goes with it.
    const bool reached = Vector3::Distance(coin->transform()->Position(), p) < reach || gm->PickupCollected(coin);
    if (!reached) {
      ++i;
      continue;
    }
    lastPickZ = coin->transform()->Position().z;
    Take(i);
    for (size_t k = 0; k < coinList.size();) {
      if (coinList[k] && ZOf(coinList[k]) == lastPickZ) {
        Take(k);
        // Removing an entry before `i` shifts the rest down by one. With i at 2 and a row mate at
        // 0, the coin next in turn moves from 2 to 1, and i must follow it or that coin is
        // skipped.
        if (k < i) --i;
      } else {
        ++k;
      }
    }
  }

  // Praise once the whole group is taken.
  if (!coinList.empty() || collectInfo != 0 || No_AllCollectText) return;
  if (TextOps::Contains(name(), "diamond")) return;
  tw::Transform* parent = transform()->Parent();
  if (parent && TextOps::Contains(parent->gameObject()->name, kCollectedMark)) return;
  tw::Log::Info("Collected " + name() + " ,collectInfo" + tw::IntToText(collectInfo));
  if (parent) parent->gameObject()->name += kCollectedMark;
  collectInfo = 1;
  if (GameObject* tmpl = gm->Cool_Pref.get()) {
    GameObject* popup = tw::Instantiate(tmpl, gm->Canvas ? gm->Canvas->transform() : nullptr);
    tw::Text* label = popup ? popup->GetComponentInChildren<tw::Text>(true) : nullptr;
    if (label && !gm->coolT_AllCoins.empty())
      label->text =
          gm->coolT_AllCoins[static_cast<size_t>(tw::Random::Range(0, static_cast<int>(gm->coolT_AllCoins.size())))];
  }
}

void AnimPlay_AutoDelay::TrampCoins() {
  No_AllCollectText = false;
  LocalRangeAdd = 1;
  Invoke("ParentToCoinsList", 0.5f);
}

// The list now holds the parent's direct children in child order. Update scans the whole list, so
// collecting does not depend on an order by z.
void AnimPlay_AutoDelay::ParentToCoinsList() {
  tw::Log::Info("ParentCoins " + name());
  coinList.clear();
  tw::Transform* parent = transform()->Parent();
  if (!parent) return;
  for (tw::Transform* c : parent->Children()) coinList.emplace_back(c->gameObject());
  debG = coinList;
  collectInfo = 0;
  parent->gameObject()->name = TextOps::RemoveAll(parent->gameObject()->name, kCollectedMark);
}
