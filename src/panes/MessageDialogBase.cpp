// The message dialogs' common base.
#include "panes/MessageDialogBase.h"

#include "core/Event.h"
#include "display/ImageLib.h"
#include "panes/BlackHole.h"
#include "panes/MessageDialogPlacement.h"
#include "panes/NpcDialogLayout.h"
#include "panes/PaneRoles.h"
#include "panes/PortraitControlPane.h"
#include "panes/ScreenPane.h"

// The class record names DialogPane's record as its parent.
const ClassInfo MessageDialogBase::classInfo(nullptr, &DialogPane::classInfo);

namespace {

// Where the last left press on a message dialog found it, shared by all of
// them as only one can be dragged at a time.
Point g_messageDragStart;

// The frame's top and left edges, read from the pane's frame rectangle and put into a Point in
// that order. OnMouseEvent takes the difference of two of these, so the order is the same on both
// sides.
Point MessageDialogPosition(const Pane* pane) {
  Rect f;
  pane->GetFrame(&f);
  return Point{f.top, f.left};
}

}  // namespace

// The dialog starts open and with no character portrait. style_ is kept for PlaceFrame and
// RememberDrag, which both choose the remembered offsets by it.
MessageDialogBase::MessageDialogBase(int32_t style) : DialogPane("", 1, 1), style_(style) {}

MessageDialogBase::~MessageDialogBase() = default;

// A left press records the frame corner. A left release while dragging hands the distance moved
// since that press to RememberDrag, so later dialogs of this style open shifted by it. For
// example, with a start h of 200 and a release h of 230, RememberDrag gets dx 30. Every event
// still goes on to DialogPane, which does the moving itself.
bool MessageDialogBase::OnMouseEvent(Event& event) {
  if (event.kind == kLeftDown) {
    g_messageDragStart = MessageDialogPosition(this);
  } else if (event.kind == kLeftUp && IsDragging()) {
    const Point now = MessageDialogPosition(this);
    message_dialog::RememberDrag(style_, now.h - g_messageDragStart.h, now.v - g_messageDragStart.v);
  }
  return DialogPane::OnMouseEvent(event);
}

// The closed_ guard makes a second call do nothing, so the pane is never handed to the bin twice.
// The portrait canvas is released and input is unregistered before the handover. With no bin
// instance, the pane is only detached.
void MessageDialogBase::Close() {
  if (closed_) return;
  closed_ = true;
  if (hasCharacterPortrait_) characterPortrait_.Release();
  Detach();
  UnregisterInput();
  if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(this);
}

// The parent is tried in order: back pane, then main menu (only when asked), then the screen root.
// RegisterInput uses the same parent as Attach.
void MessageDialogBase::Present(int32_t width, int32_t height, bool mainMenuFallback) {
  Pane* parent = pane_roles::BackPane();
  if (!parent && mainMenuFallback) parent = pane_roles::MainMenuPane();
  // Until the game screen names its panes, the root: a top-level pane would
  // be composed behind the root while still taking every mouse event.
  if (!parent) parent = ScreenPane::GetInstance();
  Attach(message_dialog::PlaceFrame(style_, width, height), nullptr, parent);
  RegisterInput(nullptr, parent);
}

// Centres the picture's size on the middle of seller, with integer halves. For example, seller
// {0,0,100,200} with a 60 x 80 picture gives left 100-30 = 70 and top 50-40 = 10, so the rect is
// {10,70,90,130}.
void MessageDialogBase::AddPortrait(const Rect& seller) {
  int32_t pw = 0, ph = 0;
  portrait::Size(packet_.kind, packet_.objectId, packet_.picture, &pw, &ph);
  const int32_t left = (seller.left + seller.right) / 2 - pw / 2;
  const int32_t top = (seller.top + seller.bottom) / 2 - ph / 2;
  AddPortraitAt(Rect{top, left, top + ph, left + pw});
}

// A character portrait adds its control only when BuildCharacterPortrait succeeds. The whole
// figure is then copied from the canvas into a picture control. Kind kNone adds nothing.
void MessageDialogBase::AddPortraitAt(const Rect& at) {
  switch (portrait::KindOf(packet_.kind, packet_.picture)) {
    case portrait::Kind::kCreature:
      AddControl(new MonsterImageControlPane(packet_.picture, &at, 1,
                                             portrait::HasPortrait(packet_.objectId, packet_.picture)));
      break;
    case portrait::Kind::kItem:
      AddControl(new ItemImageControlPane(packet_.picture, &at));
      break;
    case portrait::Kind::kCharacter:
      if (BuildCharacterPortrait()) {
        auto* figure = new ControlPane(ControlPane::kPicture, &at);
        const Rect whole{0, 0, HumanImageLib::kFigureHeight, HumanImageLib::kFigureWidth};
        figure->CopyBits(&characterPortrait_, &whole, &whole, 1);
        AddControl(figure);
      }
      break;
    case portrait::Kind::kNone:
      break;
  }
}

// A fixed 240 x 52. Either out pointer may be null and is then skipped.
void MessageDialogBase::GetTextAreaSize(int32_t, int32_t, int32_t, int16_t* width, int16_t* height) {
  if (width) *width = 240;
  if (height) *height = 52;
}

// Any earlier canvas is released first, and the flag stays false until drawing ends. An early
// return, or a Create that answers nonzero, therefore leaves no portrait. With no HumanImageLib
// instance, the canvas is created but left undrawn, and still counts as built.
bool MessageDialogBase::BuildCharacterPortrait() {
  if (packet_.kind != portrait::kHumanSpeaker) return false;
  if (hasCharacterPortrait_) characterPortrait_.Release();
  hasCharacterPortrait_ = false;
  HumanAppearance look;
  if (!pane_roles::HumanAppearanceOf(packet_.objectId, &look)) return false;
  if (characterPortrait_.Create(HumanImageLib::kFigureWidth, HumanImageLib::kFigureHeight) != 0) return false;
  characterPortrait_.BeginDraw();
  if (HumanImageLib* lib = HumanImageLib::GetInstance()) {
    lib->DrawHuman(1, look, 0, 5, &characterPortrait_, nullptr, -1, 0, 0, 0);
  }
  characterPortrait_.EndDraw();
  hasCharacterPortrait_ = true;
  return true;
}

// Stacks the pictures by the layout's heights. For example, with topHeight 40, midHeight 20 and 3
// rows, the middles go at 40, 60 and 80 and the bottom at 100. A picture with no pixels is
// skipped, but the offsets still advance past it.
void MessageDialogBase::DrawNpcFrame(int32_t rows) {
  const NpcDialogLayout& l = GetNpcDialogLayout();
  penMode = kFrameTilingMode;
  SetForeColorIndex(kFrameFillColour);
  FillRect(BoundsRect());
  SetForeColorIndex(kFramePenColour);
  auto put = [this](const PixMap& p, int32_t dy) {
    if (!p.pBaseAddr) return;
    const Rect dst{p.bounds.top + dy, p.bounds.left, p.bounds.bottom + dy, p.bounds.right};
    DrawPixMap(&p, &p.bounds, &dst, 1, 0);
  };
  put(l.topImage, 0);
  for (int32_t i = 0; i < rows; ++i) put(l.midImage, l.topHeight + i * l.midHeight);
  put(l.botImage, l.topHeight + rows * l.midHeight);
}
