// The property dialog of a spell or skill: its controls, its requirement
// lines and their drawing.
#include "dialogs/info/SpellSkillPropertyPane.h"

#include <vector>

#include "dialogs/DialogLayout.h"
#include "dialogs/info/InfoPlayer.h"
#include "dialogs/info/InfoTabbedPage.h"
#include "dialogs/info/SpellSkillConstraint.h"
#include "dialogs/info/SpellSkillViewPane.h"
#include "panes/ButtonControlPane.h"
#include "panes/GUI.h"
#include "panes/TextEditControlPane.h"
#include "platform/CodePage.h"

// Builds the spell or skill property dialog from its layout and fills it from one record. The
// constructor adds the icon, title, description and OK controls in the order the Control enum
// numbers them, then calls Fill. Fill sets the contents of those controls and copies up to sixteen
// requirement lines, with their colours, into slots. Draw paints the non-empty slots twelve pixels
// apart inside the description's rectangle. OK reaches Close through OnControlEvent, and Close
// hands the dialog to ThrowInfoPane once.
const ClassInfo SpellSkillPropertyPane::classInfo(nullptr, &DialogPane::classInfo);

SpellSkillPropertyPane::SpellSkillPropertyPane(uint8_t isSpell, const SpellSkillConstraint* record)
    : DialogPane("spell/skill prop", 1, 1) {
  // A missing layout marks the pane failed and returns before any control is added, so Fill never
  // runs.
  GUI* gui = LoadDialogLayout(*this, kLayout);
  if (!gui) {
    RecordFailure();
    return;
  }
  Rect icon;
  gui->GetControlRect(&icon, "Icon");
  AddControl(new ImageButtonControlPane(kIconButtonId, &icon, nullptr, nullptr, nullptr));
  // Each AddControl is followed by a fatal-error check: on failure, construction stops and the
  // remaining controls and Fill are skipped.
  if (GetFatalError()) return;
  gui->LoadControlRectAndColors("Title");
  AddControl(new StaticTextControlPane("", 1, GUI::Color0, GUI::Color1, &GUI::ControlRect, 0, 4, -1));
  if (GetFatalError()) return;
  gui->LoadControlRectAndColors("Description");
  // The description's rectangle and first colour are kept: Draw places the requirement lines
  // inside this rectangle, and Fill uses the colour for met lines.
  lineArea_ = GUI::ControlRect;
  textColour_ = GUI::Color0;
  AddControl(new StaticTextControlPane("", 1, GUI::Color0, GUI::Color1, &lineArea_, 0, 4, -1));
  if (GetFatalError()) return;
  AddControl(gui->CreateImageButton("OK"));
  if (GetFatalError()) return;
  // OK is both the cancel and the default control.
  SetCancelControl(kOk);
  SetDefaultControl(kOk);
  SetDraggable(0);
  Fill(isSpell, record);
}

SpellSkillPropertyPane::~SpellSkillPropertyPane() = default;

void SpellSkillPropertyPane::Fill(uint8_t isSpell, const SpellSkillConstraint* record) {
  PixMap icon{};
  // The icon always uses the known look whatever the player's state, and its frame keeps only the
  // low 16 bits of iconFrame. With no record, the icon stays an empty PixMap and the title and
  // description become empty.
  if (record)
    GUI::LoadGuiFrame(SpellSkillViewPane::IconImageName(isSpell != 0, SpellSkillViewPane::kKnownLook).c_str(),
                      record->iconFrame & 0xFFFF, &icon);
  if (auto* button = dynamic_cast<ImageButtonControlPane*>(GetControl(kIcon)))
    button->SetImages(kIconButtonId, &icon, &icon, &icon);
  if (auto* title = dynamic_cast<StaticTextControlPane*>(GetControl(kTitle)))
    title->SetText(record ? record->GetName().c_str() : "");
  std::string description;
  const int32_t d = record ? record->GetDescriptionLineCount() : 0;
  // Every description line ends with a newline, so d lines give d newline characters, the last at
  // the very end of the text.
  for (int32_t i = 0; i < d; ++i) description += record->GetDescriptionLine(i) + "\n";
  if (auto* text = dynamic_cast<StaticTextControlPane*>(GetControl(kDescription))) text->SetText(description.c_str());

  // Every slot is cleared and recoloured before filling, so a record with fewer lines leaves
  // nothing of the previous record behind.
  for (int32_t k = 0; k < kLineSlots; ++k) {
    lines_[k].clear();
    lineColours_[k] = textColour_;
  }
  const int32_t count = record ? record->GetRequirementCount() : 0;
  if (count > 0) {
    std::vector<uint8_t> met;
    // CheckRequirements writes one flag per requirement into met. A zero flag paints that line in
    // kUnmetColour, and a line past the end of met keeps the text colour.
    record->CheckRequirements(InfoPlayer::Installed(), &met);
    // One empty slot between the description and the requirements; lines
    // past the last slot are not shown.
    for (int32_t i = 0; i < count; ++i) {
      // Slots 0 to d-1 face the description rows and slot d is the gap. With 3 description lines,
      // requirement 0 goes to slot 4 and requirement 11 to slot 15, and requirement 12 would reach
      // 16 and ends the loop. The 64-bit sum cannot overflow.
      const int64_t slot = static_cast<int64_t>(d) + 1 + i;
      if (slot >= kLineSlots) break;
      const std::string& line = record->GetRequirementLine(i);
      lines_[slot] = std::string(plat::CutText(line, kLineBytes));
      if (static_cast<size_t>(i) < met.size() && met[static_cast<size_t>(i)] == 0) lineColours_[slot] = kUnmetColour;
    }
  }
  Invalidate(nullptr);
}

const std::string& SpellSkillPropertyPane::Line(int32_t slot) const {
  static const std::string none;
  // An out-of-range slot gets a static empty string, so the returned reference never dangles.
  return slot >= 0 && slot < kLineSlots ? lines_[slot] : none;
}

int32_t SpellSkillPropertyPane::LineColour(int32_t slot) const {
  // An out-of-range slot reports colour 0.
  return slot >= 0 && slot < kLineSlots ? lineColours_[slot] : 0;
}

void SpellSkillPropertyPane::Draw() {
  DialogPane::Draw();
  SetBackColorIndex(0);
  for (int32_t k = 0; k < kLineSlots; ++k) {
    // Slot k sits at top + 12 * (k + 1): with top 100, slot 0 is at 112 and slot 2 at 136. A slot
    // is drawn only when a whole step still fits above the bottom, and the first slot that does
    // not fit ends the loop.
    const int32_t v = lineArea_.top + kLineStep + kLineStep * k;
    if (v + kLineStep > lineArea_.bottom) break;
    // Empty slots, such as those facing the description and the gap, only advance the position.
    if (lines_[k].empty()) continue;
    SetForeColorIndex(static_cast<uint8_t>(lineColours_[k]));
    MovePenTo(lineArea_.left, v);
    DrawText(lines_[k].data(), static_cast<int32_t>(lines_[k].size()), 0, 0);
  }
}

void SpellSkillPropertyPane::OnControlEvent(int32_t index, int32_t) {
  if (index == kOk) Close();
}

void SpellSkillPropertyPane::Close() {
  // closed_ turns a second Close into a no-op, so ThrowInfoPane receives the pane at most once.
  if (closed_) return;
  closed_ = true;
  ThrowInfoPane(this);
}
