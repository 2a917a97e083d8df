// The emoticon window: its rectangles and pictures from "lemot.txt", the
// hover caption, a click or a digit sending the choice and closing, and the
// keys it keeps or passes on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Event.h"
#include "display/ImageLib.h"
#include "panes/BlackHole.h"
#include "panes/GUI.h"
#include "panes/MainScreenLayout.h"
#include "panes/PaneRoles.h"
#include "panes/ScreenPane.h"
#include "support/FakePlayerPanels.h"
#include "support/formats/GuiSampleData.h"
#include "support/MapViewFixture.h"
#include "support/formats/PacketWriter.h"
#include "world/EmoticonSelectPane.h"
#include "world/HumanPane.h"
#include "world/MapPane.h"
#include "world/ObjectList.h"
#include "world/UserPane.h"

namespace {

using EmoticonPackets = std::vector<std::vector<uint8_t>>;
using EmoticonCalls = std::vector<std::string>;

// The window opened on the bottom bar (the harness's root here), the
// player's pane there to send the choice.
class EmoticonStage {
 public:
  // The constructor puts this rectangle in the layout as emoticonDialogRect, and the first test
  // expects the opened pane's frame to equal it.
  static constexpr Rect kScreenFrame{300, 236, 380, 400};
  // The packet is fed and run for one pass, and then the sent list is cleared so later checks see
  // only the window's packets. The layout rectangle and the backPane hook have to be set before
  // Open, because they decide where the pane goes.
  EmoticonStage() {
    f.OpenMap();
    user = new UserPane(f.View());
    EXPECT_TRUE(f.View()->GetObjectList()->Add(user));
    user->RegisterInput(nullptr, f.View());
    f.Feed(PacketWriter(0x05).U32(0x99).U8(2).U8(0).U8(0).Bytes());
    f.Run(1);
    f.Link().sent.clear();
    MainLayout().emoticonDialogRect = kScreenFrame;
    pane_roles::Hooks hooks;
    Pane* root = f.Harness().Root();
    hooks.backPane = [root] { return root; };
    pane_roles::SetHooks(hooks);
    pane = new EmoticonSelectPane();
    pane->SetCurrent(user->GetEmoticon());
    pane->Open();
  }
  // The pane is closed before it is thrown into the bin. A pass then runs, and the hooks and
  // layout are reset so the next stage starts from their defaults.
  ~EmoticonStage() {
    pane->Close();
    f.Harness().Bin()->ThrowPane(pane);
    f.Run(1);
    pane_roles::Reset();
    ResetMainScreenLayout();
    delete gui;
  }
  bool Key(uint8_t code) {
    Event e;
    e.kind = kKeyDown;
    e.keyCode = code;
    return pane->OnKeyEvent(e);
  }
  // The event lands at the centre of r, with v from top and bottom and h from left and right.
  // Rect{0, 0, 2, 2} gives the point (1, 1).
  bool Mouse(int8_t kind, const Rect& r) {
    Event e;
    e.kind = kind;
    e.v = (r.top + r.bottom) / 2;
    e.h = (r.left + r.right) / 2;
    return pane->OnMouseEvent(e);
  }
  // A pane counts as open only while it has a parent, so a choice or a closing key detaches it.
  bool IsOpen() const { return pane->GetParent() != nullptr; }
  MapViewFixture f;
  GUI* gui = new GUI;
  FakePlayerPanels panels;
  UserPane* user = nullptr;
  EmoticonSelectPane* pane = nullptr;
};

}  // namespace

TEST(EmoticonSelectPane, RectanglesAndPicturesFollowTheFirstTwoEmoticons) {
  EmoticonStage s;
  ASSERT_TRUE(s.IsOpen());
  Rect frame;
  s.pane->GetFrame(&frame);
  EXPECT_EQ(frame, EmoticonStage::kScreenFrame);
  EXPECT_EQ(s.pane->GetCaptionRect(), gui_sample::kEmoticonCaption);
  for (int32_t i = 0; i < EmoticonSelectPane::kEmoticonCount; ++i) {
    SCOPED_TRACE(i);
    const Rect& first = gui_sample::kEmoticonFirst;
    const int32_t step = gui_sample::kEmoticonStep * i;
    // Face i's rectangle is the first face's rectangle moved right by i times kEmoticonStep.
    EXPECT_EQ(s.pane->GetEmoticonRect(i), (Rect{first.top, first.left + step, first.bottom, first.right + step}));
    // Face i is two frames on: normal 2i, hovered and current 2i + 1.
    const int32_t frames[EmoticonSelectPane::kStates] = {2 * i, 2 * i + 1, 2 * i + 1};
    for (int32_t state = 0; state < EmoticonSelectPane::kStates; ++state) {
      PixMap expected;
      ImageLib::GetGuiImage("emoticon.epf", frames[state], &expected);
      ASSERT_NE(expected.pBaseAddr, nullptr);
      EXPECT_EQ(s.pane->GetImage(i, state).pBaseAddr, expected.pBaseAddr) << state;
    }
  }
  // The point (0, 0) lies on no face, so the lookup gives -1.
  EXPECT_EQ(s.pane->EmoticonAt(0, 0), -1);
  // SetCurrent outside 0..7 marks the first.
  s.pane->SetCurrent(9);
  // An out-of-range index falls back to face 0, and the caption follows the current face.
  EXPECT_EQ(s.pane->GetCurrent(), 0);
  EXPECT_STREQ(s.pane->GetCaption(), HumanPane::GetEmoticonText(0, false));
  s.pane->SetCurrent(-1);
  EXPECT_EQ(s.pane->GetCurrent(), 0);
  s.pane->SetCurrent(5);
  EXPECT_EQ(s.pane->GetCurrent(), 5);
}

TEST(EmoticonSelectPane, HoverShowsTheNameAndMovingOffKeepsIt) {
  EmoticonStage s;
  EXPECT_TRUE(s.Mouse(kMouseMove, s.pane->GetEmoticonRect(3)));
  EXPECT_EQ(s.pane->GetHovered(), 3);
  EXPECT_STREQ(s.pane->GetCaption(), HumanPane::GetEmoticonText(3, false));
  // Moving off every face clears the hover, but the caption keeps the last name shown.
  EXPECT_TRUE(s.Mouse(kMouseMove, Rect{0, 0, 2, 2}));
  EXPECT_EQ(s.pane->GetHovered(), -1);
  EXPECT_STREQ(s.pane->GetCaption(), HumanPane::GetEmoticonText(3, false));
  // A right-button press over a face is not taken.
  EXPECT_FALSE(s.Mouse(kRightDown, s.pane->GetEmoticonRect(3)));
  // Drawing the window with a hover and a current mark runs clean.
  s.Mouse(kMouseMove, s.pane->GetEmoticonRect(6));
  s.f.Run(2, 20);
  EXPECT_TRUE(s.IsOpen());
}

TEST(EmoticonSelectPane, AClickOrADigitSendsTheChoiceAndCloses) {
  EmoticonStage s;
  // A left click on face 2 sets the player's emoticon to 2, releases the emoticon button and
  // closes the window.
  EXPECT_TRUE(s.Mouse(kLeftDown, s.pane->GetEmoticonRect(2)));
  EXPECT_FALSE(s.IsOpen());
  EXPECT_EQ(s.user->GetEmoticon(), 2);
  EXPECT_EQ(s.panels.calls, (EmoticonCalls{"emoticon button", "release button"}));

  EmoticonStage k;
  EXPECT_TRUE(k.Key('8'));
  EXPECT_FALSE(k.IsOpen());
  // The digit '8' picks index 7, which goes out as the two bytes 0x79, 7.
  EXPECT_EQ(k.f.Link().sent, (EmoticonPackets{{0x79, 7}}));
  // A click beside the faces is taken and sends nothing.
  EmoticonStage m;
  EXPECT_TRUE(m.Mouse(kLeftDown, Rect{0, 0, 2, 2}));
  EXPECT_TRUE(m.IsOpen());
  EXPECT_TRUE(m.f.Link().sent.empty());
  // The first stage is checked last. Its link still holds the packet from the click on face 2.
  EXPECT_EQ(s.f.Link().sent, (EmoticonPackets{{0x79, 2}}));
}

TEST(EmoticonSelectPane, KeysKeptPassedOnOrIgnored) {
  struct Case {
    uint8_t key;
    bool taken;
    bool closes;
    EmoticonCalls calls;
  };
  // '9' and '0' are taken but change nothing. Escape closes and releases both buttons, and 'r' or
  // 'R' closes with only the release call. 'q', 'W' and 139 close but are passed on, while 'a' is
  // passed on and the window stays open.
  const Case cases[] = {
      {'9', true, false, {}},
      {'0', true, false, {}},
      {27, true, true, {"emoticon button", "release button"}},
      {'r', true, true, {"release button"}},
      {'R', true, true, {"release button"}},
      {'q', false, true, {"release button"}},
      {'W', false, true, {"release button"}},
      {139, false, true, {"release button"}},
      {'a', false, false, {}},
  };
  // Each case gets a fresh stage, and no key in the table sends a packet.
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.key});
    EmoticonStage s;
    EXPECT_EQ(s.Key(c.key), c.taken);
    EXPECT_EQ(s.IsOpen(), !c.closes);
    EXPECT_EQ(s.panels.calls, c.calls);
    EXPECT_TRUE(s.f.Link().sent.empty());
  }
}
