#pragma once
// The NPC menu tests' stage: the pane harness with the GUI sample data, a
// recording link, a back pane and, under it, a stand-in for the map view
// that opens a menu session for every 0x2F it sees (as the application's
// window opener does) and records what reaches it.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/FastFile.h"
#include "core/Preference.h"
#include "dialogs/ItemMenuCreators.h"
#include "dialogs/ItemMenuDoor.h"
#include "dialogs/MerchantDialogPane.h"
#include "dialogs/MerchantMenuRegistry.h"
#include "dialogs/MerchantSession.h"
#include "dialogs/FaceMenuDialog.h"
#include "dialogs/RowPictureCache.h"
#include "dialogs/TextInputMenuCreators.h"
#include "dialogs/TextMenuCreators.h"
#include "panes/BlackHole.h"
#include "panes/GUI.h"
#include "panes/NpcDialogLayout.h"
#include "panes/PaneRoles.h"
#include "support/FakeLink.h"
#include "support/formats/ImageSampleData.h"
#include "support/PaneHarness.h"
#include "support/ScopedArchive.h"

using MerchantBytes = std::vector<uint8_t>;

inline MerchantBytes MerchantHexBytes(const char* hex) {
  MerchantBytes out;
  std::string digits;
  for (const char* p = hex; *p; ++p)
    if (*p != ' ') digits.push_back(*p);
  for (size_t i = 0; i + 1 < digits.size(); i += 2)
    out.push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
  return out;
}

// The map view's place in the handler list: behind the session.
class MerchantMapWitness : public Pane {
 public:
  MerchantMapWitness() : Pane(kNeverComposed, 0) {}
  bool HandlePacket(Event& event) override {
    if (!event.buffer || event.length <= 0) return false;
    seen.push_back(event.buffer[0]);
    if (event.buffer[0] == 0x2F) {
      last = LiveRef<MerchantSession>(new MerchantSession(event.buffer, static_cast<uint32_t>(event.length)));
      return true;
    }
    return false;
  }
  bool OnMouseEvent(Event&) override {
    ++mouse;
    return true;
  }
  bool OnKeyEvent(Event&) override {
    ++keys;
    return true;
  }
  std::vector<uint8_t> seen;
  LiveRef<MerchantSession> last;
  int mouse = 0;
  int keys = 0;
};

class MerchantMenuStage {
 public:
  MerchantMenuStage() {
    Socket::SetLink(&link);
    g_preference = &pref;
    ResetNpcDialogLayout();
    merchant_menus::ClearAll();
    merchant_menus::RegisterTextMenuCreators();
    merchant_menus::RegisterItemMenuCreators();
    merchant_menus::RegisterTextInputMenuCreators();
    RowPictureCache::Reset();
    h.Add(&back, Rect{0, 0, 480, 640});
    back.RegisterInput(nullptr, nullptr);
    h.Add(&map, Rect{0, 0, 480, 640}, &back);
    map.RegisterInput(nullptr, &back);
    pane_roles::Hooks hooks;
    hooks.backPane = [this]() -> Pane* { return &back; };
    pane_roles::SetHooks(std::move(hooks));
  }
  ~MerchantMenuStage() {
    h.RunPasses(1);
    for (Pane* p : {static_cast<Pane*>(&map), static_cast<Pane*>(&back)}) {
      p->UnregisterInput();
      p->Detach();
    }
    pane_roles::Reset();
    merchant_menus::ClearAll();
    merchant_portrait::SetHumanLookup({});
    face_menu_door::SetOwnLook({});
    item_menu_door::Reset();
    // The cached row pictures point into this stage's archives.
    RowPictureCache::SetLoader({});
    RowPictureCache::Reset();
    ResetNpcDialogLayout();
    g_preference = nullptr;
    Socket::SetLink(nullptr);
    delete gui;
  }
  // Through the dispatcher, as the link delivers it; true when a pane took it.
  // frame: run a whole frame afterwards (else one bare pass).
  bool Feed(MerchantBytes bytes, bool frame = true) {
    Event e;
    e.kind = kLinkData;
    e.buffer = bytes.data();
    e.length = static_cast<int32_t>(bytes.size());
    const bool taken = h.Dispatcher()->Dispatch(e);
    if (frame) {
      h.RunFrame();
    } else {
      h.RunPasses(1);
    }
    return taken;
  }
  bool FeedHex(const char* hex) { return Feed(MerchantHexBytes(hex)); }
  // The live session, or null once it has gone.
  MerchantSession* Session() const {
    return map.last.Get();
  }
  MerchantDialogPane* Shown() const {
    MerchantSession* s = Session();
    return s && !s->IsClosed() ? s->GetShownDialog() : nullptr;
  }
  bool SessionOpen() const {
    MerchantSession* s = Session();
    return s && !s->IsClosed();
  }

  PaneHarness h;
  qvtest::ScopedArchive hades{GetHadesArchive(), image_sample::Entries("hades.dat")};
  GUI* gui = new GUI;
  FakeLink link;
  Preference pref{"test.prf"};
  RecordingPane back{"back", Pane::kNeverComposed};
  MerchantMapWitness map;
};
