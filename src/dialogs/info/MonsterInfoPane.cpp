// The information window's monster book: building it, reading the tables
// and choosing the group on view.
#include "dialogs/info/MonsterInfoPane.h"

#include <cstdio>
#include <limits>
#include <string>

#include "core/Event.h"
#include "dialogs/info/InfoTableText.h"
#include "dialogs/info/InfoWindowLayout.h"
#include "display/ImageLib.h"
#include "panes/ButtonControlPane.h"
#include "panes/GUI.h"
#include "panes/LayoutNames.h"
#include "panes/MetaTable.h"
#include "panes/ScrollableControlPane.h"

const ClassInfo MonsterInfoPane::classInfo(nullptr, &DialogPane::classInfo);

namespace {

// These are the six C white-space bytes: space, tab, newline, vertical tab, form feed and carriage
// return.
bool MonsterIsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A decimal number as the C library reads it: leading white space, an
// optional sign, digits up to the first other byte; no digit gives 0. Too
// large a magnitude saturates instead of overflowing.
int32_t MonsterNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && MonsterIsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  // The limit is one past INT32_MAX so that "-2147483648" still reaches INT32_MIN; a positive
  // result is clamped to INT32_MAX below.
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = std::min(value * 10 + (text[i] - '0'), kLimit);
  if (negative) return static_cast<int32_t>(-value);
  return static_cast<int32_t>(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}

}  // namespace

bool ReadMonsterRow(const MetaRow& row, MonsterRecord* out) {
  if (row.GetFieldCount() <= 3) return false;
  out->name = std::string(MetaKeyText(row));
  const uint32_t picture = static_cast<uint32_t>(MonsterNumber(MetaFieldText(row, 0)));
  // The picture number is moved up by 0x4000 to give the sprite number, kept to 16 bits. The
  // levels keep only their low 8 bits, so "300" becomes 44.
  out->sprite = static_cast<uint16_t>(picture + 0x4000u);
  out->minLevel = static_cast<uint8_t>(static_cast<uint32_t>(MonsterNumber(MetaFieldText(row, 1))));
  out->maxLevel = static_cast<uint8_t>(static_cast<uint32_t>(MonsterNumber(MetaFieldText(row, 2))));
  // The description is field 3 up to its first 0 byte; fields after it are not read.
  out->description = std::string(MetaFieldText(row, 3));
  return true;
}

MonsterInfoPane::MonsterInfoPane() : DialogPane("MonsterInfoPane", 1, 0) {
  // Every control added from here on is drawn in the inactive look.
  SetActiveFlag(0);
  GUI* gui = GUI::GetInstance();
  // Without the layout the pane stays without controls or list; the methods below check list_ for
  // null.
  if (!gui || !gui->LoadLayout(layout_file::kInfoDi)) return;
  if (gui->GetImageName(0, "Noname")) SetGuiBackground(GUI::ImageName.c_str());
  // The order of AddControl gives the control indices: PREV 0, NEXT 1, the group buttons 2 to 14
  // and the scroll pane 15, matching the header's constants.
  AddControl(gui->CreateImageButton("PREV"));
  AddControl(gui->CreateImageButton("NEXT"));
  Rect topLeft, topRight, bottomLeft;
  gui->GetControlRect(&topLeft, "TOPLEFT");
  gui->GetControlRect(&topRight, "TOPRIGHT");
  gui->GetControlRect(&bottomLeft, "BOTTOMLEFT");
  // Each group button's cell is the TOPLEFT cell shifted by the column and row spacing taken from
  // TOPRIGHT and BOTTOMLEFT; k = 7 lands at column 1, row 1.
  const int32_t columnStep = topRight.left - topLeft.left;
  const int32_t rowStep = bottomLeft.top - topLeft.top;
  for (int32_t k = 0; k < kGroups; ++k) {
    char name[32];
    // Group k shows frame 0 of its picture file and, while pressed, frame 1, from "ldi001.epf" to
    // "ldi013.epf".
    std::snprintf(name, sizeof name, "ldi%03d.epf", static_cast<int>(k + 1));
    PixMap normal, pressed;
    ImageLib::GetGuiImage(name, 0, &normal);
    ImageLib::GetGuiImage(name, 1, &pressed);
    const int32_t dh = (k % kGridColumns) * columnStep, dv = (k / kGridColumns) * rowStep;
    const Rect cell{topLeft.top + dv, topLeft.left + dh, topLeft.bottom + dv, topLeft.right + dh};
    AddControl(new ImageButtonControlPane(ImageButtonControlPane::kNoStandard, &cell, &normal, &pressed, &normal));
  }
  Rect content;
  gui->GetControlRect(&content, "CONTENT");
  // The width is clamped into the int16 range that the list's constructor takes.
  list_ = new MonsterListPane(static_cast<int16_t>(std::clamp(content.Width(), 0, 0x7FFF)), kNominalRowHeight);
  AddControl(new ScrollableControlPane(&content, list_));
  SetDefaultControl(kNext);
  SetDragRect(InfoWindowLayout().content);
  // currentPage_ starts at 3, so this call is not skipped as the page already on view: it marks
  // button 2 as hit and connects the list to group 0.
  SetPage(kFirstGroupButton);
}

const std::vector<MonsterRecord>& MonsterInfoPane::Group(int32_t group) const {
  static const std::vector<MonsterRecord> none;
  return group >= 0 && group < kGroups ? groups_[group] : none;
}

bool MonsterInfoPane::LoadMonsterTable(int32_t group, const MetaTable& table) {
  if (group < 0 || group >= kGroups) return false;
  std::vector<MonsterRecord>& monsters = groups_[group];
  // The first table that gives the group monsters wins. A table with no readable rows leaves the
  // group empty and open to a later table.
  if (!monsters.empty()) return true;
  const uint32_t n = table.GetRowCount();
  for (uint32_t i = 0; i < n && monsters.size() < kMaxMonsters; ++i) {
    const MetaRow* row = table.GetRow(static_cast<int32_t>(i));
    MonsterRecord record;
    if (row && ReadMonsterRow(*row, &record)) monsters.push_back(std::move(record));
  }
  // The list builds its rows only when a group is handed to it, so the group on view is handed
  // over again to show what was just read.
  if (group == currentPage_ - kFirstGroupButton && list_) list_->SetMonsters(&monsters);
  return true;
}

void MonsterInfoPane::SetPage(int32_t page) {
  if (page < kFirstGroupButton || page > kLastGroupButton || page == currentPage_) return;
  if (ControlPane* old = GetControl(currentPage_)) old->SetState(ControlPane::kStateNormal);
  currentPage_ = page;
  if (ControlPane* now = GetControl(page)) now->SetState(ControlPane::kHitButton);
  // The list keeps a pointer to the group's vector, which lives as long as this pane.
  if (list_) list_->SetMonsters(&groups_[page - kFirstGroupButton]);
}

void MonsterInfoPane::OnControlEvent(int32_t index, int32_t) {
  int32_t page;
  if (index == kPrev) {
    page = currentPage_ - 1;
    // PREV from group button 2 wraps round to 14.
    if (page < kFirstGroupButton) page = kLastGroupButton;
  } else if (index == kNext) {
    page = static_cast<int8_t>(currentPage_ + 1);
    // NEXT from group button 14 wraps round to 2.
    if (page > kLastGroupButton) page = kFirstGroupButton;
  } else if (index >= kFirstGroupButton && index <= kLastGroupButton) {
    page = index;
  } else {
    // Any other index, the scroll pane's among them, changes nothing.
    return;
  }
  SetPage(page);
}

bool MonsterInfoPane::OnKeyEvent(Event& event) {
  if (event.kind == kKeyDown) {
    switch (event.keyCode) {
      case kArrowLeft:
        OnControlEvent(kPrev, ControlPane::kHitButton);
        return true;
      case kArrowRight:
        OnControlEvent(kNext, ControlPane::kHitButton);
        return true;
      case kArrowUp:
        if (list_) list_->ScrollBy(-1);
        return true;
      case kArrowDown:
        if (list_) list_->ScrollBy(1);
        return true;
      default:
        break;
    }
  }
  // Other keys, and every event that is not a key press, go to the dialog's own handling.
  return DialogPane::OnKeyEvent(event);
}
