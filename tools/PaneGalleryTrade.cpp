// The pane gallery's trade window (see PaneGalleryTrade.h).
#include "PaneGalleryTrade.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/FastFile.h"
#include "dialogs/AddItemDialog.h"
#include "dialogs/AddItemWithCountDialog.h"
#include "dialogs/ExchangeDialog.h"
#include "dialogs/ExchangeItemListPane.h"
#include "dialogs/InventoryItemDoor.h"
#include "panes/BlackHole.h"
#include "panes/DraggedPane.h"
#include "panes/GUI.h"
#include "panes/ScreenPane.h"
#include "panes/TextEditControlPane.h"
#include "panes/TextEditPane.h"
#include "support/formats/ExchangeSampleData.h"
#include "platform/Clock.h"
#include "support/FakeLink.h"

namespace gallery {
namespace {

// Slot 7 is where the drop hook sends the dragged item and where the second trade's inventory
// holds the round shield.
constexpr uint8_t kGalleryTradeSlot = 7;
// Stands for the dragged inventory slot: only its address counts.
const int g_galleryTradeItem = 0;

// The trade's layouts, read into the layout cache from a memory archive in
// place of "setoa.dat", which is opened again from its file.
bool LoadGalleryTradeLayouts() {
  // Set only on success, so a failed load is tried again on the next call.
  static bool loaded = false;
  if (loaded) return true;
  GUI* gui = GUI::GetInstance();
  if (!gui) return false;
  std::vector<uint8_t> bytes;
  std::string error;
  if (!qvfmt::BuildArchive(exchange_sample::Entries(), qvfmt::ArchiveLayout::Plain, bytes, &error)) return false;
  FastFile* setoa = GetSetoaArchive();
  setoa->Close();
  const bool opened = setoa->OpenMemory(bytes.data(), bytes.size()) == 1;
  const LayoutData* before = gui->CurrentLayout();
  if (opened) {
    gui->LoadLayout(ExchangeDialog::kLayout);
    gui->LoadLayout(AddItemWithCountDialog::kLayout);
    gui->LoadLayout(AddItemDialog::kLayout);
    // Called while the memory archive is still open, before setoa is switched back to its file.
    AddItemWithCountDialog::LoadLayout();
  }
  // The previous current layout is restored whether or not the loads ran.
  gui->RestoreLayout(before);
  setoa->Close();
  setoa->Open("setoa.dat", FastFile::kSlotCount);
  loaded = opened;
  return loaded;
}

void InstallGalleryTradeHooks() {
  ExchangeDialog::Hooks hooks;
  hooks.inventorySlotOf = [](const void* source) -> int32_t {
    return source == &g_galleryTradeItem ? kGalleryTradeSlot : -1;
  };
  ExchangeDialog::SetHooks(std::move(hooks));
}

// The bytes are taken by value so the buffer outlives Dispatch. The pointer is cleared afterwards.
void FeedGalleryTrade(EventDispatcher* dispatcher, std::vector<uint8_t> bytes) {
  Event e;
  e.kind = kLinkData;
  e.buffer = bytes.data();
  e.length = static_cast<int32_t>(bytes.size());
  dispatcher->Dispatch(e);
  e.buffer = nullptr;
}

void GalleryTradePasses(EventDispatcher* dispatcher, int n) {
  for (int i = 0; i < n; ++i) {
    plat::AdvanceFakeClock(10);
    dispatcher->RunOnce();
  }
}

// The map view's part: the opening packet makes the window.
ExchangeDialog* OpenGalleryTrade() {
  if (!LoadGalleryTradeLayouts()) return nullptr;
  InstallGalleryTradeHooks();
  const std::vector<uint8_t> open = exchange_sample::OpenTrade();
  return ExchangeDialog::Open(open.data(), static_cast<uint32_t>(open.size()));
}

class GalleryTradeKeys : public Pane {
 public:
  static constexpr uint8_t kKeyF12 = 0x90;
  // Heard while a trade holds the input level too.
  GalleryTradeKeys() : Pane(kNeverComposed, 0) { SetInputLevel(ExchangeDialog::kInputLevel); }
  bool OnKeyEvent(Event& event) override {
    // Needs a key-down of F12 with Shift held.
    if (event.kind != kKeyDown || event.keyCode != kKeyF12 || !(event.modifiers & kModShift)) return false;
    // A toggle: with a trade open, the key feeds the sample cancel. Otherwise it opens a trade and
    // feeds the own-item, partner-item and partner-money vectors from the whole trade, in the
    // order they come.
    if (ExchangeDialog::OpenCount() > 0) {
      if (EventDispatcher* d = EventDispatcher::GetInstance()) FeedGalleryTrade(d, exchange_sample::Cancelled("Cancelled."));
    } else if (OpenGalleryTrade()) {
      for (const auto& v : exchange_sample::WholeTrade())
        if (v.name == std::string("own item") || v.name == std::string("partner item") ||
            v.name == std::string("partner money"))
          if (EventDispatcher* d = EventDispatcher::GetInstance()) FeedGalleryTrade(d, v.bytes);
    }
    // Consumed even when the trade fails to open.
    return true;
  }
};

// The inventory the item choice lists: three slots.
void InstallGalleryTradeInventory() {
  // Only slots 3, 7 and 21 hold items: a stack of 20 arrows, the shield and bread. Every other
  // slot is empty.
  inventory_door::Hooks hooks;
  hooks.slotItem = [](uint8_t slot) -> std::optional<inventory_door::Item> {
    switch (slot) {
      case 3: return inventory_door::Item{3, 0x8005, 20, true, "Arrows[ 20 ]"};
      case kGalleryTradeSlot: return inventory_door::Item{kGalleryTradeSlot, 0x800A, 1, false, "Round shield"};
      case 21: return inventory_door::Item{21, 0x8002, 1, false, "Bread"};
      default: return std::nullopt;
    }
  };
  inventory_door::Set(std::move(hooks));
}

// The same layout as the shop's: {{0x01, 0x02}, {0x03}} gives " 01 02, 03".
std::string GalleryTradeHex(const std::vector<std::vector<uint8_t>>& packets) {
  std::string out;
  for (const auto& packet : packets) {
    out += out.empty() ? " " : ", ";
    for (size_t i = 0; i < packet.size(); ++i) {
      char hex[4];
      std::snprintf(hex, sizeof hex, i ? " %02X" : "%02X", packet[i]);
      out += hex;
    }
  }
  return out;
}

}  // namespace

Pane* CreateTradeKeys(Pane* root) {
  auto* keys = new GalleryTradeKeys;
  keys->Attach(Rect{0, 0, 1, 1}, nullptr, root);
  keys->RegisterInput(nullptr, root);
  return keys;
}

std::string RunTrade(EventDispatcher* dispatcher, ScreenPane* root, bool shot) {
  FakeLink link;  // keeps the requests instead of sending them
  Socket* before = Socket::GetLink();
  Socket::SetLink(&link);
  std::string summary = "trade:";
  ExchangeDialog* trade = OpenGalleryTrade();
  if (!trade) {
    Socket::SetLink(before);
    ExchangeDialog::ResetHooks();
    return summary + " did not open";
  }
  const LiveRef<ExchangeDialog> ref(trade);
  // The input level shows the level the open trade took.
  summary += " with " + trade->PartnerName() + ", level " + std::to_string(dispatcher->GetInputLevel()) + ";";
  // The player drops a stack from slot 7; the server asks how many.
  DropRecord drop;
  drop.kind = ExchangeDialog::kInventoryDrop;
  drop.source = &g_galleryTradeItem;
  trade->AcceptDrop(&drop, 0);
  // Stays 0 if no vector is named "partner confirms".
  int stateBefore = 0;
  // Replays every vector but "open", which OpenGalleryTrade has already applied. The player's part
  // is played just before the partner's confirmation is fed.
  for (const auto& v : exchange_sample::WholeTrade()) {
    if (v.name == std::string("open")) continue;
    if (v.name == std::string("partner confirms")) {
      // The player's part: the count, an amount (committed as the focus
      // leaves the field) and OK.
      for (AddItemWithCountDialog* count : trade->CountDialogs()) {
        if (auto* field = dynamic_cast<TextEditControlPane*>(count->GetControl(AddItemWithCountDialog::kText)))
          field->Editor()->InsertText("20");
        count->RefreshDefaultButton();
        count->ActivateDefaultControl();
      }
      // The focus goes to the money field and then to OK, so OK is what ActivateDefaultControl
      // presses.
      trade->SetFocusControl(ExchangeDialog::kMyMoney);
      if (auto* money = dynamic_cast<TextEditControlPane*>(trade->GetControl(ExchangeDialog::kMyMoney))) {
        money->ClearText();
        money->Editor()->InsertText("120");
      }
      trade->SetFocusControl(ExchangeDialog::kOk);
      trade->ActivateDefaultControl();
      trade->RefreshDefaultButton();
      // Read before the partner's confirmation and the later vectors reach the trade.
      stateBefore = trade->StateValue();
      GalleryTradePasses(dispatcher, 5);
      if (shot) root->SaveScreenshot();
    }
    FeedGalleryTrade(dispatcher, v.bytes);
    GalleryTradePasses(dispatcher, 1);
  }
  summary += " sent" + GalleryTradeHex(link.sent) + ";";
  summary += " state " + std::to_string(stateBefore) + " before the server's word;";
  // Counted as closed if the trade was destroyed or reports itself closed.
  summary += ref.Get() && !ref.Get()->IsClosed() ? " still open" : " closed";
  // The server's text in its alert, answered with Enter.
  Event enter;
  enter.kind = kKeyDown;
  enter.keyCode = 0x0D;
  // Dispatch's result tells whether any pane took the Enter key, which here is the alert.
  const bool answered = dispatcher->Dispatch(enter);
  GalleryTradePasses(dispatcher, 1);
  summary += answered ? ", alert answered" : ", no alert";
  summary += ", input level " + std::to_string(dispatcher->GetInputLevel());
  if (ExchangeDialog* left = ref.Get()) BlackHole::DestroyPaneNow(left);

  // A second trade: a double click on the player's own list opens the item
  // choice, whose Close offers the chosen row.
  link.sent.clear();
  // The three-slot inventory is installed before the second trade, so the item choice has
  // something to list.
  InstallGalleryTradeInventory();
  if (ExchangeDialog* second = OpenGalleryTrade()) {
    const LiveRef<ExchangeDialog> secondRef(second);
    Rect mine;
    second->GetControl(ExchangeDialog::kMyItems)->GetFrame(&mine);
    Event click;
    click.kind = kLeftDoubleClick;
    // The double click lands in the middle of the player's own item list.
    click.v = (mine.top + mine.bottom) / 2;
    click.h = (mine.left + mine.right) / 2;
    second->OnMouseEvent(click);
    GalleryTradePasses(dispatcher, 2);
    if (AddItemDialog* choice = second->ItemChoice()) {
      MyItemListPane* list = choice->List();
      summary += "; item choice of " + std::to_string(list ? list->GetItemCount() : 0) + " items";
      // Row index 2 is selected before the default button is refreshed, so OK offers that row.
      if (list) list->SetSelection(2);
      choice->RefreshDefaultButton();
      GalleryTradePasses(dispatcher, 5);
      if (shot) root->SaveScreenshot();
      choice->ActivateDefaultControl();
      GalleryTradePasses(dispatcher, 1);
      summary += " sent" + GalleryTradeHex(link.sent);
      summary += second->ItemChoice() ? ", still open" : ", closed";
    } else {
      summary += "; no item choice";
    }
    // The second trade is cancelled by the server's packet, and its alert is answered with Enter.
    FeedGalleryTrade(dispatcher, exchange_sample::Cancelled("Cancelled."));
    GalleryTradePasses(dispatcher, 1);
    dispatcher->Dispatch(enter);
    GalleryTradePasses(dispatcher, 1);
    if (ExchangeDialog* left = secondRef.Get()) BlackHole::DestroyPaneNow(left);
  }
  // The inventory hooks, the link and the trade hooks are all reset, so later runs see none of
  // them.
  inventory_door::Reset();
  Socket::SetLink(before);
  ExchangeDialog::ResetHooks();
  return summary;
}

}  // namespace gallery
