// The album page: the grid's rows, scroll range and hit test, the "Del"
// and "Save" buttons held and released, dropping a dragged picture on its
// own cell, an empty cell, a full cell and outside, what each answer does
// to the album file, the portrait export with its ".bak" copy read back by
// the bottom bar's reader, and the questions and the drag closing with the
// view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InfoMapsStage.h"
#include "dialogs/info/AlbumInfoPane.h"
#include "dialogs/info/AlbumPortraitDoor.h"
#include "core/ClientPlayerName.h"
#include "dialogs/info/QorvinInfoPane.h"
#include "dialogs/info/SessionLayeredTabPane.h"
#include "dialogs/info/DraggedPicPane.h"
#include "panels/CastLineBook.h"
#include "panels/PortraitProfile.h"
#include "panes/ControlPane.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "screens/UserInfo.h"

namespace {

using info_maps_test::InfoMapsStage;
namespace sample = info_maps_sample;
constexpr const char* kAlbumOwner = "Hero";

// The bottom bar's side of the door: the portrait where the bar reads it,
// and each rebuild read back as the bar does.
class AlbumTestDoor : public AlbumPortraitDoor {
 public:
  std::string PortraitPath(const char* player) const override { return PrefixAdventureFolder(player); }
  void PortraitChanged() override {
    ++changes;
    const std::vector<uint8_t> packet = portrait::BuildPacket(kAlbumOwner);
    portrait::ReadPortraitAndProfile(packet.data() + 1, packet.size() - 1, &portrait, nullptr, 0);
  }
  int changes = 0;
  portrait::Picture portrait;
};

void WriteAlbum(const std::vector<int32_t>& slots) {
  const std::vector<uint8_t> bytes = sample::Album(slots);
  ASSERT_TRUE(plat::AtomicWriteFile(plat::PathForWrite(".\\Hero\\album.dat"), bytes.data(), bytes.size()));
}

std::vector<uint8_t> ReadFileBytes(const std::string& systemPath) {
  std::vector<uint8_t> bytes;
  if (const auto host = plat::FindFile(systemPath)) plat::ReadWholeFile(*host, bytes);
  return bytes;
}

// Which slots of the album on disk hold a picture, and the colour of each.
std::vector<std::pair<int32_t, uint16_t>> AlbumOnDisk() {
  AlbumFile album;
  std::vector<std::pair<int32_t, uint16_t>> out;
  if (!album.Open(kAlbumOwner)) return out;
  for (int32_t i = 0; i < static_cast<int32_t>(album.SlotCount()); ++i) {
    int32_t w = 0, h = 0;
    if (const uint16_t* p = album.GetSlotPicture(i, &w, &h)) out.push_back({i, p[0]});
  }
  return out;
}

struct AlbumStage {
  AlbumStage() {
    page = new AlbumInfoPane(kAlbumOwner);
    pageRef = LiveRef<AlbumInfoPane>(page);
    view = page->View();
  }
  ~AlbumStage() {
    if (pageRef.Get()) BlackHole::DestroyPaneNow(page);
    m.s.h.Bin()->Purge();
  }
  void Show() { page->Show(m.s.h.Root(), Rect{0, 0, 300, 560}); }
  // A point of a part of a slot's cell on the screen (scrolled to the top).
  static Point At(int32_t slot, const Rect& part) {
    const int32_t row = slot / 7, column = slot % 7;
    return Point{sample::kListRect.top + row * sample::kStepY + part.top + 2,
                 sample::kListRect.left + column * sample::kStepX + part.left + 2};
  }
  // The same point in the view's own coordinates.
  static Point InView(int32_t slot, const Rect& part) {
    const Point p = At(slot, part);
    return Point{p.v - sample::kListRect.top, p.h - sample::kListRect.left};
  }
  // Presses apart in time, so that none is taken for a double click.
  void Press(const Point& p) {
    m.s.h.RunPasses(1, 1000);
    m.s.h.MouseDown(p.v, p.h);
  }
  void Answer(YesNoAlertPane* q, bool yes) {
    q->OnControlEvent(yes ? 0 : 2, ControlPane::kHitButton);
    m.s.h.RunPasses(1);
  }

  InfoMapsStage m;
  AlbumInfoPane* page = nullptr;
  LiveRef<AlbumInfoPane> pageRef;
  AlbumViewPane* view = nullptr;
};

TEST(AlbumView, GridRowsRangeAndHitTest) {
  AlbumStage a;
  WriteAlbum({0});
  EXPECT_EQ(a.view->Rows(), 0) << "nothing before the album is open";
  a.Show();
  EXPECT_EQ(a.page->GetParent(), a.m.s.h.Root());
  EXPECT_EQ(a.view->GetParent(), a.page);
  ASSERT_TRUE(a.view->IsAlbumOpen());
  EXPECT_EQ(a.view->StepX(), sample::kStepX);
  EXPECT_EQ(a.view->StepY(), sample::kStepY);
  EXPECT_EQ(a.view->Rows(), 15);
  EXPECT_EQ(a.view->GetScrollRange(ScrollablePane::kVertical), 12) << "15 rows, 3 in view";
  EXPECT_EQ(a.view->GetScrollRange(ScrollablePane::kHorizontal), 0);

  struct Case {
    int32_t y, x, code;
  };
  const Case cases[] = {
      {4, 8, AlbumViewPane::PartCode(3, 0)},          // picture's top-left corner
      {59, 55, AlbumViewPane::PartCode(3, 0)},        // its last pixel
      {60, 8, -1},                                    // right below it
      {62, 4, AlbumViewPane::PartCode(1, 0)},         // "Del"
      {65, 40, AlbumViewPane::PartCode(2, 0)},        // "Save"
      {74, 64 + 8, AlbumViewPane::PartCode(3, 8)},    // row 1, column 1
      {14 * 70 + 10, 6 * 64 + 10, AlbumViewPane::PartCode(3, 104)},  // past the slots: not checked here
      {0, 0, -1},
      {-1, 10, -1},
      {10, -1, -1},
      {10, 7 * 64 + 8, -1},  // right of the grid
  };
  for (const Case& c : cases) EXPECT_EQ(a.view->HitTest(c.y, c.x), c.code) << c.y << "," << c.x;
  EXPECT_EQ(a.view->GetCellFrame(9), (Rect{70, 128, 140, 192}));
  EXPECT_EQ(a.view->GetPartRect(AlbumViewPane::PartCode(2, 9)), (Rect{132, 162, 140, 188}));
  EXPECT_EQ(a.view->GetPartRect(AlbumViewPane::kNoPart), Rect{});
  EXPECT_EQ(a.view->StepsToPixels(ScrollablePane::kVertical, 2), 140);

  // The picture shows in its cell; an empty cell shows only the frame.
  a.m.s.h.RunFrame();
  const Point shot = AlbumStage::At(0, sample::kPictureInCell), empty = AlbumStage::At(1, sample::kPictureInCell);
  EXPECT_NE(a.m.s.h.FrontPixel(shot.v, shot.h), a.m.s.h.FrontPixel(empty.v, empty.h));
}

TEST(AlbumView, HeldButtonAsksOnlyWhenReleasedOverItself) {
  AlbumStage a;
  WriteAlbum({0, 1});
  a.Show();
  const Point del = AlbumStage::At(1, sample::kDeleteInCell), away = AlbumStage::At(3, sample::kPictureInCell);
  a.Press(del);
  EXPECT_EQ(a.view->PressedPart(), AlbumViewPane::PartCode(1, 1));
  a.m.s.h.MouseMove(away.v, away.h);
  EXPECT_FALSE(a.view->IsPressedInside());
  a.m.s.h.MouseUp(away.v, away.h);
  EXPECT_TRUE(a.m.Questions().empty()) << "released away from the button";
  EXPECT_EQ(a.view->PressedPart(), AlbumViewPane::kNoPart);

  a.Press(del);
  a.m.s.h.MouseMove(away.v, away.h);
  a.m.s.h.MouseMove(del.v, del.h);
  EXPECT_TRUE(a.view->IsPressedInside());
  a.m.s.h.MouseUp(del.v, del.h);
  std::vector<YesNoAlertPane*> q = a.m.Questions();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0]->Text(), "Delete picture 2? 100%s sure") << "table text is never a format";
  EXPECT_EQ(q[0]->TimerId(), AlbumViewPane::kDeleteTimer);
  EXPECT_EQ(q[0]->Value(), 1u);
  a.Answer(q[0], false);
  EXPECT_EQ(AlbumOnDisk().size(), 2u) << "no changes nothing";

  const Point save = AlbumStage::At(0, sample::kSaveInCell);
  a.Press(save);
  a.m.s.h.MouseUp(save.v, save.h);
  q = a.m.Questions();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0]->Text(), "Make picture 1 your portrait?");
  EXPECT_EQ(q[0]->TimerId(), AlbumViewPane::kExportTimer);
  a.Answer(q[0], false);

  a.Press(del);
  a.m.s.h.MouseUp(del.v, del.h);
  q = a.m.Questions();
  ASSERT_EQ(q.size(), 1u);
  a.Answer(q[0], true);
  EXPECT_EQ(AlbumOnDisk(), (std::vector<std::pair<int32_t, uint16_t>>{{0, sample::Colour(0)}})) << "deleted and saved";
  int32_t w = 0, h = 0;
  EXPECT_FALSE(a.view->Album().GetSlotPicture(1, &w, &h)) << "the view read the album again";
  EXPECT_TRUE(a.view->Album().GetSlotPicture(0, &w, &h));
}

TEST(AlbumView, DropsMoveAskOrDelete) {
  AlbumStage a;
  WriteAlbum({0, 2});
  a.Show();
  const Point own = AlbumStage::InView(0, sample::kPictureInCell);
  const Point empty = AlbumStage::InView(4, sample::kPictureInCell);
  const Point full = AlbumStage::InView(2, sample::kPictureInCell);

  // Hovering highlights another cell, never its own.
  a.view->OnPictureDrop(0, own, 1);
  EXPECT_FALSE(a.view->IsTargetShown());
  a.view->OnPictureDrop(0, empty, 1);
  EXPECT_TRUE(a.view->IsTargetShown());
  EXPECT_EQ(a.view->TargetSlot(), 4);
  // Released on its own cell: only the highlight goes.
  EXPECT_TRUE(a.view->OnPictureDrop(0, own, 0));
  EXPECT_FALSE(a.view->IsTargetShown());
  EXPECT_TRUE(a.m.Questions().empty());

  // On an empty cell: one question, then the move without another.
  a.view->OnPictureDrop(0, empty, 0);
  std::vector<YesNoAlertPane*> q = a.m.Questions();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0]->Text(), "Move picture 1 to 5?");
  EXPECT_EQ(q[0]->TimerId(), AlbumViewPane::kMoveTimer);
  EXPECT_EQ(q[0]->Value(), 4u);
  a.Answer(q[0], true);
  EXPECT_TRUE(a.m.Questions().empty());
  a.m.s.h.RunPasses(1);
  EXPECT_EQ(AlbumOnDisk(), (std::vector<std::pair<int32_t, uint16_t>>{{2, sample::Colour(2)}, {4, sample::Colour(0)}}));

  // On a full cell: message 77 asks first; no keeps both, yes overwrites.
  for (bool yes : {false, true}) {
    a.view->OnPictureDrop(4, full, 0);
    q = a.m.Questions();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0]->Value(), 4u * 65536u + 2u);
    a.Answer(q[0], true);
    q = a.m.Questions();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0]->Text(), "Picture 3 is taken. Overwrite?");
    EXPECT_EQ(q[0]->TimerId(), AlbumViewPane::kMoveConfirmedTimer);
    a.Answer(q[0], yes);
    a.m.s.h.RunPasses(1);
  }
  EXPECT_EQ(AlbumOnDisk(), (std::vector<std::pair<int32_t, uint16_t>>{{2, sample::Colour(0)}}));

  // Out of the grid: asked to delete.
  a.view->OnPictureDrop(2, Point{-5, 10}, 0);
  q = a.m.Questions();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0]->Text(), "Delete picture 3? 100%s sure");
  EXPECT_EQ(q[0]->TimerId(), AlbumViewPane::kDeleteTimer);
  EXPECT_EQ(q[0]->Value(), 2u);
  a.Answer(q[0], true);
  EXPECT_TRUE(AlbumOnDisk().empty());
}

TEST(AlbumView, MouseDragsAPictureAndTheViewTakesItsQuestionsAndDragAlong) {
  AlbumStage a;
  WriteAlbum({0});
  a.Show();
  const Point from = AlbumStage::At(0, sample::kPictureInCell), to = AlbumStage::At(4, sample::kPictureInCell);
  a.Press(from);
  EXPECT_TRUE(a.view->IsDragPending());
  a.m.s.h.MouseMove(from.v + 3, from.h + 3);
  DraggedPicPane* drag = a.view->Drag();
  ASSERT_TRUE(drag);
  EXPECT_EQ(drag->Slot(), 0);
  Rect frame;
  drag->Picture()->GetFrame(&frame);
  EXPECT_EQ(frame.Width(), 48);
  EXPECT_EQ(frame.Height(), 56);
  a.m.s.h.MouseMove(to.v, to.h);
  EXPECT_EQ(a.view->TargetSlot(), 4);
  a.m.s.h.MouseUp(to.v, to.h);
  std::vector<YesNoAlertPane*> q = a.m.Questions();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0]->Value(), 4u);
  a.Answer(q[0], false);

  // Released far from the view: asked to delete.
  a.Press(from);
  a.m.s.h.MouseMove(from.v + 3, from.h + 3);
  a.m.s.h.MouseMove(400, 600);
  a.m.s.h.MouseUp(400, 600);
  q = a.m.Questions();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0]->TimerId(), AlbumViewPane::kDeleteTimer);
  a.Answer(q[0], false);

  // A drag under way and an open question go with the page.
  a.Press(from);
  a.m.s.h.MouseMove(from.v + 3, from.h + 3);
  LiveRef<DraggedPicPane> dragRef(a.view->Drag());
  ASSERT_TRUE(dragRef.Get());
  a.view->OnPictureDrop(0, Point{-5, 10}, 0);
  q = a.m.Questions();
  ASSERT_EQ(q.size(), 1u);
  LiveRef<YesNoAlertPane> questionRef(q[0]);
  a.page->Hide();
  BlackHole::DestroyPaneNow(a.page);
  EXPECT_FALSE(questionRef.Get()) << "closed and thrown away";
  EXPECT_FALSE(dragRef.Get());
  a.m.s.h.MouseUp(400, 600);
  a.m.s.h.RunPasses(2);
  EXPECT_TRUE(a.m.Questions().empty());
}

TEST(AlbumView, ExportWritesThePortraitTheBarReadsKeepingTheOldOne) {
  AlbumStage a;
  AlbumTestDoor door;
  AlbumPortraitDoor::Install(&door);
  cast_lines::SetAdventurePathMaker(&PrefixAdventureFolder);
  WriteAlbum({0, 2});
  const std::vector<uint8_t> albumBefore = ReadFileBytes(".\\Hero\\album.dat");
  a.Show();
  a.view->ExportPicture(1);
  EXPECT_EQ(door.changes, 0) << "an empty slot exports nothing";

  a.view->ExportPicture(0);
  EXPECT_EQ(door.changes, 1);
  const std::vector<uint8_t> first = ReadFileBytes(".\\adventure\\Hero");
  ASSERT_FALSE(first.empty());
  EXPECT_TRUE(portrait::IsAcceptedPicture(first.data(), first.size()));
  ASSERT_FALSE(door.portrait.Empty()) << "the bar reads the exported portrait";
  EXPECT_EQ(door.portrait.Map().bounds, (Rect{0, 0, 56, 48}));

  a.view->ExportPicture(2);
  EXPECT_EQ(door.changes, 2);
  EXPECT_EQ(ReadFileBytes(".\\adventure\\Hero.bak"), first);
  EXPECT_NE(ReadFileBytes(".\\adventure\\Hero"), first);
  EXPECT_EQ(ReadFileBytes(".\\Hero\\album.dat"), albumBefore) << "the album is not changed";

  // Without the door nothing is written.
  AlbumPortraitDoor::Uninstall(&door);
  a.view->ExportPicture(0);
  EXPECT_EQ(door.changes, 2);
  cast_lines::SetAdventurePathMaker(nullptr);
}

TEST(AlbumView, WindowTabsShowTheWorldHalfAndThePlayersAlbum) {
  InfoMapsStage m;
  SetClientPlayerName(kAlbumOwner);
  WriteAlbum({3});
  auto* w = new QorvinInfoPane(1);
  w->Open();
  m.s.h.RunPasses(1);
  Pane* back = w->Background();
  w->OnTimer(SessionLayeredTabPane::kSwitchTabTimer, QorvinInfoPane::kAlbumTab, 0);
  AlbumInfoPane* page = w->AlbumPage();
  EXPECT_EQ(page->GetParent(), back);
  EXPECT_EQ(page->View()->GetParent(), page);
  Rect frame;
  page->View()->GetFrame(&frame);
  EXPECT_EQ(frame, sample::kListRect);
  ASSERT_TRUE(page->View()->IsAlbumOpen()) << "the player's album";
  EXPECT_EQ(page->View()->Owner(), kAlbumOwner);
  EXPECT_TRUE(page->Background().pBaseAddr);

  // The map tab: the east half with no places yet.
  w->OnTimer(SessionLayeredTabPane::kSwitchTabTimer, QorvinInfoPane::kMapTab, 0);
  EXPECT_FALSE(page->GetParent());
  EXPECT_FALSE(page->View()->GetParent());
  m.s.h.RunPasses(1);
  EXPECT_EQ(w->MapPage()->CurrentTab(), 0);
  EXPECT_TRUE(w->MapPage()->MapView()->WorldImage().pBaseAddr);
  EXPECT_EQ(w->MapPage()->MapView()->World(), 0);
  delete w;
  SetClientPlayerName(nullptr);
}

}  // namespace
