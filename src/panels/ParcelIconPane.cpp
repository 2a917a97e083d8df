// The parcel and mail notice: the status byte, the blink chain, the parcel
// request and the mail half's board button.
#include "panels/ParcelIconPane.h"

#include "core/Event.h"
#include "display/ImageLib.h"
#include "packet/Opcodes.h"
#include "packet/SStatus.h"
#include "panels/PanelSupport.h"
#include "panels/WindowButtonsPane.h"

const ClassInfo ParcelIconPane::classInfo(nullptr, &Pane::classInfo);

namespace {
constexpr uint8_t kParcelFlagPlain = 0x01;
constexpr uint8_t kParcelFlagExtra = 0x04;
// The parts of a status payload before part 0x04, by flag, and their sizes.
constexpr struct {
  uint8_t flag;
  int32_t size;
} kParcelStatusParts[] = {{0x20, 32}, {0x10, 8}, {0x08, 24}};
constexpr int32_t kParcelFirstPart = 2;
constexpr int32_t kParcelByteInPart = 5;

bool ParcelInside(const Rect& r, int32_t v, int32_t h) {
  return v >= r.top && v < r.bottom && h >= r.left && h < r.right;
}
}  // namespace

ParcelIconPane::ParcelIconPane(Pane* parent) : Pane(1, 0) {
  if (!parent) parent = panels::FloatingParent();
  Attach(kFrame, nullptr, parent);
  RegisterInput(nullptr, parent);
}

ParcelIconPane::~ParcelIconPane() {
  KillAllTimers();
  if (TreeFlags() & kInTree) Detach();
  if (TreeFlags() & kRegistered) UnregisterInput();
}

int32_t ParcelIconPane::NoticeOffset(uint8_t sectionFlags) {
  if (!(sectionFlags & kParcelFlagPlain) || !(sectionFlags & kParcelFlagExtra)) return -1;
  int32_t offset = kParcelFirstPart + kParcelByteInPart;
  for (const auto& part : kParcelStatusParts)
    if (sectionFlags & part.flag) offset += part.size;
  return offset;
}

bool ParcelIconPane::HandlePacket(Event& event) {
  if (event.buffer && event.length > 0 && event.buffer[0] == SStatus::kOpcode)
    OnStatus(event.buffer, static_cast<uint32_t>(event.length));
  // The other panels read the same status.
  return false;
}

void ParcelIconPane::OnStatus(const uint8_t* payload, uint32_t length) {
  // Without its flags byte the payload says nothing.
  if (length < 2) return;
  const int32_t offset = NoticeOffset(payload[1]);
  if (offset < 0) {
    parcel_ = 0;
    mail_ = 0;
  } else {
    // A payload that ends before the byte clears nothing and reads nothing.
    if (static_cast<uint32_t>(offset) >= length) return;
    const uint8_t notice = payload[offset];
    if (!parcel_ && !mail_ && notice != 0) {
      // A chain still armed from a notice that just went off would blink
      // beside the new one: one chain only.
      KillAllTimers();
      SetTimer(kBlinkTimer, kBlinkMs);
    }
    if (notice & 0x0F) parcel_ = 1;
    if (notice & 0xF0) mail_ = 1;
  }
  Invalidate(nullptr);
}

bool ParcelIconPane::OnTimer(uint32_t id, uintptr_t, uintptr_t) {
  if (id != kBlinkTimer) return false;
  phase_ = phase_ ? 0 : 1;
  Invalidate(nullptr);
  if (parcel_ || mail_) SetTimer(kBlinkTimer, kBlinkMs);
  return true;
}

void ParcelIconPane::TakeParcel() {
  const uint8_t packet[1] = {ClientOp::ParcelRequest};
  panels::SendPacket(packet, 1);
  parcel_ = 0;
  Invalidate(nullptr);
}

bool ParcelIconPane::OnMouseEvent(Event& event) {
  if (event.kind == kLeftDown) return ParcelInside(*BoundsRect(), event.v, event.h);
  if (event.kind != kLeftUp) return false;
  if (mail_ && ParcelInside(kMailHalf, event.v, event.h)) {
    if (WindowButtonsPane* row = WindowButtonsPane::GetInstance()) row->OpenWindow(kBoardButton);
    return true;
  }
  if (parcel_ && ParcelInside(kParcelHalf, event.v, event.h)) {
    TakeParcel();
    return true;
  }
  return false;
}

bool ParcelIconPane::OnKeyEvent(Event& event) {
  if (event.kind != kKeyDown || event.keyCode != kParcelKey || !parcel_) return false;
  TakeParcel();
  return true;
}

void ParcelIconPane::DrawHalf(int32_t frame, const Rect& half) {
  PixMap picture;
  ImageLib::GetGuiImage(kImage, frame, &picture);
  if (picture.pBaseAddr) DrawPixMap(&picture, &picture.bounds, &half, 1, 0);
  if (phase_ == 0) {
    SetForeColorIndex(kOutlineColour);
    FrameRect(&half);
  }
}

void ParcelIconPane::Draw() {
  SetBackColor(0);
  EraseAll();
  if (parcel_) DrawHalf(kParcelFrame, kParcelHalf);
  if (mail_) DrawHalf(kMailFrame, kMailHalf);
}
