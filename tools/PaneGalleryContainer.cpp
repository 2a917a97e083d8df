// The pane gallery's container window and parcel notice (see
// PaneGalleryContainer.h).
#include "PaneGalleryContainer.h"

#include <cstdio>
#include <vector>

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "panels/ContainerPane.h"
#include "panels/ItemPane.h"
#include "panels/ParcelIconPane.h"
#include "panes/BlackHole.h"
#include "panes/DraggedPane.h"
#include "panes/ScreenPane.h"
#include "platform/Clock.h"
#include "support/formats/GuiSampleData.h"

namespace gallery {
namespace {

// The event's buffer points into a local copy, which lives only until Dispatch returns.
void GalleryContainerFeed(EventDispatcher* dispatcher, const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> copy = bytes;
  Event e;
  e.kind = kLinkData;
  e.buffer = copy.data();
  e.length = static_cast<int32_t>(copy.size());
  dispatcher->Dispatch(e);
}

// The window from the recorded opening mark (no map view here: it stands
// under the root), filled by the recorded items through the dispatcher.
ContainerPane* OpenGalleryContainer(EventDispatcher* dispatcher) {
  // An open window is returned as it is, so pressing F8 twice does not make a second window.
  if (ContainerPane* open = ContainerPane::GetOpen()) return open;
  const std::vector<std::vector<uint8_t>> packets = gui_sample::ContainerPackets();
  ContainerMark mark;
  // Packet 0 must be the opening mark; with no packets, or a mark that cannot be read, nothing
  // opens.
  if (packets.empty() || !ContainerMark::Read(packets[0].data(), static_cast<uint32_t>(packets[0].size()), &mark))
    return nullptr;
  // The cell layout is picked by the mark's slot.
  auto* window = new ContainerPane(mark, ContainerGeometry::For(mark.slot), nullptr);
  // The remaining packets go through the dispatcher as link data, the same path received items
  // take, rather than being put in the grid directly.
  for (size_t i = 1; i < packets.size(); ++i) GalleryContainerFeed(dispatcher, packets[i]);
  return window;
}

ParcelIconPane* ShowGalleryNotice(EventDispatcher* dispatcher, Pane* root) {
  // Reuses an existing icon, otherwise makes one under the root; either way the recorded status
  // packet is then fed in.
  ParcelIconPane* icon = ParcelIconPane::GetInstance();
  if (!icon) icon = new ParcelIconPane(root);
  GalleryContainerFeed(dispatcher, gui_sample::ParcelStatusPacket());
  return icon;
}

class GalleryContainerKeys : public Pane {
 public:
  static constexpr uint8_t kKeyF8 = 0x8C, kKeyF9 = 0x8D;
  explicit GalleryContainerKeys(Pane* root) : Pane(kNeverComposed, 0), root_(root) {}
  ~GalleryContainerKeys() override {
    // Destroys the notice icon at once; an open container window is not closed here.
    if (ParcelIconPane* icon = ParcelIconPane::GetInstance()) BlackHole::DestroyPaneNow(icon);
  }
  bool OnKeyEvent(Event& event) override {
    if (event.kind != kKeyDown || (event.keyCode != kKeyF8 && event.keyCode != kKeyF9)) return false;
    // Without a dispatcher instance the key is still taken, but nothing opens.
    if (EventDispatcher* dispatcher = EventDispatcher::GetInstance()) {
      if (event.keyCode == kKeyF8)
        OpenGalleryContainer(dispatcher);
      else
        ShowGalleryNotice(dispatcher, root_);
    }
    return true;
  }

 private:
  Pane* root_;
};

void GalleryContainerPasses(EventDispatcher* dispatcher, int n) {
  for (int i = 0; i < n; ++i) {
    plat::AdvanceFakeClock(50);
    dispatcher->RunOnce();
  }
}

}  // namespace

Pane* CreateContainerKeys(Pane* root) {
  auto* keys = new GalleryContainerKeys(root);
  keys->Attach(Rect{0, 0, 1, 1}, nullptr, root);
  keys->RegisterInput(nullptr, root);
  return keys;
}

std::string RunContainer(EventDispatcher* dispatcher, ScreenPane* root, bool shot) {
  std::string summary = "container:";
  ContainerPane* window = OpenGalleryContainer(dispatcher);
  if (!window) return summary + " did not open";
  int items = 0;
  // Counts occupied cells by probing every index up to kMaxCells.
  for (int i = 0; i < ContainerGeometry::kMaxCells; ++i)
    if (window->Grid()->GetItem(i)) ++items;
  // A dragged item hovering over the fourth cell shows the highlight.
  const ContainerItemPane* first = window->Grid()->GetItem(0);
  const Rect cell = window->Grid()->Geometry().CellRect(3);
  // The drop point is the fourth cell's top-left corner moved 26 in each direction. For example, a
  // cell with top 40 and left 60 gives the point 66, 86.
  DropRecord hover{InvItemPane::kContainerItem, first, cell.top + 10 + 16, cell.left + 10 + 16};
  window->AcceptDrop(&hover, 1);
  char counts[96];
  std::snprintf(counts, sizeof counts, " %d cells, %d items, cell %d highlighted;",
                static_cast<int>(window->Grid()->Geometry().cells), items,
                static_cast<int>(window->Grid()->GetHighlightedCell()));
  summary += counts;
  ParcelIconPane* icon = ShowGalleryNotice(dispatcher, root);
  // Twelve passes of 50 ms, 600 ms in all, give the notice time to blink before its flags are
  // read.
  GalleryContainerPasses(dispatcher, 12);
  summary += std::string(" notice") + (icon->HasParcel() ? " parcel" : "") + (icon->HasMail() ? " mail" : "");
  if (shot) root->SaveScreenshot();
  // Hover ends first, then the window is closed and the icon destroyed at once; one pass lets the
  // close finish before GetOpen is checked.
  window->EndDropHover();
  window->Close();
  BlackHole::DestroyPaneNow(icon);
  GalleryContainerPasses(dispatcher, 1);
  summary += ContainerPane::GetOpen() ? "; still open" : "; closed";
  return summary;
}

}  // namespace gallery
