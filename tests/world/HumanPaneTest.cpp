// The human pane: appearance and part probing, the pose table, composing
// through the image cache and the real image services, motions, emotions,
// skill motions, the creature shape, the repaint test, parts, the character
// menu and the emoticon texts.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/FastFile.h"
#include "core/SkillMotionTable.h"
#include "display/DistortionMap.h"
#include "display/ImageCache.h"
#include "display/ImageLib.h"
#include "panes/BlackHole.h"
#include "panes/PopupMenuPane.h"
#include "support/FakeMapView.h"
#include "support/PaneHarness.h"
#include "support/ScopedArchive.h"
#include "support/formats/EpfWriter.h"
#include "support/formats/MpfWriter.h"
#include "world/HumanPane.h"
#include "world/ObjectList.h"
#include "world/ObjectPlacement.h"

namespace {

// A body part: a 20 x 40 block of one index, 5 pixels from the left of the
// part's frame.
qvfmt::EpfFrame HumanTestBlock(uint8_t index) {
  qvfmt::EpfFrame f;
  f.top = 10;
  f.left = 5;
  f.bottom = 50;
  f.right = 25;
  f.pixels.assign(20 * 40, index);
  return f;
}

std::vector<uint8_t> HumanTestPart(int frames, uint8_t index) {
  std::vector<qvfmt::EpfFrame> f(static_cast<size_t>(frames), HumanTestBlock(index));
  return qvfmt::BuildEpf(f, 110, 84);
}

std::vector<qvfmt::ArchiveEntry> HumanTestParts() {
  return {
      {"MB00101.epf", HumanTestPart(30, 9)},  // body 1, stand and walk
      {"MB00102.epf", HumanTestPart(30, 9)},  // motion 1
      {"MB01204.epf", HumanTestPart(8, 9)},   // body 12: an animated part of 4 poses
      {"MB01304.epf", HumanTestPart(1, 9)},   // body 13: a one-frame animated part
  };
}

// Seven words whose look values are all 0 but L0 (sex) and L3 (body).
void HumanTestLook(uint32_t* words, uint16_t body, uint16_t weaponL9 = 0) {
  std::memset(words, 0, sizeof(uint32_t) * HumanPane::kLookWords);
  words[0] = 0x00010000;  // L1 (face) 1: a look, not "none"
  words[1] = static_cast<uint32_t>(body) << 16;
  words[4] = weaponL9 << 16;
}

class HumanPaneFixture : public testing::Test {
 protected:
  HumanPaneFixture() {
    view.list = &list;
    HumanPane::ResetMotion22Counter();
  }
  ~HumanPaneFixture() override {
    PopupMenuPane::CloseMenu();
    for (auto& [pane, ref] : made)
      if (ref.Get()) {
        list.Remove(pane);
        harness.Bin()->ThrowPane(pane);
      }
    harness.Bin()->Purge();
    HumanPane::ReleaseSharedCanvases();
  }
  HumanPane* Make(uint16_t body, int8_t direction = 1, uint16_t weapon = 0) {
    uint32_t words[HumanPane::kLookWords];
    HumanTestLook(words, body, weapon);
    auto* h = new HumanPane(0x10000001 + static_cast<uint32_t>(made.size()), 10, 10, direction, words);
    EXPECT_TRUE(list.Add(h));
    made.emplace_back(h, LiveRef<LObject>(h->AsObject()));
    h->SetFrame(Rect{100, 100, 184, 210});
    return h;
  }
  void Run(uint32_t ms) { harness.RunPasses(1, ms); }
  int32_t Coloured(HumanPane* h, int32_t row) {
    int32_t n = 0;
    for (int32_t x = 0; x < h->Width(); ++x)
      if (PaneHarness::PanePixel(h, row, x) != 0) ++n;
    return n;
  }

  PaneHarness harness;
  HumanImageLib lib;
  HumanImageCache cache;
  qvtest::ScopedArchive khan{GetKhanArchive(), HumanTestParts()};
  FakeMapView view;
  ObjectList list{40, 40};
  std::vector<std::pair<ObjectPane*, LiveRef<LObject>>> made;
};

TEST_F(HumanPaneFixture, AppearanceProbesAnimatedParts) {
  HumanPane* plain = Make(1);
  EXPECT_TRUE(plain->IsComposite());
  EXPECT_FALSE(plain->AnyPartAnimated());
  EXPECT_EQ(plain->GetPartPoses(1), 5);
  EXPECT_GE(plain->GetCacheSlot(), 0);
  EXPECT_EQ(plain->GetAppearance().partB, 1);

  HumanPane* idle = Make(12);
  EXPECT_TRUE(idle->AnyPartAnimated());
  EXPECT_EQ(idle->GetPartState(1), HumanPane::kPartAnimated);
  EXPECT_EQ(idle->GetPartPoses(1), 4);
  EXPECT_EQ(idle->GetPartState(0), 0);
  // A one-frame image still has one pose: the idle frame never divides by 0.
  HumanPane* single = Make(13);
  EXPECT_EQ(single->GetPartPoses(1), 1);
  Run(0);
  Run(300);
  EXPECT_EQ(single->GetIdlePartFrame(1), 1);

  // L1 0xFFFF: no appearance, stored as zeros, still composite.
  uint32_t none[HumanPane::kLookWords];
  HumanTestLook(none, 1);
  none[0] = 0xFFFF0000;
  idle->SetAppearance(none);
  for (int i = 0; i < HumanPane::kLookWords; ++i) EXPECT_EQ(idle->GetAppearanceWords()[i], 0u);
  EXPECT_TRUE(idle->IsComposite());
  EXPECT_EQ(idle->GetCacheSlot(), -1);
  EXPECT_FALSE(idle->AnyPartAnimated());
}

TEST_F(HumanPaneFixture, AppearanceWordsMapOntoLookValues) {
  const uint32_t words[7] = {0x00020001, 0x00040003, 0x00060005, 0x00080007, 0x000A0009, 0x000C000B, 0x000E000D};
  const HumanAppearance a = HumanPane::AppearanceFromWords(words);
  EXPECT_EQ(a.sex, 1);
  EXPECT_EQ(a.partH, 2);
  EXPECT_EQ(a.dyeH, 3);
  EXPECT_EQ(a.partB, 4);
  EXPECT_EQ(a.partA, 5);
  EXPECT_EQ(a.partL, 6);
  EXPECT_EQ(a.dyeL, 7);
  EXPECT_EQ(a.partN, 8);
  EXPECT_EQ(a.dyeN, 9);
  EXPECT_EQ(a.partU, 10);
  EXPECT_EQ(a.partD, 11);
  EXPECT_EQ(a.partW, 12);
  EXPECT_EQ(a.partC, 13);
  EXPECT_EQ(a.partS, 14);
}

TEST_F(HumanPaneFixture, ComposesThroughTheCacheAndMirrors) {
  HumanPane* h = Make(1, 1);
  h->InvalidateOnMap(nullptr);
  // Body offset 27 plus the part's left 5: columns 32 to 51, rows 10 to 49.
  EXPECT_EQ(h->GetFigureRect(), (Rect{10, 32, 50, 52}));
  EXPECT_EQ(Coloured(h, 20), 20);
  EXPECT_NE(PaneHarness::PanePixel(h, 20, 32), 0);
  EXPECT_EQ(cache.GetRequests(), 1);
  h->InvalidateOnMap(nullptr);  // nothing changed: no repaint, no request
  EXPECT_EQ(cache.GetRequests(), 1);
  h->SetDirection(2);  // facing 1 mirrored
  EXPECT_EQ(h->GetFigureRect(), (Rect{10, 58, 50, 78}));
  EXPECT_NE(PaneHarness::PanePixel(h, 20, 77), 0);
  EXPECT_EQ(PaneHarness::PanePixel(h, 20, 32), 0);
  h->SetDirection(1);
  EXPECT_GE(cache.GetHits(), 1);

  // A full cache: no slot, the figure is composed every time.
  std::vector<int32_t> slots;
  for (int32_t s; (s = HumanImageCache::AllocUser(HumanAppearance{})) >= 0;) slots.push_back(s);
  HumanPane* uncached = Make(1, 1);
  EXPECT_EQ(uncached->GetCacheSlot(), -1);
  uncached->InvalidateOnMap(nullptr);
  EXPECT_EQ(Coloured(uncached, 20), 20);
  for (int32_t s : slots) HumanImageCache::FreeUser(s);
}

// A ripple of one frame whose marker moves every row 12 pixels right.
struct HumanFakeDistortionEpf {
  static bool Header(const char*, FastFile*, int32_t* w, int32_t* h, int32_t* count) {
    *w = 16;
    *h = 1;
    *count = 1;
    return true;
  }
  static bool Frame(const char*, int32_t, FastFile*, PixMap* out) {
    static uint8_t px[16] = {DistortionFrame::kReferenceMarker, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                             DistortionFrame::kDisplacedMarker};
    out->pBaseAddr = px;
    out->rowBytes = 16;
    out->bounds = Rect{0, 0, 1, 16};
    return true;
  }
};

// Each repaint clears only where the drawing before left pixels; the
// canvas must still come out as a fresh pane's does.
TEST_F(HumanPaneFixture, ARepaintLeavesNothingOfTheDrawingBefore) {
  DamageEffectImageCache bars;
  const DistortionMapMan::Hooks real = DistortionMapMan::GetHooks();
  DistortionMapMan::SetHooks({&HumanFakeDistortionEpf::Header, &HumanFakeDistortionEpf::Frame});
  auto maps = std::make_unique<DistortionMapMan>();
  ASSERT_EQ(maps->Load(0, "dist000.epf", nullptr), 0);
  const auto differing = [](HumanPane* a, HumanPane* b) {
    int32_t n = 0;
    for (int32_t v = 0; v < a->Height(); ++v)
      for (int32_t x = 0; x < a->Width(); ++x) n += PaneHarness::PanePixel(a, v, x) != PaneHarness::PanePixel(b, v, x);
    return n;
  };
  HumanPane* h = Make(1, 1);
  h->InvalidateOnMap(nullptr);
  h->ShowHealthBar(true, 10);
  EXPECT_GT(Coloured(h, 2), 0);  // the bar, above the figure
  h->ShowHealthBar(false, 0);
  HumanPane* facing1 = Make(1, 1);
  facing1->InvalidateOnMap(nullptr);
  EXPECT_EQ(differing(h, facing1), 0);

  h->SetDirection(2);
  h->StartDistortion(0, 10, 2);  // a rippled frame, then the plain one
  Run(0);
  EXPECT_GT(Coloured(h, 20), 0);
  EXPECT_EQ(PaneHarness::PanePixel(h, 20, 58), 0);  // moved off its place
  EXPECT_NE(PaneHarness::PanePixel(h, 20, 89), 0);
  Run(50);
  ASSERT_FALSE(h->IsDistorting());
  h->InvalidateOnMap(nullptr);
  HumanPane* facing2 = Make(1, 2);
  facing2->InvalidateOnMap(nullptr);
  EXPECT_EQ(differing(h, facing2), 0);
  h->SetDirection(1);
  EXPECT_EQ(differing(h, facing1), 0);
  maps.reset();
  DistortionMapMan::SetHooks(real);
}

TEST_F(HumanPaneFixture, PoseTable) {
  HumanPane* h = Make(1);
  struct Case {
    uint32_t motion;
    uint8_t direction;
    int32_t ticks;  // motion timer steps after the start
    uint32_t set, frame;
    uint8_t mirror;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0, 0},  {0, 1, 0, 0, 5, 0},  {0, 2, 0, 0, 5, 1},  {0, 3, 0, 0, 0, 1},
      {1, 1, 1, 1, 2, 0},  {1, 0, 2, 1, 1, 0},  {6, 1, 1, 2, 1, 0},  {6, 3, 0, 0, 0, 1},
      {21, 2, 1, 2, 4, 1}, {22, 1, 1, 2, 8, 0}, {22, 0, 2, 2, 7, 0},
  };
  for (const Case& c : cases) {
    h->SetDirection(c.direction);
    if (c.motion) h->PlayMotion(c.motion, 100);
    for (int i = 0; i < c.ticks; ++i) Run(i == 0 ? 0 : 100);
    const HumanPane::Pose p = h->GetPoseFrame();
    EXPECT_EQ(p.imageSet, c.set) << c.motion << " " << int(c.direction);
    EXPECT_EQ(p.frame, c.frame) << c.motion << " " << int(c.direction);
    EXPECT_EQ(p.mirror, c.mirror) << c.motion << " " << int(c.direction);
    for (int i = 0; i < 20 && h->GetActivity() != LivingObjectPane::kIdle; ++i) Run(100);
  }
  // The idle animation of an animated part: set 3, 24 poses per facing.
  HumanPane* idle = Make(12, 1);
  Run(0);
  Run(300);
  Run(300);
  EXPECT_EQ(idle->GetPoseFrame().imageSet, 3u);
  EXPECT_EQ(idle->GetPoseFrame().frame, 24u + 2u);
  EXPECT_EQ(idle->GetIdlePartFrame(1), 4 + 2);
  EXPECT_EQ(idle->GetIdlePartFrame(2), 5);
}

TEST_F(HumanPaneFixture, WalkStepsFivePosesThenMovesTheCell) {
  HumanPane* h = Make(1, 1);
  h->WalkTo(10, 10, 1, 50);
  EXPECT_EQ(h->GetActivity(), LivingObjectPane::kWalking);
  const Point start = h->GetPositionInParent();
  Run(50);
  EXPECT_EQ(h->GetPoseFrame().frame, 6u);
  for (int i = 0; i < 3; ++i) Run(50);
  EXPECT_EQ(h->GetPositionInParent().h - start.h, 4 * 7);
  Run(50);
  EXPECT_EQ(h->GetActivity(), LivingObjectPane::kIdle);
  EXPECT_EQ(h->GetCellX(), 11u);
  ASSERT_EQ(view.cellMoves.size(), 1u);
  EXPECT_EQ(view.cellMoves[0].to, (Cell{11, 10}));
}

TEST_F(HumanPaneFixture, MotionsEmotionsAndSkills) {
  // Emotions are ignored facing 0 and 3.
  HumanPane* h = Make(1, 0);
  h->PlayMotion(9, 0);
  EXPECT_EQ(h->GetActivity(), LivingObjectPane::kIdle);
  h->SetDirection(1);
  h->PlayMotion(16, 0);  // emotion 8, three poses of 1000 ms
  EXPECT_EQ(h->GetActivity(), HumanPane::kEmotion);
  EXPECT_EQ(h->GetMotionParameters().emotion, 8);
  // Busy: another motion does nothing.
  h->PlayMotion(1, 100);
  EXPECT_EQ(h->GetActivity(), HumanPane::kEmotion);
  Run(0);
  Run(1000);
  EXPECT_EQ(h->GetMotionParameters().emotion, 9);
  Run(1000);
  EXPECT_EQ(h->GetActivity(), LivingObjectPane::kIdle);

  // Motion 22: three runs of poses 1-2 first, then four.
  auto runs = [&]() {
    int32_t ones = 0;
    h->PlayMotion(22, 300);
    Run(0);
    for (int i = 0; i < 40 && h->GetActivity() == HumanPane::kMotion22; ++i) {
      if (h->GetFrameIndex() == 1) ++ones;
      Run(100);
    }
    return ones;
  };
  EXPECT_EQ(runs(), 3);
  EXPECT_EQ(runs(), 4);
  EXPECT_EQ(HumanPane::GetMotion22Counter(), HumanPane::kMotion22Repeats);

  // Skill motion 2 allowed for weapon 7 (L9), not for weapon 8.
  const char table[] = "2 4 10 2 7\n";
  ParseSkillMotionTable(table, sizeof table - 1);
  HumanPane* armed = Make(1, 1, 7);
  armed->PlayMotion(130, 100);
  EXPECT_EQ(armed->GetActivity(), HumanPane::kSkillMotion);
  EXPECT_EQ(armed->GetMotionParameters().skillImage, 4);
  EXPECT_EQ(armed->GetMotionParameters().skillPoses, 3);
  Run(0);
  EXPECT_EQ(armed->GetPoseFrame().frame, 10u + 2u);
  HumanPane* other = Make(1, 1, 8);
  other->PlayMotion(130, 100);
  EXPECT_EQ(other->GetActivity(), LivingObjectPane::kIdle);
  EXPECT_EQ(other->GetMotionParameters().skillNumber, 2);
  SkillMotionTable[2] = SkillMotionRow{};
}

TEST_F(HumanPaneFixture, PartsBoundsAndHealthBar) {
  HumanPane* h = Make(1, 1);
  h->InvalidateOnMap(nullptr);
  EXPECT_EQ(h->GetPartCount(), 1);
  h->ShowHealthBar(true, 10);
  EXPECT_EQ(h->GetPartCount(), 2);
  Rect bar;
  h->GetPartRect(1, &bar);
  EXPECT_EQ(bar, (Rect{0, 55 - 13, 6, 55 + 14}));
  Rect bounds;
  h->GetBounds(&bounds);
  EXPECT_EQ(bounds, (Rect{0, 32, 50, 69}));
  int32_t w = 0, ht = 0;
  h->GetDrawOffset(&w, &ht);
  EXPECT_EQ(w, 110);
  EXPECT_EQ(ht, 84);
  // The bar's level is part of the draw state: only a change repaints.
  const int32_t before = cache.GetRequests();
  h->InvalidateOnMap(nullptr);
  EXPECT_EQ(cache.GetRequests(), before);
  h->ShowHealthBar(true, 12);
  EXPECT_EQ(cache.GetRequests(), before + 1);
  EXPECT_FALSE(h->UpdateFrames());
  h->InvalidateDrawState();
  EXPECT_TRUE(h->UpdateFrames());
}

TEST_F(HumanPaneFixture, CreatureShapeWalksAndIdlesLikeAMonster) {
  qvfmt::MpfLayout l;
  l.walkLength = 2;
  l.motionStart = 4;
  l.motionLength = 2;
  l.idleStart = 8;
  l.idleLength = 2;
  l.idleAltLength = 2;
  l.idleRate = 3;
  for (int i = 0; i < 12; ++i) {
    qvfmt::MpfFrame f;
    f.right = 30;
    f.bottom = 40;
    f.originX = 15;
    f.originY = 40;
    f.pixels.assign(30 * 40, static_cast<uint8_t>(20 + i));
    l.frames.push_back(f);
  }
  qvtest::ScopedArchive hades{GetHadesArchive(), {{"mns005.mpf", qvfmt::BuildMpf(l)}}};
  HumanPane* h = Make(1, 0);
  const int32_t slots = cache.GetUser(h->GetCacheSlot()) ? 1 : 0;
  EXPECT_EQ(slots, 1);
  h->SetCreatureShape(0x4005);
  EXPECT_FALSE(h->IsComposite());
  EXPECT_TRUE(h->HasCreatureShape());
  EXPECT_EQ(h->GetCacheSlot(), -1);
  EXPECT_EQ(h->GetCreatureNumber(), 5u);
  EXPECT_TRUE(h->UpdateFrames());
  EXPECT_TRUE(h->UpdateFrames());
  Run(100);  // the direction timer, then the idle schedule
  EXPECT_EQ(h->GetActivity(), LivingObjectPane::kIdleAnimation);
  EXPECT_EQ(h->GetCreatureFrame(), 8);
  Run(300);
  EXPECT_EQ(h->GetCreatureFrame(), 9);
  h->WalkTo(10, 10, 1, 50);
  EXPECT_EQ(h->GetCellX(), 11u);
  EXPECT_EQ(h->GetCreatureFrame(), 0 + 2);  // right shows the second set
  Run(50);
  EXPECT_EQ(h->GetCreatureFrame(), 1 + 2);
  EXPECT_EQ(h->Width(), 30);
  EXPECT_NE(PaneHarness::PanePixel(h, 20, 15), 0);
  h->PlayMotion(131, 0);  // busy walking: nothing
  Run(50);
  h->PlayMotion(131, 0);
  EXPECT_EQ(h->GetActivity(), LivingObjectPane::kMotion);
}

TEST_F(HumanPaneFixture, AFigureWithoutABodyIsNeverSelected) {
  struct Case {
    uint16_t body;  // L3
    bool selected;
  };
  // A face without a body (L3 0) is refused like an empty look.
  for (Case c : {Case{1, true}, Case{0, false}}) {
    SCOPED_TRACE(c.body);
    HumanPane* h = Make(c.body);
    Event move;
    move.kind = kMouseMove;
    move.v = 40;
    move.h = 55;
    h->OnMouseEvent(move);
    EXPECT_EQ(LivingObjectPane::GetSelected() == h, c.selected);
    move.v = 500;  // away again
    h->OnMouseEvent(move);
    ASSERT_EQ(LivingObjectPane::GetSelected(), nullptr);
  }
}

TEST_F(HumanPaneFixture, CtrlClickOnTheSelectedHumanOpensTheMenu) {
  HumanPane* h = Make(1, 1);
  h->SetName("Bob");
  Event move;
  move.kind = kMouseMove;
  move.v = 40;
  move.h = 55;
  h->OnMouseEvent(move);
  ASSERT_EQ(LivingObjectPane::GetSelected(), h);
  Event click = move;
  click.kind = kLeftDown;
  EXPECT_FALSE(h->OnMouseEvent(click));  // without Ctrl: the living figure's
  click.modifiers = kModCtrl;
  EXPECT_TRUE(h->OnMouseEvent(click));
  PopupMenuPane* menu = PopupMenuPane::GetInstance();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->IsOpen());
  EXPECT_EQ(menu->Target(), static_cast<PopupCharacter*>(h));
  EXPECT_EQ(menu->Target()->Name(), "Bob");
  // Leaving the owner closes the menu on this human and frees the slot.
  h->DetachFromOwner();
  EXPECT_FALSE(menu->IsOpen());
  EXPECT_EQ(h->GetCacheSlot(), -1);
}

TEST_F(HumanPaneFixture, NamesAreCutBetweenCharacters) {
  HumanPane* h = Make(1);
  std::string longName(40, 'a');
  h->SetName(longName.c_str());
  EXPECT_EQ(std::strlen(h->NameText()), 33u);
  // 32 single bytes then a double-byte character: the pair does not fit.
  std::string mixed(32, 'b');
  mixed += "\xB0\xA1";
  h->SetName(mixed.c_str());
  EXPECT_EQ(std::strlen(h->NameText()), 32u);
  char out[40];
  h->GetName(out);
  EXPECT_STREQ(out, h->NameText());
  h->SetEmoticon(8);
  EXPECT_EQ(h->GetEmoticon(), 0);
  h->SetEmoticon(7);
  EXPECT_EQ(h->GetEmoticon(), 7);
}

TEST(HumanEmoticonText, SplitsAtTheFirstSeparatorCharacter) {
  char name[HumanPane::kEmoticonTextBytes], description[HumanPane::kEmoticonTextBytes];
  struct Case {
    const char* message;
    const char* name;
    const char* description;
  };
  // A ';' after a lead byte is no trail byte: it still separates.
  const Case cases[] = {
      {"Smile;A happy face", "Smile", "A happy face"},
      {"\xB0\xA1;\xB0\xA2", "\xB0\xA1", "\xB0\xA2"},
      {"\x81;a", "\x81", "a"},
      {"Alone", "Alone", "Alone"},
      {"", "", ""},
      {"0123456789012345678901234567890123456789;x", "0123456789012345678901234567890", "x"},
  };
  for (const Case& c : cases) {
    HumanPane::SplitEmoticonMessage(c.message, name, description);
    EXPECT_STREQ(name, c.name) << c.message;
    EXPECT_STREQ(description, c.description) << c.message;
  }
  // An over-long text ending in a double-byte character loses the whole pair.
  std::string cut(30, 'x');
  cut += "\xB0\xA1";
  HumanPane::SplitEmoticonMessage(cut.c_str(), name, description);
  EXPECT_EQ(std::strlen(name), 30u);
  EXPECT_STREQ(HumanPane::GetEmoticonText(-1, false), HumanPane::GetEmoticonText(0, false));
  EXPECT_STREQ(HumanPane::GetEmoticonText(8, true), HumanPane::GetEmoticonText(0, true));
}

}  // namespace

// The sample data set's people, composed through the real human pane, the
// image services and the part palettes of "khan.dat".
#include "display/PaletteMan.h"
#include "display/VideoSystem.h"
#include "support/formats/BmpWriter.h"
#include "support/formats/FigureSampleData.h"
#include "support/TestOutput.h"

namespace {

class SampleFigureFixture : public testing::Test {
 protected:
  ~SampleFigureFixture() override {
    for (auto& [pane, ref] : made)
      if (ref.Get()) {
        list.Remove(pane);
        harness.Bin()->ThrowPane(pane);
      }
    harness.Bin()->Purge();
    HumanPane::ReleaseSharedCanvases();
  }
  HumanPane* Make(const figure_sample::Look& look, int8_t direction) {
    auto* h = new HumanPane(0x10000100 + static_cast<uint32_t>(made.size()), 10, 10, direction, look.words);
    EXPECT_TRUE(list.Add(h));
    made.emplace_back(h, LiveRef<LObject>(h->AsObject()));
    h->SetFrame(Rect{100, 100, 184, 210});
    h->InvalidateOnMap(nullptr);
    return h;
  }
  // Whether the pixel is one of a ramp's shades in the part palette of a
  // layer and part.
  static bool InRamp(uint16_t pixel, uint8_t ramp, int32_t layer, int32_t part) {
    const uint16_t* palette = PaletteMan::GetInstance()->GetPalette(GetImageServices()->PartPaletteId(layer, part));
    for (int k = 0; k < figure_sample::kRampShades; ++k)
      if (pixel == palette[ramp + k]) return true;
    return false;
  }
  int32_t RampPixels(HumanPane* h, int32_t fromRow, int32_t toRow, uint8_t ramp, int32_t layer, int32_t part) {
    int32_t n = 0;
    for (int32_t y = fromRow; y < toRow; ++y)
      for (int32_t x = 0; x < h->Width(); ++x)
        if (InRamp(PaneHarness::PanePixel(h, y, x), ramp, layer, part)) ++n;
    return n;
  }
  // The runs of drawn pixels of a row.
  static std::vector<std::pair<int32_t, int32_t>> Runs(HumanPane* h, int32_t row) {
    std::vector<std::pair<int32_t, int32_t>> runs;
    for (int32_t x = 0; x < h->Width(); ++x) {
      if (PaneHarness::PanePixel(h, row, x) == 0) continue;
      if (runs.empty() || runs.back().second != x)
        runs.emplace_back(x, x + 1);
      else
        runs.back().second = x + 1;
    }
    return runs;
  }
  static int32_t Width(HumanPane* h, int32_t row) {
    const auto runs = Runs(h, row);
    return runs.empty() ? 0 : runs.back().second - runs.front().first;
  }

  // The part palettes are read when the palette manager starts: the
  // archive comes first.
  qvtest::ScopedArchive khan{GetKhanArchive(), figure_sample::Entries("khan.dat")};
  PaneHarness harness;
  HumanImageLib lib;
  HumanImageCache cache;
  FakeMapView view;
  ObjectList list{40, 40};
  std::vector<std::pair<ObjectPane*, LiveRef<LObject>>> made;
};

}  // namespace

TEST_F(SampleFigureFixture, PeopleStandAsFiguresOfHeadBodyAndLegsInTheirOwnClothes) {
  view.list = &list;
  struct Case {
    const char* who;
    figure_sample::Look look;
    uint8_t torso;  // the ramp of the clothes on the chest
    uint16_t clothes;
    uint8_t head;  // the cap, or the hair
  };
  const Case cases[] = {
      {"player", figure_sample::PlayerLook(), figure_sample::kLeatherRamp, figure_sample::kLeatherArmour,
       figure_sample::kLeatherRamp},
      {"villager", figure_sample::VillagerLook(), figure_sample::kDressRamp, figure_sample::kPlainClothes,
       figure_sample::kLeatherRamp},
      {"smith", figure_sample::SmithLook(), figure_sample::kLeatherRamp, figure_sample::kLeatherArmour, 0},
      {"elder", figure_sample::ElderLook(), figure_sample::kTunicRamp, figure_sample::kPlainClothes, 0},
  };
  constexpr int32_t kSheetWidth = 110 * static_cast<int32_t>(std::size(cases));
  std::vector<uint16_t> sheet(static_cast<size_t>(kSheetWidth) * 84, 0);
  int column = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.who);
    HumanPane* h = Make(c.look, 1);
    int32_t top = -1, bottom = -1;
    for (int32_t y = 0; y < h->Height(); ++y)
      if (!Runs(h, y).empty()) {
        if (top < 0) top = y;
        bottom = y;
      }
    // A person half the box tall, standing on the sole row.
    ASSERT_GE(top, 0);
    EXPECT_GE(bottom - top, 50);
    EXPECT_NEAR(bottom, figure_sample::kSoleRow, 2);
    // Head, shoulders and legs: the head narrower than the chest; a man's
    // legs apart at the shins.
    const int32_t headRow = top + 8, chestRow = top + 26;
    EXPECT_LT(Width(h, headRow), Width(h, chestRow));
    EXPECT_GE(Width(h, headRow), 10);
    if (c.look.words[0] % 2 == 0) {
      EXPECT_EQ(Runs(h, bottom - 6).size(), 2u);
    }
    // The clothes on the chest and the cap on the head, in their colours.
    EXPECT_GT(RampPixels(h, chestRow - 4, chestRow + 4, c.torso, 8, c.clothes), 40);
    if (c.head) {
      EXPECT_GT(RampPixels(h, top, top + 6, c.head, 4, figure_sample::kLeatherCap), 20);
    }
    EXPECT_GT(RampPixels(h, top + 6, top + 18, figure_sample::kSkinRamp, 1, figure_sample::kBodyPart), 10)
        << "a face";
    for (int32_t y = 0; y < 84; ++y)
      for (int32_t x = 0; x < 110; ++x)
        sheet[static_cast<size_t>(y) * kSheetWidth + static_cast<size_t>(column) * 110 + x] =
            PaneHarness::PanePixel(h, y, x);
    ++column;
  }
  const auto format = VideoSystem::GetPixelFormat() == 2 ? qvfmt::Bmp16Format::Rgb555 : qvfmt::Bmp16Format::Rgb565;
  EXPECT_TRUE(qvtest::WriteTestOutput("sample-figures.bmp", qvfmt::BuildBmp16(kSheetWidth, 84, sheet, format)));
}
