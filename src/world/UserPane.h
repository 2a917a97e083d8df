#pragma once
// The player's own character on the map: a human pane, one at a time, that
// stands in the map view's object list like every other human and is the
// only map object that talks to the server about movement. A step wish
// becomes a turn request (0x11) or a walk request (0x06); the figure moves
// only when the server confirms the step (0x0B), and every disagreement is
// answered with a resynchronisation request (0x38), after which the server
// states the true cell (0x04). A confirmed step scrolls the map view frame
// by frame from the shared step tables.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "core/Geometry.h"
#include "core/LObject.h"
#include "world/HumanPane.h"
#include "world/MapGeometry.h"
#include "world/UserRecords.h"

class Event;
class MapPane;
class SMove;
class SUserPosition;
class SUserAppearance;
class SStatus;
class SAddInventory;
class SRemoveInventory;
class SAddSpell;
class SRemoveSpell;
class SBlockInput;
class SCheckTime;
class server_pck;

class UserPane : public HumanPane, public Singleton<UserPane> {
 public:
  DECLARE_CLASSINFO()

  // Timer ids beyond the human's own.
  static constexpr uint32_t kStepFrameTimer = 0x1000000;    // A = direction, B = frame interval
  static constexpr uint32_t kRequestStepTimer = 0x1000009;  // A = direction
  static constexpr uint32_t kChaseAttackTimer = 0x100000A;
  static constexpr uint32_t kWhisperTimer = 100;  // A = serial of the kept name, 0 for none
  // The confirmation check has a group of its own, so that the walk
  // group's kills leave it alone.
  static constexpr uint32_t kConfirmationTimer = 0x4000001;
  static constexpr uint32_t kConfirmationDelay = 1000;
  static constexpr uint32_t kAttackInterval = 100;
  static constexpr uint32_t kAllTimerGroups = 0x7FFFFFFF;

  // Client packets.
  static constexpr uint8_t kWalkOpcode = 0x06;
  static constexpr uint8_t kTurnOpcode = 0x11;
  static constexpr uint8_t kAttackOpcode = 0x13;
  static constexpr uint8_t kResyncOpcode = 0x38;
  static constexpr uint8_t kCheckTimeAnswerOpcode = 0x75;

  // Builds the human part with id 0 at (0, 0) facing down without a look,
  // and becomes the map view's player.
  explicit UserPane(MapPane* map);
  ~UserPane() override;

  // The scroll setting ("ScrollLevel") that chooses 4 or 8 frames per
  // step; unset: 0.
  static void SetScrollLevelQuery(std::function<int32_t()> query);
  static int32_t GetScrollLevel();
  // Where a whisper input opens (the chat panels); unset: nowhere.
  static void SetWhisperInputOpener(std::function<void(const char* name)> opener);
  // What a click on the own figure asks for (the bottom bar's profile);
  // unset: nothing.
  static void SetOwnFigureClickHook(std::function<void()> hook);
  // The bottom bar's counter redraw after new base values; unset: none.
  static void SetCounterRedrawHook(std::function<void()> hook);
  // Opens the manufacture dialog for a manual packet unless one is open,
  // answering whether it did; unset: never.
  static void SetManufactureOpener(std::function<bool(const server_pck&)> opener);

  // Pane and HumanPane.
  Pane* GetParent() const override;
  bool OnMouseEvent(Event& event) override;
  // The game screen's key table (UserPaneKeys.cpp): quick slots, chat,
  // gestures, pick-up and the movement keys, which stay unconsumed.
  bool OnKeyEvent(Event& event) override;
  bool HandlePacket(Event& event) override;
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;

  // Walking.
  void RequestStep(int8_t direction);
  void SendTurn(uint8_t direction);
  void SendWalk(uint8_t direction);
  void SendResync();
  void SendAttack();
  void Attack();
  bool OnMove(const SMove& move);
  bool OnUserPosition(const SUserPosition& position);
  void StartStep(int8_t direction);
  void StopStep();
  void SetCell(int32_t x, int32_t y);
  virtual void AdvanceStepFrame(int8_t direction);
  // The figure's pixel offset {y, x} from its starting cell while it
  // steps; {0, 0} otherwise.
  void GetStepOffset(Point& out) const;

  // Opens the whisper input for the name from the next dispatcher pass
  // (timer 100); the name is kept here, so the caller's text may go at
  // once. Null opens it for the last whisperer.
  void PostWhisperInput(const char* name);
  void OpenWhisperInput(const char* name);

  // The key table's lines and senders (UserPaneKeys.cpp). Chat mode 0
  // speaks, 1 shouts, others use the mode as the chat type.
  static constexpr uint8_t kGestureOpcode = 0x1D;
  static constexpr uint8_t kEmoticonOpcode = 0x79;
  static constexpr uint8_t kClickOpcode = 0x43;
  static constexpr Rect kChatLineFrame{444, 94, 456, 524};
  // The text colours of the say line and the shout line.
  static constexpr uint8_t kSayColour = 255, kShoutColour = 69;
  void OpenChatInput(int32_t mode, const char* text, Event* key);
  void OpenEmptyChatInput(int32_t mode, Event* key) { OpenChatInput(mode, nullptr, key); }
  // Chat macro n (0..9); other n do nothing.
  void OpenMacro(int32_t n);
  void OpenWhisperReceiverInput();
  void OpenBlockListenInput();
  void SendGesture(uint8_t gesture);
  // e outside 0..7 becomes 0.
  void SendEmoticon(int32_t emoticon);
  static void SendClickValue(uint16_t value);
  static int8_t KeyToDirection(uint8_t keyCode);
  void StepByKey(uint8_t keyCode) { RequestStep(KeyToDirection(keyCode)); }
  // Records {u16 x, u16 y, u32 id, 5 bytes} after a u16 count at byte 1;
  // the one with the own id places the figure. Answers false.
  bool PlaceSelfFromRecords(const uint8_t* packet, uint32_t length);

  // Records from the server's packets.
  bool OnAppearance(const SUserAppearance& appearance);
  bool OnStatus(const SStatus& status);
  bool OnAddInventory(const SAddInventory& item);
  bool OnRemoveInventory(const SRemoveInventory& item);
  bool OnAddSpell(const SAddSpell& spell);
  bool OnRemoveSpellPacket(const SRemoveSpell& spell);
  bool OnBlockInput(const SBlockInput& block);
  bool OnCheckTime(const SCheckTime& check);
  void ClearInventorySlot(uint8_t slot);

  // The lowest unused inventory slot 1..59 (60 is the gold line), 0 when
  // all are used.
  int32_t FindFreeInventorySlot() const;
  // Copies of the 60 slots or the 72 entries, allocated with MemoryMan
  // (the caller frees them); null after a failure (status 2).
  InventorySlot* CopyInventory();
  void SetInventory(const InventorySlot* slots);
  SpellBookEntry* CopySpellSkillBooks();
  void SetSpellSkillBooks(const SpellBookEntry* entries);
  const InventorySlot& GetInventorySlot(int32_t slot) const { return inventory_[slot - 1]; }
  const SpellBookEntry& GetSpellBookEntry(int32_t entry) const { return spells_[entry - 1]; }

  // The group text: one line per member, '*' for the leader or a space,
  // a space, the name.
  void SetGroupMembers(const char* text);
  int32_t GetGroupMemberCount() const { return groupCount_; }
  const GroupMember& GetGroupMember(int32_t i) const { return group_[i]; }

  const UserStatusValues& GetStatusValues() const { return statusValues_; }
  uint32_t GetStatusKind() const { return statusKind_; }
  uint8_t GetAppearanceByte(int32_t i) const { return appearanceBytes_[i & 1]; }
  bool HoldsInputLock() const { return holdsInputLock_; }

  // The privilege level the server grants, its status kind (0 until it says
  // otherwise): it guards the access code, the screenshot stamp and pasting.
  int32_t GetPrivilegeLevel() const { return privilegeLevel_; }

  MapPane* GetMap() const { return map_; }
  uint8_t GetWalkCounter() const { return walkCounter_; }
  uint8_t GetAcknowledgedWalkCounter() const { return acknowledgedWalkCounter_; }
  uint8_t GetOutstandingWalks() const { return outstandingWalks_; }
  bool IsAwaitingConfirmation() const { return awaitingConfirmation_; }
  Cell GetExpectedCell() const { return expectedCell_; }
  uint32_t GetWalkRoundTrip() const { return walkRoundTrip_; }
  bool IsContinuedStep() const { return continuedStep_; }
  int32_t GetStepFrameCount() const { return stepFrames_; }
  int32_t GetStepFrameIndex() const { return stepFrame_; }
  bool IsChasing() const { return chasing_; }
  void SetChasing(bool on) { chasing_ = on; }
  // The increments of the current step frame, which the map view scrolls
  // by; false while not stepping.
  bool GetStepIncrements(int32_t* ix, int32_t* iy) const;

 private:
  MapPane* LiveMap() const;
  // The record packets' rows of the packet handler.
  bool HandleRecordPacket(const server_pck& packet);
  void Send(const uint8_t* bytes, int16_t length);
  void RunStepFrame(int8_t direction, uint32_t interval);
  // The position check: an unanswered walk request or a cell other than
  // the expected one, a second after the last request or answer, makes one
  // resynchronisation request.
  void CheckConfirmation();
  void ArmConfirmation(uint32_t delay);

  MapPane* map_;
  LiveRef<InputHandler> mapRef_;
  uint32_t lastAttackTime_ = 0;
  uint8_t walkCounter_ = 0;
  uint8_t acknowledgedWalkCounter_ = 0;
  uint32_t walkSentTime_ = 0;
  bool continuedStep_ = false;
  bool awaitingConfirmation_ = false;
  uint32_t confirmationTime_ = 0;
  Cell expectedCell_{0, 0};
  uint8_t outstandingWalks_ = 0;
  uint32_t walkRoundTrip_ = 0;
  bool chasing_ = false;
  int32_t stepFrames_ = 0;
  int32_t stepFrame_ = 0;
  int32_t privilegeLevel_ = 0;
  // The names of the whisper timers not yet fired, by serial.
  std::map<uintptr_t, std::string> whisperNames_;
  uintptr_t whisperSerial_ = 0;

  GroupMember group_[kGroupMemberCount] = {};
  int32_t groupCount_ = 0;
  UserStatusValues statusValues_;
  uint8_t appearanceBytes_[2] = {};
  InventorySlot inventory_[kInventorySlotCount] = {};
  SpellBookEntry spells_[kSpellBookEntryCount] = {};
  uint32_t statusKind_ = 0;
  // The server's input lock must not outlive the pane that took it.
  bool holdsInputLock_ = false;
};
