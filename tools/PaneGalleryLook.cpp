// The pane gallery's key help and look windows (see PaneGalleryLook.h).
#include "PaneGalleryLook.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "panels/HelpDialog.h"
#include "panels/UserLookPane.h"
#include "panes/BlackHole.h"
#include "panes/ScreenPane.h"
#include "platform/Clock.h"
#include "support/formats/FigureSampleData.h"
#include "support/formats/PacketWriter.h"

namespace gallery {
namespace {

// The smith's look as the local server would build it, his name with the
// rank prefix 2 and a clan of his own.
std::vector<uint8_t> GalleryLookPacket() {
  PacketWriter p(0x34);
  p.U32(0x10000006);
  p.U16(0x8065).U16(0x80C9);
  for (int slot = 3; slot <= 14; ++slot) p.U16(0);
  p.U8(2).Str8("2:대장장이").U8(1).Str8("Master smith").U8(1).Str8("Elder").Str8("Warrior").Str8("Anvils");
  p.U8(0).U8(0).U16(0);
  return p;
}

void OpenGalleryLook() {
  const std::vector<uint8_t> packet = GalleryLookPacket();
  // The map view hands the looked-at human's appearance along with the
  // packet; the smith wears his own.
  const figure_sample::Look smith = figure_sample::SmithLook();
  UserLookPane::Show(packet.data(), static_cast<uint32_t>(packet.size()), smith.words);
}

class GalleryLookKeys : public Pane {
 public:
  static constexpr uint8_t kKeyF1 = 0x85;
  GalleryLookKeys() : Pane(kNeverComposed, 0) {}
  bool OnKeyEvent(Event& event) override {
    if (event.kind != kKeyDown || event.keyCode != kKeyF1) return false;
    if (event.modifiers & kModShift)
      OpenGalleryLook();
    else
      new HelpDialog;
    return true;
  }
};

void GalleryLookPasses(EventDispatcher* dispatcher, int n) {
  for (int i = 0; i < n; ++i) {
    plat::AdvanceFakeClock(50);
    dispatcher->RunOnce();
  }
}

}  // namespace

int CountColours(Pane* pane, const Rect& area) {
  int32_t pitch = 0;
  const uint16_t* px = pane->GetPixels(&pitch);
  std::set<uint16_t> colours;
  if (px) {
    for (int32_t v = std::max(area.top, 0); v < std::min(area.bottom, pane->Height()); ++v)
      for (int32_t h = std::max(area.left, 0); h < std::min(area.right, pane->Width()); ++h)
        colours.insert(px[static_cast<size_t>(v) * (pitch / 2) + h]);
  }
  pane->EndDraw();
  return static_cast<int>(colours.size());
}

Pane* CreateLookKeys(Pane* root) {
  auto* keys = new GalleryLookKeys;
  keys->Attach(Rect{0, 0, 1, 1}, nullptr, root);
  keys->RegisterInput(nullptr, root);
  return keys;
}

std::string RunLookWindows(EventDispatcher* dispatcher, ScreenPane* root, bool shot) {
  std::string summary = "help and look:";
  auto* help = new HelpDialog;
  LiveRef<Pane> helpRef(help);
  // The key help on its own first: the look window covers its middle.
  GalleryLookPasses(dispatcher, 2);
  if (shot) root->SaveScreenshot();
  OpenGalleryLook();
  UserLookPane* look = UserLookPane::GetInstance();
  GalleryLookPasses(dispatcher, 4);
  if (look) {
    const bool figure = CountColours(look, look->FigureRect()) > kFigureColours;
    summary += " look window of \"" + look->Look().name + "\"" + (figure ? " with a figure," : " without a figure,");
  } else {
    summary += " no look window,";
  }
  if (shot) root->SaveScreenshot();
  help->OnControlEvent(0, 0);
  UserLookPane::CloseOpen();
  GalleryLookPasses(dispatcher, 1);
  summary += helpRef.Get() || UserLookPane::GetInstance() ? " still open" : " both closed";
  return summary;
}

}  // namespace gallery
