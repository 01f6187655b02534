/*
 * Plays a controller's states on a tree of transforms: Update picks the frame time and hands it to
 * Advance, which moves each layer on and then writes one blended pose. Everything that changes
 * while playing sits in run_, which Prepare builds on first use, and Rebind puts back what was
 * animated and empties it. The state changes made by Play, CrossFade, transitions and default
 * states all go through Enter, which pairs the enter and exit callbacks. Curves don't write to
 * objects directly; they feed shared bindings that WritePose blends from recorded rest values.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimatedTarget.h"
#include "platform/base/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace tw {

namespace {

// Values for the `which` argument of CallBehaviours.
enum { kEnter, kUpdate, kExit };

// Relies on the enum's order: the nine transform properties come first and ScaleZ is the last of
// them. The index arithmetic in this file needs the same order, in groups of three axes.
bool IsTransformProperty(AnimatedProperty p) {
  return static_cast<int>(p) <= static_cast<int>(AnimatedProperty::ScaleZ);
}

}  // namespace

// The controller can be swapped before Rebind because Rebind works from the bindings in run_
// alone.
void Animator::SetController(AnimatorControllerPtr c) {
  controller_ = std::move(c);
  Rebind();
}

// Parameter values, layer weights and the behaviour copies go too, so parameters start again from
// the controller's defaults. Before Prepare has run there is nothing to put back.
void Animator::Rebind() {
  // Put back what the old controller changed before forgetting it.
  if (run_->ready) {
    // Bindings that feed a parameter are left out, since their values vanish with the runtime.
    // Targets that are gone are skipped.
    for (auto& b : run_->bound)
      if (b.resolved && b.param < 0 && b.target.get()) {
        Transform* t = b.target.get();
        if (IsTransformProperty(b.property)) {
          // The offset from PositionX splits into axis and group: RotationY is 4, so the axis is 4
          // % 3 = 1 (y) and the group 4 / 3 = 1 (Euler angles). One axis is replaced; the other
          // two keep what the transform holds now.
          int axis = (static_cast<int>(b.property) - static_cast<int>(AnimatedProperty::PositionX)) % 3;
          int group = (static_cast<int>(b.property) - static_cast<int>(AnimatedProperty::PositionX)) / 3;
          Vector3 v = group == 0 ? t->LocalPosition() : (group == 1 ? t->LocalEulerAngles() : t->LocalScale());
          v[axis] = b.rest;
          if (group == 0)
            t->SetLocalPosition(v);
          else if (group == 1)
            t->SetLocalEulerAngles(v);
          else
            t->SetLocalScale(v);
        } else {
          AnimatedTarget::Write(t, b.property, b.floatName, b.rest);
        }
      }
  }
  *run_ = Runtime{};
}

// Gives null for any index out of range, including the -1 of a layer that plays nothing, so
// callers use it as their test for an idle layer. The pointer leads into the controller's own
// list.
const AnimatorState* Animator::StateAt(int layer, int state) const {
  if (!controller_ || layer < 0 || layer >= controller_->LayerCount()) return nullptr;
  const auto& states = controller_->Layer(layer).states;
  if (state < 0 || state >= static_cast<int>(states.size())) return nullptr;
  return &states[static_cast<size_t>(state)];
}

// Builds the runtime once; later calls return at once, as do calls without a controller. The lists
// take on the controller's shape at this moment, so its layers, states, parameters and curves must
// be complete before the first call.
void Animator::Prepare() {
  Runtime& r = *run_;
  if (r.ready || !controller_) return;
  r.ready = true;
  const AnimatorController& c = *controller_;
  // Every coin of a level prepares its animator as it starts: each list is made at its full
  // size at once.
  size_t states = 0, bindings = 0;
  for (int l = 0; l < c.LayerCount(); ++l)
    for (const AnimatorState& s : c.Layer(l).states) {
      ++states;
      if (s.clip) bindings += s.clip->Bindings().size();
    }
  r.params.reserve(c.Parameters().size());
  r.layerOffset.reserve(static_cast<size_t>(c.LayerCount()));
  r.behaviours.reserve(states);
  r.curves.reserve(states);
  r.bound.reserve(bindings);  // at most one each
  for (const auto& p : c.Parameters()) r.params.push_back(p.defaultValue);
  r.layers.resize(static_cast<size_t>(c.LayerCount()));
  // States of all layers share one numbering: with layers of 3 and 2 states the offsets are 0 and
  // 3, and state 1 of layer 1 is entry 4 of `behaviours` and `curves`.
  int flat = 0;
  for (int l = 0; l < c.LayerCount(); ++l) {
    r.layers[static_cast<size_t>(l)].weight = l == 0 ? 1.0f : c.Layer(l).defaultWeight;
    r.layerOffset.push_back(flat);
    for (const AnimatorState& s : c.Layer(l).states) {
      ++flat;
      // Each animator runs its own clones, so animators sharing a controller don't call into the
      // same behaviour objects. Null entries are dropped.
      std::vector<std::shared_ptr<StateMachineBehaviour>> own;
      own.reserve(s.behaviours.size());
      for (const auto& b : s.behaviours)
        if (b) own.push_back(b->Clone());
      r.behaviours.push_back(std::move(own));
      std::vector<std::pair<int, const AnimationCurve*>> curves;
      if (s.clip) curves.reserve(s.clip->Bindings().size());
      if (s.clip)
        for (const CurveBinding& cb : s.clip->Bindings()) {
          // Curves with the same path, property and name share one binding across all states and
          // layers. That gives them a single rest value and lets WritePose blend them by index.
          int index = -1;
          for (size_t i = 0; i < r.bound.size(); ++i) {
            const Bound& b = r.bound[i];
            if (b.path == cb.path && b.property == cb.property && b.floatName == cb.floatName)
              index = static_cast<int>(i);
          }
          if (index < 0) {
            Bound b;
            b.path = cb.path;
            b.property = cb.property;
            b.floatName = cb.floatName;
            // A Float curve named like a Float parameter drives that parameter instead of an
            // object. A parameter of the same name but another type doesn't count.
            if (cb.property == AnimatedProperty::Float)
              for (size_t p = 0; p < c.Parameters().size(); ++p)
                if (c.Parameters()[p].name == cb.floatName && c.Parameters()[p].type == AnimatorParameterType::Float)
                  b.param = static_cast<int>(p);
            r.bound.push_back(std::move(b));
            index = static_cast<int>(r.bound.size() - 1);
            // Resolving now records the rest value before the first pose is written. If the target
            // isn't found yet, WritePose tries again.
            ResolveBound(r.bound.back());
          }
          // The pointer leads into the clip's own binding list, so adding curves to the clip later
          // could leave it dangling.
          curves.emplace_back(index, &cb.curve);
        }
      r.curves.push_back(std::move(curves));
    }
  }
}

// Finds the binding's target and reads its rest value. A target that still exists is kept with the
// rest value already recorded; reading again would take an animated value for the rest. On failure
// `resolved` stays false, and the next pose repeats the lookup.
bool Animator::ResolveBound(Bound& b) {
  if (b.param >= 0) {
    b.resolved = true;
    return true;
  }
  if (b.resolved && b.target.get()) return true;
  b.resolved = false;
  Transform* root = transform();
  Transform* t = b.path.empty() ? root : root->Find(b.path);
  if (!t) return false;
  float rest = 0;
  if (IsTransformProperty(b.property)) {
    // For example ScaleX is 6: 6 / 3 = 2 selects the scale and 6 % 3 = 0 its x axis.
    int k = static_cast<int>(b.property) - static_cast<int>(AnimatedProperty::PositionX);
    Vector3 v = k / 3 == 0 ? t->LocalPosition() : (k / 3 == 1 ? t->LocalEulerAngles() : t->LocalScale());
    rest = v[k % 3];
  } else if (!AnimatedTarget::Read(t, b.property, b.floatName, rest)) {
    return false;
  }
  b.target = t;
  b.rest = rest;
  b.resolved = true;
  return true;
}

// Looks up a parameter by name; `op` is the caller's name for the log. A wrong type is only warned
// about: the index is still returned and the call goes ahead, which works because all types are
// stored as floats. Only an unknown name or a missing controller gives -1.
int Animator::ParamIndex(std::string_view param, AnimatorParameterType type, const char* op) const {
  if (controller_) {
    const auto& ps = controller_->Parameters();
    for (size_t i = 0; i < ps.size(); ++i)
      if (ps[i].name == param) {
        if (ps[i].type != type)
          Log::Warning(std::string("Animator on ") + gameObject()->name + ": parameter " + std::string(param) +
                       " is not of the type " + op + " expects");
        return static_cast<int>(i);
      }
  }
  Log::Warning(std::string("Animator on ") + (gameObject() ? gameObject()->name : std::string("?")) +
               ": no parameter " + std::string(param) + " (" + op + ")");
  return -1;
}

// Before Prepare the controller's default stands in, so the const getters work without building
// the runtime. The index must come from the controller's parameter list.
float Animator::ParamValue(int i) const {
  return run_->ready ? run_->params[static_cast<size_t>(i)]
                     : controller_->Parameters()[static_cast<size_t>(i)].defaultValue;
}

bool Animator::HasParameter(std::string_view param) const {
  if (!controller_) return false;
  for (const auto& p : controller_->Parameters())
    if (p.name == param) return true;
  return false;
}

void Animator::SetFloat(std::string_view param, float value) {
  // The value slots exist only after Prepare. Without a controller it does nothing, but then
  // ParamIndex gives -1 and no slot is touched.
  Prepare();
  int i = ParamIndex(param, AnimatorParameterType::Float, "SetFloat");
  if (i >= 0) run_->params[static_cast<size_t>(i)] = value;
}
float Animator::GetFloat(std::string_view param) const {
  int i = ParamIndex(param, AnimatorParameterType::Float, "GetFloat");
  return i >= 0 ? ParamValue(i) : 0.0f;
}
void Animator::SetInteger(std::string_view param, int value) {
  Prepare();
  int i = ParamIndex(param, AnimatorParameterType::Int, "SetInteger");
  // Stored as a float, which is exact for whole numbers up to 16777216 in size.
  if (i >= 0) run_->params[static_cast<size_t>(i)] = static_cast<float>(value);
}
int Animator::GetInteger(std::string_view param) const {
  int i = ParamIndex(param, AnimatorParameterType::Int, "GetInteger");
  // The cast cuts towards zero, so a stored 2.7 reads as 2.
  return i >= 0 ? static_cast<int>(ParamValue(i)) : 0;
}
void Animator::SetBool(std::string_view param, bool value) {
  Prepare();
  int i = ParamIndex(param, AnimatorParameterType::Bool, "SetBool");
  if (i >= 0) run_->params[static_cast<size_t>(i)] = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::string_view param) const {
  int i = ParamIndex(param, AnimatorParameterType::Bool, "GetBool");
  return i >= 0 && ParamValue(i) != 0.0f;
}
// The trigger stays set across frames until a transition that names it in its conditions is taken,
// or ResetTrigger clears it.
void Animator::SetTrigger(std::string_view param) {
  Prepare();
  int i = ParamIndex(param, AnimatorParameterType::Trigger, "SetTrigger");
  if (i >= 0) run_->params[static_cast<size_t>(i)] = 1.0f;
}
void Animator::ResetTrigger(std::string_view param) {
  Prepare();
  int i = ParamIndex(param, AnimatorParameterType::Trigger, "ResetTrigger");
  if (i >= 0) run_->params[static_cast<size_t>(i)] = 0.0f;
}

int Animator::LayerCount() const { return controller_ ? controller_->LayerCount() : 0; }

int Animator::GetLayerIndex(std::string_view layerName) const {
  for (int l = 0; l < LayerCount(); ++l)
    if (controller_->Layer(l).name == layerName) return l;
  return -1;
}

// A layer that doesn't exist weighs 0. Before Prepare the controller's default weight is reported.
float Animator::GetLayerWeight(int layer) const {
  if (layer < 0 || layer >= LayerCount()) return 0.0f;
  if (layer == 0) return 1.0f;
  if (!run_->ready) return controller_->Layer(layer).defaultWeight;
  return run_->layers[static_cast<size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
  Prepare();
  if (layer < 1 || layer >= LayerCount()) return;  // the base layer always counts fully
  run_->layers[static_cast<size_t>(layer)].weight = Mathf::Clamp01(weight);
}

bool Animator::HasState(int layer, std::string_view state) const {
  return controller_ && controller_->FindState(layer, state) >= 0;
}

// A layer given explicitly must have the state itself; there is no search elsewhere. A negative
// layer searches from layer 0 upwards, and -1 comes back when nothing matches.
int Animator::ResolveLayer(std::string_view state, int layer) const {
  if (!controller_) return -1;
  if (layer >= 0) return controller_->FindState(layer, state) >= 0 ? layer : -1;
  for (int l = 0; l < controller_->LayerCount(); ++l)
    if (controller_->FindState(l, state) >= 0) return l;
  return -1;
}

// A zero duration makes Enter replace the current state at once instead of fading.
void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  CrossFade(state, 0, layer, normalizedTime);
}

void Animator::CrossFade(std::string_view state, float normalizedDuration, int layer, float normalizedTime) {
  // Checked before Prepare, so a call with an unknown state leaves the runtime as it was.
  int l = ResolveLayer(state, layer);
  if (l < 0) {
    Log::Warning("Animator on " + gameObject()->name + ": no state " + std::string(state) +
                 (controller_ ? "" : " (no controller)"));
    return;
  }
  Prepare();
  const LayerRun& lr = run_->layers[static_cast<size_t>(l)];
  // The fade is a share of the current state's length: 0.25 on a 2 s clip fades for 0.5 s. If the
  // layer plays nothing, the fade stays 0 and the state starts at once.
  float fade = 0;
  if (const AnimatorState* cur = StateAt(l, lr.current.state))
    fade = std::max(0.0f, normalizedDuration) * StateLength(*cur);
  Enter(l, controller_->FindState(l, state), normalizedTime, fade);
}

// A state without a clip counts as one second long, so normalised times, exit times and fades
// still work for it.
float Animator::StateLength(const AnimatorState& s) const { return s.clip ? s.clip->Length() : 1.0f; }

// The parameter multiplies the state's own speed: 2 with a parameter at 0.5 plays at 1. A name
// that matches no parameter leaves the speed unchanged, and a negative result plays backwards.
float Animator::StateSpeed(const AnimatorState& s) const {
  float v = s.speed;
  if (!s.speedParameter.empty()) {
    if (controller_)
      for (size_t i = 0; i < controller_->Parameters().size(); ++i)
        if (controller_->Parameters()[i].name == s.speedParameter) v *= ParamValue(static_cast<int>(i));
  }
  return v;
}

void Animator::CallBehaviours(int layer, const Playing& p, int which) {
  if (p.state < 0) return;
  size_t flat = static_cast<size_t>(run_->layerOffset[static_cast<size_t>(layer)] + p.state);
  // The copy also keeps the behaviours alive if a callback calls Rebind, which empties the
  // runtime's lists.
  auto list = run_->behaviours[flat];  // a callback may replay states
  if (list.empty()) return;
  // Taken once before the callbacks, so every behaviour in the list gets the same info even if an
  // earlier one changes what plays.
  AnimatorStateInfo info = Info(layer, p);
  for (auto& b : list) {
    if (which == kEnter)
      b->OnStateEnter(*this, info, layer);
    else if (which == kUpdate)
      b->OnStateUpdate(*this, info, layer);
    else
      b->OnStateExit(*this, info, layer);
  }
}

// Switches the layer to a state, at once or through a fade. The layer's record is updated before
// any callback runs, so behaviours that query the animator already see the new situation.
// `normalizedTime` becomes seconds here: 0.5 on a 2 s clip starts at 1 s.
void Animator::Enter(int layer, int state, float normalizedTime, float fadeSeconds) {
  const AnimatorState* s = StateAt(layer, state);
  if (!s) return;
  LayerRun& lr = run_->layers[static_cast<size_t>(layer)];
  Playing fresh{state, normalizedTime * StateLength(*s), true};
  if (lr.next.state >= 0) FinishFade(layer);  // a new fade starts from the state faded to
  if (fadeSeconds <= 0 || lr.current.state < 0) {
    Playing old = lr.current;
    lr.current = fresh;
    lr.next = Playing{};
    lr.fadeElapsed = lr.fadeDuration = 0;
    CallBehaviours(layer, old, kExit);
    // Read again from the runtime because the exit callback may itself have started another state.
    CallBehaviours(layer, run_->layers[static_cast<size_t>(layer)].current, kEnter);
    return;
  }
  lr.next = fresh;
  lr.fadeElapsed = 0;
  lr.fadeDuration = fadeSeconds;
  // During a fade the new state is entered now, while the old one gets its exit call when
  // FinishFade runs.
  CallBehaviours(layer, lr.next, kEnter);
}

// Makes the state faded to the current one, keeping its time so it plays on without a jump. It had
// its enter call when the fade began, so only the exit of the old state is due.
void Animator::FinishFade(int layer) {
  LayerRun& lr = run_->layers[static_cast<size_t>(layer)];
  if (lr.next.state < 0) return;
  Playing old = lr.current;
  lr.current = lr.next;
  lr.next = Playing{};
  lr.fadeElapsed = lr.fadeDuration = 0;
  CallBehaviours(layer, old, kExit);
}

AnimatorStateInfo Animator::Info(int layer, const Playing& p) const {
  AnimatorStateInfo info;
  const AnimatorState* s = StateAt(layer, p.state);
  if (!s) return info;
  info.name = s->name;
  info.length = StateLength(*s);
  // The time isn't wrapped: 5 s into a 2 s clip gives 2.5, meaning two loops done and half of the
  // third.
  info.normalizedTime = p.time / info.length;
  info.speed = StateSpeed(*s);
  info.loop = s->clip && s->clip->loop;
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (!run_->ready || layer < 0 || layer >= static_cast<int>(run_->layers.size())) return {};
  return Info(layer, run_->layers[static_cast<size_t>(layer)].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  if (!run_->ready || layer < 0 || layer >= static_cast<int>(run_->layers.size())) return {};
  return Info(layer, run_->layers[static_cast<size_t>(layer)].next);
}

bool Animator::IsInTransition(int layer) const {
  return run_->ready && layer >= 0 && layer < static_cast<int>(run_->layers.size()) &&
         run_->layers[static_cast<size_t>(layer)].next.state >= 0;
}

// All conditions must hold, so an empty list passes, while a condition on an unknown parameter
// fails. It reads the runtime's values directly, so Prepare must have run.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    int i = -1;
    const auto& ps = controller_->Parameters();
    for (size_t k = 0; k < ps.size(); ++k)
      if (ps[k].name == c.parameter) i = static_cast<int>(k);
    if (i < 0) return false;
    float v = run_->params[static_cast<size_t>(i)];
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::If: ok = v != 0.0f; break;
      case ConditionMode::IfNot: ok = v == 0.0f; break;
      case ConditionMode::Greater: ok = v > c.threshold; break;
      case ConditionMode::Less: ok = v < c.threshold; break;
      case ConditionMode::Equals: ok = v == c.threshold; break;
      case ConditionMode::NotEqual: ok = v != c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

// Takes at most one transition per call. The list order is the priority: the first one that passes
// wins. While a fade runs none is tried, though Play and CrossFade can still cut in.
void Animator::CheckTransitions(int layer) {
  LayerRun& lr = run_->layers[static_cast<size_t>(layer)];
  if (lr.next.state >= 0) return;
  const AnimatorState* cur = StateAt(layer, lr.current.state);
  if (!cur) return;
  for (const AnimatorTransition& t : controller_->Layer(layer).transitions) {
    // An empty `from` matches whatever state is playing.
    bool any = t.from.empty();
    if (!any && t.from != cur->name) continue;
    if (any && t.to == cur->name && !t.canTransitionToSelf) continue;
    // Compares unwrapped time, so an exit time of 0.75 on a 2 s clip passes from 1.5 s on, in
    // later loops too, and an exit time of 2 waits for two full loops.
    if (t.hasExitTime && lr.current.time / StateLength(*cur) < t.exitTime) continue;
    if (t.conditions.empty() && !t.hasExitTime) continue;  // would fire every frame
    if (!ConditionsHold(t)) continue;
    int target = controller_->FindState(layer, t.to);
    if (target < 0) {
      Log::Warning("Animator on " + gameObject()->name + ": transition to unknown state " + t.to);
      continue;
    }
    // Triggers are used up only once the target is known to exist, and before Enter, so a trigger
    // set again by an enter callback survives. Layers share the parameters, so a later layer no
    // longer sees a trigger taken here.
    for (const AnimatorCondition& c : t.conditions)
      for (size_t k = 0; k < controller_->Parameters().size(); ++k)
        if (controller_->Parameters()[k].name == c.parameter &&
            controller_->Parameters()[k].type == AnimatorParameterType::Trigger)
          run_->params[k] = 0.0f;
    Enter(layer, target, 0, t.duration * StateLength(*cur));
    return;
  }
}

// Turns a state's running time into the time to read its curves at. The cycle offset is a share of
// the length, and a named parameter replaces the fixed value. With length 2, offset 0.25 and time
// 1.8, a looping clip gives 2.3 and wraps to 0.3; other clips are clamped to their ends.
float Animator::SampleTime(const AnimatorState& s, float time) const {
  float len = StateLength(s);
  float offset = s.cycleOffset;
  if (!s.cycleOffsetParameter.empty())
    for (size_t i = 0; i < controller_->Parameters().size(); ++i)
      if (controller_->Parameters()[i].name == s.cycleOffsetParameter) offset = ParamValue(static_cast<int>(i));
  float t = time + offset * len;
  if (s.clip && s.clip->loop) {
    t = std::fmod(t, len);
    // fmod keeps the sign, so backward play needs this: -0.5 on a 2 s clip becomes 1.5.
    if (t < 0) t += len;
    return t;
  }
  return Mathf::Clamp(t, 0.0f, len);
}

// Moves one playing state on and sends the events it passed. A fresh state is scanned even when
// `dt` is 0, so an event right at its start isn't lost.
void Animator::Step(int layer, Playing& p, float dt) {
  const AnimatorState* s = StateAt(layer, p.state);
  if (!s) return;
  float from = p.time;
  p.time += dt * StateSpeed(*s);
  float to = p.time;
  bool fresh = p.fresh;
  p.fresh = false;
  if (!s->clip || s->clip->Events().empty() || (to == from && !fresh)) return;
  // Events whose time lies in (from, to], or [from, to] on the first step of a state.
  float len = StateLength(*s);
  bool loop = s->clip->loop;
  // Ordered so that backward play finds its events too. Leaving out the lower end keeps an event
  // on the border of two forward steps from firing twice.
  float lo = std::min(from, to), hi = std::max(from, to);
  // Names are collected first and sent after the scan, so no receiver runs in the middle of it.
  std::vector<std::string> due;
  for (const AnimationEvent& e : s->clip->Events()) {
    if (!loop) {
      if ((e.time > lo || (fresh && e.time >= lo)) && e.time <= hi) due.push_back(e.method);
      continue;
    }
    // Tries the event in every loop the step may touch. With an event at 0.5, length 2 and a step
    // from 4.4 to 4.6, k0 is 1: k = 1 gives 2.5, too early, and k = 2 gives 4.5, which is due. A
    // step over several loops sends the event once for each.
    float k0 = std::floor((lo - e.time) / len);
    for (float k = k0; k <= k0 + 1 + (hi - lo) / len; k += 1) {
      float at = e.time + k * len;
      if ((at > lo || (fresh && at >= lo)) && at <= hi) due.push_back(e.method);
    }
  }
  for (const std::string& m : due) {
    // Warns once per runtime rather than at each loop of the clip; Rebind arms the warning again.
    if (!gameObject()->SendMessage(m) && !run_->eventWarned) {
      run_->eventWarned = true;
      Log::Warning("Animation event " + m + " of " + s->clip->name + " on " + gameObject()->name + " has no receiver");
    }
  }
}

void Animator::Advance(float dt) {
  if (!controller_) return;
  Prepare();
  dt *= speed;
  for (int l = 0; l < controller_->LayerCount(); ++l) {
    LayerRun* lr = &run_->layers[static_cast<size_t>(l)];
    const AnimatorLayer& layer = controller_->Layer(l);
    if (lr->current.state < 0 && !layer.states.empty()) {
      // An empty or unknown default name falls back to the layer's first state.
      int def = layer.defaultState.empty() ? 0 : controller_->FindState(l, layer.defaultState);
      Enter(l, def < 0 ? 0 : def, 0, 0);
    }
    if (lr->current.state < 0) continue;
    // Runs before the step, so it judges the time reached last frame, and a state entered here
    // already moves on in this one.
    CheckTransitions(l);
    Step(l, lr->current, dt);
    if (lr->next.state >= 0) {
      Step(l, lr->next, dt);
      // The absolute value lets fades finish in backward play too. With a speed of 0 a fade stands
      // still.
      lr->fadeElapsed += std::fabs(dt);
      if (lr->fadeElapsed >= lr->fadeDuration) FinishFade(l);
    }
    // After a finished fade `current` is already the new state, so the state that just got its
    // exit call receives no update. During a fade both states get one.
    CallBehaviours(l, lr->current, kUpdate);
    if (lr->next.state >= 0) CallBehaviours(l, lr->next, kUpdate);
  }
  WritePose();
}

// Works in three passes: start from rest, blend the layers in order, then write the results to
// parameters and objects.
void Animator::WritePose() {
  Runtime& r = *run_;
  size_t n = r.bound.size();
  if (n == 0) return;
  std::vector<float>& value = r.value;
  value.resize(n);
  // Starting from rest is what brings a property back when no playing state drives it any more.
  for (size_t i = 0; i < n; ++i) value[i] = r.bound[i].rest;
  std::vector<float>& a = r.a;
  std::vector<float>& b = r.b;
  std::vector<char>& hasA = r.hasA;
  std::vector<char>& hasB = r.hasB;
  a.resize(n);
  b.resize(n);
  hasA.resize(n);
  hasB.resize(n);
  for (int l = 0; l < controller_->LayerCount(); ++l) {
    const LayerRun& lr = r.layers[static_cast<size_t>(l)];
    float w = l == 0 ? 1.0f : lr.weight;
    if (w <= 0 || lr.current.state < 0) continue;
    std::fill(hasA.begin(), hasA.end(), 0);
    std::fill(hasB.begin(), hasB.end(), 0);
    auto sample = [&](const Playing& p, std::vector<float>& out, std::vector<char>& has) {
      const AnimatorState* s = StateAt(l, p.state);
      if (!s) return;
      float t = SampleTime(*s, p.time);
      for (auto& [bi, curve] : r.curves[static_cast<size_t>(r.layerOffset[static_cast<size_t>(l)] + p.state)]) {
        // Marking what was sampled lets a layer leave the bindings it doesn't drive to the layers
        // below.
        out[static_cast<size_t>(bi)] = curve->Evaluate(t);
        has[static_cast<size_t>(bi)] = 1;
      }
    };
    sample(lr.current, a, hasA);
    bool fading = lr.next.state >= 0;
    float f = 0;
    if (fading) {
      sample(lr.next, b, hasB);
      f = lr.fadeDuration > 0 ? Mathf::Clamp01(lr.fadeElapsed / lr.fadeDuration) : 1.0f;
    }
    for (size_t i = 0; i < n; ++i) {
      if (!hasA[i] && !hasB[i]) continue;
      float rest = r.bound[i].rest;
      // The side of a fade without a curve counts as rest: fading from 3 to a state that lacks the
      // curve, with rest 1 and f = 0.25, gives 3 + (1 - 3) * 0.25 = 2.5.
      float va = hasA[i] ? a[i] : rest;
      float layerValue = va;
      if (fading) {
        float vb = hasB[i] ? b[i] : rest;
        layerValue = va + (vb - va) * f;
      }
      // Pulls the result so far towards this layer by its weight: from 1 towards 3 at weight 0.5
      // gives 2. At weight 1 the layer replaces what lies below.
      value[i] += (layerValue - value[i]) * w;
    }
  }
  // Transform properties are written once per target, the three axes together.
  using Pending = Runtime::PoseWrite;
  std::vector<Pending>& pending = r.pending;
  pending.clear();
  for (size_t i = 0; i < n; ++i) {
    Bound& bd = r.bound[i];
    if (bd.param >= 0) {
      // A value set by SetFloat on such a parameter lasts only until the next pose. Transitions
      // see the curve's value in the next Advance.
      r.params[static_cast<size_t>(bd.param)] = value[i];
      continue;
    }
    if (!ResolveBound(bd)) continue;
    Transform* t = bd.target.get();
    if (!IsTransformProperty(bd.property)) {
      AnimatedTarget::Write(t, bd.property, bd.floatName, value[i]);
      continue;
    }
    auto it = std::find_if(pending.begin(), pending.end(), [&](const Pending& p) { return p.t == t; });
    if (it == pending.end()) {
      // Starts from the transform's present values, so axes without a curve are written back
      // unchanged.
      pending.push_back({t, {t->LocalPosition(), t->LocalEulerAngles(), t->LocalScale()}, {false, false, false}});
      it = pending.end() - 1;
    }
    int k = static_cast<int>(bd.property) - static_cast<int>(AnimatedProperty::PositionX);
    it->v[k / 3][k % 3] = value[i];
    it->touched[k / 3] = true;
  }
  for (const Pending& p : pending) {
    // Unchanged values aren't set again, which spares the transform needless writes.
    if (p.touched[0] && !(p.t->LocalPosition() == p.v[0])) p.t->SetLocalPosition(p.v[0]);
    if (p.touched[1]) {
      Quaternion q = Quaternion::Euler(p.v[1]);
      // Compares rotations rather than angles, since different Euler angles can mean the same
      // rotation. The absolute value is needed because q and -q are the same rotation too.
      if (std::fabs(Quaternion::Dot(q, p.t->LocalRotation())) < 1.0f - 1e-7f) p.t->SetLocalRotation(q);
    }
    if (p.touched[2] && !(p.t->LocalScale() == p.v[2])) p.t->SetLocalScale(p.v[2]);
  }
}

void Animator::Update() {
  float dt = updateMode == AnimatorUpdateMode::UnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
  Advance(dt);
}

}  // namespace tw
