// The information window's record of deeds and profile page: building it
// from "lqorvin2.txt", filling it from the look packets and the portrait
// block, and handing an edited profile on.
#include "dialogs/info/NewQorvinDialogPane.h"

#include <algorithm>
#include <vector>

#include "core/Event.h"
#include "dialogs/info/InfoRect.h"
#include "dialogs/info/PortraitControlPane.h"
#include "dialogs/info/QorvinListPane.h"
#include "packet/SSelfLook.h"
#include "panes/AlertPane.h"
#include "panes/ButtonControlPane.h"
#include "panes/GUI.h"
#include "panes/LayoutNames.h"
#include "panes/ScrollableControlPane.h"
#include "panes/TextEditControlPane.h"
#include "panes/TextEditPane.h"
#include "platform/CodePage.h"

// Builds the deeds-and-profile page from its layout and then fills it from two sources. SetDeeds
// takes the deeds from an own-look packet and ReadDeeds from a wire list; both replace the list
// pane's entries and the stored count. ReadProfile hands the portrait and profile block to the
// installed InfoPlayer, then shows the result with the editor's change listener muted, so filling
// never enables Change. Each edit arrives as a kEditTimer timer that enables the button. OnChange
// trims the text, stores it through the player, and sends it only after the store succeeds.
const ClassInfo NewQorvinDialogPane::classInfo(nullptr, &DialogPane::classInfo);

namespace {

// Both the editable and the read-only profile controls use this attribute, so the two kinds of
// page show the text alike.
constexpr uint8_t kProfileTextAttribute = 1;

// The profile editor: a multi-line field that keeps Enter for a line break
// instead of activating the dialog's default control.
class ProfileEditControlPane : public TextEditControlPane {
 public:
  ProfileEditControlPane(int32_t textColour, int32_t backColour, const Rect* rect)
      : TextEditControlPane("", kProfileTextAttribute, textColour, backColour, rect, 0, 0) {
    SetTakesEnter(1);
    if (TextEditPane* editor = Editor()) editor->ChangeFlag(9, 1);  // kWordWrap: lines wrap at the field
  }
};

}  // namespace

// Without the GUI or the layout, the constructor returns early and the page has no controls and
// only null pointers. SetDeeds, ReadDeeds, ReadProfile, HasDeed, OnControlEvent and OnChange test
// for this before use.
NewQorvinDialogPane::NewQorvinDialogPane(const char*, uint8_t editable) : DialogPane(kTitle, 1, 1) {
  GUI* gui = GUI::GetInstance();
  if (!gui || !gui->LoadLayout(layout_file::kDeeds2)) return;
  if (gui->GetImageName(0, "Noname")) SetGuiBackground(GUI::ImageName.c_str());
  gui->GetControlRect(&portraitRect_, "Portrait");
  gui->LoadControlImage(0, &portraitFrame_, nullptr);
  gui->GetControlRect(&portraitPicRect_, "PortraitPic");
  std::string iconImage;
  int32_t iconFrame = 0;
  gui->GetControlImageName(0, &iconImage, &iconFrame, "QorvinImage");
  deedList_ = new QorvinListPane(iconImage);

  Rect listRect;
  gui->GetControlRect(&listRect, "QorvinList");
  // Only the scroll host is added as a control. The AddControl calls run host, portrait, profile
  // field, Change, which is the order of the Control enum's indexes.
  listHost_ = new ScrollableControlPane(&listRect, deedList_);
  AddControl(listHost_);
  portraitControl_ = new PortraitControlPane(&portraitPicRect_);
  AddControl(portraitControl_);

  gui->LoadControlRectAndColors("ProfileText");
  // Copied out of the GUI's shared statics that the call above filled.
  const Rect profileRect = GUI::ControlRect;
  const int32_t textColour = GUI::Color0, backColour = GUI::Color1;
  if (editable) {
    auto* edit = new ProfileEditControlPane(textColour, backColour, &profileRect);
    // Every edit of the text reaches OnTimer as kEditTimer, and that enables Change.
    if (TextEditPane* editor = edit->Editor()) editor->SetChangeListener(this, kEditTimer, 0);
    profileControl_ = edit;
  } else {
    // A read-only page shows the profile as static text. PutProfileText tells the two kinds apart
    // with dynamic_cast.
    profileControl_ =
        new StaticTextControlPane("", kProfileTextAttribute, textColour, backColour, &profileRect, 0, 4, -1);
  }
  AddControl(profileControl_);
  if (editable) {
    changeButton_ = gui->CreateImageButton("Change");
    AddControl(changeButton_);
    // Disabled until the first edit, because nothing has changed yet.
    changeButton_->Disable();
  }
}

// The portrait frame is a frame of the archives; the portrait is ours.
NewQorvinDialogPane::~NewQorvinDialogPane() { portrait_.Free(); }

void NewQorvinDialogPane::SetDeeds(const SSelfLook& look) {
  std::vector<DeedEntry> entries;
  // Clamped to the size of the packet's array, so a count above kMaxDeeds never reads past deeds.
  const uint32_t n = std::min<uint32_t>(look.deedsCount, SSelfLook::kMaxDeeds);
  for (uint32_t i = 0; i < n; ++i) {
    const SSelfLook::Deed& d = look.deeds[i];
    entries.push_back(DeedFromRecord(d.first, d.second, d.key, d.text, SSelfLook::kDeedTextBytes));
  }
  // The count is the number of entries built, even when there is no list pane to take them.
  deedCount_ = static_cast<int32_t>(entries.size());
  if (deedList_) deedList_->SetEntries(std::move(entries));
}

size_t NewQorvinDialogPane::ReadDeeds(const uint8_t* data, size_t length) {
  std::vector<DeedEntry> entries;
  const size_t read = ReadDeedList(data, length, &entries);
  // A list that did not fit leaves both the count and the pane as they were. The 0 tells the
  // caller to stop reading.
  if (read == 0) return 0;
  deedCount_ = static_cast<int32_t>(entries.size());
  if (deedList_) deedList_->SetEntries(std::move(entries));
  return read;
}

bool NewQorvinDialogPane::ReadProfile(const uint8_t* data, size_t length) {
  InfoPlayer* player = InfoPlayer::Installed();
  // On refusal, the controls are not touched and nothing is redrawn.
  if (!player || !player->ReadPortraitAndProfile(data, length, &portrait_, &profileText_, kProfileBytes)) return false;
  PutProfileText();
  // Filling is not an edit, so Change is disabled again even if an earlier edit had enabled it.
  if (changeButton_) changeButton_->Disable();
  if (portraitControl_) {
    // Without a picture the frame image of the page shows through.
    portraitControl_->SetPicture(portrait_.pBaseAddr ? &portrait_ : nullptr);
    // The whole page repaints, so that Draw can paint the frame picture where a portrait was.
    if (!portrait_.pBaseAddr) Invalidate(nullptr);
  }
  return true;
}

void NewQorvinDialogPane::ShowProfileText() { PutProfileText(); }

// Static text takes the text directly. An editor gets it with its change listener muted, so
// replacing the text fires no kEditTimer and Change stays as it was.
void NewQorvinDialogPane::PutProfileText() {
  if (auto* fixed = dynamic_cast<StaticTextControlPane*>(profileControl_)) {
    fixed->SetText(profileText_.c_str());
    return;
  }
  auto* edit = dynamic_cast<TextEditControlPane*>(profileControl_);
  TextEditPane* editor = edit ? edit->Editor() : nullptr;
  if (!editor) return;
  editor->MuteChangeListener(1);
  editor->ReplaceText(profileText_.c_str());
  editor->MuteChangeListener(0);
}

// False when there is no list pane.
bool NewQorvinDialogPane::HasDeed(std::string_view key) const { return deedList_ && deedList_->HasKey(key); }

std::string NewQorvinDialogPane::ProfileForSending(const std::string& edited) {
  // The text is cut to kProfileBytes first. It is then walked one whole character at a time, so
  // only character starts are tested for breaks. Example: "a\nb\nc\nd\ne\nf" becomes
  // "a\nb\nc\nd\ne", because the fifth break goes and everything after it.
  std::string text(plat::CutText(edited, kProfileBytes));
  int32_t breaks = 0;
  for (size_t i = 0; i < text.size(); i += plat::CharLength(text, i)) {
    // A carriage return is made a line feed in place and then counted, so "\r\n" counts as two
    // breaks.
    if (text[i] == '\r') text[i] = '\n';
    if (text[i] != '\n') continue;
    if (++breaks > kProfileBreaks) {
      text.resize(i);
      break;
    }
  }
  return text;
}

bool NewQorvinDialogPane::OnMouseEvent(Event& event) {
  // A click outside the info rectangle returns false without reaching the dialog's own handling.
  if (!InfoRectHolds(*BoundsRect(), event.v, event.h)) return false;
  return DialogPane::OnMouseEvent(event);
}

void NewQorvinDialogPane::Draw() {
  DialogPane::Draw();
  // Painted only when there is no portrait and the layout gave a frame image.
  if (portrait_.pBaseAddr || !portraitFrame_.pBaseAddr) return;
  const Rect& f = portraitFrame_.bounds;
  // The frame's bounds are offsets inside the Portrait rectangle. Bounds {2,3,50,40} in a Portrait
  // at top 100, left 200 land at {102,203,150,240}.
  const Rect dst{portraitRect_.top + f.top, portraitRect_.left + f.left, portraitRect_.top + f.bottom,
                 portraitRect_.left + f.right};
  DrawPixMap(&portraitFrame_, &portraitFrame_.bounds, &dst, 0, 0);
}

void NewQorvinDialogPane::OnControlEvent(int32_t index, int32_t) {
  // Only Change is handled, and only on an editable page, where the button exists.
  if (index == kChangeControl && changeButton_) OnChange();
}

void NewQorvinDialogPane::OnChange() {
  auto* edit = dynamic_cast<TextEditControlPane*>(profileControl_);
  const TextEditPane* editor = edit ? edit->Editor() : nullptr;
  if (!editor) return;
  // The trimmed text, not the editor's raw content, is what gets stored and sent.
  const std::string text = ProfileForSending(editor->GetString());
  InfoPlayer* player = InfoPlayer::Installed();
  // The bar builds its packet from the stored text: an edit that was not
  // stored would be lost while the page reported it sent.
  if (!player || !player->StoreProfile(text)) {
    // Nothing is sent, profileText_ keeps its old value and Change stays enabled, so the player
    // can try again.
    new AlertPane(kProfileNotStoredText, this, kAlertButton, AlertPane::kNoSecondButton, nullptr);
    return;
  }
  // The page's copy is updated only after a successful store, so ShowProfileText later shows what
  // was sent.
  profileText_ = text;
  player->OnProfileEdited(profileText_);
  player->SendProfile();
  changeButton_->Disable();
}

bool NewQorvinDialogPane::OnTimer(uint32_t id, uintptr_t a, uintptr_t b) {
  // Other timers go to the dialog. The edit timer is used up here.
  if (id != kEditTimer) return DialogPane::OnTimer(id, a, b);
  if (changeButton_) changeButton_->Enable();
  return true;
}
