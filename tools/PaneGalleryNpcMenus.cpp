// The pane gallery's face, spell and skill menus (see PaneGalleryNpcMenus.h).
#include "PaneGalleryNpcMenus.h"

#include "PaneGalleryLook.h"

#include <cstdio>
#include <vector>

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "dialogs/FaceMenuDialog.h"
#include "dialogs/ItemListMenuDialog.h"
#include "dialogs/ItemMenuDoor.h"
#include "dialogs/MerchantSession.h"
#include "dialogs/TextInputMenuCreators.h"
#include "dialogs/TextInputMenuDialog.h"
#include "dialogs/UserShapeControlPane.h"
#include "link/Socket.h"
#include "panes/BlackHole.h"
#include "panes/NpcDialogLayout.h"
#include "panes/ScreenPane.h"
#include "panes/TextEditControlPane.h"
#include "panes/TextEditPane.h"
#include "platform/Clock.h"
#include "support/FakeLink.h"
#include "support/MerchantMenuVectors.h"

namespace gallery {
namespace {

// Turns hex text into bytes, two digits per byte, skipping spaces: "1B 0a" gives {0x1B, 0x0A}.
// Letters may be either case because of the | 0x20. A trailing single digit is dropped.
std::vector<uint8_t> GalleryNpcBytes(const char* hex) {
  std::vector<uint8_t> out;
  unsigned byte = 0;
  int digits = 0;
  for (const char* p = hex; *p; ++p) {
    if (*p == ' ') continue;
    byte = byte * 16 + static_cast<unsigned>(*p <= '9' ? *p - '0' : (*p | 0x20) - 'a' + 10);
    if (++digits == 2) {
      out.push_back(static_cast<uint8_t>(byte));
      byte = 0;
      digits = 0;
    }
  }
  return out;
}

// Indexed by which (0 to 3) in the same order as kGalleryNpcNames; Alt+F6 to Alt+F9 pick them in
// turn.
const char* const kGalleryNpcVectors[4] = {merchant_vectors::kSpellOffer, merchant_vectors::kSkillOffer,
                                           merchant_vectors::kOwnSpells, merchant_vectors::kOwnSkills};
const char* const kGalleryNpcNames[4] = {"spells offered", "skills offered", "own spells", "own skills"};

// A few spells and skills of the player for the lists of types 8 and 9.
bool GalleryNpcBook(uint8_t slot, item_menu_door::InventoryRow* out, bool skills) {
  // Slots count from 1: slots 1 to 3 are spells and 1 to 2 are skills. Slot 0 or any slot past the
  // count returns false. The icon is the slot number.
  static const char* const kSpells[3] = {"Spark", "Heal", "Sleep"};
  static const char* const kSkills[2] = {"Kick", "Sneak"};
  const uint8_t count = skills ? 2 : 3;
  if (slot < 1 || slot > count) return false;
  out->icon = static_cast<uint16_t>(slot);
  out->name = skills ? kSkills[slot - 1] : kSpells[slot - 1];
  return true;
}

// Loads the NPC dialog layout and registers the text-input creators. It then routes the item
// menus' own-spell and own-skill rows to GalleryNpcBook and gives the face menu a fixed own look.
// The key pane's destructor removes the hooks and the own look again.
void InstallGalleryNpcMenus() {
  LoadNpcDialogLayout();
  merchant_menus::RegisterTextInputMenuCreators();
  item_menu_door::Hooks hooks;
  hooks.spellSlot = [](uint8_t slot, item_menu_door::InventoryRow* out) { return GalleryNpcBook(slot, out, false); };
  hooks.skillSlot = [](uint8_t slot, item_menu_door::InventoryRow* out) { return GalleryNpcBook(slot, out, true); };
  item_menu_door::Set(std::move(hooks));
  face_menu_door::SetOwnLook([](face_menu_door::OwnLook* out) {
    out->gender = 0;
    out->hair = 3;
    out->colour = 2;
    return true;
  });
}

FaceMenuDialog* OpenGalleryFace() {
  const std::vector<uint8_t> bytes = GalleryNpcBytes(merchant_vectors::kFaceMenu);
  // Open() is called only when a dialog was made; the result is null if none was made or it is not
  // a FaceMenuDialog.
  MerchantDialogPane* d = merchant_menus::OpenFaceMenu(bytes.data(), static_cast<uint32_t>(bytes.size()));
  if (d) d->Open();
  return dynamic_cast<FaceMenuDialog*>(d);
}

MerchantSession* OpenGalleryList(int which) {
  const std::vector<uint8_t> bytes = GalleryNpcBytes(kGalleryNpcVectors[which]);
  auto* session = new MerchantSession(bytes.data(), static_cast<uint32_t>(bytes.size()));
  // A session that closed while reading its packet gives null; the closed session is not deleted
  // here.
  return session->IsClosed() ? nullptr : session;
}

// The text question with a prompt, from its recorded packet.
TextInputMenuDialog* OpenGalleryTextQuestion(MerchantSession** session) {
  const std::vector<uint8_t> bytes = GalleryNpcBytes(merchant_vectors::kTextInputWithPrompt);
  auto* opened = new MerchantSession(bytes.data(), static_cast<uint32_t>(bytes.size()));
  if (opened->IsClosed()) return nullptr;
  // Hands the session out so the caller can close it; passing null skips this, as the Alt+F10 key
  // does.
  if (session) *session = opened;
  return dynamic_cast<TextInputMenuDialog*>(opened->GetShownDialog());
}

class GalleryNpcMenuKeys : public Pane {
 public:
  static constexpr uint8_t kKeyF5 = 0x89;
  static constexpr uint8_t kKeyF10 = 0x8E;
  GalleryNpcMenuKeys() : Pane(kNeverComposed, 0) { InstallGalleryNpcMenus(); }
  ~GalleryNpcMenuKeys() override {
    item_menu_door::Reset();
    face_menu_door::SetOwnLook({});
  }
  bool OnKeyEvent(Event& event) override {
    // Key codes F5 to F10 are consecutive (0x89 to 0x8E), so F6 to F9 map to which = keyCode - F5
    // - 1: for example, F7 (0x8B) gives 1, the skills offered.
    if (event.kind != kKeyDown || !(event.modifiers & kModAlt) || event.keyCode < kKeyF5 || event.keyCode > kKeyF10)
      return false;
    if (event.keyCode == kKeyF10)
      OpenGalleryTextQuestion(nullptr);
    else if (event.keyCode == kKeyF5)
      OpenGalleryFace();
    else
      OpenGalleryList(event.keyCode - kKeyF5 - 1);
    return true;
  }
};

// The pause per pass is the caller's: the face menu uses kStepMs so that each pass can move the
// walking figure a step.
void GalleryNpcPasses(EventDispatcher* dispatcher, int n, uint32_t ms) {
  for (int i = 0; i < n; ++i) {
    plat::AdvanceFakeClock(ms);
    dispatcher->RunOnce();
  }
}

// For example, packets {0x01, 0x02} and {0x03} give " 01 02 | 03", and no packets give " nothing".
std::string GalleryNpcHex(const std::vector<std::vector<uint8_t>>& sent, size_t from) {
  std::string line;
  for (size_t i = from; i < sent.size(); ++i) {
    if (!line.empty()) line += " |";
    for (uint8_t byte : sent[i]) {
      char hex[4];
      std::snprintf(hex, sizeof hex, " %02X", byte);
      line += hex;
    }
  }
  return line.empty() ? " nothing" : line;
}

}  // namespace

Pane* CreateNpcMenuKeys(Pane* root) {
  auto* keys = new GalleryNpcMenuKeys;
  keys->Attach(Rect{0, 0, 1, 1}, nullptr, root);
  keys->RegisterInput(nullptr, root);
  return keys;
}

std::string RunNpcMenus(EventDispatcher* dispatcher, ScreenPane* root, bool shot) {
  // The previous link is restored before returning.
  FakeLink link;  // keeps what the menus send instead of sending it
  Socket* before = Socket::GetLink();
  Socket::SetLink(&link);
  std::string summary = "npc menus:";
  FaceMenuDialog* face = OpenGalleryFace();
  if (face) {
    // The figure walks a step every 300 ms; it is turned right and its
    // hair stepped up before the answer.
    GalleryNpcPasses(dispatcher, 2, UserShapeControlPane::kStepMs);
    // The step is -1 when the face menu has no figure.
    const int step = face->Figure() ? face->Figure()->step : -1;
    UserShapeControlPane* figure = face->Figure();
    // The figure counts as drawn when its bounds hold more than kFigureColours distinct colours.
    const bool walking = figure && CountColours(figure, *figure->BoundsRect()) > kFigureColours;
    face->OnControlEvent(FaceMenuDialog::kTurnRight, 0);
    face->OnControlEvent(FaceMenuDialog::kHairUp, 0);
    GalleryNpcPasses(dispatcher, 1, 50);
    if (shot) root->SaveScreenshot();
    face->OnControlEvent(FaceMenuDialog::kOkControl, 0);
    // Printing from index 0 lists every packet since this link was set, which so far are only the
    // face menu's.
    summary += " face at step " + std::to_string(step) + (walking ? " with a figure" : " without a figure") + ", sent" +
               GalleryNpcHex(link.sent, 0) + ";";
  } else {
    summary += " no face menu;";
  }
  GalleryNpcPasses(dispatcher, 1, 50);
  for (int which = 0; which < 4; ++which) {
    const size_t from = link.sent.size();
    MerchantSession* session = OpenGalleryList(which);
    auto* list = session ? dynamic_cast<ItemListMenuDialog*>(session->GetShownDialog()) : nullptr;
    if (!list || !list->ItemList()) {
      summary += std::string(" ") + kGalleryNpcNames[which] + " not shown;";
      continue;
    }
    GalleryNpcPasses(dispatcher, 2, 50);
    const int rows = static_cast<int>(list->ItemList()->GetItemCount());
    list->ItemList()->SetSelection(rows - 1);
    list->CommitSelection();
    summary += std::string(" ") + kGalleryNpcNames[which] + " " + std::to_string(rows) + " rows, sent" +
               GalleryNpcHex(link.sent, from) + ";";
    // Each list's session is closed and given a pass before the next one opens.
    session->Close();
    GalleryNpcPasses(dispatcher, 1, 50);
  }
  const size_t from = link.sent.size();
  MerchantSession* session = nullptr;
  if (TextInputMenuDialog* question = OpenGalleryTextQuestion(&session)) {
    GalleryNpcPasses(dispatcher, 2, 50);
    // The field's text is replaced with "abc" before OK, so the reply carries it.
    if (TextEditControlPane* field = question->Field(); field && field->Editor()) field->Editor()->ReplaceText("abc");
    question->OnControlEvent(TextInputMenuDialog::kOkControl, 0);
    summary += " text question, sent" + GalleryNpcHex(link.sent, from) + ";";
  } else {
    summary += " text question not shown;";
  }
  // Closes the session whenever it was made and is still open, including when the shown dialog was
  // not a text question.
  if (session && !session->IsClosed()) session->Close();
  GalleryNpcPasses(dispatcher, 1, 50);
  Socket::SetLink(before);
  // Every branch above ends its part with ';', so there is always one to drop.
  summary.pop_back();  // the last ';'
  return summary;
}

}  // namespace gallery
