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
#include <string>

#include "core/Geometry.h"
#include "core/LObject.h"
#include "world/HumanPane.h"
#include "world/MapGeometry.h"

class Event;
class MapPane;
class SMove;
class SUserPosition;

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
  // Server packets.
  static constexpr uint8_t kUserPositionOpcode = 0x04;
  static constexpr uint8_t kMoveOpcode = 0x0B;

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

  // Pane and HumanPane.
  Pane* GetParent() const override;
  bool OnMouseEvent(Event& event) override;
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

  // The privilege level the server grants (0 until it says otherwise): it
  // guards the access code and the screenshot stamp.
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
  std::string whisperName_;
  uintptr_t whisperSerial_ = 0;
};
