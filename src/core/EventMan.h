#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

#include "core/Event.h"
#include "core/Geometry.h"
#include "core/LObject.h"
#include "core/ModalInputHold.h"
#include "core/TimerHandler.h"

// Turns already-translated input (positions, scan codes, characters, input
// method notices) and received link data into Event records and hands each to
// the dispatcher: at once on the main thread, through the queue from any
// other. Keeps the state this needs: mouse position, held buttons, key
// states, modifiers and the double-click memory.
class EventMan : public TimerHandler, public Singleton<EventMan> {
 public:
  static constexpr uint32_t kDoubleClickTime = 1000;
  static constexpr int32_t kDoubleClickSlop = 2;
  static constexpr uint32_t kMoveRepeatMs = 20;
  static constexpr uint32_t kMoveRepeatTimer = 0;
  static constexpr int32_t kLockedInputLevel = 65535;
  static constexpr uint8_t kKeyF4 = 0x88;

  // Services of other parts of the program, joined at start-up.
  struct Hooks {
    std::function<void()> onAltF4;                      // set the quit flag, ask the window to close
    std::function<void(int32_t shape)> setCursorShape;  // the software cursor
    std::function<void(int32_t v, int32_t h)> moveSystemCursor;
  };

  // The one link object, which the event manager owns: made by the factory
  // that start-up installs (core knows nothing of the link classes), which
  // also opens and publishes it. Without a factory there is no link.
  struct MadeLink {
    LObject* link = nullptr;           // deleted with the event manager
    PacketBufferPool* pool = nullptr;  // the link's pool, for received data
  };
  using LinkFactory = std::function<MadeLink(EventMan& owner)>;
  // Returns the factory it replaces.
  static LinkFactory SetLinkFactory(LinkFactory factory);

  EventMan();
  ~EventMan() override;
  EventMan(const EventMan&) = delete;
  EventMan& operator=(const EventMan&) = delete;

  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;

  void SetHooks(Hooks hooks) { hooks_ = std::move(hooks); }
  const Hooks& GetHooks() const { return hooks_; }
  // The pool of the link, from which received data get their buffers.
  void SetPacketBufferPool(PacketBufferPool* pool) { pool_ = pool; }
  PacketBufferPool* GetPacketBufferPool() const { return pool_; }
  LObject* GetOwnedLink() const { return link_; }
  // Puts another link, made and published as the factory makes one, in
  // place of the current one, which is deleted (its received data still
  // queued go with its pool). Refused, with nothing changed and the new link
  // still the caller's, while data of the current link are being handled:
  // their buffer goes back to its pool once their handler returns.
  bool SetLink(MadeLink made);

  // Mouse.
  void PostMouseMove(int32_t v, int32_t h, uint32_t time);
  void PostLeftDown(uint32_t time);
  void PostRightDown(uint32_t time);
  void PostLeftUp(uint32_t time);
  void PostRightUp(uint32_t time);
  void PostWheel(int32_t delta, uint32_t time);
  // The last press pairs with no later one: it began a drag, not a click.
  void ForgetPress() {
    lastPressPending_ = false;
    lastPressTime_ = 0;
  }
  // Keyboard: scan codes with 0x80 added for extended keys.
  void PostKeyDown(uint8_t scan, uint32_t composing, uint32_t time, uint32_t virtualKey = 0);
  void PostKeyUp(uint8_t scan, uint32_t time);
  void PostImeKey(uint8_t scan, uint32_t composing, uint32_t time, uint32_t virtualKey = 0);
  // Text: exactly `size` bytes are read from `text`.
  void PostChar(char ch, uint32_t time);
  void PostImeText(const char* text, size_t size, uint32_t time);
  void PostComposition(const char* text, size_t size, uint32_t time);
  void PostCompositionStart(uint32_t time);
  void PostCompositionEnd(uint32_t time);
  void PostImeOpenStatus(uint32_t open, uint32_t time);
  // The event takes over the MemoryMan block.
  void PostCandidateList(void* block, uint32_t bytes, uint32_t time);
  void PostCloseCandidates(uint32_t time);
  // Link data. False when nothing was posted: no bytes, no buffer, or,
  // from another thread, a main-thread queue already at one of the flood
  // bounds (a link that floods a lagging main loop): kLinkQueueLimit events,
  // or kLinkQueueByteLimit bytes of link data with this one. Either bound
  // alone leaves a hole: 8,192 frames of 64 KB are 512 MiB, and a few
  // thousand tiny frames are no memory at all but a long stall. 16 MiB is a
  // few seconds of the busiest server traffic, and 256 of the largest frames.
  static constexpr size_t kLinkQueueLimit = 8192;
  static constexpr size_t kLinkQueueByteLimit = size_t{16} << 20;
  enum class LinkPost { Posted, Nothing, TooManyEvents, TooManyBytes };
  LinkPost PostReceived(const uint8_t* data, int32_t length, bool text);
  bool PostReceivedPacket(const uint8_t* data, int32_t length);
  bool PostReceivedText(const uint8_t* data, int32_t length);
  void PostLinkNotice(uint8_t code);
  void PostEvent(Event& event);

  Point GetMousePosition() const { return Point{v_, h_}; }
  Point& GetMousePosition(Point& out) const { return out = GetMousePosition(); }
  uint8_t GetModifiers() const { return modifiers_; }
  uint8_t& GetModifiers(uint8_t& out) const { return out = modifiers_; }
  // Bit 3 Up, bit 2 Right, bit 1 Down, bit 0 Left.
  uint32_t GetArrowKeys() const;
  void SetMousePosition(int32_t v, int32_t h);

  void StartMoveRepeat();
  void StopMoveRepeat();

  // The lock is one entry of the dispatcher's input level: releasing it
  // never lowers a level the screen fade or a modal window still holds, and
  // a fade ending never lifts a lock. It does not nest.
  void LockInput();
  void UnlockInput();
  bool IsInputLocked() const { return (lockFlags_ & 1) != 0; }
  uint32_t HeldButtons() const { return heldButtons_; }
  bool IsKeyDown(uint8_t scan) const { return (keyState_[scan] & 0x80) != 0; }

  static uint8_t KeyCodeOfScan(uint8_t scan, bool shifted);

 private:
  void Post(Event& event);
  void Press(bool left, uint32_t time);
  void Release(bool left, uint32_t time);
  void MakeMouse(Event& e, int8_t kind, uint32_t time) const;

  Hooks hooks_;
  LObject* link_ = nullptr;
  PacketBufferPool* pool_ = nullptr;
  int32_t v_ = 0;
  int32_t h_ = 0;
  bool moveRepeat_ = false;
  uint32_t doubleClickTime_ = kDoubleClickTime;
  bool lastPressLeft_ = false;
  bool lastPressPending_ = false;  // a single press that a second one may pair with
  int32_t lastPressV_ = 0;
  int32_t lastPressH_ = 0;
  uint32_t lastPressTime_ = 0;
  uint8_t keyState_[256] = {};
  uint8_t modifiers_ = 0;
  uint32_t lockFlags_ = 0;
  ModalInputHold lockHold_;
  uint32_t heldButtons_ = 0;
};
