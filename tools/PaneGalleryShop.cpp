// The pane gallery's shop and manufacture windows (see PaneGalleryShop.h).
#include "PaneGalleryShop.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/FastFile.h"
#include "dialogs/EmployeeDialogPane.h"
#include "dialogs/EmployeeItemPropertyDialogPane.h"
#include "dialogs/EmployeeQuantityInputDialogPane.h"
#include "dialogs/InventoryItemDoor.h"
#include "dialogs/ManufactureDialogPane.h"
#include "packet/PacketFactory.h"
#include "packet/SManual.h"
#include "panes/BlackHole.h"
#include "panes/DraggedPane.h"
#include "panes/GUI.h"
#include "panes/Screen.h"
#include "panes/ScreenPane.h"
#include "panes/TextEditControlPane.h"
#include "panes/TextEditPane.h"
#include "platform/Clock.h"
#include "support/formats/EmployeeSampleData.h"
#include "support/FakeLink.h"
#include "support/formats/ManufactureSampleData.h"

namespace gallery {
namespace {

// The gem's slot; both inventory hooks use it, so a dropped gem resolves back to the same slot
// item.
constexpr uint8_t kGalleryGemSlot = 5;
// The stand-in inventory's slot panes: only their addresses count.
const int g_gallerySword = 0;
// Used only as the gem's drop source address in RunManufacture.
const int g_galleryGem = 0;

// Runs its work once: loaded is set only when the memory archive opened, so a failed attempt is
// tried again on the next call.
bool LoadGalleryShopLayouts() {
  static bool loaded = false;
  if (loaded) return true;
  GUI* gui = GUI::GetInstance();
  if (!gui) return false;
  std::vector<qvfmt::ArchiveEntry> entries = employee_sample::Entries();
  for (auto& e : manufacture_sample::Entries()) entries.push_back(e);
  std::vector<uint8_t> bytes;
  std::string error;
  // Both sample entry sets are put in one plain archive, so a single swap of setoa loads the
  // shop's and the manufacture window's layouts.
  if (!qvfmt::BuildArchive(entries, qvfmt::ArchiveLayout::Plain, bytes, &error)) return false;
  FastFile* setoa = GetSetoaArchive();
  // setoa is closed again before returning, because the memory archive reads from the local bytes
  // buffer, which dies with this call.
  setoa->Close();
  // Success here is an OpenMemory result of exactly 1; if it fails, no layout is loaded but setoa
  // is still reopened from its file.
  const bool opened = setoa->OpenMemory(bytes.data(), bytes.size()) == 1;
  // Loading layouts may change the current one, so the layout in use before is put back
  // afterwards, whether the loads ran or not.
  const LayoutData* before = gui->CurrentLayout();
  if (opened)
    for (const auto& e : entries) gui->LoadLayout(e.name.c_str());
  gui->RestoreLayout(before);
  setoa->Close();
  setoa->Open("setoa.dat", FastFile::kSlotCount);
  loaded = opened;
  return loaded;
}

// Drops: the sword's address maps to an item in slot 9, the gem's to the gem slot. Slot lookups
// answer only the manual's slot and the gem slot; any other source or slot gives nullopt.
void InstallGalleryInventory() {
  inventory_door::Hooks hooks;
  hooks.droppedItem = [](const void* source) -> std::optional<inventory_door::Item> {
    if (source == &g_gallerySword) return inventory_door::Item{9, 0x800A, 1, false};
    if (source == &g_galleryGem) return inventory_door::Item{kGalleryGemSlot, 0x8004, 1, false};
    return std::nullopt;
  };
  hooks.slotItem = [](uint8_t slot) -> std::optional<inventory_door::Item> {
    if (slot == manufacture_sample::kManualSlot) return inventory_door::Item{slot, 0x8010, 1, false};
    if (slot == kGalleryGemSlot) return inventory_door::Item{slot, 0x8004, 1, false};
    return std::nullopt;
  };
  inventory_door::Set(std::move(hooks));
}

// The bytes are taken by value so the buffer outlives Dispatch. The event's pointer is cleared
// afterwards so it never points at freed storage.
void GalleryShopFeed(EventDispatcher* dispatcher, std::vector<uint8_t> bytes) {
  Event e;
  e.kind = kLinkData;
  e.buffer = bytes.data();
  e.length = static_cast<int32_t>(bytes.size());
  dispatcher->Dispatch(e);
  e.buffer = nullptr;
}

// Each pass moves the fake clock 10 before one dispatcher run.
void GalleryShopPasses(EventDispatcher* dispatcher, int n) {
  for (int i = 0; i < n; ++i) {
    plat::AdvanceFakeClock(10);
    dispatcher->RunOnce();
  }
}

// The map view's part: the opening packet makes the window, the later ones
// reach it.
EmployeeDialogPane* OpenGalleryShop(EventDispatcher* dispatcher) {
  if (!LoadGalleryShopLayouts()) return nullptr;
  InstallGalleryInventory();
  // Index 0 opens the window, 1 sets the title and 2 stores the bread, so at least three vectors
  // are needed.
  const std::vector<employee_sample::ShopVector> vectors = employee_sample::GoldenVectors();
  EmployeeDialogPane* shop =
      EmployeeDialogPane::Open(vectors[0].bytes.data(), static_cast<uint32_t>(vectors[0].bytes.size()));
  // Without a dispatcher (GetInstance returning null on Ctrl+F5), the window opens with neither
  // title nor bread.
  if (shop && dispatcher) {
    GalleryShopFeed(dispatcher, vectors[1].bytes);  // the title
    GalleryShopFeed(dispatcher, vectors[2].bytes);  // bread stored
  }
  return shop;
}

// The player pane's part: the parsed 0x50 packets.
ManufactureDialogPane* OpenGalleryManufacture() {
  if (!LoadGalleryShopLayouts()) return nullptr;
  InstallGalleryInventory();
  // The factory picks the packet type from the first byte. Each packet it creates is released once
  // used, and the page is applied only if the window opened.
  server_pck_factory factory;
  const std::vector<uint8_t> open = manufacture_sample::OpenManual();
  server_pck* opening = factory.Create(open[0], open.data(), static_cast<uint32_t>(open.size()));
  // If the created packet is not an SManual, the cast gives null and that null is what Open
  // receives.
  ManufactureDialogPane* window = ManufactureDialogPane::Open(dynamic_cast<SManual*>(opening));
  factory.Release(opening);
  // Page index 1; RunManufacture prints it as one-based, page 2.
  const std::vector<uint8_t> page = manufacture_sample::ShowPage(manufacture_sample::SamplePage(1));
  server_pck* shown = factory.Create(page[0], page.data(), static_cast<uint32_t>(page.size()));
  if (window)
    if (const auto* manual = dynamic_cast<SManual*>(shown)) window->ApplyManual(*manual);
  factory.Release(shown);
  return window;
}

class GalleryShopKeys : public Pane {
 public:
  static constexpr uint8_t kKeyF5 = 0x89;
  static constexpr uint8_t kKeyF6 = 0x8A;
  // Heard while the manufacture window holds the input level too.
  GalleryShopKeys() : Pane(kNeverComposed, 0) { SetInputLevel(ManufactureDialogPane::kInputLevel); }
  bool OnKeyEvent(Event& event) override {
    // Both keys need Ctrl held on a key-down.
    if (event.kind != kKeyDown || !(event.modifiers & kModCtrl)) return false;
    if (event.keyCode == kKeyF5) {
      OpenGalleryShop(EventDispatcher::GetInstance());
      return true;
    }
    if (event.keyCode == kKeyF6) {
      // Only one manufacture window is opened at a time; a second Ctrl+F6 opens nothing but still
      // consumes the key.
      if (!ManufactureDialogPane::GetInstance()) OpenGalleryManufacture();
      return true;
    }
    return false;
  }
};

// Each packet follows a leading space for the first or ", " otherwise, with bytes space-separated:
// {{0x4F, 0x01}, {0x02}} gives " 4F 01, 02". hex[4] fits " XX" and its terminator.
std::string GalleryShopHex(const std::vector<std::vector<uint8_t>>& packets) {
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

// An iterative depth-first walk from the root itself, returning the first match that is not
// closed, which need not be the shallowest.
template <class T>
T* GalleryShopChild(Pane* root) {
  std::vector<Pane*> todo = {root};
  while (!todo.empty()) {
    Pane* p = todo.back();
    todo.pop_back();
    if (auto* t = dynamic_cast<T*>(p); t && !t->IsClosed()) return t;
    for (Pane* c : Screen::GetInstance()->ChildPanes(p)) todo.push_back(c);
  }
  return nullptr;
}

// Does nothing when the dialog is null, the control is not a text edit or it has no editor;
// otherwise it replaces the field's text.
void GalleryShopType(DialogPane* dialog, int32_t control, const char* text) {
  auto* field = dialog ? dynamic_cast<TextEditControlPane*>(dialog->GetControl(control)) : nullptr;
  if (!field || !field->Editor()) return;
  field->ClearText();
  field->Editor()->InsertText(text);
}

}  // namespace

Pane* CreateShopKeys(Pane* root) {
  auto* keys = new GalleryShopKeys;
  keys->Attach(Rect{0, 0, 1, 1}, nullptr, root);
  keys->RegisterInput(nullptr, root);
  return keys;
}

std::string RunShop(EventDispatcher* dispatcher, ScreenPane* root, bool shot) {
  FakeLink link;  // keeps the requests instead of sending them
  Socket* before = Socket::GetLink();
  Socket::SetLink(&link);
  std::string summary = "shop:";
  EmployeeDialogPane* shop = OpenGalleryShop(dispatcher);
  if (!shop) {
    Socket::SetLink(before);
    inventory_door::Reset();
    return summary + " did not open";
  }
  // Lets the summary tell whether Dismiss destroyed the shop, without touching a dangling pointer.
  const LiveRef<EmployeeDialogPane> ref(shop);
  char line[96];
  // For example: "Shop", 6 of 10 shown, money 1000;
  std::snprintf(line, sizeof line, " \"%s\", %d of 10 shown, money %u;", shop->Shop().Title().c_str(),
                static_cast<int>(shop->Shop().RowCount()), shop->Shop().Money());
  summary += line;
  // The owner drops the sword, withdraws 500 and prices the arrows at 4.
  DropRecord drop;
  drop.kind = EmployeeDialogPane::kInventoryDrop;
  drop.source = &g_gallerySword;
  shop->AcceptDrop(&drop, 0);
  GalleryShopPasses(dispatcher, 1);
  shop->OnControlEvent(EmployeeDialogPane::kWithdrawMoney, 7);
  // Withdraw opens the quantity dialog, found by searching the tree. It may be null;
  // GalleryShopType and the check below both allow for that.
  auto* ask = GalleryShopChild<EmployeeQuantityInputDialogPane>(root);
  GalleryShopType(ask, EmployeeQuantityInputDialogPane::kNumber, "500");
  if (ask) ask->ActivateDefaultControl();
  GalleryShopPasses(dispatcher, 1);
  // The first cell opens the property dialog. Three passes run before the screenshot so the dialog
  // is drawn in it.
  shop->OnControlEvent(EmployeeDialogPane::kFirstCell, 7);
  auto* property = GalleryShopChild<EmployeeItemPropertyDialogPane>(root);
  GalleryShopPasses(dispatcher, 3);
  if (shot) root->SaveScreenshot();
  GalleryShopType(property, EmployeeItemPropertyDialogPane::kPrice, "4");
  if (property) property->ActivateDefaultControl();
  GalleryShopPasses(dispatcher, 1);
  shop->OnControlEvent(EmployeeDialogPane::kDismiss, 7);
  GalleryShopPasses(dispatcher, 2);
  summary += " sent" + GalleryShopHex(link.sent) + ";";
  summary += ref.Get() ? " still open" : " dismissed";
  // A shop still alive is destroyed now, so later runs start without it.
  if (EmployeeDialogPane* left = ref.Get()) BlackHole::DestroyPaneNow(left);
  Socket::SetLink(before);
  // The hooks installed when the shop opened are removed along with the link.
  inventory_door::Reset();
  return summary;
}

std::string RunManufacture(EventDispatcher* dispatcher, ScreenPane* root, bool shot) {
  FakeLink link;
  Socket* before = Socket::GetLink();
  Socket::SetLink(&link);
  std::string summary = "manufacture:";
  ManufactureDialogPane* window = OpenGalleryManufacture();
  if (!window) {
    Socket::SetLink(before);
    inventory_door::Reset();
    return summary + " did not open";
  }
  const LiveRef<ManufactureDialogPane> ref(window);
  // The page is printed one-based, so index 1 of 3 reads "page 2/3".
  summary += " level " + std::to_string(dispatcher->GetInputLevel()) + ", page " + std::to_string(window->Page() + 1) +
             "/" + std::to_string(window->PageCount()) + " \"" + window->Name() + "\";";
  // The maker adds a gem, makes the shield and asks for the next page.
  DropRecord drop;
  drop.kind = ManufactureDialogPane::kInventoryDrop;
  drop.source = &g_galleryGem;
  window->AcceptDrop(&drop, 0);
  GalleryShopPasses(dispatcher, 3);
  if (shot) root->SaveScreenshot();
  // OK and Next are sent back to back with no pass between them.
  window->OnControlEvent(ManufactureDialogPane::kOk, 7);
  window->OnControlEvent(ManufactureDialogPane::kNext, 7);
  Event escape;
  escape.kind = kKeyDown;
  // The Escape key goes through the dispatcher, not straight to the window, so it follows the
  // input-level route a real key would.
  escape.keyCode = 0x1B;
  dispatcher->Dispatch(escape);
  GalleryShopPasses(dispatcher, 1);
  summary += " sent" + GalleryShopHex(link.sent) + ";";
  summary += ref.Get() ? " still open" : " closed by Escape";
  // The input level after closing shows whether the window gave up the level it held.
  summary += ", input level " + std::to_string(dispatcher->GetInputLevel());
  if (ManufactureDialogPane* left = ref.Get()) BlackHole::DestroyPaneNow(left);
  Socket::SetLink(before);
  inventory_door::Reset();
  return summary;
}

}  // namespace gallery
