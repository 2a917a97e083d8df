// The side panel: building and taking down its pages and rows, the page
// buttons (mouse, keys, the window change packet, scripts), page switching,
// the inventory's expansion, the button flash and the description box.
#include "panels/GameButtonsPane.h"

#include <utility>

#include "core/Event.h"
#include "core/LObject.h"
#include "link/SpecialPacketManager.h"
#include "packet/RawPacket.h"
#include "packet/SWindowChange.h"
#include "panels/BackPane.h"
#include "panels/ChattingPane.h"
#include "panels/DescPane.h"
#include "panels/GameWindows.h"
#include "panels/InventoryPane.h"
#include "panels/ItemMetaDescMan.h"
#include "panels/ItemPane.h"
#include "panels/PanelHooks.h"
#include "panels/PanelSupport.h"
#include "panels/SidePanel.h"
#include "panels/SeparatorPane.h"
#include "panels/SkillInvItemPane.h"
#include "panels/SkillSpellPage.h"
#include "panels/SpellInvItemPane.h"
#include "panels/SpelledViewPane.h"
#include "panels/StatusInfoPane.h"
#include "panels/SystemMessagePane.h"
#include "panels/WindowButtonsPane.h"
#include "panes/BlackHole.h"
#include "panes/MainScreenLayout.h"
#include "panes/TextEditPane.h"
#include "panes/ToolTipPane.h"

const ClassInfo GameButtonsPane::classInfo(nullptr, &Pane::classInfo);

namespace {
// One probe is shared by every side panel; Check calls it with each step number before testing for
// a fatal error.
std::function<void(int32_t)>& SidePanelCheckProbe() {
  static std::function<void(int32_t)> probe;
  return probe;
}

void SidePanelDestroy(Pane* pane) {
  if (pane) BlackHole::DestroyPaneNow(pane);
}

// Matches a key code against a letter in either case, so 'a' matches both 0x61 and 0x41.
bool SidePanelIs(uint8_t key, char lower) { return key == static_cast<uint8_t>(lower) || key == lower - 'a' + 'A'; }
}  // namespace

void GameButtonsPane::SetCheckProbe(std::function<void(int32_t step)> probe) {
  SidePanelCheckProbe() = std::move(probe);
}

// Returns true while no fatal error is set. Otherwise it copies the error into status_ and returns
// false, and the caller undoes what it has built so far.
bool GameButtonsPane::Check(int32_t step) {
  if (const auto& probe = SidePanelCheckProbe()) probe(step);
  if (GetFatalError() == 0) return true;
  status_ = GetFatalError();
  return false;
}

// ---- Construction and destruction -------------------------------------------------

GameButtonsPane::GameButtonsPane(MapPane* /*map*/, SystemMessagePane* messageBox) : Pane(1, 0) {
  // The labels are the texts of the button tooltips.
  for (int32_t i = 0; i < kButtons; ++i) buttons_[i].label = kLabels[i];
  root_ = panels::FloatingParent();
  // On failure BuildPanels has already deleted every page and left status_ nonzero, so the
  // constructor stops there.
  BuildPanels(root_);
  if (status_ != 0) return;
  // Kept only once the pages stand: a panel that failed leaves the box to
  // the one that made it, who takes it back with the rest of the screen.
  messageBox_ = messageBox;
  windowButtons_ = new WindowButtonsPane(root_);
  if (Check(kMakeWindowButtons)) {
    strip_ = new SpelledViewPane(root_);
    if (Check(kMakeSpellStrip)) return;
  }
  // The box is forgotten before DeleteParts runs, so that a late failure does not destroy a box
  // this panel does not yet own.
  messageBox_ = nullptr;
  DeleteParts();
}

// The pages are made one at a time. The first failed step tears down all of them through
// DeleteParts, which copes with members that are still null.
void GameButtonsPane::BuildPanels(Pane* /*root*/) {
  chat_ = new ChattingPane;
  if (!Check(kMakeChat)) return DeleteParts();
  descriptions_ = new ItemMetaDescMan;
  if (!Check(kMakeItemDescriptions)) return DeleteParts();
  inventory_ = new InventoryPane;
  if (!Check(kMakeInventory)) return DeleteParts();
  skills_ = new SkillInventoryPane;
  if (!Check(kMakeSkills)) return DeleteParts();
  spells_ = new SpellInventoryPane;
  if (!Check(kMakeSpells)) return DeleteParts();
  statusPage_ = new StatusInfoPane;
  if (!Check(kMakeStatus)) return DeleteParts();
  extraStatusPage_ = new ExtraStatusInfoPane;
  if (!Check(kMakeExtraStatus)) return DeleteParts();
  separator_ = new SeparatorPane(nullptr, nullptr);
  if (!Check(kMakeSeparator)) return DeleteParts();
}

// This destroys every page, and also the message box once it has been kept. Each pointer is then
// cleared, current_ included, so Show and the page switching never reach a destroyed page.
void GameButtonsPane::DeleteParts() {
  CloseDescription();
  SidePanelDestroy(chat_);
  SidePanelDestroy(inventory_);
  delete descriptions_;
  SidePanelDestroy(skills_);
  SidePanelDestroy(spells_);
  SidePanelDestroy(statusPage_);
  SidePanelDestroy(extraStatusPage_);
  SidePanelDestroy(separator_);
  SidePanelDestroy(messageBox_);
  SidePanelDestroy(windowButtons_);
  SidePanelDestroy(strip_);
  chat_ = nullptr;
  inventory_ = nullptr;
  descriptions_ = nullptr;
  skills_ = nullptr;
  spells_ = nullptr;
  statusPage_ = nullptr;
  extraStatusPage_ = nullptr;
  separator_ = nullptr;
  messageBox_ = nullptr;
  windowButtons_ = nullptr;
  strip_ = nullptr;
  current_ = nullptr;
}

GameButtonsPane::~GameButtonsPane() {
  // If this panel is the one published, it unpublishes itself so the published pointer never
  // outlives it.
  if (side_panel::Get() == this) side_panel::Publish(nullptr);
  HideOwnTip();
  KillAllTimers();
  DeleteParts();
}

// ---- Geometry ----------------------------------------------------------------------

Rect GameButtonsPane::ButtonAreaFrame() { return MainLayout().panelButtonRowRect; }

// The layout's screen rectangle is converted to row-relative coordinates. With the row at top 400,
// left 500, a button at {410, 520, 430, 560} becomes {10, 20, 30, 60}. An index out of range gives
// an empty rectangle.
Rect GameButtonsPane::ButtonRect(int32_t button) {
  if (!InRange(button)) return Rect{};
  const Rect& r = MainLayout().panelButtonRects[button];
  const Rect& area = MainLayout().panelButtonRowRect;
  return Rect{r.top - area.top, r.left - area.left, r.bottom - area.top, r.right - area.left};
}

// Rectangles are half-open; the first button that contains the point wins, and -1 means none does.
int8_t GameButtonsPane::HitTest(int32_t v, int32_t h) const {
  for (int8_t i = 0; i < kButtons; ++i) {
    const Rect r = ButtonRect(i);
    if (v >= r.top && v < r.bottom && h >= r.left && h < r.right) return i;
  }
  return -1;
}

// The list order is the order of attaching and registering, and undoing runs it backwards. The
// inventory's frame follows its expanded state, so a reattach keeps it expanded.
int32_t GameButtonsPane::Parts(Part* out) const {
  const MainScreenLayout& L = MainLayout();
  const Rect page = inventory_ && inventory_->IsExpanded() ? InventoryPane::ExpandedFrame() : L.inventoryBackgroundRect;
  int32_t n = 0;
  out[n++] = Part{chat_, L.chatRect, kAttachChat, kRegisterChat};
  out[n++] = Part{inventory_, page, kAttachInventory, kRegisterInventory};
  out[n++] = Part{skills_, L.inventoryBackgroundRect, kAttachSkills, kRegisterSkills};
  out[n++] = Part{spells_, L.inventoryBackgroundRect, kAttachSpells, kRegisterSpells};
  out[n++] = Part{statusPage_, L.statusRect, kAttachStatus, kRegisterStatus};
  out[n++] = Part{extraStatusPage_, L.statusRect, kAttachExtraStatus, kRegisterExtraStatus};
  out[n++] = Part{separator_, SeparatorPane::DefaultFrame(), kAttachSeparator, kRegisterSeparator};
  return n;
}

// ---- Trees -------------------------------------------------------------------------

void GameButtonsPane::Attach(const Rect& frame, Pane* sibling, Pane* parent) {
  // Each page is attached under root_ next to the message box and hidden, except the separator.
  // Null pages still have their step checked. After a failed step, pages i down to 0 and then the
  // panel itself are detached.
  Pane::Attach(frame, sibling, parent);
  if (!Check(kAttachPanel)) {
    Pane::Detach();
    return;
  }
  Part parts[8];
  const int32_t n = Parts(parts);
  for (int32_t i = 0; i < n; ++i) {
    if (Pane* pane = parts[i].pane) {
      pane->Attach(parts[i].frame, messageBox_, root_);
      if (pane != separator_) pane->Hide();
    }
    if (Check(parts[i].attachStep)) continue;
    for (int32_t k = i; k >= 0; --k)
      if (parts[k].pane) parts[k].pane->Detach();
    Pane::Detach();
    return;
  }
}

void GameButtonsPane::Detach() {
  Part parts[8];
  // The pages come off in reverse order, before the panel itself.
  for (int32_t i = Parts(parts); i-- > 0;)
    if (parts[i].pane) parts[i].pane->Detach();
  Pane::Detach();
}

void GameButtonsPane::RegisterInput(Pane* sibling, Pane* parent) {
  Pane::RegisterInput(sibling, parent);
  if (!Check(kRegisterPanel)) {
    Pane::UnregisterInput();
    return;
  }
  Part parts[8];
  const int32_t n = Parts(parts);
  for (int32_t i = 0; i < n; ++i) {
    // The pages are registered under root_ with no sibling, unlike Attach, which places them next
    // to the message box.
    if (parts[i].pane) parts[i].pane->RegisterInput(nullptr, root_);
    if (Check(parts[i].registerStep)) continue;
    for (int32_t k = i; k >= 0; --k)
      if (parts[k].pane) parts[k].pane->UnregisterInput();
    Pane::UnregisterInput();
    return;
  }
}

void GameButtonsPane::UnregisterInput() {
  Part parts[8];
  for (int32_t i = Parts(parts); i-- > 0;)
    if (parts[i].pane) parts[i].pane->UnregisterInput();
  Pane::UnregisterInput();
}

void GameButtonsPane::Show() {
  Pane::Show();
  // Only the current page is shown; the others stay hidden.
  if (current_) current_->Show();
}

void GameButtonsPane::Hide() {
  // A zero-delay description timer makes OnTimer close the description box.
  SetTimer(kDescriptionTimer, 0);
  if (current_) current_->Hide();
  Pane::Hide();
}

void GameButtonsPane::ReattachSeparator() {
  if (!separator_) return;
  separator_->Detach();
  // The separator is put back at its default frame next to the message box.
  separator_->Attach(SeparatorPane::DefaultFrame(), messageBox_, root_);
}

// ---- Pages -------------------------------------------------------------------------

void GameButtonsPane::PressOnly(int8_t button) {
  // At most one button is pressed; a page of -1 or out of range leaves all of them up.
  for (int32_t i = 0; i < kButtons; ++i) buttons_[i].pressed = i == button ? 1 : 0;
  Invalidate(nullptr);
}

void GameButtonsPane::ShowPanel(int8_t page, int8_t modifiers, uint8_t noEquipment) {
  PressOnly(page);
  SelectPanel(page, modifiers, noEquipment);
}

void GameButtonsPane::ShowDefaultPanel() {
  PressOnly(kStatusPage);
  ShowStatusPage(false);
}

void GameButtonsPane::SelectPanel(int8_t page, int8_t modifiers, uint8_t noEquipment) {
  // Shift chooses a page's second form: the extra status page, the inventory's expansion toggle,
  // or the second half of skills or spells.
  const bool shift = (modifiers & kModShift) != 0;
  switch (page) {
    case kStatusPage:
      ShowStatusPage(shift);
      break;
    case kChatPage:
      ShowChatPage();
      break;
    case kInventoryPage:
      if (shift)
        ToggleInventoryExpanded();
      else
        ShowInventory(noEquipment);
      break;
    case kSkillPage:
    case kSpellPage: {
      SkillSpellPage* target = page == kSkillPage ? static_cast<SkillSpellPage*>(skills_) : spells_;
      if (!target) break;
      bool second = shift;
      if (!shift && panel_hooks::SkillSpellSelectByToggle()) {
        // Each press on the page shown flips its halves; coming from another
        // page shows the half seen last.
        const bool lastSecond = target->GetFirstShownSlot() != 0;
        second = current_ == target ? !lastSecond : lastSecond;
      }
      ShowSkillSpellPage(target, second);
      break;
    }
    default:
      break;
  }
}

// Leaving the inventory always collapses it and hands the message box back; the bar then redraws
// its expand switch.
void GameButtonsPane::HideCurrentPanel() {
  if (!current_) return;
  if (current_ == inventory_) {
    inventory_->SetExpanded(0, messageBox_);
    if (BackPane* bar = BackPane::GetInstance()) bar->InvalidateExpandSwitch();
  }
  current_->Hide();
}

void GameButtonsPane::LinkSeparator(Pane* lower) {
  if (separator_) separator_->SetPanes(messageBox_, lower);
}

void GameButtonsPane::ShowPage(Pane* page) {
  // Hiding is skipped when the page is already current, which avoids a flicker and keeps an
  // expanded inventory expanded.
  if (page != current_) HideCurrentPanel();
  page->Show();
  current_ = page;
  // The separator is linked between the message box and the new page.
  LinkSeparator(page);
}

void GameButtonsPane::ShowStatusPage(bool extra) {
  Pane* page = extra ? static_cast<Pane*>(extraStatusPage_) : statusPage_;
  if (page) ShowPage(page);
}

void GameButtonsPane::ShowChatPage() {
  // The chat page is not re-shown when it is already current.
  if (chat_ && current_ != chat_) ShowPage(chat_);
}

void GameButtonsPane::ShowSkillSpellPage(SkillSpellPage* page, bool secondHalf) {
  ShowPage(page);
  // The half is set after ShowPage, once the page is current.
  page->SetFirstShownSlot(secondHalf);
}

void GameButtonsPane::ShowInventory(uint8_t noEquipment) {
  if (!inventory_) return;
  if (current_ != inventory_) {
    HideCurrentPanel();
    inventory_->Show();
    current_ = inventory_;
    if (!inventory_->IsExpanded()) LinkSeparator(inventory_);
  } else if (noEquipment == 0) {
    GameWindows::Current().ToggleEquipWindow();
  }
  // The expanded inventory covers the message box's lower edge: no drag.
  if (inventory_->IsExpanded()) LinkSeparator(nullptr);
}

void GameButtonsPane::SetInventoryExpanded(bool expanded) {
  if (!inventory_) return;
  // Expanding passes no message box; collapsing passes messageBox_. ShowInventory(1) then makes
  // the inventory current without touching the equipment window.
  inventory_->SetExpanded(expanded ? 1 : 0, expanded ? nullptr : messageBox_);
  ShowInventory(1);
  if (!expanded) LinkSeparator(inventory_);
  if (BackPane* bar = BackPane::GetInstance()) bar->InvalidateExpandSwitch();
}

void GameButtonsPane::ToggleInventoryExpanded() {
  if (inventory_) SetInventoryExpanded(!inventory_->IsExpanded());
}

bool GameButtonsPane::IsInventoryExpanded() const { return inventory_ && inventory_->IsExpanded(); }

// ---- Slots -------------------------------------------------------------------------

bool GameButtonsPane::UseSlotOfCurrentPanel(uint8_t number) {
  if (!current_) return false;
  // Key 0 stands for the tenth slot. Inventory items are looked up by that number directly. Skills
  // and spells count from the first shown slot, so key 3 uses slot first + 2. The three pages
  // return true even when no item is there.
  const int32_t n = number == 0 ? 10 : number;
  if (current_ == inventory_) {
    if (InvItemPane* item = inventory_->GetItem(static_cast<uint8_t>(n))) item->Use();
    return true;
  }
  if (current_ == skills_) {
    if (SkillInvItemPane* slot = skills_->GetSlot(skills_->GetFirstShownSlot() + n - 1)) slot->Use();
    return true;
  }
  if (current_ == spells_) {
    if (SpellInvItemPane* slot = spells_->GetSlot(spells_->GetFirstShownSlot() + n - 1)) slot->Use();
    return true;
  }
  return false;
}

// Kind 0 searches skills and any other kind searches spells. The first slot whose base name equals
// name exactly gives its first suffix number.
bool GameButtonsPane::FindSkillOrSpell(uint8_t kind, const char* name, int32_t* out) const {
  if (!name) return false;
  for (int32_t i = 0; i < SkillSpellPage::kSlotCount; ++i) {
    std::string base;
    int32_t first = 0;
    if (kind == 0) {
      const SkillInvItemPane* slot = skills_ ? skills_->GetSlot(i) : nullptr;
      if (!slot) continue;
      base = slot->GetBaseName();
      first = slot->GetFirstSuffixNumber();
    } else {
      const SpellInvItemPane* slot = spells_ ? spells_->GetSlot(i) : nullptr;
      if (!slot) continue;
      base = slot->GetBaseName();
      first = slot->GetFirstSuffixNumber();
    }
    if (base != name) continue;
    if (out) *out = first;
    return true;
  }
  return false;
}

void GameButtonsPane::RequestSelfLook() { SendSelfLookRequest(); }

// ---- Input -------------------------------------------------------------------------

void GameButtonsPane::RedrawButton(int32_t button) {
  const Rect r = ButtonRect(button);
  Invalidate(&r);
}

void GameButtonsPane::HideOwnTip() {
  if (ToolTipPane::GetTipOwner() == this) ToolTipPane::HideTip();
}

bool GameButtonsPane::OnMouseEvent(Event& event) {
  // A press on a button saves every button's state and shows the held one pressed alone. A second
  // press while one is held falls through and returns false.
  if (event.kind == kLeftDown && held_ < 0) {
    held_ = HitTest(event.v, event.h);
    if (held_ < 0) return false;
    HideOwnTip();
    for (int32_t i = 0; i < kButtons; ++i) {
      Button& b = buttons_[i];
      b.savedPressed = b.pressed;
      b.pressed = i == held_ ? 1 : 0;
      if (b.pressed != b.savedPressed) RedrawButton(i);
    }
    return true;
  }
  if (event.kind == kMouseMove) {
    // Negative coordinates count as leaving the panel. The tooltip opens at the button's top
    // right, in root_ coordinates.
    const int8_t hit = event.v < 0 || event.h < 0 ? -1 : HitTest(event.v, event.h);
    if (hit != pointed_) {
      pointed_ = hit;
      Invalidate(nullptr);
      if (pointed_ >= 0) {
        Rect frame;
        GetFrame(&frame);
        const Rect r = ButtonRect(pointed_);
        ToolTipPane::ShowTip(root_, buttons_[pointed_].label.c_str(), frame.top + r.top, frame.left + r.right, nullptr,
                             this);
      } else {
        HideOwnTip();
      }
    }
    // With nothing held, a move is handled only over a button.
    if (held_ < 0) return pointed_ >= 0;
    // While a button is held it looks pressed only as long as the pointer is over it; moving off
    // brings back the saved states.
    const bool onHeld = hit == held_;
    for (int32_t i = 0; i < kButtons; ++i) {
      Button& b = buttons_[i];
      const uint8_t next = onHeld ? (i == held_ ? 1 : 0) : b.savedPressed;
      if (next != b.pressed) {
        b.pressed = next;
        RedrawButton(i);
      }
    }
    return true;
  }
  // Releasing over the held button selects its page with no modifiers and with the equipment
  // toggle allowed. Releasing elsewhere restores the saved states.
  if (event.kind == kLeftUp && held_ >= 0) {
    HideOwnTip();
    Invalidate(nullptr);
    const int8_t held = held_;
    const bool onHeld = HitTest(event.v, event.h) == held;
    for (int32_t i = 0; i < kButtons; ++i) {
      Button& b = buttons_[i];
      b.pressed = onHeld ? (i == held ? 1 : 0) : b.savedPressed;
    }
    held_ = -1;
    if (onHeld) SelectPanel(held, 0, 0);
    return true;
  }
  return false;
}

bool GameButtonsPane::OnKeyEvent(Event& event) {
  bool handled = false;
  const uint8_t key = event.keyCode;
  if (event.kind == kKeyDown) {
    int8_t button = -1;
    int8_t modifiers = static_cast<int8_t>(event.modifiers);
    if (key == kKeyEscape) {
      // Escape is taken only while the inventory is current, and it collapses the inventory.
      if (current_ && current_ == inventory_) {
        SetInventoryExpanded(false);
        handled = true;
      }
    } else if (SidePanelIs(key, 'a')) {
      button = kInventoryPage;
    } else if (SidePanelIs(key, 's')) {
      button = kSkillPage;
    } else if (SidePanelIs(key, 'd')) {
      button = kSpellPage;
    } else if (SidePanelIs(key, 'g')) {
      button = kStatusPage;
    } else if (SidePanelIs(key, 'f')) {
      button = kChatPage;
      // F ignores Shift and the other modifiers.
      modifiers = 0;
    }
    if (button >= 0) {
      PressOnly(button);
      SelectPanel(button, modifiers, 0);
      handled = true;
    }
  }
  // Alt+J records the chat log from any page.
  if (event.modifiers == kModAlt && SidePanelIs(key, 'j') && chat_) return chat_->OnKeyEvent(event);
  return handled;
}

bool GameButtonsPane::HandlePacket(Event& event) {
  // The packet's page is shown like a plain click, so a page for the current inventory opens or
  // closes the equipment window.
  const auto* change = dynamic_cast<const SWindowChange*>(event.packet);
  if (!change) return false;
  ShowPanel(change->page, 0, 0);
  return true;
}

bool GameButtonsPane::OnRawWindowChange(const uint8_t* bytes, size_t size) {
  SWindowChange change;
  // A payload that does not parse as a window change is not handled.
  if (!ReadRawPacket(change, bytes, size)) return false;
  Event event;
  event.packet = &change;
  return HandlePacket(event);
}

// ---- Drawing and timers ---------------------------------------------------------------

void GameButtonsPane::Draw() {
  SetBackColor(0);
  EraseAll();
  const MainScreenLayout& L = MainLayout();
  for (int32_t i = 0; i < kButtons; ++i) {
    const Button& b = buttons_[i];
    // A pressed image wins over a pointed one; otherwise the normal image is used.
    const int32_t kind = b.pressed ? 1 : i == pointed_ ? 2 : 0;
    const PixMap& image = L.panelButtonImages[kind][i];
    const Rect r = ButtonRect(i);
    Rect to = r;
    if (image.pBaseAddr) {
      // The image is drawn at its own size from the button's corner, and the flash frame follows
      // the drawn area. With no image, the frame covers the whole button rectangle.
      to = Rect{r.top, r.left, r.top + image.bounds.Height(), r.left + image.bounds.Width()};
      DrawPixMap(&image, &image.bounds, &to, 0, 0);
    }
    if (b.flashPhase) {
      SetForeColorIndex(kFlashColour);
      FrameRect(&to);
    }
  }
}

void GameButtonsPane::FlashPanelButton(int8_t button) {
  if (!InRange(button)) return;
  buttons_[button].flashing = 1;
  buttons_[button].flashPhase = 1;
  // Both timers carry the button index: the first blinks and the second ends the flash.
  SetTimer(kFlashTimer, kFlashInterval, static_cast<uintptr_t>(button));
  SetTimer(kFlashStopTimer, kFlashTime, static_cast<uintptr_t>(button));
  RedrawButton(button);
}

bool GameButtonsPane::OnTimer(uint32_t id, uintptr_t a, uintptr_t) {
  if (id == kFlashTimer || id == kFlashStopTimer) {
    // An index past the buttons is swallowed.
    if (a >= static_cast<uintptr_t>(kButtons)) return true;
    const int32_t i = static_cast<int32_t>(a);
    Button& b = buttons_[i];
    if (id == kFlashStopTimer) {
      b.flashPhase = 0;
      b.flashing = 0;
    } else if (b.flashing) {
      b.flashPhase ^= 1;
      // The blink timer is rearmed each interval while flashing. After the stop timer clears
      // flashing, a pending blink does nothing.
      SetTimer(kFlashTimer, kFlashInterval, a);
    } else {
      return true;
    }
    RedrawButton(i);
    return true;
  }
  // Any other timer closes the description box when one is shown; otherwise the timer is not
  // handled.
  if (!descriptionShown_) return false;
  CloseDescription();
  return true;
}

// ---- The description box ----------------------------------------------------------

void GameButtonsPane::ShowDescription(const char* text) {
  // The box is made on the first call. Later calls select all of its text, replace it and reset
  // the frame.
  if (!descriptionShown_) {
    auto* box = new TextEditPane(kDescriptionWidth, kDescriptionHeight, kDescriptionWidth, kDescriptionHeight,
                                 kDescriptionColour, kDescriptionBack, 0, 0, TextEditPane::kTransparent);
    if (GetFatalError() != 0) {
      panels::ThrowAway(box);
      return;
    }
    box->SetEditable(false);
    box->SetSelection(0, TextEditPane::kMaxTextBytes);
    box->InsertText(text ? text : "");
    DescPane* floating = DescPane::GetInstance();
    // The box is attached next to the floating description pane only when that pane's box is shown
    // under the same root.
    Pane* sibling = floating && floating->IsBoxShown() && floating->GetParent() == root_ ? floating : nullptr;
    box->Attach(kDescriptionFrame, sibling, root_);
    description_ = box;
    descriptionShown_ = 1;
    return;
  }
  description_->SetSelection(0, TextEditPane::kMaxTextBytes);
  description_->InsertText(text ? text : "");
  description_->SetFrame(kDescriptionFrame);
}

void GameButtonsPane::HideDescriptionSoon() { SetTimer(kDescriptionTimer, 0); }

void GameButtonsPane::CloseDescription() {
  if (!descriptionShown_) return;
  // The flag and pointer are cleared before the box is detached and thrown away.
  descriptionShown_ = 0;
  TextEditPane* box = description_;
  description_ = nullptr;
  box->Detach();
  panels::ThrowAway(box);
}
