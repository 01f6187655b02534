// The forward probes, hits and falls, the characters' shells (cracked, broken, restored) and
// the landing splashes.
#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "core/TextOps.h"
#include "platform/base/Log.h"
#include "platform/math/NumberText.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "screens/FadeObj.h"

using tw::GameObject;
using tw::Log;
using tw::Quaternion;
using tw::Transform;
using tw::Vector3;

namespace {

/// The holder's direct child named `name`, or nullptr.
GameObject* DirectChild(GameObject* holder, const char* name) {
  if (!holder) return nullptr;
  Transform* t = holder->transform()->Find(name);
  return t ? t->gameObject() : nullptr;
}

/// Takes an old broken shell out of the holder at once: renamed so that it is no longer found
/// as "broken", destroyed at the end of the frame.
void DropBroken(GameObject* holder) {
  if (GameObject* old = DirectChild(holder, "broken")) {
    old->name = "broken1";
    tw::Destroy(old);
  }
}

// Reaches direct children only, and those without a renderer are skipped.
void SetChildMaterials(GameObject* g, const tw::MaterialPtr& m) {
  if (!g) return;
  for (Transform* c : g->transform()->Children())
    if (auto* r = c->gameObject()->GetComponent<tw::Renderer>()) r->SetSharedMaterial(m);
}

// The intact shell must stay the holder's first child: ObstacleHit parents the broken copy to the
// same holder, and this switch goes by index.
void ShowChild0(GameObject* holder, bool on) {
  if (holder && holder->transform()->ChildCount() > 0) holder->transform()->GetChild(0)->gameObject()->SetActive(on);
}

// What is left names the finish for LevelFinish: "fin_x3" becomes "x3".
std::string WithoutFin(const std::string& name) { return TextOps::RemoveAll(name, "fin_"); }

}  // namespace

// Probes ahead of the lead character and below it, and passes what it meets to ObstacleHit,
// CoinCollect or LevelFinish. While the shield lasts the whole check is skipped, so falls, coins
// and finishes are not noticed either.
void GameManager::ObstacleCheck() {
  if (shieldTimer > 0 || noHit_Force || IntroAnim <= 8) {
    shieldTimer -= tw::Time::DeltaTime();
    return;
  }
  GameObject* lead = Char1M.get();
  if (!lead) return;
  const float z = PlayerZ();
  const Vector3 forward = Vector3::forward();
  const Vector3 right = Vector3::right();
  // The probes start 0.3 behind the character, so they reach Obst_RayLenght - 0.3 ahead of it: a
  // length of 1 sees 0.7 forward.
  const Vector3 base = lead->transform()->Position() - forward * 0.3f;

  // The right-hand probe first, then the left-hand one, then the middle: the first hit decides.
  probeHit = tw::RaycastHit{};
  bool hit = false;
  for (const Vector3 from : {base + right * Obst_SideDist, base - right * Obst_SideDist, base}) {
    if (tw::Physics::Raycast(from, forward, probeHit, Obst_RayLenght, ObstLayers)) {
      hit = true;
      break;
    }
  }
  if (hit) {
    tw::Collider* c = probeHit.collider.get();
    GameObject* other = c ? c->gameObject() : nullptr;
    const std::string name = other ? other->name : std::string();
    if (TextOps::Contains(name, "obstacle")) {
      Log::Info("obstHit: " + name + " -fDist " + tw::FloatToText(finDist - z));
      const Vector3 at = other->transform()->Position();
      // The stored position keeps one obstacle from counting again on later steps. Obstacles met
      // in the last 10 units before the finish do not count.
      if (at != lastHitPos && finDist - z > 10) {
        lastHitPos = at;
        ObstacleHit(0);
      }
    } else {
      bool handled = false;
      if (TextOps::Contains(name, "fin_")) {
        // ObstacleCheck returns early while the timer runs, so the next steps do not report the
        // same finish again.
        shieldTimer = 100;
        LevelFinish(WithoutFin(name));
        handled = true;
      }
      if (TextOps::Contains(name, "coin") || TextOps::Contains(name, "diamond")) {
        // Counted once, however many steps the probes keep meeting it (and its group too).
        CoinCollect(other);
      } else if (!handled)
        ObstacleHit(0);
    }
  }

  // A fall off the road.
  if ((Jump == 0 || Jump >= 4) && !LastJump) {
    // The ray looks 5 down on all layers, not just the obstacle ones. In the last 15 units before
    // the finish, missing ground is not a fall.
    if (finDist - z > 15 &&
        !tw::Physics::Raycast(lead->transform()->Position(), Vector3::down(), 5.0f, tw::Physics::AllLayers)) {
      // A fall costs all points, whatever was left. Kind 1 then skips the cracking and breaking of
      // the shells and goes straight to the death part.
      hpLeft = -1;
      ObstacleHit(1);
    }
  }

  // The finish below, during the final jump.
  if (LastJump && (Jump == 0 || Jump >= 3)) {
    tw::RaycastHit below;
    if (tw::Physics::Raycast(lead->transform()->Position(), Vector3::down(), below, 2.0f, ObstLayers)) {
      tw::Collider* c = below.collider.get();
      const std::string name = c ? c->name() : std::string();
      if (TextOps::Contains(name, "fin_")) LevelFinish(WithoutFin(name));
    }
  }
}

// Kind 0 is a hit and kind 1 a fall. The point is taken first and death comes below zero: with HP
// 1, the first hit leaves 0 and cracks the shells, the second gives -1 and breaks them.
void GameManager::ObstacleHit(int kind) {
  hpLeft -= 1;
  shieldTimer = AfterHitShiled_Time;
  if (kind == 0 && hpLeft >= 0) {
    if (Char1bMat) Char1bMat->SetTexture("_MainTex", CrackTex);
    if (Char2bMat) Char2bMat->SetTexture("_MainTex", CrackTex);
  }
  if (kind == 0 && hpLeft < 0) {
    // Brings the pair down to the rest height before the holders' positions are read below, so
    // that the broken shells appear there even after a hit in mid-jump.
    if (GameObject* p = PlayerPivot.get()) {
      Vector3 pos = p->transform()->Position();
      p->transform()->SetPosition({pos.x, restY, pos.z});
    }
    ShowChild0(char1Shell.get(), false);
    ShowChild0(char2Shell.get(), false);
    struct Side {
      GameObject* holder;
      GameObject* broken;
      const tw::MaterialPtr& mat;
    };
    // The numbers cross over: char1Shell takes BrokenSphere2 and char2Shell takes BrokenSphere1,
    // each with its own character's material.
    for (const Side s : {Side{char1Shell.get(), BrokenSphere2.get(), Char1bMat},
                         Side{char2Shell.get(), BrokenSphere1.get(), Char2bMat}}) {
      if (!s.holder) continue;
      Vector3 at = s.holder->transform()->Position();
      if (DirectChild(s.holder, "broken")) {
        // The old copy must lose its name before the new one gets it, or a search for "broken"
        // could find the one about to be destroyed.
        DropBroken(s.holder);
        at += Vector3::up() * 0.1f;
      }
      if (!s.broken) continue;
      GameObject* copy = tw::Instantiate(s.broken, at, s.holder->transform()->Rotation(), s.holder->transform());
      copy->name = "broken";
      tempObj = copy;
      SetChildMaterials(copy, s.mat);
      copy->SetActive(true);
    }
    // The method is called by its name as text, so renaming it means changing these strings too.
    Invoke("Assign_brokenMats", 0.1f);
    Invoke("Assign_brokenMats", 1.0f);
  }
  if (kind == 0 && hpLeft >= 0) {
    StartRoutine(HitBlinkRoutine());
    return;
  }
  // Death: a fall, or a hit with no point left.
  CanControl = false;
  lastGroundPos.z -= Gameover_BackOffset;
  if (GameObject* body = jumpBody.get()) {
    // An existing body is reused, so a second death does not add another. RestoreShells does not
    // make it kinematic again.
    auto* rb = body->GetComponent<tw::Rigidbody>();
    if (!rb) rb = body->AddComponent<tw::Rigidbody>();
    rb->SetIsKinematic(false);
    rb->AddForce(Vector3::forward() * MoveSpeed * 1000.0f);
  }
  GameOver = 2;
}

// Undoes the shell side of ObstacleHit: points, crack texture, broken copies and hidden shells.
// CanControl, GameOver and the thrown body are not touched here.
void GameManager::RestoreShells() {
  hpLeft = HP;
  if (Char1bMat) Char1bMat->SetTexture("_MainTex", nullptr);
  if (Char2bMat) Char2bMat->SetTexture("_MainTex", nullptr);
  for (GameObject* holder : {char1Shell.get(), char2Shell.get()}) {
    if (!holder) continue;
    DropBroken(holder);
    ShowChild0(holder, true);
  }
}

void GameManager::Assign_brokenMats() {
  GameObject* b1 = DirectChild(char1Shell.get(), "broken");
  GameObject* b2 = DirectChild(char2Shell.get(), "broken");
  // Both copies must be present, or neither gets its material. After RestoreShells the old ones no
  // longer bear the name, so a delayed call still pending then finds nothing and ends.
  if (!b1 || !b2) return;
  SetChildMaterials(b1, Char1bMat);
  SetChildMaterials(b2, Char2bMat);
}

// Puts one splash under each character, tinted like its shell. A missing character is skipped
// without stopping the other.
void GameManager::GroundSplashes(float delay) {
  const float y = LastJump ? 0.27f : 0.1f;
  struct Side {
    GameObject* character;
    const tw::MaterialPtr& mat;
  };
  for (const Side s : {Side{Char1M.get(), Char1bMat}, Side{Char2M.get(), Char2bMat}}) {
    GameObject* tmpl = pSplashLand.get();
    if (!s.character || !tmpl) continue;
    const Vector3 c = s.character->transform()->Position();
    GameObject* copy = tw::Instantiate(tmpl, {c.x, y, c.z + 0.15f}, Quaternion::identity(),
                                       BG_Parent ? BG_Parent->transform() : nullptr);
    tempObj = copy;
    // The 90 degrees about x lay the splash flat, and the random angle keeps the two from looking
    // alike.
    copy->transform()->SetLocalRotation(Quaternion::Euler(90, static_cast<float>(tw::Random::Range(0, 360)), 0));
    const float scale = tw::Random::Range(gSplash_ScaleRandom.x, gSplash_ScaleRandom.y);
    copy->transform()->SetLocalScale({scale, scale, 1});
    // A template without a child is shown as it is, with no tint and no fade.
    if (copy->transform()->ChildCount() == 0) {
      copy->SetActive(true);
      continue;
    }
    GameObject* decal = copy->transform()->GetChild(0)->gameObject();
    if (auto* r = decal->GetComponent<tw::Renderer>()) {
      if (tw::MaterialPtr own = r->material()) {
        if (s.mat) {
          own->SetColor(s.mat->color());
          own->SetColor("_EmissionColor", s.mat->GetColor("_EmissionColor"));
        }
        // Above the trails at 3001 and below the shells at 3005.
        own->SetRenderQueue(3002);
      }
    }
    // FadeTime is set before the decal is activated below. With a delay of 0 or less no fade is
    // added.
    if (delay > 0) decal->AddComponent<FadeObj>()->FadeTime = delay;
    decal->SetActive(true);
    copy->SetActive(true);
  }
  // Cleared so that it does not go on pointing at the last splash.
  tempObj = nullptr;
}

tw::Routine GameManager::HitBlinkRoutine() {
  // The run shows no blink after a hit that leaves a point: the crack on the shells tells it.
  co_return;
}
