// The spell and skill books: the shared layout, the dialogs' controls and
// picture, and OK and Cancel.
#include "panels/SpellSkillBook.h"

#include <algorithm>
#include <cstring>

#include "core/Error.h"
#include "core/General.h"
#include "core/KeyboardMan.h"
#include "display/ImageLib.h"
#include "panels/ItemPane.h"
#include "panels/PanelSupport.h"
#include "panes/ButtonControlPane.h"
#include "panes/GUI.h"
#include "panes/TextEditControlPane.h"

// Builds and runs the spell and skill books on one layout that is read once and cached for the
// run. The constructor cuts the name, keys the record by its base name and loads the stored lines.
// It then calls Build, which adds the buttons, the two labels and one edit per line in the order
// the Control enum numbers them, and stacks the book upward from its fixed bottom edge. Draw
// paints the top picture, one middle picture per line, the bottom picture and the icon. OK copies
// the edits back, saves every line of the form and closes; Cancel only closes.
const ClassInfo CastLineBookDialog::classInfo(nullptr, &DialogPane::classInfo);
const ClassInfo SpellbookDialog::classInfo(nullptr, &CastLineBookDialog::classInfo);
const ClassInfo SkillbookDialog::classInfo(nullptr, &CastLineBookDialog::classInfo);

namespace {

constexpr const char* kBookLayoutFile = "lssbook.txt";

struct SharedBookLayout {
  BookLayout layout;
  bool loaded = false;
};

// One layout record for the whole run, built on the first call; ForgetBookLayout replaces it with
// a fresh, unloaded one.
SharedBookLayout& TheBookLayout() {
  static SharedBookLayout shared;
  return shared;
}

// Moves a rectangle down by down pixels (up when negative) and keeps its left and right edges.
Rect BookRectMoved(const Rect& r, int32_t down) { return Rect{r.top + down, r.left, r.bottom + down, r.right}; }

}  // namespace

const BookLayout& LoadBookLayout() {
  SharedBookLayout& shared = TheBookLayout();
  // Once the layout is loaded, later books reuse the cached pictures and places.
  if (shared.loaded) return shared.layout;
  GUI* gui = GUI::GetInstance();
  // Without a GUI the empty layout is returned unmarked, so the next call tries to read it again.
  if (!gui) return shared.layout;
  // The layout current before stays current for whoever reads it next.
  LayoutScope scope(kBookLayoutFile);
  BookLayout& l = shared.layout;
  gui->LoadControlImage(0, &l.top, "TopImage");
  gui->LoadControlImage(0, &l.middle, "MidImage");
  gui->LoadControlImage(0, &l.bottom, "BotImage");
  l.topHeight = l.top.bounds.Height();
  l.rowHeight = l.middle.bounds.Height();
  l.bottomHeight = l.bottom.bounds.Height();
  l.width = l.top.bounds.Width();
  gui->GetControlRect(&l.ok, "OK");
  gui->GetControlRect(&l.cancel, "Cancel");
  gui->GetControlRect(&l.text, "Text");
  gui->GetControlRect(&l.icon, "Icon");
  gui->GetControlRect(&l.name, "Name");
  gui->GetControlRect(&l.level, "Level");
  // Stored places are made relative to the whole book. With a top of 40 and a row of 20, an OK
  // place at y 10 becomes y 70, below the first row.
  l.ok = BookRectMoved(l.ok, l.topHeight + l.rowHeight);
  l.cancel = BookRectMoved(l.cancel, l.topHeight + l.rowHeight);
  l.text = BookRectMoved(l.text, l.topHeight);
  shared.loaded = true;
  return l;
}

void ForgetBookLayout() { TheBookLayout() = SharedBookLayout{}; }

std::string BookLevelText(const char* name) {
  if (!name) return {};
  const char* colon = std::strchr(name, ':');
  if (!colon) return {};
  std::string level(colon + 1);
  // Drops the name's last byte: for a name ending in ":3)" the text after the colon is "3)", which
  // becomes "3". An empty tail stays empty.
  if (!level.empty()) level.pop_back();
  return panels::CutText(level.c_str(), CastLineBookDialog::kLevelCap);
}

// ---------------------------------------------------------------- CastLineBookDialog

CastLineBookDialog::CastLineBookDialog(const char* title, const cast_lines::BookForm& form, int32_t iconKind,
                                       uint16_t icon, const char* name, int32_t lineCount)
    : DialogPane(title, 1, 1),
      form_(form),
      iconKind_(iconKind),
      icon_(icon),
      lineCount_(std::clamp(lineCount, 0, form.lines)) {
  // The name is cut to 127 bytes before its suffix is split, so the base name and the level both
  // come from the cut text.
  const std::string whole = panels::CutText(name, kNameCap);
  const int32_t baseLength = SplitNameSuffix(whole.c_str(), nullptr, nullptr);
  baseName_ = cast_lines::RecordKey(std::string_view(whole).substr(0, static_cast<size_t>(baseLength)));
  level_ = BookLevelText(whole.c_str());
  // castLines_ holds every line of the form, not only the shown ones. Lines past lineCount_ keep
  // their loaded text and are written back unchanged on OK.
  castLines_.assign(static_cast<size_t>(form_.lines), std::string());
  cast_lines::LoadCastLines(form_, baseName_, &castLines_);
  Build();
}

void CastLineBookDialog::Build() {
  const BookLayout& l = LoadBookLayout();
  const int32_t row = l.rowHeight;
  // OK and Cancel are stored below the first row, so they move down one row less than the line
  // count. Three lines at a row of 20 move them 40 pixels; zero lines move them up 20.
  Rect ok = BookRectMoved(l.ok, (lineCount_ - 1) * row);
  Rect cancel = BookRectMoved(l.cancel, (lineCount_ - 1) * row);
  SetStandardButtonRect(&ok);
  SetStandardButtonRect(&cancel);
  // Controls must be added in the order of the Control enum, because OnControlEvent finds the
  // edits at kFirstLine + i. Each add is skipped once a fatal error is set.
  if (!GetFatalError()) AddControl(new ImageButtonControlPane(kOkButton, &ok, nullptr, nullptr, nullptr));
  if (!GetFatalError()) AddControl(new ImageButtonControlPane(kCancelButton, &cancel, nullptr, nullptr, nullptr));
  if (!GetFatalError())
    AddControl(new StaticTextControlPane(baseName_.c_str(), 1, kTextColour, kBackColour, &l.name, 0, 4, -1));
  if (!GetFatalError())
    AddControl(new StaticTextControlPane(level_.c_str(), 1, kTextColour, kBackColour, &l.level, 0, 4, -1));
  for (int32_t i = 0; i < lineCount_ && !GetFatalError(); ++i) {
    const Rect place = BookRectMoved(l.text, i * row);
    AddControl(new TextEditControlPane(castLines_[static_cast<size_t>(i)].c_str(), 1, kTextColour, kBackColour,
                                       &place, 0, 0));
  }
  if (GetFatalError()) {
    // Out of memory: the book is not shown and goes to the bin; the error
    // stays for the main loop to report.
    status_ = GetFatalError();
    closed_ = true;
    panels::ThrowAway(this);
    return;
  }
  // With no lines there is no edit, so no focus control is set.
  if (lineCount_ > 0) SetFocusControl(kFirstLine);
  SetDefaultControl(kOk);
  SetCancelControl(kCancel);
  // Hangul input is switched on here for the edits and switched back off on OK.
  if (KeyboardMan* keyboard = KeyboardMan::Instance()) keyboard->SetHangulMode(1);

  // The book grows upward from its fixed bottom edge. A top of 40, three rows of 20 and a bottom
  // of 30 give a height of 130 and a top at y 186.
  const int32_t height = l.topHeight + lineCount_ * row + l.bottomHeight;
  const int32_t left = kCentreX - l.width / 2;
  Pane* parent = panels::FloatingParent();
  Attach(Rect{kBottomEdge - height, left, kBottomEdge, left + l.width}, nullptr, parent);
  RegisterInput(nullptr, parent);
}

void CastLineBookDialog::Draw() {
  EraseRect(nullptr);
  const BookLayout& l = LoadBookLayout();
  auto draw = [this](const PixMap& image, int32_t top) {
    // A picture that did not load is skipped; each picture is drawn at x 0 at its own size.
    if (!image.pBaseAddr) return;
    const Rect to{top, 0, top + image.bounds.Height(), image.bounds.Width()};
    DrawPixMap(&image, &image.bounds, &to, 1, 0);
  };
  draw(l.top, 0);
  for (int32_t i = 0; i < lineCount_; ++i) draw(l.middle, l.topHeight + i * l.rowHeight);
  draw(l.bottom, l.topHeight + lineCount_ * l.rowHeight);
  PixMap icon;
  IconImageLib::GetIcon(iconKind_, icon_, &icon);
  // The icon is drawn at its own size from the top-left corner of the layout's icon place.
  if (icon.pBaseAddr) {
    const Rect to{l.icon.top, l.icon.left, l.icon.top + icon.bounds.Height(), l.icon.left + icon.bounds.Width()};
    DrawPixMap(&icon, &icon.bounds, &to, 1, 0);
  }
}

void CastLineBookDialog::OnControlEvent(int32_t index, int32_t) {
  // After Close, any late events are ignored, so the book is not saved or thrown away twice.
  if (closed_) return;
  if (index == kOk) {
    for (int32_t i = 0; i < lineCount_; ++i) {
      auto* edit = dynamic_cast<TextEditControlPane*>(GetControl(kFirstLine + i));
      if (!edit) continue;
      // The buffer is zeroed and one byte longer than the cap, so the text stays terminated. A
      // line whose edit is missing keeps its loaded text.
      char text[cast_lines::kCastLineCap + 1] = {};
      edit->GetText(text, cast_lines::kCastLineCap);
      TruncateText(text, cast_lines::kCastLineCap);
      castLines_[static_cast<size_t>(i)] = text;
    }
    if (KeyboardMan* keyboard = KeyboardMan::Instance()) keyboard->SetHangulMode(0);
    // Every line of the form is saved, and Saved() reports the result.
    saved_ = cast_lines::SaveCastLines(form_, baseName_, castLines_);
    Close();
  } else if (index == kCancel) {
    Close();
  }
}

void CastLineBookDialog::Close() {
  // closed_ is set first, so an event that arrives while the book is being detached is ignored.
  closed_ = true;
  Detach();
  UnregisterInput();
  panels::ThrowAway(this);
}

// ---------------------------------------------------------------- the two books

SpellbookDialog::SpellbookDialog(uint8_t, uint16_t icon, uint8_t, const char* name, const char*, uint8_t castLineCount)
    : CastLineBookDialog("Spellbook Dialog", cast_lines::kSpellBookForm, IconImageLib::kSpell, icon, name,
                         castLineCount) {}

// The skill book asks for one line, clamped to the skill form's line count.
SkillbookDialog::SkillbookDialog(uint8_t, uint16_t icon, const char* name)
    : CastLineBookDialog("Skillbook Dialog", cast_lines::kSkillBookForm, IconImageLib::kSkill, icon, name, 1) {}
