#pragma once
// The game screen's group window: the members of the player's group by
// name, fifteen slots in three columns of five, each with a button beside
// it. The list itself is the player pane's, filled from the own profile
// (0x39) that the window hands on; a leader's buttons ask the server to
// take that member out of the group (0x2E mode 2) and then ask for the
// profile again (0x2D). One window, made with the game screen and kept,
// hidden, for its life.
#include <cstdint>
#include <string>

#include "core/Geometry.h"
#include "core/LObject.h"
#include "panes/DialogPane.h"

class SBlockInput;
class SSelfLook;
class UserPane;

class ButtonGroupViewPane : public DialogPane, public Singleton<ButtonGroupViewPane> {
 public:
  DECLARE_CLASSINFO()

  static constexpr const char* kLayout = "lbgrp.txt";
  static constexpr int32_t kSlots = 15;
  static constexpr int32_t kRows = 5;
  static constexpr int32_t kOkButton = 0;
  // Buttons 1 to 15 belong to member slots 0 to 14.
  static constexpr int32_t kFirstMemberButton = 1;
  static constexpr uint8_t kGroupRequestMode = 2;
  // Where the window opens when there is no map view to centre it over.
  static constexpr int32_t kTopWithoutMap = 5;
  static constexpr int32_t kCellWidth = 6;

  // Builds the window from its layout, hidden and in no tree.
  ButtonGroupViewPane();
  ~ButtonGroupViewPane() override;

  // Centres the window over the map view (from the layout's place, so
  // opening it again never moves it), attaches and registers it in front
  // under parent, shows it and asks for the own profile.
  void Open(Pane* parent);
  void Close();

  bool HandlePacket(Event& event) override;
  void OnSelfLook(const SSelfLook& packet);
  // The same from a raw 0x39 payload (opcode first); a payload too short
  // for its group text changes nothing.
  void OnSelfLookPayload(const uint8_t* payload, uint32_t length);
  // The buttons from the player pane's list: a leader's buttons are
  // enabled for every other member that has a slot.
  void RefreshButtons(UserPane* user);
  bool OnBlockInput(const SBlockInput& packet);
  void OnControlEvent(int32_t index, int32_t code) override;
  // 0x2E, mode 2, the name (cut to 255 bytes on a character boundary)
  // and a zero.
  static void SendGroupRequest(const char* name);
  static void RequestSelfLook();
  void Draw() override;

  const Rect& NameRect(int32_t slot) const { return nameRects_[slot]; }
  const Rect& LayoutFrame() const { return frame_; }

 private:
  void ApplyGroupText(const char* text);

  uint32_t memberColour_ = 0;
  uint32_t leaderColour_ = 0;
  Rect frame_;
  Rect nameRects_[kSlots];
};

// Whether a member of the group list names the player's character: the
// names may carry a colour prefix ("3:name"), which is not part of it.
bool IsPlayerGroupName(const char* memberName, const char* playerName);
