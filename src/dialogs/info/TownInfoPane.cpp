// The town card: building from its layout, the three kinds of picture and
// closing.
#include "dialogs/info/TownInfoPane.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/Event.h"
#include "core/FastFile.h"
#include "core/Language.h"
#include "dialogs/TownMapPane.h"
#include "display/ImageLib.h"
#include "panes/BlackHole.h"
#include "panes/GUI.h"
#include "panes/ScreenPane.h"
#include "panes/TextEditControlPane.h"

// Builds the town card from its layout, centres it on the screen, and closes it on a mouse release
// or Escape. TownPictureControl draws whatever DrawMap last handed it. The constructor adds the
// picture, name and description controls in that order, so GetControl(0) in Picture finds the
// picture control. DrawMap chooses between the no-town notice, a town map over the common
// background and a layout picture, and each path ends in a single Show call that records the mode
// and redraws. Close runs once, leaves both trees and sends the card to the bin.
const ClassInfo TownPictureControl::classInfo(nullptr, &ControlPane::classInfo);
const ClassInfo TownInfoPane::classInfo(nullptr, &DialogPane::classInfo);

namespace {
// One static notice string is shared by every card, and each fully built card overwrites it from
// message kNoTownMessage.
std::string& TownCardNoTownText() {
  static std::string text;
  return text;
}
}  // namespace

TownPictureControl::TownPictureControl(const Rect* rect) : ControlPane(kPicture, rect) {}

void TownPictureControl::ShowText(const std::string& text) {
  // Each Show call replaces the mode. Pictures from an earlier mode stay in first_ and second_ but
  // are not drawn.
  shows_ = Shows::kText;
  text_ = text;
  Invalidate(nullptr);
}

void TownPictureControl::ShowTown(const PixMap& background, const PixMap& town, int32_t top, int32_t left) {
  shows_ = Shows::kTown;
  first_ = background;
  second_ = town;
  top_ = top;
  left_ = left;
  Invalidate(nullptr);
}

void TownPictureControl::ShowPicture(const PixMap& picture) {
  shows_ = Shows::kPicture;
  first_ = picture;
  Invalidate(nullptr);
}

void TownPictureControl::Draw() {
  const Rect* b = BoundsRect();
  switch (shows_) {
    case Shows::kText: {
      const auto n = static_cast<int32_t>(text_.size());
      SetForeColorIndex(kTextColour);
      // The text is centred at 6 pixels a byte: a 100-wide box with 10 bytes puts the pen at h 20,
      // and a 40-high box puts it at v 26.
      MovePenTo((b->Width() - TownInfoPane::kCellWidth * n) / 2, (b->Height() + 12) / 2);
      DrawText(text_.c_str(), n, 0, 0);
      break;
    }
    case Shows::kTown: {
      DrawPixMap(&first_, &first_.bounds, &first_.bounds, 0, 0);
      // The town keeps its own size and is offset to top_, left_ inside the control, over the
      // background.
      const Rect at{top_, left_, top_ + second_.bounds.Height(), left_ + second_.bounds.Width()};
      DrawPixMap(&second_, &second_.bounds, &at, 1, 0);
      break;
    }
    case Shows::kPicture:
      DrawPixMap(&first_, &first_.bounds, &first_.bounds, 0, 0);
      break;
    case Shows::kNothing:
      break;
  }
}

Rect TownInfoPane::NameRect(const Rect& area, size_t nameBytes) {
  // An area 200 wide with a 20-byte name leaves 80 spare pixels, an inset of 40 and a 120-wide
  // rect. The 64-bit arithmetic keeps a huge byte count from overflowing.
  const int64_t spare = static_cast<int64_t>(area.Width()) - kCellWidth * static_cast<int64_t>(nameBytes);
  // A name wider than the area keeps the whole area.
  const auto inset = static_cast<int32_t>(std::clamp<int64_t>(spare / 2, 0, area.Width() / 2));
  return Rect{area.top, area.left + inset, area.bottom, area.right - inset};
}

const std::string& TownInfoPane::NoTownText() { return TownCardNoTownText(); }

TownInfoPane::TownInfoPane(const char* name, const char* description) : DialogPane("TownInfoPane", 1, 1) {
  GUI* gui = GUI::GetInstance();
  // Setting closed_ on failure makes a later Close do nothing.
  if (!gui || !gui->LoadLayout(kLayout)) {
    RecordFailure();
    closed_ = true;
    return;
  }
  Rect r;
  gui->GetControlRect(&r, "MAP");
  AddControl(new TownPictureControl(&r));
  int32_t c0 = 0, c1 = 0;
  const char* nameText = name ? name : "";
  gui->GetControlRectAndColors("MAPNAME", &r, &c0, &c1);
  const Rect nameRect = NameRect(r, std::strlen(nameText));
  AddControl(new StaticTextControlPane(nameText, 1, c0, c1, &nameRect, 0, 4, -1));
  gui->GetControlRectAndColors("MAPDESC", &r, &c0, &c1);
  AddControl(new StaticTextControlPane(description ? description : "", 1, c0, c1, &r, 0, 4, -1));
  SetDefaultControl(kNoControl);
  if (gui->GetImageName(0, "Noname")) SetGuiBackground(GUI::ImageName.c_str());
  gui->GetControlRect(&r, "Noname");
  // The layout's own offset is kept while centring: a 300-high, 400-wide "Noname" rect at 0,0
  // lands at top 90, left 120 on the 640 by 480 screen.
  const int32_t top = r.top + (480 - r.Height()) / 2, left = r.left + (640 - r.Width()) / 2;
  ScreenPane* root = ScreenPane::GetInstance();
  Attach(Rect{top, left, top + r.Height(), left + r.Width()}, nullptr, root);
  // If attaching fails, input is not registered and the notice is not read.
  if (GetFatalError() != 0) {
    RecordFailure();
    closed_ = true;
    return;
  }
  RegisterInput(nullptr, root);
  const char* notice = Language::GetMessage(kNoTownMessage);
  TownCardNoTownText() = notice ? notice : "";
}

TownPictureControl* TownInfoPane::Picture() const { return dynamic_cast<TownPictureControl*>(GetControl(0)); }

bool TownInfoPane::DrawMap(int32_t mode, int32_t n) {
  TownPictureControl* picture = Picture();
  if (!picture) return false;
  // A negative n shows the notice whatever the mode.
  if (n < 0) {
    picture->ShowText(NoTownText());
    return true;
  }
  if (mode == 0) {
    TownMapEntry row;
    // An unknown town returns false and leaves the control showing what it showed before.
    if (!TownMapPane::FindTownNumber(n, &row)) return false;
    char name[32];
    // Thirty-two bytes hold the name for any int value.
    std::snprintf(name, sizeof name, "tmap%d.epf", static_cast<int>(n));
    PixMap background, town;
    ImageLib::LoadEpfFrame(kTownBackground, 0, &background, GetNationalArchive());
    ImageLib::LoadEpfFrame(name, 0, &town, GetNationalArchive());
    // Both images must load, or the control keeps its previous content.
    if (!background.pBaseAddr || !town.pBaseAddr) return false;
    picture->ShowTown(background, town, row.top, row.left);
    return true;
  }
  if (mode == 1 && n >= 1 && n <= kPictures) {
    GUI* gui = GUI::GetInstance();
    PixMap image;
    // The layout is loaded again so that the "MAP" control's frames can be read; picture n is
    // frame n-1.
    if (!gui || !gui->LoadLayout(kLayout) || !gui->LoadControlImage(n - 1, &image, "MAP") || !image.pBaseAddr)
      return false;
    picture->ShowPicture(image);
    return true;
  }
  return false;
}

void TownInfoPane::Close() {
  if (closed_) return;
  closed_ = true;
  // The card leaves the pane tree and the input chain before it goes to the bin, or is destroyed
  // at once when no bin exists.
  Detach();
  UnregisterInput();
  if (BlackHole* bin = BlackHole::GetInstance())
    bin->ThrowPane(this);
  else
    BlackHole::DestroyPaneNow(this);
}

bool TownInfoPane::OnMouseEvent(Event& event) {
  // A release of either mouse button closes the card; presses and other events go on to
  // DialogPane.
  if (event.kind == kLeftUp || event.kind == kRightUp) {
    Close();
    return true;
  }
  return DialogPane::OnMouseEvent(event);
}

bool TownInfoPane::OnKeyEvent(Event& event) {
  if (event.keyCode == kKeyEscape) {
    Close();
    return true;
  }
  return DialogPane::OnKeyEvent(event);
}
