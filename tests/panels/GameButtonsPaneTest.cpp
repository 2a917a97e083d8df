// The side panel on the sample layout: what it builds and where, page
// switching by key, click, script and server, the inventory's expansion and
// the equipment request, slots by number and skill lookup, the flash, the
// description box, the joins that reach it, its undo on a fatal error, and
// what it takes with it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Event.h"
#include "core/LObject.h"
#include "display/VideoSystem.h"
#include "panels/ChatInputPane.h"
#include "panels/ChattingPane.h"
#include "panels/GameScreenPanes.h"
#include "panels/GameButtonsPane.h"
#include "panels/InventoryPane.h"
#include "panels/ItemMetaDescMan.h"
#include "panels/PanelRowsStage.h"
#include "panels/SeparatorPane.h"
#include "panels/SidePanel.h"
#include "panels/SidePanelDoor.h"
#include "panels/SkillSpellPage.h"
#include "panels/SpelledViewPane.h"
#include "panels/StatusInfoPane.h"
#include "panels/SystemMessagePane.h"
#include "panels/WindowButtonsPane.h"
#include "panes/ScreenPane.h"
#include "panes/TextEditPane.h"
#include "panes/ToolTipPane.h"
#include "platform/Headless.h"
#include "support/formats/BmpWriter.h"
#include "support/formats/PacketWriter.h"
#include "support/TestOutput.h"
#include "world/PlayerPanels.h"

namespace {

// Builds a packet for the stage to feed that puts a named item in an inventory slot; every field
// after the name is fixed, so only the slot and name vary.
std::vector<uint8_t> SidePanelItem(uint8_t slot, const std::string& name) {
  return PacketWriter(0x0F).U8(slot).U16(0x8003).Str8(name).U32(1).U8(0).U32(9).U32(4);
}
// Builds the same kind of packet for a named skill in a skill slot.
std::vector<uint8_t> SidePanelSkill(uint8_t slot, const std::string& name) {
  return PacketWriter(0x2C).U8(slot).U16(3).Str8(name);
}
// An immediate spell: using it casts at once.
std::vector<uint8_t> SidePanelSpell(uint8_t slot, const std::string& name) {
  return PacketWriter(0x17).U8(slot).U16(2).U8(5).Str8(name).Str8("").U8(0);
}

// Copies exactly GetTextLength bytes from the box's text pointer.
std::string SidePanelText(TextEditPane* box) {
  return std::string(reinterpret_cast<const char*>(box->GetTextPointer()), static_cast<size_t>(box->GetTextLength()));
}

// Each test gets a fresh stage and the side panel it makes. The destructor clears the check probe,
// the fatal error flag and the tooltip instance so that no test's state reaches the next.
class SidePanelStage : public testing::Test {
 protected:
  SidePanelStage() { panel = s.panels.MakeSidePanel(); }
  ~SidePanelStage() override {
    GameButtonsPane::SetCheckProbe(nullptr);
    ResetFatalErrorForTests();
    ToolTipPane::DestroyInstance();
  }

  // Key and Mouse hand events to the panel directly, not through the dispatcher.
  bool Key(uint8_t code, uint8_t modifiers = 0) {
    Event e = PanelRowsStage::Key(code, modifiers);
    return panel->OnKeyEvent(e);
  }
  // Aims at the centre of the given button, shifted vertically by dv; PanelRowsStage::Mouse takes
  // the row before the column.
  bool Mouse(int8_t kind, int32_t button, int32_t dv = 0) {
    const Rect r = GameButtonsPane::ButtonRect(button);
    Event e = PanelRowsStage::Mouse(kind, (r.top + r.bottom) / 2 + dv, (r.left + r.right) / 2);
    return panel->OnMouseEvent(e);
  }
  // One character per button, '1' where pressed; "00001" means only button 4 is pressed.
  std::string Pressed() const {
    std::string out;
    for (int32_t i = 0; i < GameButtonsPane::kButtons; ++i) out += panel->IsPressed(i) ? '1' : '0';
    return out;
  }
  // The page shown, by the name the table uses.
  std::string Page() const {
    const Pane* page = panel->CurrentPage();
    if (!page) return "none";
    // The inventory, skill and spell names carry their sub-state: "inventory+" when expanded, and
    // "skills 2" or "spells 2" when the first shown slot is not zero.
    if (page == panel->Inventory()) return panel->IsInventoryExpanded() ? "inventory+" : "inventory";
    if (page == panel->SkillPage()) return panel->SkillPage()->GetFirstShownSlot() ? "skills 2" : "skills 1";
    if (page == panel->SpellPage()) return panel->SpellPage()->GetFirstShownSlot() ? "spells 2" : "spells 1";
    if (page == panel->ChatLog()) return "chat";
    if (page == panel->StatusPage()) return "status";
    if (page == panel->ExtraStatusPage()) return "extra";
    return "?";
  }
  // Only the page shown is shown.
  void ExpectOnePageShown() const {
    const Pane* pages[] = {panel->Inventory(), panel->SkillPage(),  panel->SpellPage(),
                           panel->ChatLog(),   panel->StatusPage(), panel->ExtraStatusPage()};
    // Every page's visibility must match whether it is the current page, so a switch never leaves
    // two pages up.
    for (const Pane* page : pages) EXPECT_EQ(page->IsShown(), page == panel->CurrentPage()) << Page();
  }

  PanelRowsStage s;
  GameButtonsPane* panel = nullptr;
};

// Only the packet built with 0x3E switches the page. Another packet and an empty buffer are
// refused and leave the status page up.
TEST_F(SidePanelStage, ARawWindowChangeShowsItsPageAndOtherPayloadsNothing) {
  const std::vector<uint8_t> change = PacketWriter(0x3E).U8(3);
  const std::vector<uint8_t> other = PacketWriter(0x3D).U8(0);
  EXPECT_FALSE(panel->OnRawWindowChange(other.data(), other.size()));
  EXPECT_FALSE(panel->OnRawWindowChange(nullptr, 0));
  EXPECT_EQ(Page(), "status");
  // Page number 3 selects the chat page, the same mapping the server cases below rely on.
  EXPECT_TRUE(panel->OnRawWindowChange(change.data(), change.size()));
  EXPECT_EQ(Page(), "chat");
  ExpectOnePageShown();
}

TEST_F(SidePanelStage, BuildsEveryPartInItsPlaceAndStartsOnTheStatusPage) {
  const MainScreenLayout& L = MainLayout();
  // Building the panel registers it as the side panel and leaves its Status at 0.
  EXPECT_EQ(side_panel::Get(), panel);
  EXPECT_EQ(panel->Status(), 0);
  Rect frame;
  panel->GetFrame(&frame);
  EXPECT_EQ(frame, L.panelButtonRowRect);
  // Buttons are 36 wide and 18 high along the row, so button 1 spans 36 to 72.
  EXPECT_EQ(GameButtonsPane::ButtonRect(1), (Rect{0, 36, 18, 72})) << "the second step along the row";
  struct Case {
    const Pane* pane;
    Rect frame;
  };
  // The chat log, the three pages in the inventory area, both status pages and the separator each
  // have their own frame, but all share the root as parent.
  const Case cases[] = {
      {panel->ChatLog(), L.chatRect},
      {panel->Inventory(), L.inventoryBackgroundRect},
      {panel->SkillPage(), L.inventoryBackgroundRect},
      {panel->SpellPage(), L.inventoryBackgroundRect},
      {panel->StatusPage(), L.statusRect},
      {panel->ExtraStatusPage(), L.statusRect},
      {panel->Separator(), SeparatorPane::DefaultFrame()},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.pane, nullptr);
    c.pane->GetFrame(&frame);
    EXPECT_EQ(frame, c.frame);
    EXPECT_TRUE(c.pane->IsInTree());
    EXPECT_TRUE(c.pane->IsRegisteredForInput());
    EXPECT_EQ(c.pane->GetParent(), s.Root());
  }
  EXPECT_EQ(WindowButtonsPane::GetInstance(), panel->WindowButtons());
  ASSERT_NE(panel->SpellStrip(), nullptr);
  EXPECT_NE(ItemMetaDescMan::GetInstance(), nullptr);
  EXPECT_EQ(Page(), "status");
  // The panel starts with only button 4, the status page's button, pressed.
  EXPECT_EQ(Pressed(), "00001");
  ExpectOnePageShown();
  // The separator sits between the message box above and the page shown below, here the status
  // page.
  EXPECT_EQ(panel->Separator()->Upper(), panel->MessageBox());
  EXPECT_EQ(panel->Separator()->Lower(), panel->StatusPage());
}

TEST_F(SidePanelStage, KeysScriptsAndServerSwitchPages) {
  struct Case {
    const char* name;
    bool toggle;                        // "SkillSpellSelectByToggle"
    std::vector<int8_t> before;         // pages shown first (Shift on negatives: -1 - page)
    int32_t key;                        // a key, or kWindowChange - page for the server's page
    uint8_t modifiers;
    bool handled;
    const char* page;
    const char* pressed;
  };
  // Server cases encode the page as kWindowChange minus the page: -102 for page 2, -105 for page 5
  // and -99 for page -1.
  const int32_t kWindowChange = -100;
  const Case cases[] = {
      {"G", false, {}, 'g', 0, true, "status", "00001"},
      {"Shift+G", false, {}, 'G', kModShift, true, "extra", "00001"},
      {"F", false, {}, 'f', 0, true, "chat", "00010"},
      {"Shift+F is F", false, {}, 'F', kModShift, true, "chat", "00010"},
      {"A", false, {}, 'a', 0, true, "inventory", "10000"},
      {"Shift+A expands", false, {}, 'A', kModShift, true, "inventory+", "10000"},
      {"Alt+A is A", false, {}, 'a', kModAlt, true, "inventory", "10000"},
      {"S", false, {}, 's', 0, true, "skills 1", "01000"},
      {"Shift+S", false, {}, 'S', kModShift, true, "skills 2", "01000"},
      {"S on the second half, no toggle", false, {-2}, 's', 0, true, "skills 1", "01000"},
      {"S toggles on the page", true, {1}, 's', 0, true, "skills 2", "01000"},
      {"S toggles back", true, {-2}, 's', 0, true, "skills 1", "01000"},
      {"S from elsewhere keeps the half", true, {-2, 4}, 's', 0, true, "skills 2", "01000"},
      {"Shift+S with toggle", true, {-2}, 'S', kModShift, true, "skills 2", "01000"},
      {"D", false, {}, 'd', 0, true, "spells 1", "00100"},
      {"D toggles on the page", true, {2}, 'd', 0, true, "spells 2", "00100"},
      {"other key", false, {3}, 'x', 0, false, "chat", "00010"},
      {"Escape off the inventory", false, {}, 27, 0, false, "status", "00001"},
      {"server page 2", false, {}, kWindowChange - 2, 0, true, "spells 1", "00100"},
      {"server page 5", false, {3}, kWindowChange - 5, 0, true, "chat", "00000"},
      {"server page -1", false, {3}, kWindowChange + 1, 0, true, "chat", "00000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The hook is read when a key arrives, so each case installs its own toggle setting.
    GetPanelHooks().skillSpellSelectByToggle = [toggle = c.toggle] { return toggle; };
    // Each case starts from the default page, a collapsed inventory and the first halves of both
    // slot pages, so only before and the key decide the result.
    panel->ShowDefaultPanel();
    if (panel->IsInventoryExpanded()) panel->SetInventoryExpanded(false);
    panel->SkillPage()->SetFirstShownSlot(false);
    panel->SpellPage()->SetFirstShownSlot(false);
    // A negative entry shows page -1 - entry with Shift held; -2 shows page 1, the skills page, on
    // its second half.
    for (int8_t page : c.before)
      panel->ShowPanel(page < 0 ? static_cast<int8_t>(-1 - page) : page, page < 0 ? kModShift : 0, 1);
    // Every key value is above -99, so only the encoded cases take the server path. For -102, page
    // = -100 - (-102) = 2. For -99 it is -1, which the uint8_t cast sends as 255; pages 5 and 255
    // keep chat shown with no button pressed.
    if (c.key <= kWindowChange + 1) {
      const int32_t page = kWindowChange - c.key;
      EXPECT_TRUE(s.Feed(PacketWriter(0x3E).U8(static_cast<uint8_t>(page)).Bytes()));
    } else {
      EXPECT_EQ(Key(static_cast<uint8_t>(c.key), c.modifiers), c.handled);
    }
    EXPECT_EQ(Page(), c.page);
    EXPECT_EQ(Pressed(), c.pressed);
    ExpectOnePageShown();
  }
}

// A press shows the button pressed at once. Moving off restores the old state, and only a release
// on the pressed button switches the page.
TEST_F(SidePanelStage, AClickSwitchesOnlyWhenReleasedOnThePressedButton) {
  EXPECT_TRUE(Mouse(kLeftDown, 2));
  EXPECT_EQ(Pressed(), "00100") << "pressed at once";
  EXPECT_TRUE(Mouse(kMouseMove, 4));
  EXPECT_EQ(Pressed(), "00001") << "off the button: the old state";
  EXPECT_TRUE(Mouse(kMouseMove, 2));
  EXPECT_EQ(Pressed(), "00100");
  EXPECT_TRUE(Mouse(kLeftUp, 3));
  EXPECT_EQ(Pressed(), "00001");
  EXPECT_EQ(Page(), "status") << "released elsewhere: nothing switched";

  EXPECT_TRUE(Mouse(kLeftDown, 1));
  EXPECT_TRUE(Mouse(kLeftUp, 1));
  EXPECT_EQ(Pressed(), "01000");
  EXPECT_EQ(Page(), "skills 1");
  // A press at row -5, above the row, is outside the panel and is refused.
  Event outside = PanelRowsStage::Mouse(kLeftDown, -5, 10);
  EXPECT_FALSE(panel->OnMouseEvent(outside));
}

TEST_F(SidePanelStage, PointingShowsTheButtonsLabelAsItsTip) {
  EXPECT_TRUE(Mouse(kMouseMove, 3));
  EXPECT_EQ(panel->PointedButton(), 3);
  EXPECT_EQ(ToolTipPane::GetTipOwner(), panel);
  // Pointing at row -1 leaves the panel: no button is pointed any more, and the panel no longer
  // owns the tip.
  Event away = PanelRowsStage::Mouse(kMouseMove, -1, 5);
  EXPECT_FALSE(panel->OnMouseEvent(away));
  EXPECT_EQ(panel->PointedButton(), -1);
  EXPECT_EQ(ToolTipPane::GetTipOwner(), nullptr);
}

TEST_F(SidePanelStage, TheInventoryExpandsCollapsesAndAsksForTheEquipment) {
  // Shift+A opens the expanded inventory at ExpandedFrame. The separator loses its lower pane so
  // that it cannot be dragged over the inventory.
  EXPECT_TRUE(Key('A', kModShift));
  EXPECT_EQ(Page(), "inventory+");
  EXPECT_EQ(panel->Separator()->Lower(), nullptr) << "no drag over the expanded inventory";
  Rect frame;
  panel->Inventory()->GetFrame(&frame);
  EXPECT_EQ(frame, InventoryPane::ExpandedFrame());
  EXPECT_TRUE(side_panel::IsInventoryExpanded());

  // Escape collapses the inventory; once it is collapsed, or another page is shown, Escape is not
  // handled.
  EXPECT_TRUE(Key(GameButtonsPane::kKeyEscape));
  EXPECT_EQ(Page(), "inventory");
  EXPECT_EQ(panel->Separator()->Lower(), panel->Inventory());

  side_panel::ToggleInventoryExpanded();  // the bottom bar's switch
  EXPECT_EQ(Page(), "inventory+");
  // Switching away while the inventory is expanded collapses it, so it comes back collapsed.
  EXPECT_TRUE(Key('g'));
  EXPECT_EQ(Page(), "status");
  EXPECT_FALSE(panel->Inventory()->IsExpanded()) << "hidden collapsed";
  EXPECT_FALSE(Key(GameButtonsPane::kKeyEscape));

  // A second request for the inventory shown toggles the equipment window;
  // the shop's and trade's requests never do.
  s.Windows().calls.clear();
  Key('a');
  Key('a');
  panel->ShowPanel(GameButtonsPane::kInventoryPage, 0, 1);
  side_panel::ShowPanel(GameButtonsPane::kInventoryPage, 0, 0);
  // Of the four requests, the first 'a' only shows the inventory. The second 'a' and the ShowPanel
  // call with last argument 1 each toggle the equipment window, and the call with 0 does not,
  // giving two toggles.
  int toggles = 0;
  for (const std::string& call : s.Windows().calls) toggles += call == "equipment toggle";
  EXPECT_EQ(toggles, 2);
}

TEST_F(SidePanelStage, NumberKeysUseTheSlotsOfThePageShown) {
  // Puts Apple in inventory slot 10, Kick in skill slot 10, Jump in skill slot 46 and Light in
  // spell slot 3.
  s.Feed(SidePanelItem(10, "Apple"));
  s.Feed(SidePanelSkill(10, "Kick"));
  s.Feed(SidePanelSkill(46, "Jump"));
  s.Feed(SidePanelSpell(3, "Light"));
  struct Case {
    int8_t page;
    uint8_t modifiers;
    uint8_t number;
    bool used;
    const char* sent;  // a client packet, or a cast through the later windows
  };
  // Number 0 on the inventory and skill pages reaches slot 10 (0A). With Shift, the skills' number
  // 10 reaches slot 46 (2E), Jump's. Inventory number 4 counts as used but sends nothing, and the
  // chat and status pages use no slots.
  const Case cases[] = {
      {GameButtonsPane::kInventoryPage, 0, 0, true, "1C 0A"},
      {GameButtonsPane::kInventoryPage, 0, 4, true, ""},
      {GameButtonsPane::kSkillPage, 0, 0, true, "3E 0A"},
      {GameButtonsPane::kSkillPage, kModShift, 10, true, "3E 2E"},
      {GameButtonsPane::kSpellPage, 0, 3, true, "cast 0F 03"},
      {GameButtonsPane::kChatPage, 0, 1, false, ""},
      {GameButtonsPane::kStatusPage, 0, 0, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.page) + " " + std::to_string(c.number));
    // ShowPanel with Shift on the skill page shows its second half, which the Shift case relies
    // on.
    panel->ShowPanel(c.page, c.modifiers, 1);
    s.panels.ClearSent();
    s.Windows().calls.clear();
    // The digit keys reach the panel through the player pane's door.
    EXPECT_EQ(PlayerPanels::Installed()->UseSlotOfCurrentPanel(c.number), c.used);
    std::string sent;
    // Takes the last packet sent; a cast recorded by the windows replaces it, cut to its first 10
    // characters, such as "cast 0F 03".
    if (!s.panels.Sent().empty()) sent = s.panels.Sent().back();
    for (const std::string& call : s.Windows().calls)
      if (call.rfind("cast ", 0) == 0) sent = call.substr(0, 10);
    EXPECT_EQ(sent, c.sent);
  }
}

TEST_F(SidePanelStage, SkillsAndSpellsAreFoundByTheirBaseName) {
  s.Feed(SidePanelSkill(4, "Kick (3/5)"));
  s.Feed(SidePanelSkill(9, "Kick (7/9)"));
  s.Feed(SidePanelSpell(2, "Light"));
  struct Case {
    uint8_t kind;
    const char* name;
    bool found;
    int32_t number;
  };
  // Only the base name before the parenthesised suffix matches. Kind 0 searches the skills and
  // yields 3 for Kick, kinds 1 and 7 both find the spell with -1, and a miss returns false with
  // out left at 0.
  const Case cases[] = {
      {0, "Kick", true, 3},        {0, "Kick (3/5)", false, 0}, {0, "Light", false, 0},
      {1, "Light", true, -1},      {7, "Light", true, -1},      {1, "Kick", false, 0},
      {0, "", false, 0},
  };
  for (const Case& c : cases) {
    int32_t out = 0;
    EXPECT_EQ(panel->FindSkillOrSpell(c.kind, c.name, &out), c.found) << c.name;
    EXPECT_EQ(out, c.number) << c.name;
  }
}

TEST_F(SidePanelStage, TwoFlashesEndAtTheFirstStop) {
  // The flash starts in its on phase. Each Run(1, 500) advances 500 ms, so the phase turns off at
  // 0.5 s and back on at 1 s.
  side_panel::FlashPanelButton(1);
  EXPECT_TRUE(panel->IsFlashing(1));
  EXPECT_TRUE(panel->FlashPhase(1));
  s.Run(1, 500);
  EXPECT_FALSE(panel->FlashPhase(1));
  s.Run(1, 500);
  EXPECT_TRUE(panel->FlashPhase(1));
  panel->FlashPanelButton(1);  // at 1 s: a second chain and a second stop
  // Four more steps reach 3 s, where the first chain's stop ends the flash despite the second
  // request.
  for (int i = 0; i < 4; ++i) s.Run(1, 500);
  EXPECT_FALSE(panel->IsFlashing(1)) << "the first stop at 3 s";
  EXPECT_FALSE(panel->FlashPhase(1));
  // The second chain's later stop restarts nothing: the phase stays off for three more seconds.
  for (int i = 0; i < 6; ++i) {
    s.Run(1, 500);
    EXPECT_FALSE(panel->FlashPhase(1));
  }
  // Indices outside 0 to kButtons - 1, here -1, 5 and 200, start no flash through either entry.
  for (int32_t bad : {-1, 5, 200}) side_panel::FlashPanelButton(bad);
  panel->FlashPanelButton(5);
  for (int32_t i = 0; i < GameButtonsPane::kButtons; ++i) EXPECT_FALSE(panel->IsFlashing(i));
}

TEST_F(SidePanelStage, TheDescriptionLineClosesAtThePassAfterHidingOrALineOpening) {
  // The pages' texts reach the box through the later windows' door and the
  // status page's door.
  side_panel::ShowDescription("Apple");
  // The first description creates the box at kDescriptionFrame under the root. A second
  // description through the door reuses the same box with the new text.
  TextEditPane* box = panel->DescriptionBox();
  ASSERT_NE(box, nullptr);
  Rect frame;
  box->GetFrame(&frame);
  EXPECT_EQ(frame, GameButtonsPane::kDescriptionFrame);
  EXPECT_EQ(box->GetParent(), s.Root());
  side_panel_door::ShowDescription("Level Up Point : 3");
  EXPECT_EQ(panel->DescriptionBox(), box);
  EXPECT_EQ(SidePanelText(box), "Level Up Point : 3");

  LiveRef<TextEditPane> first(box);
  // Hiding drops the box from the panel only on the next pass and destroys it on the pass after,
  // as the LiveRef shows.
  panel->Hide();
  EXPECT_EQ(panel->DescriptionBox(), box) << "not inside the call";
  s.Run(1);
  EXPECT_EQ(panel->DescriptionBox(), nullptr);
  s.Run(1);
  EXPECT_FALSE(first.Get());
  // Showing the panel again brings back the status page, with no box.
  panel->Show();
  EXPECT_TRUE(panel->StatusPage()->IsShown());

  side_panel::ShowDescription("Pear");
  ASSERT_NE(panel->DescriptionBox(), nullptr);
  // Opening a chat line closes the description on the next pass.
  ASSERT_TRUE(chat_lines::OpenChatLine(chat_lines::kSayColour, 0, "Hero: ", "", nullptr));
  s.Run(1);
  EXPECT_EQ(panel->DescriptionBox(), nullptr) << "a chat line takes the place";
  s.Harness().Key(27);
  s.Run(1);
}

TEST_F(SidePanelStage, TheChatLogIsThePageOfFAndAltJRecordsFromAnyPage) {
  ChattingPane* log = panel->ChatLog();
  EXPECT_FALSE(log->IsShown());
  s.Harness().Key('f');  // through the dispatcher, beside the player's pane
  EXPECT_EQ(Page(), "chat");
  // Alt+J through the dispatcher toggles recording on, and a second press toggles it off.
  s.Harness().Key('j', kModAlt);
  EXPECT_TRUE(log->IsRecording());
  s.Harness().Key('j', kModAlt);
  EXPECT_FALSE(log->IsRecording());
  // From the status page, Shift+F still shows the chat log, with its button pressed and the log
  // under the separator; G hides it again.
  Key('g');
  EXPECT_TRUE(Key('F'));
  EXPECT_TRUE(log->IsShown());
  EXPECT_TRUE(panel->IsChatButtonPressed());
  EXPECT_EQ(panel->Separator()->Lower(), log);
  EXPECT_TRUE(Key('g'));
  EXPECT_FALSE(log->IsShown());
  // Alt+J toggles recording even while the log is hidden. With Shift added it is not handled, but
  // an uppercase J with Alt alone is.
  EXPECT_TRUE(Key('j', kModAlt));
  EXPECT_TRUE(log->IsRecording());
  EXPECT_FALSE(Key('j', kModAlt | kModShift)) << "Alt alone";
  EXPECT_TRUE(log->IsRecording());
  EXPECT_TRUE(Key('J', kModAlt));
  EXPECT_FALSE(log->IsRecording());
}

TEST_F(SidePanelStage, GoingTakesEveryPartAndTheMessageBox) {
  // The LiveRefs follow each part so that its destruction can be checked after the panel goes.
  LiveRef<Pane> box(panel->MessageBox());
  LiveRef<Pane> chat(panel->ChatLog()), strip(panel->SpellStrip()), separator(panel->Separator());
  side_panel::ShowDescription("Apple");
  LiveRef<TextEditPane> description(panel->DescriptionBox());
  Mouse(kMouseMove, 0);  // its tip shown
  // Throwing the panel and running a pass destroys it along with its parts, the description box,
  // the message box and every singleton it made, and releases the tip.
  s.Throw(panel);
  s.Run(1);
  EXPECT_EQ(side_panel::Get(), nullptr);
  for (const LiveRef<Pane>* part : {&box, &chat, &strip, &separator}) EXPECT_FALSE(part->Get());
  EXPECT_FALSE(description.Get());
  EXPECT_EQ(SystemMessagePane::GetInstance(), nullptr);
  EXPECT_EQ(StatusInfoPane::GetInstance(), nullptr);
  EXPECT_EQ(ExtraStatusInfoPane::GetInstance(), nullptr);
  EXPECT_EQ(WindowButtonsPane::GetInstance(), nullptr);
  EXPECT_EQ(ItemMetaDescMan::GetInstance(), nullptr);
  EXPECT_EQ(ToolTipPane::GetTipOwner(), nullptr);
  // The entries do nothing without a panel.
  side_panel::ShowPanel(3, 0, 0);
  side_panel::FlashPanelButton(1);
  EXPECT_FALSE(side_panel::IsInventoryExpanded());
  s.panels.ClearSent();
  side_panel::RequestSelfLook();
  EXPECT_TRUE(s.panels.Sent().empty());
  EXPECT_FALSE(PlayerPanels::Installed()->UseSlotOfCurrentPanel(1));
  // Further passes run with no panel left.
  s.Run(2, 3000);
}

// Recorded as the builder records them, the message box before the panel,
// both go once in the screen's teardown, newest first.
TEST_F(SidePanelStage, TheScreensTeardownTakesThePanelAndItsBox) {
  // A never-composed stand pane is recorded first. The box's record and the panel's record each
  // carry a clear callback that counts into cleared.
  auto* stand = new RecordingPane("bar", Pane::kNeverComposed);
  s.Harness().Add(stand, Rect{0, 0, 480, 640}, s.Harness().Root());
  game_screen::Record(stand);
  int cleared = 0;
  game_screen::Record(s.panels.MessageBox(), [&cleared] { ++cleared; });
  game_screen::Record(panel, [&cleared] { ++cleared; });
  ASSERT_TRUE(chat_lines::OpenChatLine(chat_lines::kSayColour, 0, "Hero: ", "", nullptr));
  side_panel::ShowDescription("Apple");
  LiveRef<Pane> box(panel->MessageBox()), chat(panel->ChatLog());
  // Teardown runs each recorded clear once, two in all, and removes the box, the chat log and the
  // panel even with a chat line and a description open, leaving the record empty.
  game_screen::TearDown(false);
  EXPECT_EQ(cleared, 2);
  EXPECT_FALSE(box.Get());
  EXPECT_FALSE(chat.Get());
  EXPECT_EQ(side_panel::Get(), nullptr);
  EXPECT_TRUE(game_screen::Recorded().empty());
  s.Run(2, 1000);
}

TEST_F(SidePanelStage, TheProfileRequestGoesThroughThePanel) {
  s.panels.ClearSent();
  PlayerPanels::Installed()->RequestSelfLook();  // the popup menu's and the player's
  side_panel::RequestSelfLook();                 // the scripts'
  // Both paths send the same single request, so two identical packets result.
  EXPECT_EQ(s.panels.Sent(), (std::vector<std::string>{"2D", "2D"}));
}

// Every check of construction, attachment and registration in turn: a fatal
// error there leaves nothing of what the panel made, in no tree, and the
// message box to its maker.
TEST_F(SidePanelStage, AFatalErrorAtAnyStepUndoesWhatWasBuilt) {
  s.Throw(panel);
  panel = nullptr;
  // Each step from kMakeChat to kLastStep fails in its own pass: the probe sets the fatal error
  // when the panel's check reaches that step.
  for (int32_t step = GameButtonsPane::kMakeChat; step <= GameButtonsPane::kLastStep; ++step) {
    SCOPED_TRACE(step);
    // A fresh message box each pass, attached the way the builder attaches it, for the panel to
    // take.
    auto* box = new SystemMessagePane;
    s.panels.Attach(box, MainLayout().separatorInnerRect);
    GameButtonsPane::SetCheckProbe([step](int32_t at) {
      if (at == step) SetFatalError();
    });
    auto* failed = new GameButtonsPane(s.panels.View(), box);
    // Steps before kAttachPanel fail inside the constructor: Status becomes 2, and neither a chat
    // log nor the message box is kept.
    if (step < GameButtonsPane::kAttachPanel) {
      EXPECT_EQ(failed->Status(), 2);
      EXPECT_EQ(failed->ChatLog(), nullptr);
      EXPECT_EQ(failed->MessageBox(), nullptr);
    } else {
      // Later steps pass construction. The panel is attached, and for registration steps also
      // registered, before the check fails.
      ASSERT_EQ(failed->Status(), 0);
      failed->Attach(GameButtonsPane::ButtonAreaFrame(), nullptr, s.Root());
      if (step >= GameButtonsPane::kRegisterPanel) {
        ASSERT_EQ(failed->Status(), 0);
        failed->RegisterInput(nullptr, s.Root());
      }
      EXPECT_EQ(failed->Status(), 2);
      const Pane* parts[] = {failed,
                             failed->ChatLog(),
                             failed->Inventory(),
                             failed->SkillPage(),
                             failed->SpellPage(),
                             failed->StatusPage(),
                             failed->ExtraStatusPage(),
                             failed->Separator()};
      // After a failure nothing is registered for input. Parts stay in the tree only when the
      // failure came at registration, after the attach had finished.
      for (const Pane* part : parts) {
        EXPECT_FALSE(part->IsRegisteredForInput());
        EXPECT_EQ(part->IsInTree(), step >= GameButtonsPane::kRegisterPanel);
      }
    }
    ResetFatalErrorForTests();
    GameButtonsPane::SetCheckProbe(nullptr);
    // A construction failure leaves the message box with its maker, which must destroy it. Once
    // construction has succeeded, destroying the panel takes the box too.
    if (step < GameButtonsPane::kAttachPanel) {
      EXPECT_EQ(StatusInfoPane::GetInstance(), nullptr);
      EXPECT_EQ(ExtraStatusInfoPane::GetInstance(), nullptr);
      EXPECT_EQ(ItemMetaDescMan::GetInstance(), nullptr);
      EXPECT_EQ(WindowButtonsPane::GetInstance(), nullptr);
      EXPECT_FALSE(s.TreeHas("ChattingPane"));
      EXPECT_FALSE(s.TreeHas("SeparatorPane"));
      BlackHole::DestroyPaneNow(failed);
      EXPECT_EQ(SystemMessagePane::GetInstance(), box) << "the maker's";
      BlackHole::DestroyPaneNow(box);
    } else {
      BlackHole::DestroyPaneNow(failed);
      EXPECT_EQ(SystemMessagePane::GetInstance(), nullptr) << "kept once built";
    }
    // Purges the harness's bin so that nothing of this pass is left for the next.
    s.Harness().Bin()->Purge();
  }
}

// The panel with its default page and the rows on the sample layout,
// written for review.
TEST_F(SidePanelStage, ComposesOnTheSampleLayout) {
  for (uint8_t level : {2, 5}) s.Feed(PacketWriter(0x3A).U16(level).U8(level));
  panel->FlashPanelButton(2);
  s.Harness().RunFrame();
  const Rect area = GameButtonsPane::ButtonAreaFrame();
  // At buttons 0, 2 and 4, the front buffer holds what the pane drew, offset by the button area's
  // position.
  for (int32_t i : {0, 2, 4}) {
    const Rect r = GameButtonsPane::ButtonRect(i);
    EXPECT_EQ(s.Harness().FrontPixel(area.top + r.top + 10, area.left + r.left + 12),
              PaneHarness::PanePixel(panel, r.top + 10, r.left + 12));
  }
  // The same offset in button 0 and button 4 differs because only button 4, the status button, is
  // pressed.
  EXPECT_NE(PaneHarness::PanePixel(panel, 10, 12),
            PaneHarness::PanePixel(panel, 10, GameButtonsPane::ButtonRect(4).left + 12))
      << "button 4 is drawn pressed";
  const std::vector<uint16_t>& front = plat::HeadlessFrontBuffer();
  ASSERT_EQ(front.size(), size_t{640} * 480);
  // A pixel format of 2 is written as RGB555 and any other as RGB565, into a 640 by 480 bitmap.
  const auto format = VideoSystem::GetPixelFormat() == 2 ? qvfmt::Bmp16Format::Rgb555 : qvfmt::Bmp16Format::Rgb565;
  EXPECT_TRUE(qvtest::WriteTestOutput("side-panel.bmp", qvfmt::BuildBmp16(640, 480, front, format)));
}

}  // namespace
