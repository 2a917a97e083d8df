// The layout manager: the cache, lookups by name, errors and buttons.
#include "panes/GUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Error.h"
#include "core/FastFile.h"
#include "panes/ButtonControlPane.h"
#include "panes/LayoutControl.h"
#include "panes/LayoutData.h"
#include "support/formats/ArchiveWriter.h"
#include "support/formats/EpfWriter.h"
#include "support/formats/LayoutWriter.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Each test builds two archives in memory and opens them as the AdvG and Setoa archives, then
// creates a fresh GUI; TearDown deletes the GUI before closing both archives, so no layout
// outlives the data it was read from.
class GUITest : public ::testing::Test {
 protected:
  void SetUp() override {
    qvfmt::EpfFrame f0 = qvfmt::DiscFrame(60, 20, 5, 2, 3);
    qvfmt::EpfFrame other = qvfmt::DiscFrame(8, 6, 7);
    // Every frame but frame 0 is the small 8-wide picture, so a button that reads any other frame
    // (frame 9 for the standard button, up to 39 in StandardButtonFrames) gets width 8, while
    // frame 0 alone sets the standard size.
    std::vector<qvfmt::EpfFrame> frames(42, other);
    frames[0] = f0;
    const std::vector<uint8_t> buttons = qvfmt::BuildEpf(frames, 60, 20);
    // pic.epf holds two frames: frame 0 is 8 wide, and frame 1 is 10 wide and 12 high, which gives
    // the {0, 0, 12, 10} bounds the image tests expect.
    const std::vector<uint8_t> pics = qvfmt::BuildEpf({other, qvfmt::DiscFrame(10, 12, 9)}, 10, 12);

    qvfmt::LayoutText msg;
    msg.Control("Ok", Rect{100, 50, 120, 110}).Value(4).Image("pic.epf", 0);
    // Pic holds three images: a real frame, a '-' name, and a frame number past 16 bits. It has a
    // single color, so the second color reads back as 0.
    msg.Control("Pic", Rect{0, 0, 10, 10}).Image("pic.epf", 1).Image("-", 1).Image("pic.epf", 70000).Color(7);
    // Btn15 and Btn0 differ only in value. Both still load as picture buttons (number 255), with
    // the middle image named "-x".
    for (int v : {15, 0}) msg.Control(("Btn" + std::to_string(v)).c_str(), Rect{5, 6, 7, 8}).Value(v)
                              .Image("pic.epf", 0).Image("-x", 1).Image("pic.epf", 1);
    msg.Control("BtnNone", Rect{5, 6, 7, 8}).Image("pic.epf", 1);
    // A second control with the name Ok. The layout keeps it, so the count is 6, but lookups by
    // name find the first one.
    msg.Control("Ok", Rect{1, 1, 1, 1});
    qvfmt::LayoutText second;
    second.Control("Only", Rect{1, 2, 3, 4}).Color(3).Color(4).Color(5);
    // lboth.txt exists in both archives with different controls. The test expects the AdvG copy to
    // win, and lempty.txt is text with no control block.
    Open(GetAdvGArchive(), {{"lmsg.txt", msg.Bytes()},
                            {"lsecond.txt", second.Bytes()},
                            {"lboth.txt", qvfmt::LayoutText().Control("FromAdvg", Rect{}).Bytes()},
                            {"lempty.txt", Bytes("broken")},
                            {"butt001.epf", buttons},
                            {"pic.epf", pics}},
         advg_);
    Open(GetSetoaArchive(), {{"lboth.txt", qvfmt::LayoutText().Control("FromSetoa", Rect{}).Bytes()},
                             {"lsetoa.txt", qvfmt::LayoutText().Control("S", Rect{}).Bytes()}},
         setoa_);
    // The constructor makes this object the one GUI::GetInstance returns.
    gui_ = new GUI;
  }
  void TearDown() override {
    delete gui_;
    GetAdvGArchive()->Close();
    GetSetoaArchive()->Close();
  }
  // The bytes are kept in a fixture member so the opened archive's buffer lasts as long as the
  // test. Close comes first, so reopening an archive replaces what it held.
  static void Open(FastFile* a, std::vector<qvfmt::ArchiveEntry> entries, std::vector<uint8_t>& bytes) {
    std::string error;
    ASSERT_TRUE(qvfmt::BuildArchive(std::move(entries), qvfmt::ArchiveLayout::Plain, bytes, &error)) << error;
    a->Close();
    ASSERT_EQ(a->OpenMemory(bytes.data(), bytes.size()), 1);
  }
  // Runs f and, if it throws an Error*, returns that error's text after deleting it. If nothing is
  // thrown it returns an empty string, so a non-empty result means f failed.
  template <class F>
  static std::string ErrorOf(F f) {
    try {
      f();
    } catch (Error* e) {
      std::string text = static_cast<GeneralError*>(e)->GetText();
      delete e;
      return text;
    }
    return "";
  }

  std::vector<uint8_t> advg_, setoa_;
  GUI* gui_ = nullptr;
};

TEST_F(GUITest, CacheArchivesAndErrors) {
  EXPECT_EQ(GUI::GetInstance(), gui_);
  EXPECT_FALSE(gui_->HasControl("Ok"));
  EXPECT_EQ(ErrorOf([&] { gui_->FindControl("Ok"); }), "cannot find control 'Ok' : GUI data file is invalid");
  EXPECT_EQ(ErrorOf([&] { gui_->FindControl(nullptr); }), "GUI control <null> read before initializing...");
  EXPECT_EQ(ErrorOf([&] { gui_->LoadLayout("lnone.txt"); }), "GUI layout 'lnone.txt' was not found... invalid data file");

  gui_->LoadLayout("lmsg.txt");
  gui_->LoadLayout("lmsg.txt");
  // The second load of the same name is served from the cache without reading the archive again.
  EXPECT_EQ(gui_->ArchiveReads(), 1);
  EXPECT_EQ(gui_->CurrentLayout()->Count(), 6u);  // the duplicate name is kept
  gui_->LoadLayout("lboth.txt");
  EXPECT_TRUE(gui_->HasControl("FromAdvg"));
  EXPECT_FALSE(gui_->HasControl("FromSetoa"));
  gui_->LoadLayout("lsetoa.txt");
  EXPECT_TRUE(gui_->HasControl("S"));
  EXPECT_TRUE(GUI::LayoutExists("lsetoa.txt"));
  EXPECT_TRUE(GUI::LayoutExists("lmsg.txt"));
  EXPECT_FALSE(GUI::LayoutExists("lnone.txt"));
  // Three reads: lmsg, lboth and lsetoa, the last found only in the Setoa archive. The
  // LayoutExists calls in between do not count as reads.
  EXPECT_EQ(gui_->ArchiveReads(), 3);

  // A file with no block is an empty layout.
  gui_->LoadLayout("lempty.txt");
  EXPECT_EQ(gui_->CurrentLayout()->Count(), 0u);
  EXPECT_EQ(ErrorOf([&] { gui_->GetControlType("Ok"); }), "cannot find control 'Ok' : GUI data file is invalid");
  EXPECT_FALSE(gui_->HasControl(nullptr));
}

TEST_F(GUITest, TheCurrentControlCrossesLayouts) {
  gui_->LoadLayout("lmsg.txt");
  Rect r;
  gui_->GetControlRect(&r, "Ok");
  EXPECT_EQ(r, (Rect{100, 50, 120, 110}));  // the first of the name
  gui_->LoadLayout("lsecond.txt");
  // A null name uses the current control, still Ok from the previous layout, and returns the same
  // Rect pointer it was given.
  EXPECT_EQ(gui_->GetControlRect(&r, nullptr), &r);
  EXPECT_EQ(r, (Rect{100, 50, 120, 110}));
  // HasControl and GetControl leave the current control alone.
  EXPECT_TRUE(gui_->HasControl("Only"));
  EXPECT_NE(gui_->GetControl("Only"), nullptr);
  EXPECT_EQ(gui_->CurrentControl()->Name(), "Ok");
  EXPECT_EQ(ErrorOf([&] { gui_->GetControlRect(&r, "Pic"); }), "cannot find control 'Pic' : GUI data file is invalid");
  // A failed lookup clears the current control rather than keeping Ok.
  EXPECT_EQ(gui_->CurrentControl(), nullptr);

  int32_t c0 = -1, c1 = -1, c2 = -1;
  // This call makes Only the current control, so the color and value calls below that pass nullptr
  // read Only. Index 3 is past its three colors, and a failed call leaves c2 at 5.
  gui_->GetControlRectAndColors("Only", &r, &c0, &c1);
  EXPECT_EQ(c0, 3);
  EXPECT_EQ(c1, 4);
  EXPECT_TRUE(gui_->GetControlColor(2, &c2, nullptr));
  EXPECT_EQ(c2, 5);
  EXPECT_FALSE(gui_->GetControlColor(3, &c2, nullptr));
  EXPECT_FALSE(gui_->GetControlValue(-1, &c2, nullptr));
  EXPECT_EQ(c2, 5);
  gui_->LoadLayout("lmsg.txt");
  // This fills the static Color0, Color1 and ControlRect. Pic has one color, so Color1 comes back
  // as 0.
  gui_->LoadControlRectAndColors("Pic");
  EXPECT_EQ(GUI::Color0, 7);
  EXPECT_EQ(GUI::Color1, 0);
  EXPECT_EQ(GUI::ControlRect, (Rect{0, 0, 10, 10}));
}

TEST_F(GUITest, ImagesNamesAndFrames) {
  gui_->LoadLayout("lmsg.txt");
  PixMap pic;
  // Image 0 of Pic is frame 1 of pic.epf, which is 12 high and 10 wide.
  ASSERT_TRUE(gui_->LoadControlImage(0, &pic, "Pic"));
  EXPECT_EQ(pic.bounds, (Rect{0, 0, 12, 10}));
  EXPECT_NE(pic.pBaseAddr, nullptr);
  // '-' copies the name and frame out but answers false; the picture stays.
  std::string name;
  int32_t frame = -1;
  EXPECT_FALSE(gui_->GetControlImageName(1, &name, &frame, nullptr));
  EXPECT_EQ(name, "-");
  EXPECT_EQ(frame, 1);
  PixMap kept = pic;
  EXPECT_FALSE(gui_->LoadControlImage(1, &pic, nullptr));
  EXPECT_EQ(pic.pBaseAddr, kept.pBaseAddr);
  // A frame past 16 bits gives an empty picture, not frame 70000 & 0xFFFF.
  EXPECT_TRUE(gui_->LoadControlImage(2, &pic, nullptr));
  EXPECT_EQ(pic.pBaseAddr, nullptr);
  EXPECT_EQ(GUI::ImageFrame, 70000);
  // Index 3 is past Pic's three images, so the call answers false and ImageName keeps the name the
  // previous call stored.
  EXPECT_FALSE(gui_->GetImageName(3, nullptr));
  EXPECT_EQ(GUI::ImageName, "pic.epf");

  // A long image name is a string, not an overrun of a fixed field.
  const std::string longName(1023, 'n');
  std::vector<uint8_t> bytes;
  {
    qvfmt::LayoutText t;
    t.Control("Long", Rect{}).Image(longName.c_str(), 0);
    bytes = t.Bytes();
  }
  std::vector<uint8_t> archive;
  // This replaces the Setoa archive with one holding only llong.txt. No pic entry matches the long
  // name, so loading answers true with an empty picture.
  Open(GetSetoaArchive(), {{"llong.txt", bytes}}, archive);
  gui_->LoadLayout("llong.txt");
  EXPECT_TRUE(gui_->GetImageName(0, "Long"));
  EXPECT_EQ(GUI::ImageName, longName);
  EXPECT_TRUE(gui_->LoadControlImage(0, &pic, nullptr));
  EXPECT_EQ(pic.pBaseAddr, nullptr);
  GetSetoaArchive()->Close();
}

TEST_F(GUITest, ButtonSpecs) {
  gui_->LoadLayout("lmsg.txt");
  PixMap marker;
  // A marker whose pointer is its own address. Any button image that still holds it after a load
  // was not written by that load.
  marker.pBaseAddr = reinterpret_cast<uint8_t*>(&marker);
  GUI::ButtonNormal = GUI::ButtonPressed = GUI::ButtonDisabled = marker;
  // Value 4: number 9, the standard size (frame 0 of butt001.epf, bounds
  // {2, 3, 22, 63}) at the control's corner, images untouched.
  gui_->LoadButtonSpec("Ok");
  EXPECT_EQ(GUI::ButtonNumber, 9);
  // The control's corner {100, 50} plus frame 0's bounds {2, 3, 22, 63} gives 100+2, 50+3, 100+22,
  // 50+63: a rect 20 high and 60 wide.
  EXPECT_EQ(GUI::ControlRect, (Rect{102, 53, 122, 113}));
  EXPECT_EQ(GUI::ButtonNormal.pBaseAddr, marker.pBaseAddr);
  for (const char* name : {"Btn15", "Btn0", "BtnNone"}) {
    SCOPED_TRACE(name);
    GUI::ButtonNormal = GUI::ButtonPressed = GUI::ButtonDisabled = marker;
    gui_->LoadButtonSpec(name);
    EXPECT_EQ(GUI::ButtonNumber, 255);
    EXPECT_EQ(GUI::ControlRect, (Rect{5, 6, 7, 8}));
    EXPECT_NE(GUI::ButtonNormal.pBaseAddr, nullptr);
    EXPECT_NE(GUI::ButtonNormal.pBaseAddr, marker.pBaseAddr);
  }
  // The two-image button: image 1 is a '-' name, so pressed is empty.
  gui_->LoadButtonSpec("Btn0");
  EXPECT_EQ(GUI::ButtonPressed.pBaseAddr, nullptr);
  EXPECT_NE(GUI::ButtonDisabled.pBaseAddr, nullptr);
  gui_->LoadButtonSpec("BtnNone");
  EXPECT_EQ(GUI::ButtonPressed.pBaseAddr, nullptr);
  EXPECT_EQ(GUI::ButtonDisabled.pBaseAddr, nullptr);
  EXPECT_EQ(GUI::StandardButtonFrames[0], 255);
  EXPECT_EQ(GUI::StandardButtonFrames[14], 39);
  // The statics are reset so that no later test sees the pointer to this function's local marker.
  GUI::ButtonNormal = GUI::ButtonPressed = GUI::ButtonDisabled = PixMap{};
}

}  // namespace

namespace {
TEST_F(GUITest, CreateImageButtonTakesTheControlsSpec) {
  gui_->LoadLayout("lmsg.txt");
  ImageButtonControlPane* standard = gui_->CreateImageButton("Ok");
  ASSERT_NE(standard, nullptr);
  EXPECT_EQ(standard->StandardNumber(), 9);
  Rect frame;
  standard->GetFrame(&frame);
  EXPECT_EQ(frame, GUI::ControlRect);
  // The width of 60 comes from frame 0 of the button picture, not from the control's own rect.
  EXPECT_EQ(frame.Width(), 60);
  EXPECT_EQ(standard->Image(0).bounds.Width(), 8);  // frame 9 of the button picture

  ImageButtonControlPane* pictures = gui_->CreateImageButton("BtnNone");
  EXPECT_EQ(pictures->StandardNumber(), 255);
  pictures->GetFrame(&frame);
  EXPECT_EQ(frame, (Rect{5, 6, 7, 8}));
  EXPECT_EQ(pictures->Image(0).bounds.Width(), 10);
  EXPECT_EQ(pictures->Image(1).pBaseAddr, nullptr);
  // The caller owns buttons that CreateImageButton returns.
  delete standard;
  delete pictures;
}
}  // namespace

// Building a window from its own layout must leave the caller's layout
// current afterwards, also when the window's layout cannot be read.
TEST_F(GUITest, ALayoutScopeGivesBackTheLayoutBeforeIt) {
  gui_->LoadLayout("lmsg.txt");
  const LayoutData* outer = gui_->CurrentLayout();
  {
    LayoutScope scope("lsecond.txt");
    EXPECT_TRUE(scope.Loaded());
    EXPECT_EQ(scope.Gui(), gui_);
    const LayoutData* second = gui_->CurrentLayout();
    EXPECT_NE(second, outer);
    { LayoutScope inner("lboth.txt"); }
    EXPECT_EQ(gui_->CurrentLayout(), second);
  }
  EXPECT_EQ(gui_->CurrentLayout(), outer);
  // Opening a missing layout throws, and the scope still leaves the outer layout current
  // afterwards.
  EXPECT_FALSE(ErrorOf([&] {
                 LayoutScope missing("lnone.txt");
                 EXPECT_FALSE(missing.Loaded());
               }).empty());
  EXPECT_EQ(gui_->CurrentLayout(), outer);
}
