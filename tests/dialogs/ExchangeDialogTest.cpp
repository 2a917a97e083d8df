// The trade window: the enabled-control table, the server's 0x42 packets
// (items in place or appended, money, confirmation, cancellation), the
// money field's commit on leaving it, drops and the count window, the modal
// level it pushes and pops, the item choice it opens, and every prefix of
// the golden packets.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/EventDispatcher.h"
#include "core/KeyboardMan.h"
#include "core/ModalInputHold.h"
#include "dialogs/AddItemDialog.h"
#include "dialogs/AddItemWithCountDialog.h"
#include "dialogs/ExchangeDialog.h"
#include "dialogs/ExchangeItemListPane.h"
#include "dialogs/InventoryItemDoor.h"
#include "panes/AlertPane.h"
#include "panes/BlackHole.h"
#include "panes/DraggedPane.h"
#include "panes/GUI.h"
#include "panes/ScrollableControlPane.h"
#include "panes/TextEditControlPane.h"
#include "panes/TextEditPane.h"
#include "support/formats/ExchangeSampleData.h"
#include "support/PanelHarness.h"
#include "world/WindowOpener.h"
#include "world/WorldLog.h"

namespace {

using namespace exchange_sample;

// "4A 01 00 01 23 45" and the rest of a request to the partner.
std::string ExchangeRequest(const char* type, const char* rest = "") {
  // Builds the expected hex text of one request: "4A", the type byte, the fixed bytes, then the
  // rest if given. For example, ExchangeRequest("03", "00 00 00 7B") gives "4A 03 00 01 23 45 00
  // 00 00 7B". An empty rest adds no trailing space.
  return std::string("4A ") + type + " 00 01 23 45" + (*rest ? std::string(" ") + rest : std::string());
}

// OK as a click gives it: the activation, then the dialog's refresh.
void ExchangePressOk(DialogPane* d) {
  // The activation comes first, so the refresh shows the enabled state the press left behind; the
  // tests read IsEnabled right after a press.
  d->ActivateDefaultControl();
  d->RefreshDefaultButton();
}

// Stands in for the window opener so the dialog that the packet path opens can be reached; the
// LiveRef goes false once that dialog has been thrown away.
class ExchangeTestOpener : public WindowOpener {
 public:
  void OpenExchange(const uint8_t* payload, uint32_t length) override {
    last = LiveRef<ExchangeDialog>(ExchangeDialog::Open(payload, length));
  }
  LiveRef<ExchangeDialog> last;
};

// The marker flag picks the sample entries the harness loads; the tests show that the dialog's
// HasMarker follows it.
PanelHarness::Options ExchangeHarnessOptions(bool marker) {
  PanelHarness::Options o;
  o.map.harness.advgEntries = Entries(marker);
  return o;
}

struct ExchangeStage {
  // The opener is installed before any packet is fed. ForgetLayout drops any count-window layout a
  // previous stage left behind. inventorySlotOf answers 9 only for the address of inventorySlot
  // and -1 for anything else, which is why a real drop sends "01 09". The old log sink is kept so
  // the destructor can put it back.
  explicit ExchangeStage(bool marker = true) : h(ExchangeHarnessOptions(marker)) {
    WindowOpener::Install(&opener);
    AddItemWithCountDialog::ForgetLayout();
    ExchangeDialog::Hooks hooks;
    hooks.inventorySlotOf = [this](const void* source) { return source == &inventorySlot ? int32_t{9} : -1; };
    hooks.showInventoryPage = [this] { ++inventoryShown; };
    ExchangeDialog::SetHooks(std::move(hooks));
    previousSink = SetWorldLogSink([this](WorldLogLevel, const std::string& text) { logged.push_back(text); });
  }
  ~ExchangeStage() {
    // A trade still open goes as the game screen's teardown takes it.
    BlackHole::DestroyPaneNow(opener.last.Get());
    // One frame lets the panes closed by the teardown be thrown away before the log sink, hooks,
    // layout and opener are undone, in the reverse of their setup.
    h.Run(1);
    SetWorldLogSink(previousSink);
    ExchangeDialog::ResetHooks();
    AddItemWithCountDialog::ForgetLayout();
    WindowOpener::Uninstall(&opener);
  }

  // Feeds the opening packet through the harness, as the server would, and runs one frame. The
  // result is null when the opening was refused.
  ExchangeDialog* Open() {
    h.Feed(OpenTrade());
    h.Run(1);
    return Trade();
  }
  // A closed dialog counts as no trade. This lets tests check for nullptr at once, before the
  // frame that disposes of it.
  ExchangeDialog* Trade() const {
    ExchangeDialog* d = opener.last.Get();
    return d && !d->IsClosed() ? d : nullptr;
  }
  // Each item list sits inside a scrolling host control. Either dynamic_cast gives null if the
  // control is missing or of another type, so a missing trade yields null rather than a crash.
  ExchangeItemListPane* List(int32_t control) const {
    auto* host = Trade() ? dynamic_cast<ScrollableControlPane*>(Trade()->GetControl(control)) : nullptr;
    return host ? dynamic_cast<ExchangeItemListPane*>(host->Host()) : nullptr;
  }
  // Each row is "key icon name" in decimal; an icon of 0x8005 prints as 32773. The result is empty
  // when there is no list.
  std::vector<std::string> Rows(int32_t control) const {
    std::vector<std::string> out;
    ExchangeItemListPane* list = List(control);
    for (int32_t i = 0; list && i < list->GetItemCount(); ++i) {
      const ExchangeItemRecord* r = list->ItemAt(i);
      out.push_back(std::to_string(r->key) + " " + std::to_string(r->icon) + " " + r->name);
    }
    return out;
  }
  TextEditControlPane* Money() const {
    return Trade() ? dynamic_cast<TextEditControlPane*>(Trade()->GetControl(ExchangeDialog::kMyMoney)) : nullptr;
  }
  std::string MoneyText() const {
    // The buffer is zeroed and read with at most 63 characters, so it stays terminated. It reads
    // as "" when there is no money field.
    char text[64] = {};
    if (Money()) Money()->GetText(text, 63);
    return text;
  }
  // Clearing first makes the typed text replace the field's "0" instead of joining it. A failed
  // ASSERT leaves this void helper early.
  void TypeMoney(const std::string& text) {
    ASSERT_NE(Money(), nullptr);
    Money()->ClearText();
    Money()->Editor()->InsertText(text.c_str());
  }
  std::string PartnerMoney() const {
    auto* t = dynamic_cast<StaticTextControlPane*>(Trade()->GetControl(ExchangeDialog::kPartnerMoney));
    return t ? t->Text() : "?";
  }
  // The dispatcher's input level: 1 while a trade (the tests' kInputLevel) is open, back to 0 once
  // the last one goes.
  int32_t Level() { return h.Panes().Dispatcher()->GetInputLevel(); }

  PanelHarness h;
  GUI gui;
  KeyboardMan keyboard;
  ExchangeTestOpener opener;
  int inventorySlot = 0;  // the fake inventory slot pane: only its address counts
  // Counts calls to the showInventoryPage hook; opening a trade makes one.
  int inventoryShown = 0;
  // Every world-log line in order. A refused opening and each cut packet each add exactly one.
  std::vector<std::string> logged;
  WorldLogSink previousSink;
};

}  // namespace

// ControlsFor maps a state and the current controls to the {ok, cancel, money} to enable. States
// 0, 1, 2, 4 and 5 give a fixed answer whatever is current. States 3, 6 and 7 return the current
// controls unchanged.
TEST(ExchangeControls, EightStateTable) {
  using C = ExchangeDialog::Controls;
  const C on{true, true, true};
  const C off{false, false, false};
  struct Case {
    int32_t state;
    C expected;
  };
  // State 0 enables everything, state 1 drops only money, and states 2, 4 and 5 leave only cancel.
  const Case cases[] = {{0, {true, true, true}},  {1, {true, true, false}}, {2, {false, true, false}},
                        {4, {false, true, false}}, {5, {false, true, false}}};
  for (const Case& c : cases)
    for (const C now : {on, off}) {
      const C got = ExchangeDialog::ControlsFor(c.state, now);
      EXPECT_EQ(got.ok, c.expected.ok) << c.state;
      EXPECT_EQ(got.cancel, c.expected.cancel) << c.state;
      EXPECT_EQ(got.money, c.expected.money) << c.state;
    }
  for (int32_t state : {3, 6, 7})
    for (const C now : {on, off, C{false, true, false}}) {
      const C got = ExchangeDialog::ControlsFor(state, now);
      EXPECT_TRUE(got.ok == now.ok && got.cancel == now.cancel && got.money == now.money) << state;
    }
}

TEST(ExchangeOpening, BuildsCentredModalAndCounted) {
  ExchangeStage s;
  EXPECT_EQ(ExchangeDialog::OpenCount(), 0);
  ExchangeDialog* d = s.Open();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->PartnerId(), kExchangePartner);
  EXPECT_EQ(d->PartnerName(), "Brann");
  EXPECT_EQ(d->GetControlCount(), 8);
  EXPECT_EQ(d->GetFocusControl(), ExchangeDialog::kOk);
  EXPECT_EQ(d->GetParent(), s.h.GameScreen());
  Rect f;
  d->GetFrame(&f);
  EXPECT_EQ(f.top, 10);
  // Centred across 640 for a width of 420: 320 - 210 = 110.
  EXPECT_EQ(f.left, 640 / 2 - 420 / 2);
  EXPECT_TRUE(d->HasMarker());
  EXPECT_EQ(s.MoneyText(), "0");
  EXPECT_EQ(s.PartnerMoney(), "0");
  EXPECT_EQ(ExchangeDialog::OpenCount(), 1);
  EXPECT_EQ(s.Level(), 1);
  EXPECT_EQ(s.inventoryShown, 1);
  // Opening shows the inventory page but sends nothing to the server.
  EXPECT_TRUE(s.h.Sent().empty());
  // The open trade holds every 0x42, a second opening among them.
  s.h.Feed(OpenTrade());
  EXPECT_EQ(s.Trade(), d);
  EXPECT_EQ(ExchangeDialog::OpenCount(), 1);
}

TEST(ExchangeOpening, WithoutMarkerAndShortOpeningsRefused) {
  {
    ExchangeStage s(false);
    ExchangeDialog* d = s.Open();
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->HasMarker());
  }
  ExchangeStage s;
  // Dropping the last byte makes the opening too short. It is refused with one log line, and no
  // window or level is left behind.
  std::vector<uint8_t> cut = OpenTrade();
  cut.pop_back();
  s.h.Feed(cut);
  EXPECT_EQ(s.Trade(), nullptr);
  EXPECT_EQ(ExchangeDialog::OpenCount(), 0);
  EXPECT_EQ(s.Level(), 0);
  EXPECT_EQ(s.logged.size(), 1u);
}

TEST(ExchangePackets, ItemsReplaceTheirKeyInPlaceOrAppend) {
  ExchangeStage s;
  ASSERT_NE(s.Open(), nullptr);
  // The arguments read here as side, key, icon and name. Key 7 arrives twice on side 0, so the
  // second replaces row 0 in place and Bread keeps its appended second place.
  s.h.Feed(ShowItem(0, 7, 0x8005, "Arrows[ 20 ]"));
  s.h.Feed(ShowItem(0, 3, 0x8001, "Bread"));
  s.h.Feed(ShowItem(0, 7, 0x8005, "Arrows[ 12 ]"));
  // Side 2 lands in the partner's list even though key 7 is already in the player's.
  s.h.Feed(ShowItem(2, 7, 0x800A, "Round shield"));
  EXPECT_EQ(s.Rows(ExchangeDialog::kMyItems), (std::vector<std::string>{"7 32773 Arrows[ 12 ]", "3 32769 Bread"}));
  EXPECT_EQ(s.Rows(ExchangeDialog::kPartnerItems), (std::vector<std::string>{"7 32778 Round shield"}))
      << "any side but 0 is the partner's";
  s.h.Run(1);  // the rows draw (the icon number taken from 0x8001 on)
  EXPECT_TRUE(s.h.Sent().empty()) << "the lists change only on the server's word";
}

TEST(ExchangePackets, MoneyForSideZeroReplacesWhatWasTyped) {
  ExchangeStage s;
  ASSERT_NE(s.Open(), nullptr);
  // Typed but not committed, so the server's amount for side 0 overwrites it. Side 1 goes to the
  // partner's static text and shows the full unsigned 32-bit maximum.
  s.TypeMoney("77");
  s.h.Feed(ShowMoney(0, 120));
  s.h.Feed(ShowMoney(1, 4294967295u));
  EXPECT_EQ(s.MoneyText(), "120");
  EXPECT_EQ(s.PartnerMoney(), "4294967295");
}

TEST(ExchangePackets, PartnerThenOwnConfirmationEndsTheTrade) {
  ExchangeStage s;
  ExchangeDialog* d = s.Open();
  ASSERT_NE(d, nullptr);
  LiveRef<ExchangeDialog> ref(d);
  // State trace: 0, then the partner's confirmation gives 1 (OK and cancel on, money off), then OK
  // sends type 05 and gives 5, where only cancel stays enabled.
  s.h.Feed(Confirmed(1, ""));
  EXPECT_EQ(d->StateValue(), 1);
  EXPECT_TRUE(d->GetControl(ExchangeDialog::kOk)->IsEnabled());
  EXPECT_FALSE(d->GetControl(ExchangeDialog::kMyMoney)->IsEnabled());
  ExchangePressOk(d);
  EXPECT_EQ(s.h.Sent(), (std::vector<std::string>{ExchangeRequest("05")}));
  EXPECT_EQ(d->StateValue(), 5);
  EXPECT_FALSE(d->GetControl(ExchangeDialog::kOk)->IsEnabled()) << "OK is used once";
  EXPECT_TRUE(d->GetControl(ExchangeDialog::kCancel)->IsEnabled());
  s.h.Feed(Confirmed(0, "The trade is done."));
  EXPECT_EQ(s.Trade(), nullptr);
  EXPECT_EQ(ExchangeDialog::OpenCount(), 0);
  EXPECT_EQ(s.Level(), 0);
  // The closed trade is disposed of only on the next frame; after that the LiveRef is empty and an
  // alert pane remains in the tree.
  s.h.Run(1);
  EXPECT_FALSE(ref) << "thrown away";
  const std::string tree = s.h.Panes().DumpTree();
  EXPECT_NE(tree.find("AlertPane"), std::string::npos) << tree;
}

TEST(ExchangePackets, OwnConfirmationFirstWaitsForThePartner) {
  ExchangeStage s;
  ExchangeDialog* d = s.Open();
  ASSERT_NE(d, nullptr);
  // When OK comes first, the state goes 0 to 4. Confirmed(0) then gives 2 rather than closing, and
  // Confirmed(1) ends the trade.
  ExchangePressOk(d);
  EXPECT_EQ(d->StateValue(), 4);
  EXPECT_FALSE(d->GetControl(ExchangeDialog::kOk)->IsEnabled());
  EXPECT_FALSE(d->GetControl(ExchangeDialog::kMyMoney)->IsEnabled());
  s.h.Feed(Confirmed(0, ""));
  EXPECT_EQ(d->StateValue(), 2);
  EXPECT_FALSE(d->GetControl(ExchangeDialog::kOk)->IsEnabled());
  EXPECT_TRUE(s.Trade() != nullptr);
  s.h.Feed(Confirmed(1, "done"));
  EXPECT_EQ(s.Trade(), nullptr);
}

TEST(ExchangePackets, CancellationClosesTradeAndCountWindow) {
  ExchangeStage s;
  ExchangeDialog* d = s.Open();
  ASSERT_NE(d, nullptr);
  // AskCount opens a count window at input level 1, tracked by the trade in CountDialogs.
  s.h.Feed(AskCount(7));
  ASSERT_EQ(d->CountDialogs().size(), 1u);
  LiveRef<AddItemWithCountDialog> count(d->CountDialogs()[0]);
  EXPECT_EQ(count.Get()->GetInputLevel(), 1);
  s.h.Feed(Cancelled("Brann cancelled."));
  EXPECT_EQ(s.Trade(), nullptr);
  // The count window may already be gone or only marked closed; either one passes.
  EXPECT_TRUE(count.Get() == nullptr || count.Get()->IsClosed());
  EXPECT_EQ(s.Level(), 0);
  s.h.Run(1);
  EXPECT_FALSE(count);
  EXPECT_NE(s.h.Panes().DumpTree().find("AlertPane"), std::string::npos);
}

TEST(ExchangePackets, CountWindowGoesWithItsTradeWhateverEndsIt) {
  ExchangeStage s;
  ExchangeDialog* d = s.Open();
  ASSERT_NE(d, nullptr);
  s.h.Feed(AskCount(7));
  LiveRef<AddItemWithCountDialog> count(d->CountDialogs()[0]);
  // Confirmed(1) then Confirmed(0) completes the trade as in the confirmation test. The count
  // window must close with it without sending a count.
  s.h.Feed(Confirmed(1, ""));
  s.h.Feed(Confirmed(0, "done"));
  s.h.Run(1);
  EXPECT_FALSE(count) << "a completed trade leaves no count window behind";
  EXPECT_TRUE(s.h.Sent().empty());
}

TEST(ExchangeKeys, EnterAndSpaceDoNothingEscapeAsksToCancel) {
  ExchangeStage s;
  ExchangeDialog* d = s.Open();
  ASSERT_NE(d, nullptr);
  // 0x0D, 0x20 and 0x1B are Enter, space and Escape. Only Escape sends anything: request type 04.
  // The window waits for the server's cancellation.
  s.h.Panes().Key(0x0D);
  s.h.Panes().Key(0x20);
  s.h.Run(1);
  EXPECT_TRUE(s.h.Sent().empty());
  s.h.Panes().Key(0x1B);
  s.h.Run(1);
  EXPECT_EQ(s.h.Sent(), (std::vector<std::string>{ExchangeRequest("04")}));
  EXPECT_EQ(s.Trade(), d) << "open until the server's cancellation";
}

TEST(ExchangeMoney, CommittedOnLeavingTheFieldOnlyWhenItIsAnAmount) {
  struct Case {
    const char* typed;
    std::vector<std::string> sent;
  };
  // Only a decimal amount that fits in 32 bits is sent, big-endian: 123 becomes 00 00 00 7B. A
  // letter, an empty field, 2^32 or a minus sign sends nothing.
  const Case cases[] = {
      {"123", {ExchangeRequest("03", "00 00 00 7B")}},
      {"4294967295", {ExchangeRequest("03", "FF FF FF FF")}},
      {"12a", {}},
      {"", {}},
      {"4294967296", {}},
      {"-5", {}},
  };
  for (const Case& c : cases) {
    ExchangeStage s;
    ExchangeDialog* d = s.Open();
    ASSERT_NE(d, nullptr);
    d->SetFocusControl(ExchangeDialog::kMyMoney);
    s.TypeMoney(c.typed);
    d->SetFocusControl(ExchangeDialog::kOk);
    EXPECT_EQ(s.h.Sent(), c.sent) << c.typed;
    const bool sent = !c.sent.empty();
    EXPECT_EQ(d->IsMoneyCommitted(), sent) << c.typed;
    // A rejected amount keeps focus in the money field. An accepted one lets focus move to OK.
    EXPECT_EQ(d->GetFocusControl(), sent ? ExchangeDialog::kOk : ExchangeDialog::kMyMoney) << c.typed;
    if (sent) {
      // Once the amount is committed, the field cannot take focus back, so the money goes at most
      // once.
      d->SetFocusControl(ExchangeDialog::kMyMoney);
      EXPECT_EQ(d->GetFocusControl(), ExchangeDialog::kOk) << "the amount goes once";
    }
  }
}

TEST(ExchangeMoney, TabbingThroughTheFieldCommitsZero) {
  ExchangeStage s;
  ExchangeDialog* d = s.Open();
  ASSERT_NE(d, nullptr);
  d->SetFocusControl(ExchangeDialog::kMyMoney);
  // Tab leaves the field holding its initial "0". That is a valid amount, so zero is committed,
  // unlike an emptied field.
  s.h.Panes().Key(0x09);
  s.h.Run(1);
  EXPECT_EQ(s.h.Sent(), (std::vector<std::string>{ExchangeRequest("03", "00 00 00 00")}));
  EXPECT_TRUE(d->IsMoneyCommitted());
}

TEST(ExchangeOffer, OnlyARealInventoryDropSendsTheSlot) {
  ExchangeStage s;
  ExchangeDialog* d = s.Open();
  ASSERT_NE(d, nullptr);
  int other = 0;
  struct Case {
    uint32_t kind;
    const void* source;
    uint8_t hovering;
    bool taken;
  };
  // A drop is taken only when kind is 0, it is not hovering, and the hook knows its source as an
  // inventory slot.
  const Case cases[] = {
      {0, &s.inventorySlot, 1, false},  // hovering
      {1, &s.inventorySlot, 0, false},  // a spell or a map item
      {0, &other, 0, false},            // not an inventory slot
      {0, nullptr, 0, false},
      {0, &s.inventorySlot, 0, true},
  };
  for (const Case& c : cases) {
    DropRecord drop;
    drop.kind = c.kind;
    drop.source = c.source;
    EXPECT_EQ(d->AcceptDrop(&drop, c.hovering), c.taken) << c.kind << " " << int(c.hovering);
  }
  // Only the last case sends, with the hook's slot 9. No row appears until the server answers.
  EXPECT_EQ(s.h.Sent(), (std::vector<std::string>{ExchangeRequest("01", "09")}));
  EXPECT_TRUE(s.Rows(ExchangeDialog::kMyItems).empty());
}

TEST(ExchangeOffer, CountWindowSendsAtMost255) {
  struct Case {
    const char* typed;
    std::vector<std::string> sent;
    bool closed;
  };
  // The first byte after the header is the asked key, 7. A larger count is capped at 255 (FF).
  const Case cases[] = {
      {"7", {ExchangeRequest("02", "07 07")}, true},
      {"9999", {ExchangeRequest("02", "07 FF")}, true},
      {"99999", {ExchangeRequest("02", "07 FF")}, true},  // read by its first four bytes
      {"abc", {}, false},
  };
  for (const Case& c : cases) {
    ExchangeStage s;
    ExchangeDialog* d = s.Open();
    ASSERT_NE(d, nullptr);
    s.h.Feed(AskCount(7));
    ASSERT_EQ(d->CountDialogs().size(), 1u);
    AddItemWithCountDialog* count = d->CountDialogs()[0];
    auto* field = dynamic_cast<TextEditControlPane*>(count->GetControl(AddItemWithCountDialog::kText));
    ASSERT_NE(field, nullptr);
    count->RefreshDefaultButton();
    // An empty count field keeps OK disabled. Any text, even "abc", enables it, and the amount is
    // checked only when OK is pressed.
    EXPECT_FALSE(count->GetControl(AddItemWithCountDialog::kOk)->IsEnabled()) << "empty";
    field->Editor()->InsertText(c.typed);
    count->RefreshDefaultButton();
    EXPECT_TRUE(count->GetControl(AddItemWithCountDialog::kOk)->IsEnabled());
    ExchangePressOk(count);
    EXPECT_EQ(s.h.Sent(), c.sent) << c.typed;
    EXPECT_EQ(count->IsClosed(), c.closed) << c.typed;
    // A non-number leaves the window open. Cancel then closes it and still sends nothing.
    if (!c.closed) {
      count->ActivateCancelControl();
      EXPECT_TRUE(count->IsClosed());
      EXPECT_EQ(s.h.Sent(), c.sent);
    }
  }
}

TEST(ExchangeModal, AnotherModalWindowLeavesTheTradeItsLevel) {
  ExchangeStage s;
  ExchangeDialog* d = s.Open();
  ASSERT_NE(d, nullptr);
  {
    // Another holder takes and releases level 1 within this scope. The trade's own hold keeps the
    // level at 1 and keeps it taking keys.
    ModalInputHold other;
    other.Hold(1);
  }
  EXPECT_EQ(s.Level(), 1);
  s.h.Panes().Key(0x1B);
  s.h.Run(1);
  EXPECT_EQ(s.h.Sent(), (std::vector<std::string>{ExchangeRequest("04")})) << "the trade still takes keys";
  s.h.Feed(Cancelled(""));
  EXPECT_EQ(s.Level(), 0);
  // After the trade is cancelled, the level is 0 and no modal holds remain.
  EXPECT_EQ(s.h.Panes().Dispatcher()->ModalDepth(), 0u);
}

TEST(ExchangeModal, TeardownOfAnOpenTradeGivesEverythingBack) {
  ExchangeStage s;
  ExchangeDialog* d = s.Open();
  ASSERT_NE(d, nullptr);
  s.h.Feed(AskCount(7));
  LiveRef<AddItemWithCountDialog> count(d->CountDialogs()[0]);
  // Destroying the trade directly, as a screen teardown would, must drop the open count, restore
  // level 0 and close its count window.
  BlackHole::DestroyPaneNow(d);
  EXPECT_EQ(ExchangeDialog::OpenCount(), 0);
  EXPECT_EQ(s.Level(), 0);
  EXPECT_TRUE(count.Get() == nullptr || count.Get()->IsClosed());
}

TEST(ExchangeModal, TwoTradesLowerTheLevelWhenTheLastGoes) {
  ExchangeStage s;
  const std::vector<uint8_t> open = OpenTrade();
  // Open is called directly, so both trades share level 1. Each server packet reaches only one of
  // them.
  ExchangeDialog* first = ExchangeDialog::Open(open.data(), static_cast<uint32_t>(open.size()));
  ExchangeDialog* second = ExchangeDialog::Open(open.data(), static_cast<uint32_t>(open.size()));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(ExchangeDialog::OpenCount(), 2);
  // The later window is walked first and takes the cancellation.
  s.h.Feed(Cancelled(""));
  EXPECT_TRUE(second->IsClosed());
  EXPECT_EQ(ExchangeDialog::OpenCount(), 1);
  // With one trade still open, the level stays at 1. It drops to 0 only when the count reaches
  // zero.
  EXPECT_EQ(s.Level(), 1);
  s.h.Feed(Cancelled(""));
  EXPECT_TRUE(first->IsClosed());
  EXPECT_EQ(ExchangeDialog::OpenCount(), 0);
  EXPECT_EQ(s.Level(), 0);
}

TEST(ExchangePackets, EveryPrefixOfTheGoldenPacketsIsIgnoredWhole) {
  std::vector<TradeVector> vectors = WholeTrade();
  vectors.push_back({"cancelled", Cancelled("Brann cancelled.")});
  // One trade takes every cut packet: none may leave a trace.
  ExchangeStage s;
  ExchangeDialog* d = s.Open();
  ASSERT_NE(d, nullptr);
  size_t cuts = 0;
  for (const TradeVector& v : vectors) {
    if (v.bytes[1] == 0) continue;  // the opening's prefixes: WithoutMarkerAndShortOpeningsRefused
    // Every length from 1 to one short of the whole packet is fed. Feed must still report the
    // packet as handled while the trade keeps its opening state.
    for (size_t n = 1; n < v.bytes.size(); ++n) {
      std::vector<uint8_t> cut(v.bytes.begin(), v.bytes.begin() + static_cast<std::ptrdiff_t>(n));
      EXPECT_TRUE(s.h.Feed(cut)) << v.name << " " << n << ": a 0x42 is the trade's";
      ++cuts;
      ASSERT_EQ(s.Trade(), d) << v.name << " " << n;
      EXPECT_EQ(d->StateValue(), 0) << v.name << " " << n;
      EXPECT_TRUE(d->CountDialogs().empty()) << v.name << " " << n;
      EXPECT_TRUE(s.Rows(ExchangeDialog::kMyItems).empty() && s.Rows(ExchangeDialog::kPartnerItems).empty())
          << v.name << " " << n;
      EXPECT_EQ(s.MoneyText(), "0") << v.name << " " << n;
      EXPECT_EQ(s.PartnerMoney(), "0") << v.name << " " << n;
      // The log count rises by exactly one per cut, so a cut packet is never dropped silently or
      // logged twice.
      EXPECT_EQ(s.logged.size(), cuts) << v.name << " " << n << ": each cut packet is logged";
    }
  }
  EXPECT_TRUE(s.h.Sent().empty());
}

TEST(ExchangePackets, WholeTradeFromTheGoldenVectors) {
  ExchangeStage s;
  for (const TradeVector& v : WholeTrade()) {
    // Before the partner's confirmation is fed, the player counts 20 (0x14), commits 120 (0x78)
    // and presses OK. This gives the three requests checked at the end, in that order.
    if (v.name == std::string("partner confirms")) {
      // The player types an amount and confirms before the partner does.
      ExchangeDialog* d = s.Trade();
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->CountDialogs().size(), 1u);
      for (AddItemWithCountDialog* count : d->CountDialogs()) {
        auto* field = dynamic_cast<TextEditControlPane*>(count->GetControl(AddItemWithCountDialog::kText));
        field->Editor()->InsertText("20");
        count->RefreshDefaultButton();
        ExchangePressOk(count);
      }
      d->SetFocusControl(ExchangeDialog::kMyMoney);
      s.TypeMoney("120");
      d->SetFocusControl(ExchangeDialog::kOk);
      ExchangePressOk(d);
    }
    // Each golden packet must be handled whole. A frame follows each one so closed windows are
    // disposed of.
    EXPECT_TRUE(s.h.Feed(v.bytes)) << v.name;
    s.h.Run(1);
  }
  EXPECT_EQ(s.Trade(), nullptr);
  EXPECT_EQ(s.h.Sent(), (std::vector<std::string>{ExchangeRequest("02", "07 14"), ExchangeRequest("03", "00 00 00 78"),
                                                  ExchangeRequest("05")}));
}

namespace {

// The inventory as the item choice reads it: slots 3, 12 and 60.
struct ItemChoiceStage : ExchangeStage {
  // slotItem describes slots 3, 12 and 60 and answers nullopt for every other slot, so the item
  // choice lists only those three.
  ItemChoiceStage() {
    inventory_door::Hooks hooks;
    hooks.slotItem = [](uint8_t slot) -> std::optional<inventory_door::Item> {
      switch (slot) {
        case 3: return inventory_door::Item{3, 0x8005, 20, true, "Arrows"};
        case 12: return inventory_door::Item{12, 0x800A, 1, false, "Round shield"};
        case 60: return inventory_door::Item{60, 0x8002, 1, false, "Bread"};
        default: return std::nullopt;
      }
    };
    inventory_door::Set(std::move(hooks));
  }
  ~ItemChoiceStage() { inventory_door::Reset(); }

  // A left double-click in the middle of a control of the trade.
  bool DoubleClick(ExchangeDialog* d, int32_t control) {
    Rect r;
    d->GetControl(control)->GetFrame(&r);
    Event click;
    click.kind = kLeftDoubleClick;
    click.v = (r.top + r.bottom) / 2;
    click.h = (r.left + r.right) / 2;
    return d->OnMouseEvent(click);
  }
  // Same "key icon name" format as the stage's Rows, read from the item choice's list.
  static std::vector<std::string> ChoiceRows(const MyItemListPane* list) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < list->GetItemCount(); ++i) {
      const ExchangeItemRecord* r = list->ItemAt(i);
      out.push_back(std::to_string(r->key) + " " + std::to_string(r->icon) + " " + r->name);
    }
    return out;
  }
};

}  // namespace

TEST(ExchangeItemChoice, ADoubleClickOnTheOwnListOpensTheInventoryOverTheTrade) {
  ItemChoiceStage s;
  ExchangeDialog* d = s.Open();
  ASSERT_NE(d, nullptr);
  // Passes whether the click is refused or handled without opening a choice.
  EXPECT_FALSE(s.DoubleClick(d, ExchangeDialog::kPartnerItems) && d->ItemChoice()) << "not the partner's list";
  EXPECT_EQ(d->ItemChoice(), nullptr);
  EXPECT_TRUE(s.DoubleClick(d, ExchangeDialog::kMyItems));
  AddItemDialog* choice = d->ItemChoice();
  ASSERT_NE(choice, nullptr);
  // A second double-click reuses the open choice instead of stacking another.
  EXPECT_TRUE(s.DoubleClick(d, ExchangeDialog::kMyItems));
  EXPECT_EQ(d->ItemChoice(), choice) << "one choice at a time";

  // The inventory's occupied slots in slot order, at the trade's level.
  EXPECT_EQ(ItemChoiceStage::ChoiceRows(choice->List()),
            (std::vector<std::string>{"3 32773 Arrows", "12 32778 Round shield", "60 32770 Bread"}));
  // The choice shares the trade's level, so opening it leaves the dispatcher's level unchanged.
  EXPECT_EQ(choice->GetInputLevel(), ExchangeDialog::kInputLevel);
  EXPECT_EQ(choice->GetFocusControl(), AddItemDialog::kList);
  EXPECT_EQ(choice->GetCancelControl(), AddItemDialog::kCancel);
  Rect frame;
  choice->GetFrame(&frame);
  // The choice opens at its base frame shifted 20 down and 115 right.
  EXPECT_EQ(frame, (Rect{kItemChoiceFrame.top + 20, kItemChoiceFrame.left + 115, kItemChoiceFrame.bottom + 20,
                         kItemChoiceFrame.right + 115}));

  // Close waits for a row, then offers its slot as a drop would.
  MyItemListPane* list = choice->List();
  // No row is selected yet, so the slot reads 0 and Close stays disabled.
  EXPECT_EQ(list->GetSelectedSlot(), 0);
  choice->RefreshDefaultButton();
  EXPECT_FALSE(choice->GetControl(AddItemDialog::kClose)->IsEnabled());
  list->SetSelection(1);
  // Row 1 holds slot 12. Pressing Close sends it as 0C, just as a drop of that slot would.
  EXPECT_EQ(list->GetSelectedSlot(), 12);
  choice->RefreshDefaultButton();
  EXPECT_TRUE(choice->GetControl(AddItemDialog::kClose)->IsEnabled());
  ExchangePressOk(choice);
  EXPECT_EQ(s.h.Sent(), (std::vector<std::string>{ExchangeRequest("01", "0C")}));
  EXPECT_TRUE(choice->IsClosed());
  EXPECT_TRUE(s.Rows(ExchangeDialog::kMyItems).empty()) << "the server answers with the row";
}

TEST(ExchangeItemChoice, CancelOrNoRowSendsNothingAndTheTradesEndClosesIt) {
  struct Case {
    const char* what;
    std::vector<std::vector<uint8_t>> packets;
    // For the two packet cases no control is pressed; the packets alone must close the choice.
    int32_t control;  // -1: none
  };
  const Case cases[] = {
      {"Cancel", {}, AddItemDialog::kCancel},
      {"Close without a row", {}, AddItemDialog::kClose},
      {"the server's cancellation", {Cancelled("Brann cancelled.")}, -1},
      {"the trade completed", {Confirmed(1, ""), Confirmed(0, "done")}, -1},
  };
  for (const Case& c : cases) {
    ItemChoiceStage s;
    ExchangeDialog* d = s.Open();
    ASSERT_NE(d, nullptr);
    AddItemDialog* opened = d->OpenItemChoice();
    ASSERT_NE(opened, nullptr);
    LiveRef<AddItemDialog> choice(opened);
    for (const std::vector<uint8_t>& p : c.packets) s.h.Feed(p);
    // Sends the control's event directly, as a click on that button would.
    if (c.control >= 0) choice.Get()->OnControlEvent(c.control, 0);
    EXPECT_TRUE(choice.Get() == nullptr || choice.Get()->IsClosed()) << c.what;
    s.h.Run(1);
    // After one frame the closed choice is disposed of and the LiveRef is empty.
    EXPECT_FALSE(choice) << c.what;
    EXPECT_TRUE(s.h.Sent().empty()) << c.what;
  }
}

TEST(ExchangeItemChoice, TheSelectedRowIsFilledAndTheOthersAreNot) {
  ItemChoiceStage s;
  ExchangeDialog* d = s.Open();
  ASSERT_NE(d, nullptr);
  AddItemDialog* choice = d->OpenItemChoice();
  ASSERT_NE(choice, nullptr);
  MyItemListPane* list = choice->List();
  // The left margin of rows 0 and 1, where neither icon nor name lies.
  auto margin = [&](int32_t row) { return PaneHarness::PanePixel(list, row * 32 + 2, 2); };
  list->SetSelection(0);
  s.h.Panes().RunFrame();
  // The colours are read after a frame, so they show what was drawn, not just the selection state.
  const uint16_t filled = margin(0), plain = margin(1);
  EXPECT_NE(filled, plain);
  list->SetSelection(1);
  s.h.Panes().RunFrame();
  EXPECT_EQ(margin(1), filled);
  EXPECT_EQ(margin(0), plain) << "rows left unselected are not erased, so the fill must go with a repaint";
}

