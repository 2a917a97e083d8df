// The pane gallery's territory world map (see PaneGalleryWorldMap.h).
#include "PaneGalleryWorldMap.h"

#include <cstdio>
#include <vector>

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/SpecialServerFlag.h"
#include "dialogs/BSWorldMapPane.h"
#include "link/Socket.h"
#include "packet/PacketFactory.h"
#include "packet/SFieldMap.h"
#include "panes/BlackHole.h"
#include "panes/ScreenPane.h"
#include "platform/Clock.h"
#include "support/FakeLink.h"
#include "support/formats/TerritorySampleData.h"

namespace gallery {
namespace {

// The map from the recorded packet, read as the world view reads it while
// the special-server flag is set.
BSWorldMapPane* OpenGalleryWorldMap(uint8_t travelMode) {
  // The packet's first byte is the packet number that the factory chooses the packet type by.
  const std::vector<uint8_t> bytes = territory_sample::FieldMapPacket();
  server_pck_factory factory;
  // The flag is set only around Create and then put back, so the rest of the program sees its
  // earlier value.
  const uint8_t flag = SpecialServerFlag;
  SpecialServerFlag = 1;
  auto* packet = dynamic_cast<SFieldMap*>(factory.Create(bytes[0], bytes.data(), static_cast<uint32_t>(bytes.size())));
  SpecialServerFlag = flag;
  // A null result means the factory made nothing or made a packet that is not an SFieldMap.
  if (!packet) return nullptr;
  BSWorldMapPane* pane = BSWorldMapPane::Open(BSWorldMapList::FromFieldMap(*packet, travelMode));
  // The list is built from the packet before the packet is released.
  factory.Release(packet);
  return pane;
}

class GalleryWorldMapKeys : public Pane {
 public:
  static constexpr uint8_t kKeyF3 = 0x87, kKeyF4 = 0x88;
  GalleryWorldMapKeys() : Pane(kNeverComposed, 0) {}
  bool OnKeyEvent(Event& event) override {
    if (event.kind != kKeyDown || (event.keyCode != kKeyF3 && event.keyCode != kKeyF4)) return false;
    // F3 opens travel mode (1), F4 view mode (0).
    OpenGalleryWorldMap(event.keyCode == kKeyF3 ? 1 : 0);
    return true;
  }
};

void GalleryWorldMapPasses(EventDispatcher* dispatcher, int n) {
  for (int i = 0; i < n; ++i) {
    // Each pass moves the fake clock on by 10, so forty passes move it 400.
    plat::AdvanceFakeClock(10);
    dispatcher->RunOnce();
  }
}

}  // namespace

Pane* CreateWorldMapKeys(Pane* root) {
  auto* keys = new GalleryWorldMapKeys;
  keys->Attach(Rect{0, 0, 1, 1}, nullptr, root);
  keys->RegisterInput(nullptr, root);
  return keys;
}

std::string RunWorldMaps(EventDispatcher* dispatcher, ScreenPane* root, bool shot) {
  FakeLink link;  // keeps the travel request instead of sending it
  // The link in use is kept and put back at the end, so the travel request goes to the fake link
  // only during this run.
  Socket* before = Socket::GetLink();
  Socket::SetLink(&link);
  std::string summary = "territory map:";

  BSWorldMapPane* travel = OpenGalleryWorldMap(1);
  if (travel) {
    // The ref shows whether the pane still exists after the click or key, since answering may
    // close it.
    const LiveRef<BSWorldMapPane> ref(travel);
    GalleryWorldMapPasses(dispatcher, 40);  // the current territory blinks
    if (shot) root->SaveScreenshot();
    // A click on the middle of the current territory.
    const Rect cell = travel->GetCellRect(9, 1);
    // A press then a release make one click, 28 right of and 13 below the top-left corner of cell
    // (9, 1).
    for (const int8_t kind : {kLeftDown, kLeftUp}) {
      Event e;
      e.kind = kind;
      e.v = cell.top + 13;
      e.h = cell.left + 28;
      travel->OnMouseEvent(e);
    }
    GalleryWorldMapPasses(dispatcher, 1);
    summary += " travel sent";
    // Each byte the fake link kept is added as two hex digits; the 4-byte buffer holds the space,
    // both digits and the terminator.
    for (const auto& packet : link.sent)
      for (uint8_t byte : packet) {
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02X", byte);
        summary += hex;
      }
    summary += ref.Get() ? ", still open;" : ", closed;";
    // The pane is destroyed only while the ref still finds it, so a pane the click already closed
    // is not destroyed twice.
    if (ref.Get()) BlackHole::DestroyPaneNow(travel);
  } else {
    summary += " travel did not open;";
  }

  BSWorldMapPane* view = OpenGalleryWorldMap(0);
  if (view) {
    const LiveRef<BSWorldMapPane> ref(view);
    GalleryWorldMapPasses(dispatcher, 40);
    if (shot) root->SaveScreenshot();
    Event e;
    e.kind = kKeyDown;
    e.keyCode = 't';
    view->OnKeyEvent(e);
    GalleryWorldMapPasses(dispatcher, 1);
    summary += ref.Get() ? " view still open" : " view closed by t";
    if (ref.Get()) BlackHole::DestroyPaneNow(view);
  } else {
    summary += " view did not open";
  }
  Socket::SetLink(before);
  return summary;
}

}  // namespace gallery
