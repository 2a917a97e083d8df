// The description box: laying out and framing its text, showing it at a
// place and closing it on clicks, keys and the trade and group packets.
#include "panels/DescPane.h"

#include <algorithm>

#include "core/Event.h"
#include "packet/Packet.h"
#include "packet/SExchange.h"
#include "packet/SGroup.h"
#include "panes/BlackHole.h"
#include "panes/ScreenPane.h"
#include "panes/TextEditPane.h"

const ClassInfo DescPane::classInfo(nullptr, &Pane::classInfo);

namespace {
// The layer code of the box (copied with its colour key).
constexpr int32_t kDescCopyMode = 1;
}  // namespace

DescPane::DescPane() : Pane(kDescCopyMode, 0) {
  editor_ = new TextEditPane(kEditorWidth, kEditorHeight, kEditorWidth, kEditorHeight, kTextStyle, 0, 0, 0,
                             TextEditPane::kWordWrap);
  editor_->SetEditable(0);
}

DescPane::~DescPane() {
  Hide();
  BlackHole::DestroyPaneNow(editor_);
  editor_ = nullptr;
}

void DescPane::ShowText(int32_t width, const char* text, int32_t y, int32_t x, Pane* sibling, Pane* parent,
                        Pane* owner) {
  DescPane* box = GetInstance();
  if (!box) box = new DescPane();
  box->Show(width, text, y, x, sibling, parent, owner);
}

Pane* DescPane::GetOwner() {
  DescPane* box = GetInstance();
  return box ? box->owner_.Get() : nullptr;
}

void DescPane::HideBox() {
  if (DescPane* box = GetInstance()) box->Hide();
}

void DescPane::DestroyInstance() {
  if (DescPane* box = GetInstance()) BlackHole::DestroyPaneNow(box);
}

void DescPane::Hide() {
  if (!shown_) return;
  // The parent may have left the tree (and taken this node with it): both
  // removals then find nothing and do nothing.
  UnregisterInput();
  Detach();
  shown_ = 0;
  owner_ = LiveRef<Pane>();
}

void DescPane::Show(int32_t width, const char* text, int32_t y, int32_t x, Pane* sibling, Pane* parent, Pane* owner) {
  width = std::clamp(width, 1, kMaxWidth);
  // The editor's canvas follows the width, so that every laid-out pixel
  // can be copied.
  editor_->Resize(Rect{0, 0, kEditorHeight, width});
  editor_->SetTextRect(Rect{0, 0, kEditorHeight, width});
  if (text) {
    editor_->Clear();
    editor_->InsertText(text);
    textChanged_ = 1;
  } else {
    editor_->RecalcLines(0, editor_->GetTextLength());
  }
  Hide();
  const int32_t height = Render(width);
  if (!parent) parent = ScreenPane::GetInstance();
  const Rect frame{y, x, y + height + 2 * kMargin, x + width + 2 * kMargin};
  Attach(frame, sibling, parent);
  RegisterInput(sibling, parent);
  shown_ = 1;
  owner_ = LiveRef<Pane>(owner);
}

int32_t DescPane::Render(int32_t width) {
  const Rect all{0, 0, kEditorHeight, width};
  editor_->BeginDraw();
  editor_->SetValidArea(Region(all));
  editor_->SetClipRect(&all);
  editor_->Draw();
  editor_->EndDraw();
  textChanged_ = 0;
  // A text taller than the editor shows what the editor holds.
  const int32_t height = std::min(editor_->GetLinesHeight(0, editor_->GetLastLineIndex()), kEditorHeight);
  textHeight_ = height;
  const Rect box{0, 0, height + 2 * kMargin, width + 2 * kMargin};
  Resize(box);
  BeginDraw();
  SetClipRect(&box);
  SetForeColorIndex(kPenColour);
  FillRect(&box);
  DrawSharedFrame();
  const Rect source{0, 0, height, width};
  const Rect dest{kMargin, kMargin, kMargin + height, kMargin + width};
  CopyBits(editor_, &source, &dest, 1);
  EndDraw();
  return height;
}

bool DescPane::HandlePacket(Event& event) {
  uint32_t opcode = 0x100;
  if (event.buffer && event.length > 0)
    opcode = event.buffer[0];
  else if (event.packet)
    opcode = event.packet->GetOpcode();
  if (opcode == SExchange::kOpcode || opcode == SGroup::kOpcode) Hide();
  return false;
}

bool DescPane::OnKeyEvent(Event&) {
  Hide();
  return false;
}

bool DescPane::OnMouseEvent(Event& event) {
  if (event.kind == kLeftDown || event.kind == kLeftDoubleClick || event.kind == kRightDown ||
      event.kind == kRightDoubleClick)
    Hide();
  return false;
}
