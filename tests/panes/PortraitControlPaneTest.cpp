// Portraits: which control a picture number asks for and its size, the
// creature control's erase, mirror and hit rules, the item control, and the
// player's figure with another face.
#include <gtest/gtest.h>

#include "core/FastFile.h"
#include "display/ImageLib.h"
#include "panes/DialogPane.h"
#include "panes/MessageDialogBase.h"
#include "panes/PaneRoles.h"
#include "panes/PortraitControlPane.h"
#include "support/formats/EpfWriter.h"
#include "support/formats/ImageSampleData.h"
#include "support/PaneHarness.h"
#include "support/ScopedArchive.h"

namespace {

// A bare dialog that only hosts the portrait controls under test.
class PortraitTestDialog : public DialogPane {
 public:
  PortraitTestDialog() : DialogPane("portraits", 1, 0) {}
};

// Adds the sample image entries for "Qorvin.dat" to the harness's main archive.
PaneHarness::Options PortraitHarnessOptions() {
  PaneHarness::Options o;
  for (auto& e : image_sample::Entries("Qorvin.dat")) o.mainEntries.push_back(std::move(e));
  return o;
}

// Scans the pane's own pixels from (0, 0) and stops at the first that is not zero.
bool PortraitHasInk(Pane* pane, int32_t height, int32_t width) {
  for (int32_t v = 0; v < height; ++v)
    for (int32_t h = 0; h < width; ++h)
      if (PaneHarness::PanePixel(pane, v, h) != 0) return true;
  return false;
}

TEST(PortraitControl, TableOfPictures) {
  PaneHarness h(PortraitHarnessOptions());
  // Puts the sample entries in the hades archive for this test only.
  qvtest::ScopedArchive hades{GetHadesArchive(), image_sample::Entries("hades.dat")};
  using portrait::Kind;
  struct Case {
    uint8_t kind;
    uint32_t id;
    uint16_t picture;
    Kind want;
    bool sized;  // from the picture (else the fixed size given)
    int32_t w, hgt;
  };
  // Kind 254 is a character whatever the picture. For other kinds the picture number alone chooses
  // creature, item or none, and where nothing can be shown the table expects the fixed size.
  const Case cases[] = {
      {254, 77, 0x4000, Kind::kCharacter, false, 110, 84},  // a human, whatever the picture
      {254, 0, 0, Kind::kCharacter, false, 10, 0},          // no id, no picture: no portrait
      {0, 0, 0, Kind::kCreature, false, 10, 0},             // a creature control that shows nothing
      {0, 5, 0, Kind::kCreature, false, 10, 0},             // the id alone: no picture to size
      {0, 0, 0x4000, Kind::kCreature, true, 0, 0},
      {0, 0, 0x7FFE, Kind::kCreature, false, 0, 0},  // not in the data set: no size
      {0, 0, 0x7FFF, Kind::kNone, false, 10, 0},
      {0, 0, 0x8001, Kind::kItem, true, 0, 0},
      {0, 0, 0x8000, Kind::kItem, false, 0, 0},  // icon 65,535: none
      {0, 0, 0xBFFF, Kind::kNone, false, 10, 0},
      {0, 0, 0xC000, Kind::kNone, false, 10, 0},
      {0, 0, 0x3FFF, Kind::kNone, false, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.kind} << " " << c.id << " " << c.picture);
    EXPECT_EQ(portrait::KindOf(c.kind, c.picture), c.want);
    // Both outputs start at -1, so an output that Size leaves untouched fails every case.
    int32_t w = -1, hgt = -1;
    portrait::Size(c.kind, c.id, c.picture, &w, &hgt);
    if (c.sized) {
      EXPECT_GT(w, 0);
      EXPECT_GT(hgt, 0);
    } else {
      EXPECT_EQ(w, c.w);
      EXPECT_EQ(hgt, c.hgt);
    }
  }
}

TEST(PortraitControl, CreatureEraseMirrorAndHit) {
  PaneHarness h(PortraitHarnessOptions());
  qvtest::ScopedArchive hades{GetHadesArchive(), image_sample::Entries("hades.dat")};
  int32_t w = 0, hgt = 0;
  // The creature controls are made exactly as large as the picture, so every pixel they could draw
  // is scanned.
  portrait::Size(0, 0, 0x4000, &w, &hgt);
  ASSERT_GT(w, 0);
  auto* d = new PortraitTestDialog;
  const Rect r{0, 0, hgt, w};
  // The third argument is 0, 1 or 2. The test expects 0 to draw the picture, 1 to draw it flipped
  // and 2 to draw nothing.
  auto* plain = new MonsterImageControlPane(0x4000, &r, 0, true);
  auto* mirrored = new MonsterImageControlPane(0x4000, &r, 1, true);
  auto* badMirror = new MonsterImageControlPane(0x4000, &r, 2, true);
  auto* empty = new MonsterImageControlPane(0, &r, 1, true);
  auto* hidden = new MonsterImageControlPane(0x4000, &r, 1, false);
  for (ControlPane* c :
       {static_cast<ControlPane*>(plain), static_cast<ControlPane*>(mirrored), static_cast<ControlPane*>(badMirror),
        static_cast<ControlPane*>(empty), static_cast<ControlPane*>(hidden)})
    d->AddControl(c);
  // The dialog is 10 larger each way than the controls, which all sit at its top-left corner.
  h.Add(d, Rect{0, 0, hgt + 10, w + 10});
  h.RunFrame();
  EXPECT_EQ(plain->TypeCode(), ControlPane::kPicture);
  EXPECT_EQ(plain->GetCopyMode(), 1);
  EXPECT_TRUE(PortraitHasInk(plain, hgt, w));
  EXPECT_TRUE(PortraitHasInk(mirrored, hgt, w));
  // Column x of the plain portrait must match column w - 1 - x of the mirrored one; with w = 40,
  // column 0 pairs with column 39.
  bool differs = false;
  for (int32_t v = 0; v < hgt && !differs; ++v)
    for (int32_t x = 0; x < w; ++x)
      if (PaneHarness::PanePixel(plain, v, x) != PaneHarness::PanePixel(mirrored, v, w - 1 - x)) differs = true;
  EXPECT_FALSE(differs) << "the mirrored portrait is the plain one flipped";
  EXPECT_FALSE(PortraitHasInk(badMirror, hgt, w));
  EXPECT_FALSE(PortraitHasInk(empty, hgt, w));
  // The creature portrait reports its own hit code, unlike the item portrait below.
  EXPECT_EQ(plain->HitTest(Point{}), MonsterImageControlPane::kPortraitHit);
}

TEST(PortraitControl, ItemIcon) {
  PaneHarness h(PortraitHarnessOptions());
  int32_t w = 0, hgt = 0;
  portrait::Size(0, 0, 0x8001, &w, &hgt);
  ASSERT_GT(w, 0);
  auto* d = new PortraitTestDialog;
  const Rect r{0, 0, hgt, w};
  auto* icon = new ItemImageControlPane(0x8001, &r);
  // 0x8000 counts as an item picture but has no icon, so this control must draw nothing.
  auto* none = new ItemImageControlPane(0x8000, &r);
  d->AddControl(icon);
  d->AddControl(none);
  h.Add(d, Rect{0, 0, hgt + 10, w + 10});
  h.RunFrame();
  EXPECT_TRUE(PortraitHasInk(icon, hgt, w));
  EXPECT_FALSE(PortraitHasInk(none, hgt, w));
  // The item portrait keeps the control's own hit test: a press drags.
  EXPECT_EQ(icon->HitTest(Point{}), ControlPane::kHitNone);
}

// A part file whose frame 5 (the standing pose the figure control draws)
// is a disc of one colour.
std::vector<uint8_t> PortraitFigurePart(int size, int16_t top, uint8_t index) {
  std::vector<qvfmt::EpfFrame> frames(6, qvfmt::DiscFrame(2, 2, 1));
  frames[5] = qvfmt::DiscFrame(size, size, index, top, 0);
  return qvfmt::BuildEpf(frames, 56, 84);
}

TEST(PortraitControl, HumanFigureWithAnotherFace) {
  PaneHarness h(PortraitHarnessOptions());
  // A body part and a head part, each with a disc of its own size and index in frame 5, so the two
  // are told apart by their pixels.
  qvtest::ScopedArchive khan{GetKhanArchive(),
                             {{"MB00101.epf", PortraitFigurePart(24, 30, 100)},
                              {"MH00101.epf", PortraitFigurePart(18, 6, 230)}}};
  // Created after the archive is in place, and kept alive for the whole test.
  HumanImageLib lib;
  auto* d = new PortraitTestDialog;
  const Rect r{0, 0, HumanImageLib::kFigureHeight, HumanImageLib::kFigureWidth};
  auto* face = new HumanImageControlPane(1, &r);      // the sample data's one head
  auto* faceless = new HumanImageControlPane(2, &r);  // a head the data set lacks
  d->AddControl(face);
  d->AddControl(faceless);
  h.Add(d, Rect{0, 0, 100, 130});
  h.RunFrame();
  EXPECT_EQ(face->TypeCode(), ControlPane::kPicture);
  // The test installs no appearance hook before this point, and the figure is expected to stay
  // blank.
  EXPECT_FALSE(PortraitHasInk(face, r.bottom, r.right)) << "no character yet: nothing drawn";

  pane_roles::Hooks roles;
  // Returns the player's look. The control's own head number replaces partH, which is why the two
  // controls can differ.
  roles.ownAppearance = [](HumanAppearance* look) {
    look->partB = 1;
    look->partH = 7;  // the player's own head, replaced by the control's
    return true;
  };
  pane_roles::SetHooks(roles);
  face->Invalidate(nullptr);
  faceless->Invalidate(nullptr);
  h.RunFrame();
  EXPECT_TRUE(PortraitHasInk(face, r.bottom, r.right));
  // A head the data lacks still leaves the body's disc drawn.
  EXPECT_TRUE(PortraitHasInk(faceless, r.bottom, r.right)) << "the body is drawn";
  bool differs = false;
  for (int32_t v = 0; v < r.bottom && !differs; ++v)
    for (int32_t x = 0; x < r.right; ++x)
      if (PaneHarness::PanePixel(face, v, x) != PaneHarness::PanePixel(faceless, v, x)) differs = true;
  EXPECT_TRUE(differs) << "the look number chooses the head";
  // Removes the hooks so that later tests start without an appearance.
  pane_roles::Reset();
}

// The portrait a message dialog places for its speaker, without the frame
// and buttons of a particular kind.
class PortraitSpeakerDialog : public MessageDialogBase {
 public:
  // Fills in only the packet fields that decide the speaker's portrait.
  PortraitSpeakerDialog(uint8_t kind, uint32_t objectId) : MessageDialogBase(0) {
    packet_.kind = kind;
    packet_.objectId = objectId;
    packet_.picture = 0xC000;  // no creature or item portrait
  }
  // Exposes the protected AddPortraitAt so the test can place a portrait at a rectangle of its
  // choice.
  void Place(const Rect& at) { AddPortraitAt(at); }
};

TEST(PortraitControl, HumanSpeakerGetsTheMapViewsFigure) {
  PaneHarness h(PortraitHarnessOptions());
  qvtest::ScopedArchive khan{GetKhanArchive(),
                             {{"MB00101.epf", PortraitFigurePart(24, 30, 100)},
                              {"MH00101.epf", PortraitFigurePart(18, 6, 230)}}};
  HumanImageLib lib;
  pane_roles::Hooks roles;
  // Only object 77 has a look; any other id makes the hook answer false.
  roles.humanAppearance = [](uint32_t id, HumanAppearance* look) {
    if (id != 77) return false;
    look->partB = 1;
    look->partH = 1;
    return true;
  };
  pane_roles::SetHooks(roles);
  struct Case {
    uint8_t kind;
    uint32_t id;
    bool figure;
  };
  // Only kind 254 with a known id gets a figure. An unknown id or another kind leaves the dialog
  // without any control.
  for (Case c : {Case{254, 77, true}, Case{254, 78, false}, Case{0x11, 77, false}}) {
    SCOPED_TRACE(testing::Message() << int{c.kind} << " " << c.id);
    auto* d = new PortraitSpeakerDialog(c.kind, c.id);
    // The figure's rectangle is offset by (17, 11) inside the dialog and must keep exactly that
    // frame.
    const Rect at{17, 11, 17 + HumanImageLib::kFigureHeight, 11 + HumanImageLib::kFigureWidth};
    d->Place(at);
    EXPECT_EQ(d->HasCharacterPortrait(), c.figure);
    ASSERT_EQ(d->GetControlCount(), c.figure ? 1 : 0) << "a missing human leaves no control";
    if (c.figure) {
      ControlPane* control = d->GetControl(0);
      EXPECT_EQ(control->TypeCode(), ControlPane::kPicture);
      Rect f;
      control->GetFrame(&f);
      EXPECT_EQ(f, at);
      // Only a dialog with a figure is attached and drawn. The others are never attached, so they
      // are deleted directly.
      h.Add(d, Rect{0, 0, 120, 140});
      h.RunFrame();
      EXPECT_TRUE(PortraitHasInk(control, at.Height(), at.Width())) << "the copy of the figure survives drawing";
      // Close followed by a frame lets the harness take the attached dialog away before the next
      // case.
      d->Close();
      h.RunFrame();
    } else {
      delete d;
    }
  }
  int16_t w = 0, hgt = 0;
  MessageDialogBase::GetTextAreaSize(1, 2, 3, &w, &hgt);
  EXPECT_EQ(w, 240);
  EXPECT_EQ(hgt, 52);
  pane_roles::Reset();
}

}  // namespace
