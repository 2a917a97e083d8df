// The cast delay: the cast lines said one a second, then the cast request.
#include "panels/SpellDelayControlPane.h"

#include <algorithm>

#include "core/Event.h"
#include "packet/Opcodes.h"
#include "packet/SSpellDelayCancel.h"
#include "panels/CastLineBook.h"
#include "panels/GameScreenPanes.h"
#include "panels/ItemPane.h"
#include "panels/PanelSupport.h"
#include "panes/BlackHole.h"

const ClassInfo SpellDelayControlPane::classInfo(nullptr, &Pane::classInfo);

SpellDelayControlPane::SpellDelayControlPane() : Pane(0, 0) {
  // Ten empty entries exist from the start, so SayLine can index any line below ten.
  castLines_.assign(static_cast<size_t>(kMaxCastLines), std::string());
}

SpellDelayControlPane::~SpellDelayControlPane() = default;

SpellDelayControlPane* SpellDelayControlPane::EnsureExists() {
  if (SpellDelayControlPane* existing = GetInstance()) return existing;
  auto* pane = new SpellDelayControlPane;
  Pane* parent = panels::FloatingParent();
  // Without a floating parent, the pane is still made and recorded but not registered, so no
  // cancel can reach it.
  if (parent) pane->RegisterInput(nullptr, parent);
  game_screen::Record(pane);
  return pane;
}

void SpellDelayControlPane::Cast(const uint8_t* packet, int32_t length, uint16_t icon, uint8_t castLineCount,
                                 const char* name) {
  if (!packet || length <= 0 || length > kMaxPacket) return;
  packet_.assign(packet, packet + length);
  pending_ = true;
  lineIndex_ = 0;
  icon_ = icon;
  // Ten lines are kept; a larger count says ten rather than lines of an
  // earlier cast.
  castLineCount_ = static_cast<uint8_t>(std::min<int32_t>(castLineCount, kMaxCastLines));
  const std::string whole = name ? name : "";
  baseName_ = whole.substr(0, static_cast<size_t>(SplitNameSuffix(whole.c_str(), nullptr, nullptr)));
  // This clears the step timer of a replaced cast, so that timer cannot advance the new one.
  KillAllTimers();
  if (castLineCount_ > 0) {
    SetTimer(kStepTimer, kStepMs);
    LoadCastLines();
    const uint8_t start[2] = {ClientOp::SpellLineCount, castLineCount_};
    panels::SendPacket(start, 2);
    SayLine();
  } else {
    // With no lines, there is no line-count packet and the request goes out at once.
    SendPending();
  }
}

void SpellDelayControlPane::Cancel() {
  pending_ = false;
  KillAllTimers();
}

void SpellDelayControlPane::LoadCastLines() {
  castLines_.assign(static_cast<size_t>(kMaxCastLines), std::string());
  cast_lines::LoadCastLines(cast_lines::kSpellBookForm, baseName_, &castLines_);
  // Whatever the loader left, the list is brought back to ten entries.
  castLines_.resize(static_cast<size_t>(kMaxCastLines));
}

void SpellDelayControlPane::SayLine() {
  if (castLineCount_ == 0) return;
  const std::string& text = lineIndex_ >= castLineCount_ ? baseName_ : castLines_[lineIndex_];
  // An empty line sends nothing but still takes up its second.
  if (text.empty()) return;
  // The length travels in one byte, so longer text is cut to 255 bytes.
  const size_t length = std::min<size_t>(text.size(), 255);
  std::vector<uint8_t> packet;
  packet.reserve(length + 2);
  packet.push_back(ClientOp::SpellLine);
  packet.push_back(static_cast<uint8_t>(length));
  packet.insert(packet.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
  panels::SendPacket(packet.data(), static_cast<int32_t>(packet.size()));
}

void SpellDelayControlPane::SendPending() {
  pending_ = false;
  panels::SendPacket(packet_.data(), static_cast<int32_t>(packet_.size()));
}

bool SpellDelayControlPane::OnTimer(uint32_t id, uintptr_t, uintptr_t) {
  // A step already queued when the cast was cancelled says nothing.
  if (id != kStepTimer || !pending_) return true;
  // Once the index reaches the count, SayLine says the base name, and the request follows in the
  // same step.
  ++lineIndex_;
  SayLine();
  if (lineIndex_ >= castLineCount_) {
    SendPending();
  } else {
    SetTimer(kStepTimer, kStepMs);
  }
  return true;
}

bool SpellDelayControlPane::HandlePacket(Event& event) {
  // Anything other than a cancel returns false, so the event goes on to other handlers.
  if (!dynamic_cast<const SSpellDelayCancel*>(event.packet)) return false;
  Cancel();
  return true;
}
