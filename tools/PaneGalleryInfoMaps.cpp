// The pane gallery's world, town and album pages (see PaneGalleryInfoMaps.h).
#include "PaneGalleryInfoMaps.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "PaneGalleryPapers.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/FastFile.h"
#include "dialogs/FieldMapInfo.h"
#include "dialogs/info/AlbumInfoPane.h"
#include "dialogs/info/DraggedPicPane.h"
#include "dialogs/info/NewWorldMapInfoPane.h"
#include "dialogs/info/TownInfoPane.h"
#include "dialogs/info/WorldMapImagePane.h"
#include "dialogs/info/WorldMapInfo_QV_Pane.h"
#include "dialogs/info/YesNoAlertPane.h"
#include "panes/BlackHole.h"
#include "panes/ControlPane.h"
#include "panes/Screen.h"
#include "panes/ScreenPane.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "support/formats/InfoMapsSampleData.h"

namespace gallery {
namespace {

// The owner name the album pane is made with.
constexpr const char* kGalleryAlbumOwner = "Gallery";
constexpr Rect kGalleryMapFrame{60, 40, 360, 600};
constexpr Rect kGalleryAlbumFrame{90, 40, 390, 600};

// The field maps' palettes in "setoa.dat", which other pages of the gallery
// open again from its file.
void GalleryFieldPalettes() {
  // Returns early when the archive is absent or already holds "field000.pal", so repeated calls do
  // not reopen it. Otherwise only the ".pal" entries of the three sample field maps are added.
  FastFile* setoa = GetSetoaArchive();
  uint32_t size = 0;
  if (!setoa || setoa->FindEntryData("field000.pal", &size)) return;
  std::vector<qvfmt::ArchiveEntry> palettes;
  for (auto& e : info_maps_sample::FieldMapEntries(3, true))
    if (e.name.find(".pal") != std::string::npos) palettes.push_back(std::move(e));
  ReopenArchiveWith(setoa, std::move(palettes));
}

// The pages, made on first use.
struct GalleryInfoPages {
  NewWorldMapInfoPane* world = nullptr;
  WorldMapInfo_QV_Pane* fieldMaps = nullptr;
  AlbumInfoPane* album = nullptr;
  // The town picture of the start map's town; it leaves by itself on a
  // release or Escape.
  LiveRef<WorldMapImagePane> townPicture;
  // Town 15 is the one that FillGalleryWorld gives to each side's harbour town.
  static constexpr int kTown = 15;
  int step = 0;  // 0 closed, 1 east, 2 west, 3 field maps, 4 album, 5 town picture

  // Show(0) takes down the open step, including a live town picture, before the three pages are
  // destroyed.
  ~GalleryInfoPages() {
    Show(0);
    BlackHole::DestroyPaneNow(world);
    BlackHole::DestroyPaneNow(fieldMaps);
    BlackHole::DestroyPaneNow(album);
  }
  // The old step is always taken down before step changes. Steps 1 and 2 pass ShowPage(step - 1),
  // which is 0 for step 1 and 1 for step 2. The town picture is destroyed only when Get still
  // yields it.
  void Show(int next) {
    Pane* root = ScreenPane::GetInstance();
    if (step == 1 || step == 2) world->MapView()->Close();
    if (step == 3) fieldMaps->Close();
    if (step == 4) album->Hide();
    if (WorldMapImagePane* picture = step == 5 ? townPicture.Get() : nullptr) {
      picture->Close();
      BlackHole::DestroyPaneNow(picture);
    }
    step = next;
    if (step == 1 || step == 2) {
      WorldMapInfo_Normal_Pane* view = world->MapView();
      view->Attach(kGalleryMapFrame, nullptr, root);
      view->RegisterInput(nullptr, root);
      world->ShowPage(step - 1);
    } else if (step == 3) {
      // The palettes are ensured each time step 3 opens, since other pages reopen "setoa.dat" from
      // its file.
      GalleryFieldPalettes();
      fieldMaps->Attach(kGalleryMapFrame, nullptr, root);
      fieldMaps->RegisterInput(nullptr, root);
    } else if (step == 4) {
      album->Show(root, kGalleryAlbumFrame);
    } else if (step == 5) {
      auto* picture = new WorldMapImagePane;
      picture->LoadTown(kTown);
      picture->Open(root);
      townPicture = LiveRef<WorldMapImagePane>(picture);
    }
  }
};

// A function-local static that outlives each run. CloseInfoMaps resets it.
std::unique_ptr<GalleryInfoPages>& GalleryInfoSlot() {
  static std::unique_ptr<GalleryInfoPages> pages;
  return pages;
}

// Three places on each half: a town with its picture, one without (its
// card closes at once) and one with the notice of no town.
void FillGalleryWorld() {
  // A side is filled only while it is empty, so a second call adds no duplicates. Only the first
  // place's second number differs between sides, by 40.
  WorldMapTable& table = GetWorldMapTable();
  for (int side = 0; side < WorldMapTable::kSides; ++side) {
    if (!table.sides[side].empty()) continue;
    table.sides[side].push_back({side ? "Westmark" : "Brannhold", "", 60, 120 + 40 * side, 15, "A harbour town."});
    table.sides[side].push_back({"Oldford", "", 150, 300, 1, "No picture."});
    table.sides[side].push_back({"Fells", "", 200, 420, -1, "Beyond the maps."});
  }
}

void WriteGalleryAlbum() {
  // Writes an album holding pictures 0, 1 and 2. Nothing is written when no writable path is
  // returned.
  const std::vector<uint8_t> bytes = info_maps_sample::Album({0, 1, 2});
  const std::string path = plat::PathForWrite(".\\Gallery\\album.dat");
  if (!path.empty()) plat::AtomicWriteFile(path, bytes.data(), bytes.size());
}

// On first use, the world table is filled and the album file written before any page is
// constructed.
GalleryInfoPages& GalleryInfo() {
  std::unique_ptr<GalleryInfoPages>& slot = GalleryInfoSlot();
  if (!slot) {
    FillGalleryWorld();
    WriteGalleryAlbum();
    slot = std::make_unique<GalleryInfoPages>();
    slot->world = new NewWorldMapInfoPane("WorldInfo");
    slot->fieldMaps = new WorldMapInfo_QV_Pane;
    slot->album = new AlbumInfoPane(kGalleryAlbumOwner);
  }
  return *slot;
}

class GalleryInfoMapsKeys : public Pane {
 public:
  static constexpr uint8_t kKeyF10 = 0x8E;
  GalleryInfoMapsKeys() : Pane(kNeverComposed, 0) {}
  bool OnKeyEvent(Event& event) override {
    if (event.kind != kKeyDown || event.keyCode != kKeyF10 || !(event.modifiers & kModCtrl)) return false;
    GalleryInfoPages& pages = GalleryInfo();
    // Steps 0 to 5 wrap, so the press after the town picture closes everything.
    pages.Show((pages.step + 1) % 6);
    return true;
  }
};

void GalleryInfoPasses(EventDispatcher* dispatcher, int n) {
  for (int i = 0; i < n; ++i) {
    plat::AdvanceFakeClock(50);
    dispatcher->RunOnce();
  }
}

// A mouse event at a screen point handed to a pane itself (the gallery's
// dimmer comes and goes over the screen, so the dispatcher is not asked).
bool GalleryInfoSend(Pane* pane, EventKind kind, Point at) {
  if (!pane) return false;
  Point origin;
  Screen::GetInstance()->GetPaneOrigin(origin, pane);
  Event e;
  e.kind = kind;
  e.v = at.v - origin.v;
  e.h = at.h - origin.h;
  e.time = plat::TickCount();
  return pane->OnMouseEvent(e);
}

// The press and a 3-pixel diagonal move go to the view. The move to the target and the release go
// to the pane that Drag returns, and a null drag pane makes those two sends do nothing.
void GalleryInfoDrag(EventDispatcher* dispatcher, AlbumViewPane* view, Point from, Point to) {
  GalleryInfoSend(view, kLeftDown, from);
  GalleryInfoSend(view, kMouseMove, Point{from.v + 3, from.h + 3});
  DraggedPicPane* drag = view->Drag();
  GalleryInfoSend(drag, kMouseMove, to);
  GalleryInfoSend(drag, kLeftUp, to);
  GalleryInfoPasses(dispatcher, 1);
}

template <class T>
std::vector<T*> GalleryInfoFind(Pane* root) {
  std::vector<T*> out;
  std::vector<Pane*> todo = {root};
  while (!todo.empty()) {
    Pane* p = todo.back();
    todo.pop_back();
    if (auto* t = dynamic_cast<T*>(p)) out.push_back(t);
    for (Pane* c : Screen::GetInstance()->ChildPanes(p)) todo.push_back(c);
  }
  return out;
}

// The open question, answered yes; what it asked.
std::string GalleryInfoAnswer(EventDispatcher* dispatcher, Pane* root) {
  // Only the first question not yet closed is answered, with a hit on control 0. The report reads
  // "delete" for the delete timer and "move" otherwise, followed by the question's value.
  for (YesNoAlertPane* q : GalleryInfoFind<YesNoAlertPane>(root)) {
    if (q->IsClosed()) continue;
    char text[64];
    std::snprintf(text, sizeof text, "%s %u", q->TimerId() == AlbumViewPane::kDeleteTimer ? "delete" : "move",
                  static_cast<unsigned>(q->Value()));
    q->OnControlEvent(0, ControlPane::kHitButton);
    GalleryInfoPasses(dispatcher, 2);
    return text;
  }
  return "nothing";
}

// A point of a part of a slot's cell on the screen.
Point GalleryAlbumPoint(AlbumViewPane* view, int32_t slot) {
  Point origin;
  Screen::GetInstance()->GetPaneOrigin(origin, view);
  const Rect r = view->GetPictureRect(slot);
  return Point{origin.v + r.top + 4, origin.h + r.left + 4};
}

// Counts the slots for which GetSlotPicture succeeds.
int GalleryAlbumPictures(const AlbumViewPane* view) {
  int n = 0;
  for (int32_t i = 0; i < static_cast<int32_t>(view->Album().SlotCount()); ++i) {
    int32_t w = 0, h = 0;
    if (view->Album().GetSlotPicture(i, &w, &h)) ++n;
  }
  return n;
}

}  // namespace

// Layouts and field maps go into the AdvG archive, and the palettes go into "setoa.dat"
// separately.
void AddInfoMapsData() {
  std::vector<qvfmt::ArchiveEntry> entries = info_maps_sample::LayoutEntries();
  for (auto& e : info_maps_sample::FieldMapEntries(3, false)) entries.push_back(std::move(e));
  ReopenArchiveWith(GetAdvGArchive(), std::move(entries));
  GalleryFieldPalettes();
}

Pane* CreateInfoMapsKeys(Pane* root) {
  auto* keys = new GalleryInfoMapsKeys;
  keys->Attach(Rect{0, 0, 1, 1}, nullptr, root);
  keys->RegisterInput(nullptr, root);
  return keys;
}

std::string RunInfoMaps(EventDispatcher* dispatcher, ScreenPane* root, bool shot) {
  GalleryInfoPages& pages = GalleryInfo();
  char line[160];
  std::string summary = "info maps:";

  // The east half; a click on its first point opens the town card.
  pages.Show(1);
  GalleryInfoPasses(dispatcher, 2);
  WorldMapInfo_Normal_Pane* view = pages.world->MapView();
  const size_t east = view->PointPanes().size();
  std::string card = "no card";
  // The first point is pressed 2 pixels inside its origin. The card is then sent Escape, and one
  // pass later the check looks for whether any card remains.
  if (east > 0) {
    Pane* point = view->PointPanes()[0];
    Point origin;
    Screen::GetInstance()->GetPaneOrigin(origin, point);
    GalleryInfoSend(point, kLeftDown, Point{origin.v + 2, origin.h + 2});
    GalleryInfoPasses(dispatcher, 1);
    std::vector<TownInfoPane*> cards = GalleryInfoFind<TownInfoPane>(root);
    if (!cards.empty()) {
      const bool town = cards[0]->Picture()->What() == TownPictureControl::Shows::kTown;
      Event escape;
      escape.kind = kKeyDown;
      escape.keyCode = 0x1B;
      cards[0]->OnKeyEvent(escape);
      GalleryInfoPasses(dispatcher, 1);
      card = std::string(town ? "town card" : "card") +
             (GalleryInfoFind<TownInfoPane>(root).empty() ? " closed by Escape" : " still open");
    }
  }
  // The west count is read from the same view after ShowPage switches it.
  pages.Show(2);
  GalleryInfoPasses(dispatcher, 2);
  std::snprintf(line, sizeof line, " east %d points, %s; west %d points;", static_cast<int>(east), card.c_str(),
                static_cast<int>(view->PointPanes().size()));
  summary += line;

  // The field maps page by clicks: 1, 2 and round to 0.
  pages.Show(3);
  summary += " field maps";
  for (int i = 0; i < 3; ++i) {
    // Every click lands 10 pixels inside the map frame's top-left corner, and MapNumber is
    // recorded after each.
    GalleryInfoSend(pages.fieldMaps, kLeftDown, Point{kGalleryMapFrame.top + 10, kGalleryMapFrame.left + 10});
    summary += ' ';
    summary += std::to_string(pages.fieldMaps->MapNumber());
  }

  // The album: slot 0 dragged onto slot 5 and moved; slot 1 dragged out
  // of the grid and deleted.
  pages.Show(4);
  GalleryInfoPasses(dispatcher, 2);
  AlbumViewPane* album = pages.album->View();
  std::snprintf(line, sizeof line, "; album of %d pictures,", GalleryAlbumPictures(album));
  summary += line;
  if (shot) root->SaveScreenshot();
  GalleryInfoDrag(dispatcher, album, GalleryAlbumPoint(album, 0), GalleryAlbumPoint(album, 5));
  summary += " asked to " + GalleryInfoAnswer(dispatcher, root);
  int32_t w = 0, h = 0;
  summary += album->Album().GetSlotPicture(5, &w, &h) ? ", moved;" : ", not moved;";
  // (460, 620) lies below and right of the album frame (90 to 390 by 40 to 600), so slot 1 is
  // dropped outside the grid.
  GalleryInfoDrag(dispatcher, album, GalleryAlbumPoint(album, 1), Point{460, 620});
  summary += " asked to " + GalleryInfoAnswer(dispatcher, root);
  std::snprintf(line, sizeof line, ", %d left", GalleryAlbumPictures(album));
  summary += line;

  // The town picture, closed by Escape a pass later.
  pages.Show(5);
  GalleryInfoPasses(dispatcher, 2);
  if (WorldMapImagePane* picture = pages.townPicture.Get()) {
    std::snprintf(line, sizeof line, "; town picture %d of %d x %d", GalleryInfoPages::kTown,
                  picture->Background().bounds.Width(), picture->Background().bounds.Height());
    summary += line;
    if (shot) root->SaveScreenshot();
    Event escape;
    escape.kind = kKeyDown;
    escape.keyCode = WorldMapImagePane::kKeyEscape;
    picture->OnKeyEvent(escape);
    GalleryInfoPasses(dispatcher, 2);
    summary += pages.townPicture.Get() ? ", still open" : ", closed by Escape";
  } else {
    summary += "; no town picture";
  }
  // The pages are closed but stay in the slot for the next run or key press. CloseInfoMaps
  // destroys them.
  pages.Show(0);
  GalleryInfoPasses(dispatcher, 1);
  return summary;
}

// Runs the pages' destructor, which closes the open step and destroys the three pages.
void CloseInfoMaps() { GalleryInfoSlot().reset(); }

}  // namespace gallery
