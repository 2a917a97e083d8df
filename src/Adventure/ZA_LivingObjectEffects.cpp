// Living objects: the sixteen timed-effect slots, the state flags rebuilt
// from them and the world tick that runs them.
#include "Adventure/ZA_LivingObject.h"
#include "Adventure/ZA_ObjectObserver.h"
#include "Adventure/ZA_ServerServices.h"

int32_t ZA_LivingObject::AddSpelled(ZA_Spelled* effect) {
  if (!effect || invincible_) return -1;
  int32_t slot = effect->GetFixedSlot();
  if (slot < 0 || slot >= kSpelledSlots || spelled_[slot]) {
    slot = -1;
    for (int32_t i = 0; i < kSpelledSlots; ++i) {
      if (!spelled_[i]) {
        slot = i;
        break;
      }
    }
    if (slot < 0) return -1;
  }
  spelled_[slot].reset(effect);
  reportedLevels_[slot] = 0;
  RecalcStateFlags();
  return slot;
}

ZA_Spelled* ZA_LivingObject::GetSpelled(int32_t slot) const {
  return slot >= 0 && slot < kSpelledSlots ? spelled_[slot].get() : nullptr;
}

bool ZA_LivingObject::FindSpelledSlot(int32_t code, int32_t& slot) const {
  for (int32_t i = 0; i < kSpelledSlots; ++i) {
    if (spelled_[i] && spelled_[i]->GetCode() == code) {
      slot = i;
      return true;
    }
  }
  return false;
}

void ZA_LivingObject::RemoveSpelled(int32_t slot) {
  if (slot < 0 || slot >= kSpelledSlots) return;
  spelled_[slot].reset();
  RecalcStateFlags();
}

void ZA_LivingObject::ClearSpelled(bool rebuild) {
  for (auto& effect : spelled_) effect.reset();
  if (rebuild) RecalcStateFlags();
}

void ZA_LivingObject::OfferEvent(const ZA_SpelledEvent& event, bool& last) {
  for (int32_t i = 0; i < kSpelledSlots; ++i) {
    ZA_Spelled* effect = spelled_[i].get();
    if (!effect) continue;
    last = effect->HandleEvent(event);
    if (last) continue;
    if (observer_) observer_->OnSpelled(effect->GetKind(), 0);
    // The report may have changed the slots; only this very effect goes.
    if (spelled_[i].get() != effect) continue;
    spelled_[i].reset();
    reportedLevels_[i] = 0;
    RecalcStateFlags();
  }
}

bool ZA_LivingObject::NotifySpelled(const ZA_SpelledEvent& event) {
  bool last = true;
  OfferEvent(event, last);
  return last;
}

void ZA_LivingObject::RecalcStateFlags(bool notify) {
  const uint32_t oldFlags = stateFlags_;
  const int32_t oldAdjustment = armourAdjustment_;
  stateFlags_ = 0;
  armourAdjustment_ = 0;
  for (auto& effect : spelled_) {
    if (effect) effect->ApplyFlag(*this);
  }
  if (!notify) return;
  const uint32_t changed = oldFlags ^ stateFlags_;
  if (changed & kHidden) {
    // The player's own character never leaves the player's view.
    if ((stateFlags_ & kHidden) && !ZA_IsPlayerObject(this)) SendRemove();
    SendDraw();
  }
  if (changed & kBlind) NotifyStatus(kStatusBlind);
  if (armourAdjustment_ != oldAdjustment) {
    RecalcArmour();
    NotifyStatus(kStatusArmour);
  }
}

void ZA_LivingObject::CreateRegeneration() {
  spelled_[kRegenerationSlot] = std::make_unique<ZA_FDRegenerationSpelled>(kRegenerationPeriod, kRegenerationDivisor);
}

bool ZA_LivingObject::WorldTick() {
  for (int32_t i = 0; i < kSpelledSlots; ++i) {
    ZA_Spelled* effect = spelled_[i].get();
    if (!effect) continue;
    const bool alive = effect->Tick(*this);
    // The tick may have ended effects through their owner (a poison's hit
    // wakes a sleeper); one whose slot no longer holds it is done with.
    if (spelled_[i].get() != effect) continue;
    const uint16_t kind = effect->GetKind();
    uint32_t level = static_cast<uint32_t>(effect->GetTimeLevel());
    if (!alive) {
      spelled_[i].reset();
      RecalcStateFlags();
      level = 0;
    }
    if (level != reportedLevels_[i]) {
      reportedLevels_[i] = level;
      if (observer_) observer_->OnSpelled(kind, static_cast<uint8_t>(level));
    }
  }
  return true;
}
