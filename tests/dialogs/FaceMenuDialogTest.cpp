// The face menu: the player's look held inside the server's ranges, the
// arrows that stop at the ends, the facings in both directions, the answer,
// the walking figure on the test clock and its timer gone with it, the
// built-in values, the rows clear of each other on the sample picture, and every
// prefix of the golden menu.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/EventDispatcher.h"
#include "core/General2.h"
#include "dialogs/FaceMenuDialog.h"
#include "dialogs/TextInputMenuCreators.h"
#include "dialogs/UserShapeControlPane.h"
#include "display/ImageLib.h"
#include "panes/ButtonControlPane.h"
#include "panes/PortraitControlPane.h"
#include "support/MerchantMenuStage.h"
#include "support/MerchantMenuVectors.h"
#include "support/ScopedArchive.h"
#include "support/formats/FigureSampleData.h"
#include "support/formats/GuiSampleData.h"
#include "support/formats/PacketWriter.h"

namespace {

// The face menu of the monster 0x20000001 with the six range bytes.
MerchantBytes FaceMenuBytes(const uint8_t (&ranges)[6]) {
  PacketWriter w(0x2F);
  w.U8(0).U8(0).U32(0x20000001).U8(0).U16(0x400c).U8(0).U32(0).Str16("Face");
  for (uint8_t b : ranges) w.U8(b);
  w.U16(120);
  return w;
}

// Builds the face menu and shows it on its own, as the gallery does.
FaceMenuDialog* FaceMenuOpen(const MerchantBytes* bytes) {
  MerchantDialogPane* d =
      merchant_menus::OpenFaceMenu(bytes ? bytes->data() : nullptr, bytes ? static_cast<uint32_t>(bytes->size()) : 0);
  if (d) d->Open();
  return dynamic_cast<FaceMenuDialog*>(d);
}

void FaceMenuSetOwnLook(int8_t gender, int16_t hair, uint8_t colour) {
  face_menu_door::SetOwnLook([=](face_menu_door::OwnLook* out) {
    out->gender = gender;
    out->hair = hair;
    out->colour = colour;
    return true;
  });
}

TEST(FaceMenuDialog, TheLookIsHeldInsideTheRangesAndTheArrowsStopAtTheEnds) {
  struct FaceCase {
    uint8_t ranges[6];
    int8_t gender;
    int16_t hair;
    uint8_t colour;
    int16_t figure[3];  // gender, hair, colour shown
    bool enabled[6];    // gender down, up; hair down, up; colour down, up
  };
  const FaceCase cases[] = {
      {{1, 2, 1, 8, 1, 8}, 0, 12, 3, {0, 8, 3}, {false, true, true, false, true, true}},
      {{1, 2, 1, 8, 1, 8}, 1, 0, 9, {1, 1, 8}, {true, false, false, true, true, false}},
      // Minimum and maximum alike: both arrows of the row are off.
      {{2, 2, 5, 5, 1, 8}, 0, 3, 1, {1, 5, 1}, {false, false, false, false, false, true}},
      // A gender byte of 0 is no gender -1, and bytes above 127 (negative
      // as signed bytes) no negative hair: both are held at 0.
      {{0, 0, 200, 255, 1, 8}, 1, 3, 1, {0, 0, 1}, {false, false, false, false, false, true}},
  };
  for (const FaceCase& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.ranges[0]) << " " << int(c.ranges[2]) << " hair " << c.hair);
    MerchantMenuStage s;
    FaceMenuSetOwnLook(c.gender, c.hair, c.colour);
    const MerchantBytes bytes = FaceMenuBytes(c.ranges);
    FaceMenuDialog* d = FaceMenuOpen(&bytes);
    ASSERT_NE(d, nullptr);
    UserShapeControlPane* f = d->Figure();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->gender, c.figure[0]);
    EXPECT_EQ(f->hair, c.figure[1]);
    EXPECT_EQ(f->colour, c.figure[2]);
    const int32_t arrows[6] = {FaceMenuDialog::kGenderDown, FaceMenuDialog::kGenderUp,   FaceMenuDialog::kHairDown,
                               FaceMenuDialog::kHairUp,     FaceMenuDialog::kColourDown, FaceMenuDialog::kColourUp};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(d->GetControl(arrows[i])->IsEnabled(), c.enabled[i]) << i;
    // The turn buttons never are.
    EXPECT_TRUE(d->GetControl(FaceMenuDialog::kTurnLeft)->IsEnabled());
    EXPECT_TRUE(d->GetControl(FaceMenuDialog::kTurnRight)->IsEnabled());
    d->Close();
  }
}

TEST(FaceMenuDialog, StepsWithinTheRangeTurnsBothWaysAndAnswers) {
  MerchantMenuStage s;
  FaceMenuSetOwnLook(1, 4, 2);
  const MerchantBytes bytes = MerchantHexBytes(merchant_vectors::kFaceMenu);
  FaceMenuDialog* d = FaceMenuOpen(&bytes);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->MenuId(), 120);
  EXPECT_EQ(d->GetTitle(), "Face");
  ASSERT_EQ(d->GetControlCount(), 18);
  EXPECT_NE(dynamic_cast<MonsterImageControlPane*>(d->GetControl(0)), nullptr);
  EXPECT_EQ(static_cast<ImageButtonControlPane*>(d->GetControl(3))->StandardNumber(), 9);
  EXPECT_EQ(static_cast<ImageButtonControlPane*>(d->GetControl(5))->StandardNumber(), 30);
  EXPECT_EQ(d->GetFocusControl(), 2);
  EXPECT_EQ(d->GetDefaultControl(), 15);
  EXPECT_EQ(d->GetCancelControl(), 17);
  UserShapeControlPane* f = d->Figure();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->TypeCode(), ControlPane::kPicture);
  EXPECT_EQ(f->HitTest(Point{0, 0}), 10);

  // Gender 1 down to 0 and no further; hair 4 up to 5; colour 2 up to 3.
  for (int32_t press :
       {FaceMenuDialog::kGenderDown, FaceMenuDialog::kGenderDown, FaceMenuDialog::kHairUp, FaceMenuDialog::kColourUp})
    d->OnControlEvent(press, 0);
  EXPECT_EQ(f->gender, 0);
  EXPECT_FALSE(d->GetControl(FaceMenuDialog::kGenderDown)->IsEnabled());
  EXPECT_TRUE(d->GetControl(FaceMenuDialog::kGenderUp)->IsEnabled());

  std::vector<int16_t> left, right;
  for (int i = 0; i < 4; ++i) {
    d->OnControlEvent(FaceMenuDialog::kTurnLeft, 0);
    left.push_back(f->pose);
  }
  for (int i = 0; i < 4; ++i) {
    d->OnControlEvent(FaceMenuDialog::kTurnRight, 0);
    right.push_back(f->pose);
  }
  EXPECT_EQ(left, (std::vector<int16_t>{6, 1, 16, 11}));
  EXPECT_EQ(right, (std::vector<int16_t>{16, 1, 6, 11}));

  d->OnControlEvent(FaceMenuDialog::kOkControl, 0);
  ASSERT_EQ(s.link.sent.size(), 1u);
  EXPECT_EQ(s.link.sent[0], MerchantHexBytes("39 00 20 00 00 01 05 01 03"));
  s.h.RunFrame();
}

TEST(FaceMenuDialog, TheFigureWalksOnTheClockAndItsTimerGoesWithIt) {
  MerchantMenuStage s;
  const size_t timersBefore = s.h.Dispatcher()->TimerCount();
  FaceMenuDialog* d = FaceMenuOpen(nullptr);
  ASSERT_NE(d, nullptr);
  UserShapeControlPane* f = d->Figure();
  ASSERT_NE(f, nullptr);
  std::vector<int16_t> steps{f->step};
  for (int i = 0; i < 4; ++i) {
    s.h.RunPasses(1, UserShapeControlPane::kStepMs);
    steps.push_back(f->step);
  }
  EXPECT_EQ(steps, (std::vector<int16_t>{0, 1, 2, 3, 0}));
  EXPECT_EQ(s.h.Dispatcher()->TimerCount(), timersBefore + 1);
  const LiveRef<Pane> figure(f);
  d->OnControlEvent(FaceMenuDialog::kCloseControl, 0);
  s.h.RunFrame();
  EXPECT_EQ(figure.Get(), nullptr);
  EXPECT_EQ(s.h.Dispatcher()->TimerCount(), timersBefore);
  s.h.RunPasses(3, UserShapeControlPane::kStepMs);
  EXPECT_TRUE(s.link.sent.empty());
}

// The figure parts are in place before the stage's palette manager reads
// their palettes.
struct FaceMenuFigureStage {
  qvtest::ScopedArchive khan{GetKhanArchive(), figure_sample::Entries("khan.dat")};
  MerchantMenuStage s;
  std::unique_ptr<HumanImageLib> humans = std::make_unique<HumanImageLib>();
};

// The figure control's pixels, one frame drawn.
std::vector<uint16_t> FaceMenuFigurePixels(MerchantMenuStage& s, UserShapeControlPane* f) {
  f->Invalidate(nullptr);
  s.h.RunFrame();
  std::vector<uint16_t> pixels;
  for (int32_t v = 0; v < f->Height(); ++v)
    for (int32_t h = 0; h < f->Width(); ++h) pixels.push_back(PaneHarness::PanePixel(f, v, h));
  return pixels;
}

TEST(FaceMenuDialog, TheFigureWalksInEveryFacingOnTheSampleFigures) {
  FaceMenuFigureStage stage;
  FaceMenuSetOwnLook(0, 1, 2);
  FaceMenuDialog* d = FaceMenuOpen(nullptr);
  ASSERT_NE(d, nullptr);
  UserShapeControlPane* f = d->Figure();
  stage.s.h.Dispatcher()->KillPaneTimers(f, UserShapeControlPane::kStepTimer);
  Rect r;
  f->GetFrame(&r);
  const int32_t w = r.Width();
  // [facing][step], facings in the order of the poses 1, 6, 11, 16.
  std::vector<std::vector<uint16_t>> shots[4];
  for (int facing = 0; facing < 4; ++facing) {
    for (int16_t step = 0; step < UserShapeControlPane::kSteps; ++step) {
      f->pose = static_cast<int16_t>(1 + 5 * facing);
      f->step = step;
      shots[facing].push_back(FaceMenuFigurePixels(stage.s, f));
      const std::vector<uint16_t>& p = shots[facing].back();
      int figure = 0;
      for (uint16_t px : p) figure += px != p[0];
      EXPECT_GT(figure, 200) << "pose " << f->pose << " step " << step;
    }
    EXPECT_NE(shots[facing][0], shots[facing][1]) << "the legs move, facing " << facing;
  }
  // The front and the back, and each mirrored for the other two facings.
  EXPECT_NE(shots[0][0], shots[1][0]);
  const auto mirrors = [w](const std::vector<uint16_t>& a, const std::vector<uint16_t>& b) {
    const int32_t rows = static_cast<int32_t>(a.size()) / w;
    for (int32_t v = 0; v < rows; ++v)
      for (int32_t x = 0; x < w; ++x)
        if (a[v * w + x] != b[v * w + (w - 1 - x)]) return false;
    return true;
  };
  // The figure box is wider than the control by an even count, so the
  // control's middle is the box's.
  EXPECT_TRUE(mirrors(shots[1][2], shots[2][2])) << "pose 11 mirrors pose 6";
  EXPECT_TRUE(mirrors(shots[0][2], shots[3][2])) << "pose 16 mirrors pose 1";
}

TEST(FaceMenuDialog, WithoutABodyTheBuiltInValues) {
  MerchantMenuStage s;
  FaceMenuSetOwnLook(1, 12, 0);
  FaceMenuDialog* d = FaceMenuOpen(nullptr);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->NpcId(), FaceMenuDialog::kDefaultNpcId);
  EXPECT_EQ(d->Kind(), 0);
  EXPECT_EQ(d->MenuId(), 120);
  EXPECT_EQ(d->GetTitle(), "안녕하세요");
  EXPECT_NE(dynamic_cast<MonsterImageControlPane*>(d->GetControl(0)), nullptr);
  EXPECT_EQ(d->Figure()->gender, 1);
  EXPECT_EQ(d->Figure()->hair, 8);
  EXPECT_EQ(d->Figure()->colour, 1);
  // The return button clicks the built-in speaker only with a session.
  d->OnControlEvent(FaceMenuDialog::kReturnControl, 0);
  EXPECT_TRUE(s.link.sent.empty());
  s.h.RunFrame();
}

// The rows are placed from the picture's size: on the sample list picture
// each label stands clear of its two buttons and of the figure, and every
// control lies inside the dialog.
TEST(FaceMenuDialog, OnTheSamplePictureTheLabelsStandClearOfButtonsAndFigure) {
  MerchantMenuStage s;
  LoadNpcDialogLayout();
  FaceMenuSetOwnLook(0, 1, 1);
  FaceMenuDialog* d = FaceMenuOpen(nullptr);
  ASSERT_NE(d, nullptr);
  const Rect dialog = *d->BoundsRect();
  ASSERT_EQ(dialog.Width(), gui_sample::kNpcListWidth);
  ASSERT_EQ(dialog.Height(), gui_sample::kNpcListHeight);
  auto frame = [d](int32_t index) {
    Rect r;
    d->GetControl(index)->GetFrame(&r);
    return r;
  };
  Rect overlap;
  for (int32_t i = 0; i < d->GetControlCount(); ++i) {
    const Rect r = frame(i);
    EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= dialog.Width() && r.bottom <= dialog.Height()) << i;
  }
  for (int32_t label : {4, 7, 10, 13}) {
    for (int32_t other : {2, label - 1, label + 1})
      EXPECT_FALSE(IntersectRect(frame(label), frame(other), &overlap)) << label << " and " << other;
    // The row's "down" button stands left of its label, the "up" one right.
    EXPECT_LT(frame(label - 1).right, frame(label + 1).left) << label;
  }
  s.h.RunFrame();
}

TEST(FaceMenuDialog, EveryPrefixOfTheGoldenMenuIsRefused) {
  MerchantMenuStage s;
  const MerchantBytes whole = MerchantHexBytes(merchant_vectors::kFaceMenu);
  for (size_t n = 0; n < whole.size(); ++n) {
    // An exact-size copy: ASan sees any read past the prefix.
    std::vector<uint8_t> prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_EQ(merchant_menus::OpenFaceMenu(n ? prefix.data() : whole.data(), static_cast<uint32_t>(n)), nullptr) << n;
  }
  s.h.RunFrame();
}

}  // namespace
