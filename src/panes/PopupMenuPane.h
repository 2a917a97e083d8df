#pragma once
// The small menu that opens on another character on the map: its name as
// the title, then click, the group request and whisper. One object for the
// whole run, attached while open. The characters and the player's own pane
// belong to the map view: the menu reaches them through PopupCharacter and
// PopupMenuWorld, which that view implements.
#include <cstdint>
#include <string>
#include <vector>

#include "core/LObject.h"
#include "panes/Pane.h"

// A character the menu can be opened on.
class PopupCharacter {
 public:
  virtual ~PopupCharacter() = default;
  // The pane that stands for the character; the menu forgets the character
  // once this pane is gone.
  virtual Pane* CharacterPane() = 0;
  virtual uint32_t ObjectId() const = 0;
  virtual std::string Name() const = 0;
};

// The player's side of the menu.
class PopupMenuWorld {
 public:
  struct Member {
    std::string name;
    bool leader = false;
  };
  virtual ~PopupMenuWorld() = default;
  // False while the player's character pane does not exist.
  virtual bool HasPlayer() const = 0;
  virtual std::string PlayerName() const = 0;
  virtual std::vector<Member> GroupMembers() const = 0;
  virtual void OpenWhisperInput(const std::string& name) = 0;
  virtual void AddRecentWhisperName(const std::string& name) = 0;
  // Asks the server for the player's profile, so the group list is fresh.
  virtual void RequestSelfLook() = 0;
};

class PopupMenuPane : public Pane, public Singleton<PopupMenuPane> {
 public:
  DECLARE_CLASSINFO()

  static constexpr int kClickMessage = 81;
  static constexpr int kInviteMessage = 82;
  static constexpr int kLeaderMessage = 83;
  static constexpr int kMemberMessage = 84;
  static constexpr int kWhisperMessage = 85;

  PopupMenuPane();
  ~PopupMenuPane() override;

  // The map view's side; null: no player pane, no side panel.
  static void SetWorld(PopupMenuWorld* world);

  // Opens the menu on target with its top-left corner at position (in
  // parent's coordinates), kept inside the parent's visible area.
  static void Open(PopupCharacter* target, Pane* parent, Point position, Pane* sibling);
  static void CloseMenu();
  // The player's group list changed: chooses the group item's text again.
  static void UpdateGroupItems();

  bool OnMouseEvent(Event& event) override;
  bool OnKeyEvent(Event& event) override;
  void Draw() override;

  // Runs item 0 (click), 1 (group request) or 2 (whisper).
  void DoItem(int8_t item);

  bool IsOpen() const { return open_; }
  int8_t Hot() const { return hot_; }
  // The target while its pane lives.
  PopupCharacter* Target() const { return targetPane_.Get() ? target_ : nullptr; }
  const char* ItemText(int i) const { return items_[i]; }
  // The message number of the group item: invite, leader's or member's.
  int GroupItemMessage() const { return groupMessage_; }
  const Rect& Box(int i) const { return boxes_[i]; }
  Pane* Background() { return &background_; }

 private:
  void ChooseGroupItem();
  void SendGroupRequest();
  void SendClick();

  Rect boxes_[4];  // the title, then the three items
  Pane background_;
  PixMap image_;
  bool open_ = false;
  int8_t hot_ = -1;
  PopupCharacter* target_ = nullptr;
  LiveRef<Pane> targetPane_;
  bool targetInGroup_ = false;
  bool playerLeads_ = false;
  const char* items_[3] = {"", "", ""};
  int groupMessage_ = kInviteMessage;
};
