/*
 * Builds Event records from raw input and link data and sends each through one private Post:
 * handled at once on the dispatcher's main thread, queued from any other thread, and released when
 * no dispatcher exists. A table built at compile time turns scan codes into key codes and modifier
 * bits. Mouse position, button, key and modifier state live in members, so each event carries the
 * state as updated by its own change. The link factory is process-wide and is called once by each
 * constructor to make the owned link and its pool. A timer reposts moves while move repeat is on,
 * and the input lock holds a modal input level.
 */
#include "core/EventMan.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "core/EventDispatcher.h"
#include "core/Seams.h"

namespace {

// Three tables indexed by scan code: the key code without Shift, the key code with Shift, and the
// modifier bit the key sets while held; zero means none.
struct KeyTables {
  std::array<uint8_t, 256> plain{};
  std::array<uint8_t, 256> shifted{};
  std::array<uint8_t, 256> modifier{};
};

// Fills consecutive scan codes from firstScan, one per character of plain, so shifted must be at
// least as long: the first row puts '1' at 0x02 and '=' at 0x0D.
constexpr void Row(KeyTables& t, uint8_t firstScan, const char* plain, const char* shifted) {
  for (int i = 0; plain[i]; ++i) {
    t.plain[firstScan + i] = static_cast<uint8_t>(plain[i]);
    t.shifted[firstScan + i] = static_cast<uint8_t>(shifted[i]);
  }
}

constexpr void Same(KeyTables& t, uint8_t scan, uint8_t code) { t.plain[scan] = t.shifted[scan] = code; }

// Key codes by scan code (0x80 added for extended keys), US layout.
constexpr KeyTables MakeKeyTables() {
  KeyTables t{};
  Row(t, 0x02, "1234567890-=", "!@#$%^&*()_+");
  Row(t, 0x10, "qwertyuiop[]", "QWERTYUIOP{}");
  Row(t, 0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~");
  Row(t, 0x2B, "\\", "|");
  Row(t, 0x2C, "zxcvbnm,./", "ZXCVBNM<>?");
  Row(t, 0x47, "789-456+1230.", "789-456+1230.");
  Same(t, 0x01, 0x1B);
  Same(t, 0x0E, 0x08);
  Same(t, 0x0F, 0x09);
  Same(t, 0x1C, 0x0D);
  Same(t, 0x9C, 0x0D);
  Same(t, 0x39, ' ');
  Same(t, 0x37, '*');
  Same(t, 0xB5, '/');
  // Scans 0x3B to 0x44 get codes 0x85 to 0x8E in order, so scan 0x3E gets 0x88, which is kKeyF4.
  for (int i = 0; i < 10; ++i) Same(t, static_cast<uint8_t>(0x3B + i), static_cast<uint8_t>(0x85 + i));
  Same(t, 0x57, 0x8F);
  Same(t, 0x58, 0x90);
  Same(t, 0xC8, 0x81);
  Same(t, 0xD0, 0x83);
  Same(t, 0xCB, 0x80);
  Same(t, 0xCD, 0x82);
  Same(t, 0xD3, 0x84);
  Same(t, 0xC7, 0x91);
  Same(t, 0xCF, 0x92);
  Same(t, 0xC9, 0x93);
  Same(t, 0xD1, 0x94);
  // A scan and the same scan plus 0x80 set one modifier bit; 0x2A and 0x36 both set kModShift.
  t.modifier[0x38] = t.modifier[0xB8] = kModAlt;
  t.modifier[0x1D] = t.modifier[0x9D] = kModCtrl;
  t.modifier[0x2A] = t.modifier[0x36] = kModShift;
  return t;
}

// Built at compile time, so lookups need no start-up step.
constexpr KeyTables kKeys = MakeKeyTables();

}  // namespace

// A scan with no entry yields 0, and the posting methods then post nothing.
uint8_t EventMan::KeyCodeOfScan(uint8_t scan, bool shifted) { return shifted ? kKeys.shifted[scan] : kKeys.plain[scan]; }

namespace {
// A function-local static made on first use, so it can be set or tested from any static
// initializer before an EventMan exists.
EventMan::LinkFactory& EventManLinkFactory() {
  static EventMan::LinkFactory factory;
  return factory;
}
}  // namespace

EventMan::LinkFactory EventMan::SetLinkFactory(LinkFactory factory) {
  // The old factory is moved out before the new one is assigned, so the caller gets it back whole.
  LinkFactory previous = std::move(EventManLinkFactory());
  EventManLinkFactory() = std::move(factory);
  return previous;
}

EventMan::EventMan() {
  // Without a factory there is no link and no pool, so PostReceived posts nothing.
  if (!EventManLinkFactory()) return;
  const MadeLink made = EventManLinkFactory()(*this);
  link_ = made.link;
  if (made.pool) SetPacketBufferPool(made.pool);
}

EventMan::~EventMan() {
  // The move-repeat timer is stopped before any member is torn down.
  KillAllTimers();
  // The pool goes with the link.
  pool_ = nullptr;
  delete link_;
  link_ = nullptr;
}

bool EventMan::SetLink(MadeLink made) {
  // Installing the link already held succeeds without change; going on would delete the new link.
  if (made.link == link_) return true;
  const EventDispatcher* d = EventDispatcher::GetInstance();
  // Refused while the dispatcher handles data from the current pool, because deleting the link
  // takes that pool with it.
  if (d && d->HandlesLinkDataOf(pool_)) return false;
  LObject* old = link_;
  link_ = made.link;
  pool_ = made.pool;
  // Deleted only once the new link and pool are in place.
  delete old;
  return true;
}

void EventMan::Post(Event& event) {
  EventDispatcher* d = EventDispatcher::GetInstance();
  if (!d) {
    // With no dispatcher the event is dropped and its owned data, such as a link buffer, are
    // released here.
    event.ReleaseOwned();
    return;
  }
  // On the main thread the handlers run before Post returns.
  if (d->IsMainThread()) {
    d->DispatchNow(event);
  } else {
    d->Enqueue(event);  // the queued copy owns the buffers now
  }
}

// --- Mouse ----------------------------------------------------------------

void EventMan::MakeMouse(Event& e, int8_t kind, uint32_t time) const {
  // Position and modifiers come from the members, so a button event shows the button bits as its
  // own press or release left them.
  e.kind = kind;
  e.v = v_;
  e.h = h_;
  e.modifiers = modifiers_;
  e.time = time;
}

void EventMan::PostMouseMove(int32_t v, int32_t h, uint32_t time) {
  v_ = v;
  h_ = h;
  Event e;
  MakeMouse(e, kMouseMove, time);
  Post(e);
}

void EventMan::Press(bool left, uint32_t time) {
  // Set before the event is built, so a down event already shows its own button.
  heldButtons_ |= left ? 1u : 2u;
  modifiers_ |= left ? kModLeftButton : kModRightButton;
  uint32_t dh = static_cast<uint32_t>(std::abs(h_ - lastPressH_));
  uint32_t dv = static_cast<uint32_t>(std::abs(v_ - lastPressV_));
  // A double click needs a pending single press of the same button, less than doubleClickTime_
  // since it, and a summed move of at most kDoubleClickSlop: a press at (100,200) at 500 and
  // another at (101,201) at 900 give 1+1=2 and 400 < 1000.
  bool isDouble = lastPressPending_ && lastPressLeft_ == left && time - lastPressTime_ < doubleClickTime_ &&
                  dh + dv <= static_cast<uint32_t>(kDoubleClickSlop);
  Event e;
  if (isDouble) {
    // A third press starts a new pair.
    lastPressTime_ = 0;
    lastPressPending_ = false;
    MakeMouse(e, left ? kLeftDoubleClick : kRightDoubleClick, time);
  } else {
    // This single press becomes the one the next press may pair with.
    lastPressLeft_ = left;
    lastPressPending_ = true;
    lastPressV_ = v_;
    lastPressH_ = h_;
    lastPressTime_ = time;
    MakeMouse(e, left ? kLeftDown : kRightDown, time);
  }
  Post(e);
}

void EventMan::Release(bool left, uint32_t time) {
  // Cleared before the event, so the up event no longer shows the released button.
  heldButtons_ &= left ? ~1u : ~2u;
  modifiers_ &= static_cast<uint8_t>(~(left ? kModLeftButton : kModRightButton));
  Event e;
  MakeMouse(e, left ? kLeftUp : kRightUp, time);
  Post(e);
}

void EventMan::PostLeftDown(uint32_t time) { Press(true, time); }
void EventMan::PostRightDown(uint32_t time) { Press(false, time); }
void EventMan::PostLeftUp(uint32_t time) { Release(true, time); }
void EventMan::PostRightUp(uint32_t time) { Release(false, time); }

void EventMan::PostWheel(int32_t delta, uint32_t time) {
  Event e;
  MakeMouse(e, kWheel, time);
  // Integer division truncates toward zero: 240 gives 2, -360 gives -3, and 60 gives 0 but still
  // posts.
  e.wheelSteps = delta / 120;
  Post(e);
}

void EventMan::SetMousePosition(int32_t v, int32_t h) {
  // Clamped to the screen range: (500, -3) becomes (479, 0).
  v = std::clamp(v, 0, 479);
  h = std::clamp(h, 0, 639);
  // A position unchanged after clamping posts nothing and leaves the system cursor alone.
  if (v == v_ && h == h_) return;
  v_ = v;
  h_ = h;
  if (hooks_.moveSystemCursor) hooks_.moveSystemCursor(v, h);
  EventDispatcher* d = EventDispatcher::GetInstance();
  Event e;
  MakeMouse(e, kMouseMove, d ? d->Now() : 0);
  Post(e);
}

// --- Keyboard -------------------------------------------------------------

void EventMan::PostKeyDown(uint8_t scan, uint32_t composing, uint32_t time, uint32_t) {
  // Bit 7 of a key's state marks it held; IsKeyDown and GetArrowKeys read it.
  keyState_[scan] |= 0x80;
  // Added before the lookup, so Shift applies at once; modifier scans have no key code and post no
  // event.
  modifiers_ |= kKeys.modifier[scan];
  uint8_t code = KeyCodeOfScan(scan, (modifiers_ & kModShift) != 0);
  // The hook runs in addition to the key event, which is still posted.
  if (code == kKeyF4 && (modifiers_ & kModAlt) && hooks_.onAltF4) hooks_.onAltF4();
  if (!code) return;
  Event e;
  e.kind = kKeyDown;
  e.keyCode = code;
  e.modifiers = modifiers_;
  e.time = time;
  e.composing = composing;
  Post(e);
}

void EventMan::PostKeyUp(uint8_t scan, uint32_t) {
  // A key-up posts no event; it only clears the held bit and the key's modifier.
  keyState_[scan] &= 0x7F;
  modifiers_ &= static_cast<uint8_t>(~kKeys.modifier[scan]);
}

void EventMan::PostImeKey(uint8_t scan, uint32_t composing, uint32_t time, uint32_t) {
  // Unlike PostKeyDown, leaves key state and modifiers untouched.
  uint8_t code = KeyCodeOfScan(scan, (modifiers_ & kModShift) != 0);
  if (!code) return;
  Event e;
  e.kind = kImeKey;
  e.keyCode = code;
  e.modifiers = modifiers_;
  e.time = time;
  e.composing = composing;
  Post(e);
}

uint32_t EventMan::GetArrowKeys() const {
  // Up and Left held together give 8 | 1 = 9.
  return (IsKeyDown(0xC8) ? 8u : 0u) | (IsKeyDown(0xCD) ? 4u : 0u) | (IsKeyDown(0xD0) ? 2u : 0u) |
         (IsKeyDown(0xCB) ? 1u : 0u);
}

// --- Text and the input method --------------------------------------------

void EventMan::PostChar(char ch, uint32_t time) {
  Event e;
  e.kind = kText;
  e.modifiers = modifiers_;
  e.time = time;
  e.fromIme = 0;
  e.SetText(&ch, 1);
  e.isComposition = 0;
  Post(e);
}

void EventMan::PostImeText(const char* text, size_t size, uint32_t time) {
  // Null or empty input-method text posts nothing, while PostComposition posts even an empty
  // string.
  if (!text || size == 0) return;
  Event e;
  e.kind = kText;
  e.modifiers = modifiers_;
  e.time = time;
  e.fromIme = 1;
  e.SetText(text, size);
  e.isComposition = 0;
  Post(e);
}

void EventMan::PostComposition(const char* text, size_t size, uint32_t time) {
  Event e;
  e.kind = kCompositionString;
  e.time = time;
  e.fromIme = 1;
  e.SetText(text, size);
  e.isComposition = 1;
  Post(e);
}

void EventMan::PostCompositionStart(uint32_t time) {
  Event e;
  e.kind = kCompositionStart;
  e.time = time;
  Post(e);
}

void EventMan::PostCompositionEnd(uint32_t time) {
  Event e;
  e.kind = kCompositionEnd;
  e.time = time;
  Post(e);
}

void EventMan::PostImeOpenStatus(uint32_t open, uint32_t time) {
  Event e;
  e.kind = kImeOpenStatus;
  e.open = open;
  e.time = time;
  Post(e);
}

void EventMan::PostCandidateList(void* block, uint32_t bytes, uint32_t time) {
  Event e;
  e.kind = kCandidateList;
  e.time = time;
  e.candidates = block;
  e.candidateBytes = bytes;
  Post(e);
}

void EventMan::PostCloseCandidates(uint32_t time) {
  Event e;
  e.kind = kCandidatesClosed;
  e.time = time;
  Post(e);
}

// --- Link data ------------------------------------------------------------

EventMan::LinkPost EventMan::PostReceived(const uint8_t* data, int32_t length, bool text) {
  if (!data || length <= 0 || !pool_) return LinkPost::Nothing;
  EventDispatcher* d = EventDispatcher::GetInstance();
  // Bounds apply only off the main thread, since main-thread posts are handled at once and never
  // queue: with 100 bytes under 16 MiB queued, a 200-byte frame gets TooManyBytes.
  if (d && !d->IsMainThread()) {
    if (d->QueuedCount() >= kLinkQueueLimit) return LinkPost::TooManyEvents;
    if (d->QueuedBufferBytes() + static_cast<size_t>(length) > kLinkQueueByteLimit) return LinkPost::TooManyBytes;
  }
  // Room for the bytes and the NUL written behind them; only the caller's
  // `length` bytes are read.
  uint8_t* buffer = pool_->TakeBuffer(static_cast<size_t>(length) + 1);
  if (!buffer) return LinkPost::Nothing;
  std::memcpy(buffer, data, static_cast<size_t>(length));
  buffer[length] = 0;
  Event e;
  e.kind = kLinkData;
  e.isText = text ? 1 : 0;
  e.notice = 0;
  e.buffer = buffer;
  e.bufferPool = pool_;
  // The length excludes the NUL behind the bytes.
  e.length = length;
  e.packet = nullptr;
  Post(e);
  return LinkPost::Posted;
}

bool EventMan::PostReceivedPacket(const uint8_t* data, int32_t length) {
  return PostReceived(data, length, false) == LinkPost::Posted;
}

bool EventMan::PostReceivedText(const uint8_t* data, int32_t length) {
  return PostReceived(data, length, true) == LinkPost::Posted;
}

void EventMan::PostLinkNotice(uint8_t code) {
  Event e;
  e.kind = kLinkData;
  // A notice is a link-data event with only the code and no buffer.
  e.notice = code;
  Post(e);
}

void EventMan::PostEvent(Event& event) { Post(event); }

// --- Mouse-move repeat and the input lock ---------------------------------

void EventMan::StartMoveRepeat() {
  moveRepeat_ = true;
  SetTimer(kMoveRepeatTimer, kMoveRepeatMs);
}

void EventMan::StopMoveRepeat() {
  moveRepeat_ = false;
  // Kills every timer of this manager, not only the repeat one.
  KillAllTimers();
}

bool EventMan::OnTimer(uint32_t id, uintptr_t, uintptr_t) {
  // Other ids are not this manager's, and a tick after StopMoveRepeat is ignored.
  if (id != kMoveRepeatTimer || !moveRepeat_) return false;
  EventDispatcher* d = EventDispatcher::GetInstance();
  // Without a dispatcher the timer is not re-armed, so repeat stops until restarted.
  if (!d) return true;
  Event e;
  MakeMouse(e, kMouseMove, d->Now());
  Post(e);
  SetTimer(kMoveRepeatTimer, kMoveRepeatMs);
  return true;
}

void EventMan::LockInput() {
  lockFlags_ |= 1;
  // Held buttons get their up events first, with time 0, so handlers see each press end before
  // input is locked.
  if (heldButtons_ & 1) PostLeftUp(0);
  if (heldButtons_ & 2) PostRightUp(0);
  if (hooks_.setCursorShape) hooks_.setCursorShape(2);
  // Taken anew, so that a lock set again after the dispatcher was replaced
  // holds the new one.
  lockHold_.Release();
  lockHold_.Hold(kLockedInputLevel);
}

void EventMan::UnlockInput() {
  lockFlags_ &= ~1u;
  if (hooks_.setCursorShape) hooks_.setCursorShape(0);
  lockHold_.Release();
}

// Each seam reports whether its service is in place, false also when no EventMan exists.
QV_SEAM("EventMan.onAltF4", [] {
  EventMan* m = EventMan::GetInstance();
  return m && m->GetHooks().onAltF4;
});
QV_SEAM("EventMan.setCursorShape", [] {
  EventMan* m = EventMan::GetInstance();
  return m && m->GetHooks().setCursorShape;
});
QV_SEAM("EventMan.moveSystemCursor", [] {
  EventMan* m = EventMan::GetInstance();
  return m && m->GetHooks().moveSystemCursor;
});
QV_SEAM("EventMan.linkFactory", [] { return bool(EventManLinkFactory()); });
