/*
 * Stands in for the game panels. Each action appends a short text to `calls`, and each yes/no
 * question is answered from a public flag the test sets beforehand. Chat requests are also kept
 * whole in `chatLines`, and picked-up items in `pickedUp`, so a test can check their contents as
 * well as their order. The constructor passes itself to Install, so it must exist before the code
 * under test reaches for the panels.
 */
#pragma once
// Records what the player pane's keys, the map view's drops and the
// emoticon window ask of the game panels, installed for its lifetime.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Event.h"
#include "world/PlayerPanels.h"

class ObjectPane;

class FakePlayerPanels : public PlayerPanels {
 public:
  FakePlayerPanels() { Install(this); }
  ~FakePlayerPanels() override = default;

  bool IsChattingMode() override { return chattingMode; }
  // Answers a made-up text, so GetChatMacro(3) gives "macro 3".
  std::string GetChatMacro(int32_t n) override { return "macro " + std::to_string(n); }
  // Copies every field of the request and logs "chat". It always reports that the line opened.
  bool OpenChatLine(const ChatLineRequest& request) override {
    ChatLine line{request.chatType, request.mode, request.prompt, request.text, request.frame, 0};
    // For a key-down event, the key code is kept. For any other kind, the first byte of its text
    // is kept, so typing 'a' stores 97. Without a key event the code stays 0.
    if (request.key)
      line.keyCode = request.key->kind == kKeyDown ? request.key->keyCode : static_cast<uint8_t>(request.key->text[0]);
    chatLines.push_back(line);
    calls.push_back("chat");
    return true;
  }
  void OpenWhisperReceiverLine(const Rect&) override { calls.push_back("whisper receiver"); }
  void AddRecentWhisperName(const std::string& name) override { calls.push_back("recent " + name); }
  void OpenBlockListenInput() override { calls.push_back("block list"); }
  // The call is logged even when slotsUsable is false, so a test sees the attempt.
  bool UseSlotOfCurrentPanel(int32_t n) override {
    calls.push_back("slot " + std::to_string(n));
    return slotsUsable;
  }
  void RequestSelfLook() override { calls.push_back("self look"); }
  bool HasEquipmentWindow() override { return equipmentWindow; }
  void TakeOffWeaponAndShield() override { calls.push_back("take off"); }
  // The call is logged before the answer, so a refused request still appears in `calls`.
  bool OpenInformationWindow() override {
    calls.push_back("information");
    return informationWindow;
  }
  void OpenFriendList() override { calls.push_back("friends"); }
  // Keeps the item's address and logs the slot, e.g. slot 2 gives "pick up 2".
  void PickUpItem(ObjectPane& item, uint8_t slot) override {
    pickedUp.push_back(&item);
    calls.push_back("pick up " + std::to_string(slot));
  }
  bool IsItemDropBlocked() override { return dropBlocked; }
  void InvalidateEmoticonButton() override { calls.push_back("emoticon button"); }
  void ClearPressedButton() override { calls.push_back("release button"); }

  // A flattened copy of a ChatLineRequest, so a test can read it after the request is gone.
  struct ChatLine {
    uint8_t chatType;
    int32_t mode;
    std::string prompt;
    std::string text;
    Rect frame;
    uint8_t keyCode;  // of the handed key event, 0 for none
  };
  bool chattingMode = false;
  bool slotsUsable = true;
  bool equipmentWindow = false;
  bool informationWindow = false;
  bool dropBlocked = false;
  std::vector<std::string> calls;
  std::vector<ChatLine> chatLines;
  std::vector<ObjectPane*> pickedUp;
};
