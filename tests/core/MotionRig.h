#pragma once
// A run controller with just the player's hierarchy, the camera rig and the character
// materials: enough to drive the touch read, the weave, the forward motion, the jumps and the
// pads step by step, without a level or a screen.
#include <memory>

#include "core/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/math/Vector2.h"
#include "platform/render/Material.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

struct MotionRig {
  tw::Engine engine;
  GameManager* gm = nullptr;
  tw::GameObject* host = nullptr;
  tw::GameObject* pivot = nullptr;
  tw::GameObject* body = nullptr;
  tw::GameObject* char1 = nullptr;
  tw::GameObject* char2 = nullptr;
  tw::GameObject* char1M = nullptr;
  tw::GameObject* char2M = nullptr;
  tw::GameObject* rig = nullptr;
  tw::GameObject* root = nullptr;
  /// Inactive holder of templates.
  tw::GameObject* templates = nullptr;

  explicit MotionRig(float step = 0.02f) {
    tw::Input::Reset();
    engine.GetTime().fixedDeltaTime = step;
    using tw::GameObject;
    pivot = GameObject::Create("PlayerPivot");
    pivot->transform()->SetPosition({0, 0.55f, -2.5f});
    body = GameObject::Create("jumpBody", pivot->transform());
    char1 = GameObject::Create("Char1", body->transform());
    char2 = GameObject::Create("Char2", body->transform());
    char1M = MakeCharacter("Char1M");
    char2M = MakeCharacter("Char2M");
    rig = GameObject::Create("mCam");
    GameObject::Create("Main Camera", rig->transform());
    root = GameObject::Create("BG_Parent");
    templates = GameObject::Create("templates");
    templates->SetActive(false);

    host = GameObject::Create("GameManager");
    host->SetActive(false);
    gm = host->AddComponent<GameManager>();
    gm->SaveLoad = false;
    gm->PlayerPivot = pivot;
    gm->Char1 = char1;
    gm->Char2 = char2;
    gm->Char1M = char1M;
    gm->Char2M = char2M;
    gm->mCam = rig;
    gm->BG_Parent = root;
    gm->Char1Mat = tw::Material::Create(tw::ShaderPtr{}, "Char1Mat");
    gm->Char2Mat = tw::Material::Create(tw::ShaderPtr{}, "Char2Mat");
    gm->Char1bMat = tw::Material::Create(tw::ShaderPtr{}, "Char1bMat");
    gm->Char2bMat = tw::Material::Create(tw::ShaderPtr{}, "Char2bMat");
    gm->LerpEase = 1;
    gm->pEnvir_Pannels.emplace_back(GameObject::Create("env_panel", templates->transform()));
    host->SetActive(true);
    // The controller is driven by hand: no start-up level reset, no frame loop of its own.
    gm->SetEnabled(false);
    gm->MoveSpeed = gm->move_targetSpeed = 0.16f;
  }
  ~MotionRig() { tw::Input::Reset(); }

  /// Runs `fn` as inside one fixed step.
  template <class F>
  void Step(F&& fn) {
    auto& t = engine.GetTime();
    t.inFixedStep = true;
    t.deltaTime = t.fixedDeltaTime;
    fn();
    t.inFixedStep = false;
  }
  void Weave() {
    Step([&] { gm->CharWeave(); });
  }
  void Jump() {
    Step([&] { gm->JumpUpdate(); });
  }
  void Progress() {
    Step([&] { gm->ProgressAndSpeed(); });
  }

  /// One frame's touch read with the touch held or not (frame time `dt`).
  void Touch(bool held, float dt = 1.0f / 30) {
    tw::InputEvent e;
    e.kind = held ? tw::InputEvent::Kind::TouchDown : tw::InputEvent::Kind::TouchUp;
    e.id = 0;
    e.position = {270, 480};
    if (held != touchDown_) tw::Input::Queue(e);
    touchDown_ = held;
    tw::Input::BeginFrame();
    engine.GetTime().deltaTime = dt;
    gm->ReadTouch();
  }

  /// Places the player at world z (x and y kept).
  void SetZ(float z) {
    tw::Vector3 p = pivot->transform()->Position();
    p.z = z;
    pivot->transform()->SetPosition(p);
  }
  float Z() const { return pivot->transform()->Position().z; }
  float LeadX() const { return char1M->transform()->LocalPosition().x; }

 private:
  tw::GameObject* MakeCharacter(const char* name) {
    using tw::GameObject;
    GameObject* c = GameObject::Create(name, body->transform());
    GameObject* mesh = GameObject::Create("Mesh", c->transform());
    GameObject::Create("Shell", mesh->transform());
    GameObject::Create("Paint", mesh->transform());
    GameObject::Create("dust_fx", mesh->transform());
    GameObject::Create("Stencil_TrailMask", c->transform());
    return c;
  }
  bool touchDown_ = false;
};
