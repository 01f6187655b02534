// Pickups, the finish landing in the reward field, the saved progress and the win.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "core/GameManager.h"
#include "core/TextOps.h"
#include "platform/anim/Animator.h"
#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/math/NumberText.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/scene/Transform.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using tw::GameObject;
using tw::IntToText;
using tw::Log;
using tw::Quaternion;
using tw::Vector3;

namespace {

// A label that is unset or gone is skipped, so callers can update their totals without checking
// the UI first.
void SetLabel(const tw::Handle<tw::Text>& label, const std::string& text) {
  if (tw::Text* t = label.get()) t->text = text;
}

/// a + b held within the range of a saved total, so that a huge bonus cannot wrap a total
/// around to a negative number.
int SaturatingAdd(int a, int64_t b) {
  // The sum is formed in 64 bits before it is clamped: 2147483647 + 5 stays 2147483647.
  return static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(a) + b, INT_MIN, INT_MAX));
}

/// Canvas units within which a new "+1" replaces one still shown.
constexpr float kOneUpSpacing = 160;

}  // namespace

// Steps down through first children, at most three levels, until an object with an Animator is
// found. With none, it returns the last object reached. The collected mark uses this object's id,
// so PickupCollected and CoinCollect must both resolve a pickup through here.
GameObject* GameManager::PickupVisual(GameObject* pickup) {
  GameObject* obj = pickup;
  for (int i = 0; obj && i < 3 && !obj->GetComponent<tw::Animator>(); ++i) {
    if (obj->transform()->ChildCount() == 0) break;
    obj = obj->transform()->GetChild(0)->gameObject();
  }
  return obj;
}

bool GameManager::PickupCollected(GameObject* pickup) const {
  GameObject* obj = PickupVisual(pickup);
  return obj && collectedPickups.count(obj->InstanceId()) > 0;
}

// Returns true only for the call that first marks the pickup; a repeated call changes no total and
// spawns no popup.
bool GameManager::CoinCollect(GameObject* pickup) {
  GameObject* obj = PickupVisual(pickup);
  if (!obj) return false;
  // The one collected mark: the forward probes and the coin groups both come through here.
  if (!collectedPickups.insert(obj->InstanceId()).second) return false;
  // The name of the resolved visual, not of the object passed in, picks both the animation and the
  // total that grows.
  const bool diamond = TextOps::Contains(obj->name, "diamond");
  if (auto* anim = obj->GetComponent<tw::Animator>())
    anim->CrossFade(diamond ? std::string("Diamond_collect") : coinA_Pick, coin_AnimCrossFade);

  if (GameObject* tmpl = OneUp.get()) {
    GameObject* canvas = Canvas.get();
    tempObj = tw::Instantiate(tmpl, canvas ? canvas->transform() : nullptr);
    tw::Camera* cam = tw::Camera::Main();
    auto* rect = canvas ? canvas->GetComponent<tw::RectTransform>() : nullptr;
    if (tempObj && cam && rect) {
      const Vector3 v = cam->WorldToViewportPoint(obj->transform()->Position());
      const float w = rect->rect().width, h = rect->rect().height;
      // Viewport coordinates run from 0 to 1, while the popup is placed relative to the canvas
      // middle. With a width of 1080, v.x 0.75 gives 810 - 540 = 270, and 0.5 gives 0.
      tempObj->transform()->SetLocalPosition({v.x * w - w / 2, v.y * h - h / 2, 0});
    }
    if (GameObject* shown = tempObj.get()) {
      const Vector3 at = shown->transform()->LocalPosition();
      // The new popup joins the list only after this pass, so it cannot find itself at distance 0
      // and be destroyed. The pass also drops handles whose object is already gone; a popup
      // exactly 160 away stays.
      std::erase_if(oneUpsShown, [&](const tw::Handle<GameObject>& h) {
        GameObject* old = h.get();
        if (!old || old->IsDestroyed()) return true;
        if (Vector3::Distance(old->transform()->LocalPosition(), at) >= kOneUpSpacing) return false;
        tw::Destroy(old);
        return true;
      });
      oneUpsShown.emplace_back(shown);
    }
  }

  if (diamond)
    DiamondTotal = SaturatingAdd(DiamondTotal, coin_PickAdd);
  else
    CoinsTotal = SaturatingAdd(CoinsTotal, coin_PickAdd);
  SetLabel(coins_Text, IntToText(CoinsTotal));
  SetLabel(diamonds_Text, IntToText(DiamondTotal));
  return true;
}

// Banks the bonus, saves, stops the player and schedules the win. CoolShow is both guard and mark:
// once it is 3, further calls return before they can add the bonus again.
void GameManager::LevelFinish(const std::string& bonusText) {
  if (CoolShow == 3) return;
  CoinsCurrent = 0;
  noHit_Force = true;
  CoolShow = 3;
  // Text that is no whole number leaves the bonus at the 0 set above; a number too large for an
  // int is clamped rather than truncated.
  if (auto n = tw::ParseIntText(bonusText)) CoinsCurrent = static_cast<int>(std::clamp<int64_t>(*n, INT_MIN, INT_MAX));
  CoinsTotal = SaturatingAdd(CoinsTotal, CoinsCurrent);
  SetLabel(coins_Text, IntToText(CoinsTotal));

  if (SaveLoad) {
    // One transaction: a kill in the middle must not leave the coins saved without the level,
    // or a replay of the level would bank them again. The level saved at the cap still loads.
    const std::string product = tw::Application::ProductName();
    tw::PlayerPrefs::Transaction save;
    tw::PlayerPrefs::SetInt(product + "_Coins", CoinsTotal);
    // The key identifies stored data and must keep this exact spelling; another one would start a
    // new entry and leave the saved total behind.
    tw::PlayerPrefs::SetInt(product + "_Doamonds", DiamondTotal);
    // Adding 1 in 64 bits keeps the largest int from overflowing before the cap is applied.
    tw::PlayerPrefs::SetInt(product + "_Level",
                            static_cast<int>(std::min<int64_t>(static_cast<int64_t>(Level) + 1, kMaxSavedLevel)));
    save.Commit();
  }

  Moving = -2;
  moveOn = false;
  CanControl = false;

  const Vector3 p = PlayerPivot ? PlayerPivot->transform()->Position() : Vector3();
  // Element 1 is the effect and element 2 the bonus popup; element 0 is the finish pad that
  // PlaceFinish uses. A short list only skips the visuals, and SetWin is still scheduled.
  if (GameObject* fx = pFinish.size() > 1 ? pFinish[1].get() : nullptr)
    tw::Instantiate(fx, {p.x, 0.6f, p.z}, Quaternion::identity(), BG_Parent ? BG_Parent->transform() : nullptr);
  if (GameObject* popup = pFinish.size() > 2 ? pFinish[2].get() : nullptr) {
    tempObj = tw::Instantiate(popup, Canvas ? Canvas->transform() : nullptr);
    if (tw::Text* label = tempObj ? tempObj->GetComponentInChildren<tw::Text>(true) : nullptr)
      label->text = "+" + IntToText(CoinsCurrent);
  }
  Invoke("SetWin", HappyEnd_Delay);
}

// Started by JumpSettle after the final bounce. It waits HappyEnd_Delay, then probes once a frame
// until a reward piece is found, the time limit passes or the player object is gone. The last case
// ends without LevelFinish.
tw::Routine GameManager::RewardLandRoutine() {
  float t = 0;
  while (t < HappyEnd_Delay) {
    t += tw::Time::DeltaTime();
    co_await tw::NextFrame{};
  }
  float looked = 0;
  while (true) {
    GameObject* pivot = PlayerPivot.get();
    if (!pivot) co_return;
    if (looked > RewardProbe_Limit) {
      // The landing missed the reward field: the level still counts, without a bonus.
      Log::Error("rewardCol: no reward piece below the player after " + tw::FloatToText(RewardProbe_Limit) +
                 " s; finishing the level without a bonus");
      LevelFinish("0");
      co_return;
    }
    // Counts probing time only; the initial wait is not charged against RewardProbe_Limit.
    looked += tw::Time::DeltaTime();
    // The ray starts one unit above and two ahead of the player: from (0, 0.5, 100) it begins at
    // (0, 1.5, 102) and reaches 50 units down.
    const Vector3 from = pivot->transform()->Position() + Vector3::up() + Vector3::forward() * 2.0f;
    if (tw::Physics::Raycast(from, Vector3::down(), probeHit, 50.0f, ObstLayers)) {
      tw::Collider* c = probeHit.collider.get();
      const std::string name = c ? c->name() : std::string();
      // A hit on "ball" is logged and probed again next frame. So is any other name without
      // "fin_".
      if (name != "ball") {
        Log::Info("rewardCol: " + name);
        if (TextOps::Contains(name, "fin_")) {
          Invoke("SpawnConfetti", Confetti_Delay);
          // The piece's name carries its bonus: "fin_250" becomes "250", which LevelFinish parses.
          LevelFinish(TextOps::RemoveAll(name, "fin_"));
          co_return;
        }
      } else {
        Log::Error("rewardCol: BUG " + name);
      }
    }
    co_await tw::NextFrame{};
  }
}

// Reached by name through the Invoke in LevelFinish, so a rename must change that string too.
void GameManager::SetWin() { GameOver = 1; }

void GameManager::SpawnConfetti() {
  GameObject* tmpl = pConfettiCam.get();
  if (!tmpl) return;
  tempObj = tw::Instantiate(tmpl, UI_Cam ? UI_Cam->transform() : nullptr);
  if (GameObject* g = tempObj.get()) {
    // Zeroing the local pose makes the copy take over the pose of UI_Cam when that is its parent.
    g->transform()->SetLocalPosition({});
    g->transform()->SetLocalRotation(Quaternion::identity());
  }
}
