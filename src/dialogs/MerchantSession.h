#pragma once
// The NPC menu session: an invisible pane over the whole screen, made by the
// map view for a 0x2F menu packet. It shows one menu dialog at a time, takes
// the later 0x2F packets to build the next one, ends on a 0x30, and while it
// lives no mouse or key input reaches the panes behind it.
#include <cstdint>

#include "core/LObject.h"
#include "panes/Pane.h"
#include "panes/ScreenDimmer.h"

class MerchantDialogPane;

class MerchantSession : public Pane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int8_t kNoSlot = -1;
  // The shade of the session's screen dimmer.
  static constexpr uint8_t kDimmerShade = 5;

  // payload: a whole server packet, opcode first; a 0x2F builds the first
  // dialog. After construction the session may already be closed (no
  // dialog could be shown); ask IsClosed.
  MerchantSession(const uint8_t* payload, uint32_t length);
  ~MerchantSession() override;

  bool OnMouseEvent(Event& event) override;
  bool OnKeyEvent(Event& event) override;
  bool HandlePacket(Event& event) override;

  // Builds and shows the dialog of one 0x2F packet; a session left with no
  // dialog shown closes itself.
  bool BuildMenu(const uint8_t* payload, uint32_t length);
  // Makes a newly built dialog the shown one.
  void OpenDialog(MerchantDialogPane* dialog);
  // Throws the session, and with it its dialogs, away.
  void Close();
  bool CloseAndPass() {
    Close();
    return false;
  }
  void SendNpcClick(uint32_t npcId);
  // Darkens the screen behind the session's dialogs; the next menu built,
  // or the end of the session, takes the darkening away.
  void CreateDimmer();
  ScreenDimmer* Dimmer() const { return dimmer_.Get(); }

  MerchantDialogPane* GetFirstDialog() const { return dialogs_[0]; }
  MerchantDialogPane* GetDialog(int8_t slot) const { return slot == 0 || slot == 1 ? dialogs_[slot] : nullptr; }
  // The dialog shown now, or null.
  MerchantDialogPane* GetShownDialog() const { return current_ == kNoSlot ? nullptr : dialogs_[current_]; }
  int8_t DialogCount() const { return count_; }
  int8_t CurrentSlot() const { return current_; }
  bool IsClosed() const { return closed_; }

 private:
  void HideShown();
  void ThrowDimmer();

  int8_t count_ = 0;
  int8_t current_ = kNoSlot;
  MerchantDialogPane* dialogs_[2] = {nullptr, nullptr};
  LiveRef<ScreenDimmer> dimmer_;
  bool closed_ = false;
};
