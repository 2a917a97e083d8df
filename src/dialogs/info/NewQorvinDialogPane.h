#pragma once
// The information window's record of deeds and profile page: the deeds list
// with its icons, the character's portrait (or the layout's frame picture
// when there is none) and the profile text, which the player may edit for
// the own character and hand on with "Change". The page also answers the
// event conditions' question whether a deed is recorded.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dialogs/info/InfoPlayer.h"
#include "panes/DialogPane.h"

class ControlPane;
class PortraitControlPane;
class QorvinListPane;
class SSelfLook;
class ScrollableControlPane;

// The record of deeds and the profile (tab 0, in both builds).
class NewQorvinDialogPane : public DialogPane, public DeedBook {
 public:
  DECLARE_CLASSINFO()
  static constexpr const char* kTitle = "Character Qorvin Dialog";
  static constexpr size_t kProfileBytes = 370;
  // A profile keeps at most this many line breaks.
  static constexpr int32_t kProfileBreaks = 4;
  // The profile editor reports each edit with this timer.
  static constexpr uint32_t kEditTimer = 1;
  enum Control : int32_t { kListControl = 0, kPortraitControl = 1, kProfileControl = 2, kChangeControl = 3 };
  static constexpr const char* kProfileNotStoredText = "The profile could not be saved.";
  static constexpr int32_t kAlertButton = 15;

  // name is not used (the window passes "Qorvin"); editable for the
  // player's own character.
  NewQorvinDialogPane(const char* name, uint8_t editable);
  ~NewQorvinDialogPane() override;

  // The deeds of the own-look packet.
  void SetDeeds(const SSelfLook& look);
  // The deeds list on the wire at data; the bytes read, so that the caller
  // can read on after it, or 0 when the list did not fit (nothing changed).
  size_t ReadDeeds(const uint8_t* data, size_t length);
  // A portrait-and-profile block from its rest-length field on. Filling the
  // page never counts as an edit. False when the block was refused.
  bool ReadProfile(const uint8_t* data, size_t length);
  // Shows the stored profile text again.
  void ShowProfileText();
  bool HasDeed(std::string_view key) const override;

  QorvinListPane* DeedList() const { return deedList_; }
  PortraitControlPane* PortraitControl() const { return portraitControl_; }
  ControlPane* ProfileControl() const { return profileControl_; }
  // Null when read-only.
  ControlPane* ChangeButton() const { return changeButton_; }
  const std::string& ProfileText() const { return profileText_; }
  const PixMap& Portrait() const { return portrait_; }
  int32_t DeedCount() const { return deedCount_; }

  // The text the Change button hands on: at most 370 bytes on a character
  // boundary, carriage returns made line feeds, ended at the fifth break.
  static std::string ProfileForSending(const std::string& edited);

  bool OnMouseEvent(Event& event) override;
  void Draw() override;
  void OnControlEvent(int32_t index, int32_t code) override;
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;

 private:
  void PutProfileText();
  void OnChange();

  int32_t deedCount_ = 0;
  QorvinListPane* deedList_ = nullptr;
  ScrollableControlPane* listHost_ = nullptr;
  ControlPane* profileControl_ = nullptr;
  ControlPane* changeButton_ = nullptr;
  PortraitControlPane* portraitControl_ = nullptr;
  PixMap portrait_;
  PixMap portraitFrame_;
  Rect portraitPicRect_;
  Rect portraitRect_;
  std::string profileText_;
};
