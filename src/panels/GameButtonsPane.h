#pragma once
// The side panel of the game screen: the five page buttons (A S D F G) and
// the pages they switch in the page area below the message box - the
// inventory, the skill and spell pages, the chat log and the two status
// pages - with the window button row, the active spell strip, the separator,
// the item descriptions and the one-line description box it owns. Exactly
// one page is shown at a time; the buttons stay pressed until another page
// is chosen by click, key, script or server.
//
// The builder publishes the one side panel (SidePanel.h); every caller
// reaches it through that pointer and does nothing while it is null.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "core/Geometry.h"
#include "panes/Pane.h"

class ChattingPane;
class ExtraStatusInfoPane;
class InventoryPane;
class ItemMetaDescMan;
class MapPane;
class SeparatorPane;
class SkillInventoryPane;
class SkillSpellPage;
class SpellInventoryPane;
class SpelledViewPane;
class StatusInfoPane;
class SystemMessagePane;
class TextEditPane;
class WindowButtonsPane;

class GameButtonsPane : public Pane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kButtons = 5;
  enum Page : int8_t { kInventoryPage = 0, kSkillPage = 1, kSpellPage = 2, kChatPage = 3, kStatusPage = 4 };
  static constexpr const char* kLabels[kButtons] = {"아이템(A)", "스킬(S)", "스펠(D)", "채팅(F)", "상태(G)"};

  // Timer 0 closes the description box at the next pass; the flash chain
  // and its stop carry the button in the first value.
  static constexpr uint32_t kDescriptionTimer = 0;
  static constexpr uint32_t kFlashTimer = 0x1249;
  static constexpr uint32_t kFlashStopTimer = 0x124A;
  static constexpr uint32_t kFlashInterval = 500;
  static constexpr uint32_t kFlashTime = 3000;
  static constexpr uint8_t kFlashColour = 0x97;
  static constexpr uint8_t kKeyEscape = 27;

  // The description box: a read-only 438 x 12 line under the game screen's
  // root pane.
  static constexpr Rect kDescriptionFrame{444, 92, 456, 530};
  static constexpr int32_t kDescriptionWidth = 438, kDescriptionHeight = 12;
  static constexpr uint32_t kDescriptionColour = 20, kDescriptionBack = 31;

  // The checks of construction, attachment and registration, in their
  // order; a probe (tests) runs before each check with its number.
  enum Step : int32_t {
    kMakeChat = 1, kMakeItemDescriptions, kMakeInventory, kMakeSkills, kMakeSpells, kMakeStatus, kMakeExtraStatus,
    kMakeSeparator, kMakeWindowButtons, kMakeSpellStrip,
    kAttachPanel, kAttachChat, kAttachInventory, kAttachSkills, kAttachSpells, kAttachStatus, kAttachExtraStatus,
    kAttachSeparator,
    kRegisterPanel, kRegisterChat, kRegisterInventory, kRegisterSkills, kRegisterSpells, kRegisterStatus,
    kRegisterExtraStatus, kRegisterSeparator,
    kLastStep = kRegisterSeparator
  };
  static void SetCheckProbe(std::function<void(int32_t step)> probe);

  // Builds every page, the item descriptions, the separator, the window
  // buttons and the spell strip under the game screen's root pane. On a
  // fatal error nothing it made is left, the message box stays the
  // caller's, and Status() holds the code: the caller throws the panel
  // away. The map view is not needed: the pages live under the root pane.
  GameButtonsPane(MapPane* map, SystemMessagePane* messageBox);
  // Deletes what it made and the message box it was given.
  ~GameButtonsPane() override;

  // The five buttons' bounding box on the screen: the panel's frame.
  static Rect ButtonAreaFrame();
  // Button i's rectangle relative to the panel (empty for another index).
  static Rect ButtonRect(int32_t button);

  void Show() override;
  // Closes the description box at the next pass and hides the page.
  void Hide() override;
  // The pages attach under the game screen's root pane next to the message
  // box, hidden; the separator below the box. A fatal error undoes it.
  void Attach(const Rect& frame, Pane* sibling, Pane* parent) override;
  void Detach() override;
  void RegisterInput(Pane* sibling, Pane* parent) override;
  void UnregisterInput() override;
  bool OnMouseEvent(Event& event) override;
  bool OnKeyEvent(Event& event) override;
  // The window change (0x3E) presses the page's button and shows the page.
  bool HandlePacket(Event& event) override;
  void Draw() override;
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;
  // The window change from its raw payload (opcode first); false, with
  // nothing shown, for another payload.
  bool OnRawWindowChange(const uint8_t* bytes, size_t size);

  // Presses the page's button (a page outside 0 to 4 releases all five and
  // shows nothing new) and switches to it; modifiers bit 4 is Shift. The
  // no-equipment flag keeps a second request for the inventory from
  // toggling the equipment window.
  void ShowPanel(int8_t page, int8_t modifiers, uint8_t noEquipment);
  // Button 4 and the status page; the game starts there.
  void ShowDefaultPanel();
  // Blinks button 0 to 4 every 500 ms until a stop 3 s later.
  void FlashPanelButton(int8_t button);
  // Uses slot number (1 to 12, 0 meaning 10) of the page shown: the
  // inventory's slot, or the skill or spell page's first shown slot +
  // number - 1. True on those pages (also for an empty slot), false on any
  // other.
  bool UseSlotOfCurrentPanel(uint8_t number);
  // Kind 0 the skill page, else the spell page: the first slot whose base
  // name equals name; its first suffix number goes to out.
  bool FindSkillOrSpell(uint8_t kind, const char* name, int32_t* out) const;
  // Asks the server for the player's own profile (0x2D).
  static void RequestSelfLook();
  void ToggleInventoryExpanded();
  bool IsInventoryExpanded() const;
  void SetInventoryExpanded(bool expanded);
  // The description box: made and attached by the first text, replaced by
  // the next; closed at the next pass after HideDescriptionSoon or Hide.
  void ShowDescription(const char* text);
  void HideDescriptionSoon();
  bool IsChatButtonPressed() const { return buttons_[kChatPage].pressed != 0; }
  // After the inventory changed its size: the separator in front again.
  void ReattachSeparator();

  // What the panel shows, for its readers.
  Pane* CurrentPage() const { return current_; }
  bool IsPressed(int32_t button) const { return InRange(button) && buttons_[button].pressed != 0; }
  bool IsFlashing(int32_t button) const { return InRange(button) && buttons_[button].flashing != 0; }
  bool FlashPhase(int32_t button) const { return InRange(button) && buttons_[button].flashPhase != 0; }
  int8_t PointedButton() const { return pointed_; }
  ChattingPane* ChatLog() const { return chat_; }
  StatusInfoPane* StatusPage() const { return statusPage_; }
  ExtraStatusInfoPane* ExtraStatusPage() const { return extraStatusPage_; }
  InventoryPane* Inventory() const { return inventory_; }
  SkillInventoryPane* SkillPage() const { return skills_; }
  SpellInventoryPane* SpellPage() const { return spells_; }
  SeparatorPane* Separator() const { return separator_; }
  WindowButtonsPane* WindowButtons() const { return windowButtons_; }
  SpelledViewPane* SpellStrip() const { return strip_; }
  SystemMessagePane* MessageBox() const { return messageBox_; }
  TextEditPane* DescriptionBox() const { return descriptionShown_ ? description_ : nullptr; }

 private:
  struct Button {
    uint8_t pressed = 0;
    uint8_t savedPressed = 0;
    std::string label;
    uint8_t flashPhase = 0;
    uint8_t flashing = 0;
  };

  static bool InRange(int32_t button) { return button >= 0 && button < kButtons; }
  // False, with the code kept, when a fatal error is set.
  bool Check(int32_t step);
  void BuildPanels(Pane* root);
  void DeleteParts();
  // The pages with their frames, in attachment order, then the separator.
  struct Part {
    Pane* pane;
    Rect frame;
    int32_t attachStep;
    int32_t registerStep;
  };
  int32_t Parts(Part* out) const;

  void PressOnly(int8_t button);
  void SelectPanel(int8_t page, int8_t modifiers, uint8_t noEquipment);
  void HideCurrentPanel();
  void ShowPage(Pane* page);
  void ShowStatusPage(bool extra);
  void ShowChatPage();
  void ShowInventory(uint8_t noEquipment);
  void ShowSkillSpellPage(SkillSpellPage* page, bool secondHalf);
  void LinkSeparator(Pane* lower);
  int8_t HitTest(int32_t v, int32_t h) const;
  void RedrawButton(int32_t button);
  void HideOwnTip();
  void CloseDescription();

  int8_t pointed_ = -1;
  int8_t held_ = -1;
  Button buttons_[kButtons];
  Pane* current_ = nullptr;
  Pane* root_ = nullptr;
  WindowButtonsPane* windowButtons_ = nullptr;
  SpelledViewPane* strip_ = nullptr;
  ChattingPane* chat_ = nullptr;
  StatusInfoPane* statusPage_ = nullptr;
  ExtraStatusInfoPane* extraStatusPage_ = nullptr;
  InventoryPane* inventory_ = nullptr;
  SkillInventoryPane* skills_ = nullptr;
  SpellInventoryPane* spells_ = nullptr;
  SystemMessagePane* messageBox_ = nullptr;
  SeparatorPane* separator_ = nullptr;
  ItemMetaDescMan* descriptions_ = nullptr;
  TextEditPane* description_ = nullptr;
  uint8_t descriptionShown_ = 0;
};
