// The character popup menu.
#include "panes/PopupMenuPane.h"

#include "core/Event.h"
#include "core/Language.h"
#include "core/Seams.h"
#include "link/Socket.h"
#include "packet/Opcodes.h"
#include "packet/pck_writer.h"
#include "panes/GUI.h"
#include "panes/LayoutNames.h"
#include "panes/ScreenPane.h"

// One menu pane, found through GetInstance and created on the first Open, is reused for each
// target. Open closes any earlier opening, binds the target and a live reference to its character
// pane, and refreshes the group item. It then attaches the background under the menu and moves
// both to stay inside the parent's visible area. A mouse move picks the hot item from boxes 1 to
// 3, a left press runs it through DoItem, and every press or key closes the menu. Click and group
// items send packets on the current link; whisper and group data come from the world given to
// SetWorld.
const ClassInfo PopupMenuPane::classInfo(nullptr, &Pane::classInfo);

namespace {

PopupMenuWorld* g_popupWorld = nullptr;

bool PopupInside(const Rect& r, int32_t v, int32_t h) { return r.left <= h && h < r.right && r.top <= v && v < r.bottom; }

void PopupSend(const pck_writer& w, const uint8_t* buffer) {
  Socket* link = Socket::GetLink();
  if (!link || !w.Ok()) return;
  link->SendPacket(buffer, static_cast<int16_t>(w.Length()));
}

}  // namespace

// Without a GUI the constructor returns early, and the boxes, the background picture and the empty
// item texts keep their defaults.
PopupMenuPane::PopupMenuPane() : Pane(4, 0), background_(1, 0) {
  GUI* gui = GUI::GetInstance();
  if (!gui) return;
  gui->LoadLayout(layout_file::kPopupMenu);
  Rect r;
  Resize(*gui->GetControlRect(&r, "Noname"));
  background_.Resize(*BoundsRect());
  gui->LoadControlImage(0, &image_, "Noname");
  const char* const names[4] = {"Box0", "Box1", "Box2", "Box3"};
  for (int i = 0; i < 4; ++i) boxes_[i] = *gui->GetControlRect(&r, names[i]);

  // The layout's picture is drawn once into the background pane; the menu pane itself is filled
  // black here, and Draw paints over it.
  if (image_.pBaseAddr) {
    background_.BeginDraw();
    background_.DrawPixMap(&image_, &image_.bounds, background_.BoundsRect(), 0, 0);
    background_.EndDraw();
  }
  BeginDraw();
  SetForeColorRGB(0, 0, 0);
  FillRect(BoundsRect());
  EndDraw();

  items_[0] = Language::GetMessage(kClickMessage);
  items_[1] = Language::GetMessage(kInviteMessage);
  items_[2] = Language::GetMessage(kWhisperMessage);
}

PopupMenuPane::~PopupMenuPane() {
  if (open_) {
    Detach();
    UnregisterInput();
    background_.Detach();
  }
}

void PopupMenuPane::SetWorld(PopupMenuWorld* world) { g_popupWorld = world; }

void PopupMenuPane::Open(PopupCharacter* target, Pane* parent, Point position, Pane* sibling) {
  PopupMenuPane* menu = GetInstance();
  if (!menu) menu = new PopupMenuPane;
  // Closing first detaches a menu still open on another target, so the attaches below never happen
  // twice.
  CloseMenu();
  menu->target_ = target;
  menu->targetPane_ = LiveRef<Pane>(target ? target->CharacterPane() : nullptr);
  if (g_popupWorld) g_popupWorld->RequestSelfLook();
  menu->ChooseGroupItem();

  Rect r = *menu->BoundsRect();
  menu->background_.Attach(r, nullptr, parent);
  menu->Attach(r, sibling, parent);
  menu->RegisterInput(sibling, parent);

  // Example: a 100-wide menu placed at h 600, with the visible right edge at 640, would end at
  // 700, so it moves 60 left to span 540 to 640. The bottom is handled the same way; only overflow
  // past the right or bottom edge is corrected.
  r = Rect{r.top + position.v, r.left + position.h, r.bottom + position.v, r.right + position.h};
  if (parent) {
    Rect visible;
    parent->GetVisibleRect(&visible);
    if (r.right > visible.right) {
      const int32_t d = r.right - visible.right;
      r.left -= d;
      r.right -= d;
    }
    if (r.bottom > visible.bottom) {
      const int32_t d = r.bottom - visible.bottom;
      r.top -= d;
      r.bottom -= d;
    }
  }
  menu->background_.SetFrame(r);
  menu->SetFrame(r);
  menu->open_ = true;
  menu->hot_ = -1;
}

void PopupMenuPane::CloseMenu() {
  PopupMenuPane* menu = GetInstance();
  if (!menu || !menu->open_) return;
  menu->Detach();
  menu->UnregisterInput();
  menu->open_ = false;
  menu->target_ = nullptr;
  menu->targetPane_ = LiveRef<Pane>();
  menu->background_.Detach();
}

void PopupMenuPane::UpdateGroupItems() {
  if (PopupMenuPane* menu = GetInstance()) menu->ChooseGroupItem();
}

void PopupMenuPane::ChooseGroupItem() {
  PopupCharacter* target = Target();
  // Without a live target or a player, the previous flags and item text stay as they were.
  if (!target || !g_popupWorld || !g_popupWorld->HasPlayer()) return;
  targetInGroup_ = false;
  playerLeads_ = false;
  const std::string name = target->Name();
  const std::string self = g_popupWorld->PlayerName();
  int hits = 0;
  // The walk stops once both the target and the player as leader have been seen; an entry that
  // matches the target's name is never also tested as the leader.
  for (const PopupMenuWorld::Member& m : g_popupWorld->GroupMembers()) {
    if (m.name == name) {
      targetInGroup_ = true;
      ++hits;
    } else if (m.leader && m.name == self) {
      playerLeads_ = true;
      ++hits;
    }
    if (hits >= 2) break;
  }
  const int message = targetInGroup_ ? (playerLeads_ ? kLeaderMessage : kMemberMessage) : kInviteMessage;
  groupMessage_ = message;
  items_[1] = Language::GetMessage(message);
}

bool PopupMenuPane::OnMouseEvent(Event& event) {
  const bool inside = PopupInside(*BoundsRect(), event.v, event.h);
  switch (event.kind) {
    case kMouseMove: {
      if (!inside) {
        if (hot_ != -1) {
          hot_ = -1;
          Invalidate(nullptr);
        }
        return false;
      }
      int8_t hot = -1;
      // Boxes 1 to 3 hold the items, so hot is the item index 0 to 2, one less than its box.
      for (int8_t i = 0; i < 3 && hot == -1; ++i)
        if (PopupInside(boxes_[i + 1], event.v, event.h)) hot = i;
      if (hot != hot_) {
        hot_ = hot;
        Invalidate(nullptr);
      }
      if (ScreenPane* screen = ScreenPane::GetInstance()) screen->SetCursorShape(hot_ != -1 ? 1 : 0);
      return true;
    }
    case kLeftDown: {
      bool handled = false;
      if (inside && hot_ != -1) {
        DoItem(hot_);
        handled = true;
      }
      // Any left press closes the menu. It counts as handled only when it ran an item, so a press
      // outside the menu still reaches the panes behind.
      CloseMenu();
      return handled;
    }
    case kRightDown:
      CloseMenu();
      return false;
    default:
      return false;
  }
}

bool PopupMenuPane::OnKeyEvent(Event&) {
  // The key still reaches the panes behind.
  CloseMenu();
  return false;
}

void PopupMenuPane::DoItem(int8_t item) {
  PopupCharacter* target = Target();
  switch (item) {
    case 0:
      if (target) SendClick();
      break;
    case 1:
      if (target) SendGroupRequest();
      break;
    case 2:
      if (target && g_popupWorld && g_popupWorld->HasPlayer()) {
        const std::string name = target->Name();
        g_popupWorld->OpenWhisperInput(name);
        g_popupWorld->AddRecentWhisperName(name);
      }
      break;
    default:
      break;
  }
}

void PopupMenuPane::SendClick() {
  uint8_t buffer[8];
  pck_writer w(buffer);
  // Six bytes: the opcode, 1, then the target's 32-bit object id. A writer that does not report Ok
  // sends nothing.
  w.PutU8(ClientOp::Click);
  w.PutU8(1);
  w.PutU32(target_->ObjectId());
  PopupSend(w, buffer);
}

void PopupMenuPane::SendGroupRequest() {
  // {0x2E, 2, name length, name, 0}: the name's terminator goes too.
  uint8_t buffer[260];
  pck_writer w(buffer);
  // After the two leading bytes, the 260-byte buffer holds a length byte, up to 255 name bytes and
  // the trailing zero.
  w.PutU8(ClientOp::GroupRequest);
  w.PutU8(2);
  w.PutString8(target_->Name());
  w.PutU8(0);
  PopupSend(w, buffer);
}

void PopupMenuPane::Draw() {
  SetForeColorRGB(0x44, 0x44, 0x44);
  for (const Rect& b : boxes_) FillRect(&b);
  if (hot_ >= 0 && hot_ < 3) {
    SetForeColorRGB(0xBB, 0xBB, 0xBB);
    FillRect(&boxes_[hot_ + 1]);
  }
  SetForeColorRGB(0xFF, 0xFF, 0xFF);
  if (PopupCharacter* target = Target()) {
    const std::string name = target->Name();
    // Example: a 4-byte name starts 6 * 4 = 24 pixels in; a 14-byte name gives (12 - 14) / 2 = -1
    // and starts 6 pixels left of the title box.
    const int32_t n = static_cast<int32_t>(name.size());
    // Centred in twelve half-width cells; a longer name starts left of them.
    MovePenTo(boxes_[0].left + 6 * ((12 - n) / 2), boxes_[0].bottom - 1);
    DrawText(name.c_str(), n, 0, 0);
  }
  for (int k = 0; k < 3; ++k) {
    // Each item is drawn one cell in from its box's left and one pixel above its bottom, like the
    // title.
    MovePenTo(boxes_[k + 1].left + 6, boxes_[k + 1].bottom - 1);
    DrawText(items_[k], static_cast<int32_t>(std::string(items_[k]).size()), 0, 0);
  }
}

// The seam reports whether SetWorld has been given a world.
QV_SEAM("PopupMenuWorld", [] { return g_popupWorld != nullptr; });
