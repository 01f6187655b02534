#include "core/AnimPlay_AutoDelay.h"

#include "core/TextOps.h"
#include "platform/app/Log.h"
#include "platform/scene/Transform.h"

void AnimPlay_AutoDelay::DeclareMethods(tw::MethodList& m) {
  m.Add("ParentToCoinsList", &AnimPlay_AutoDelay::ParentToCoinsList, this);
  m.Add("TrampCoins", &AnimPlay_AutoDelay::TrampCoins, this);
}

void AnimPlay_AutoDelay::TrampCoins() {
  No_AllCollectText = false;
  LocalRangeAdd = 1;
  Invoke("ParentToCoinsList", 0.5f);
}

void AnimPlay_AutoDelay::ParentToCoinsList() {
  tw::Log::Info("ParentCoins " + name());
  coinList.clear();
  tw::Transform* parent = transform()->Parent();
  if (!parent) return;
  for (tw::Transform* c : parent->Children()) coinList.emplace_back(c->gameObject());
  debG = coinList;
  collectInfo = 0;
  parent->gameObject()->name = TextOps::RemoveAll(parent->gameObject()->name, "-coinsCollected-");
}
