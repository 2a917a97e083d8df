// The simple text dialog: its controls from a golden packet, the spoken
// line and the text answer, previous and close, Enter and Space.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventMan.h"
#include "core/Preference.h"
#include "panes/ButtonControlPane.h"
#include "panes/GUI.h"
#include "panes/NpcDialogLayout.h"
#include "panes/TextEditControlPane.h"
#include "panes/TextMessageDialog.h"
#include "platform/Clock.h"
#include "support/FakeLink.h"
#include "support/NpcFrameRepaint.h"
#include "support/PaneHarness.h"
#include "support/formats/GuiSampleData.h"
#include "support/formats/ImageSampleData.h"
#include "support/formats/PacketWriter.h"

namespace {

using TextDialogBytes = std::vector<uint8_t>;

class TextDialogStage {
 public:
  TextDialogStage() {
    // Every packet the dialog sends goes to link.sent, and the dialog reads g_preference; the
    // destructor clears both in reverse order.
    Socket::SetLink(&link);
    g_preference = &pref;
  }
  ~TextDialogStage() {
    g_preference = nullptr;
    Socket::SetLink(nullptr);
  }
  SimpleTextMessageDialog* Open(const std::string& prompt, uint8_t max, const std::string& note, bool next = true) {
    PacketWriter w(0x30);
    // The answers echo parts of this header: 0xFE, the 32-bit value as 1 2 3 4, 0x1234 as 0x12
    // 0x34, and 0x56 changed by the button pressed. The next flag decides whether control 1 is
    // enabled.
    w.U8(5).U8(0xFE).U32(0x01020304).U8(0).U16(0).U8(0).U32(0).U16(0x1234).U16(0x56);
    w.U8(1).U8(next ? 1 : 0).Str8(prompt).U8(max).Str8(note);
    const std::vector<uint8_t> bytes = w;
    MessageDialogPacket packet;
    EXPECT_TRUE(packet.Read(bytes.data(), bytes.size()));
    // The test never deletes the dialog: closing it and running a frame dispose of it.
    auto* d = new SimpleTextMessageDialog(packet);
    h.RunFrame();
    return d;
  }
  void Type(const char* text) {
    // Every character is posted with the current tick, and one pass then delivers them all.
    for (const char* p = text; *p; ++p) h.Events()->PostChar(*p, plat::TickCount());
    h.RunPasses(1);
  }
  PaneHarness h{TextDialogOptions()};
  FakeLink link;
  Preference pref{"test.prf"};

 private:
  // The item icons serve as portraits.
  static PaneHarness::Options TextDialogOptions() {
    PaneHarness::Options o;
    for (auto& e : image_sample::Entries("Qorvin.dat")) o.mainEntries.push_back(std::move(e));
    return o;
  }
};

Rect TextDialogFrame(const Pane* p) {
  Rect f;
  p->GetFrame(&f);
  return f;
}

TEST(SimpleTextMessageDialog, ControlsAndPlace) {
  TextDialogStage s;
  SimpleTextMessageDialog* d = s.Open("Word", 8, "letters", false);
  ASSERT_EQ(d->GetControlCount(), 6);
  EXPECT_EQ(TextDialogFrame(d), (Rect{240 + 20 - 51, 320 + 150 - 120, 240 + 20 - 51 + 102, 320 + 150 + 120}));
  const Rect want[6] = {{70, 10, 92, 80},  {70, 90, 92, 160}, {70, 160, 92, 230},
                        {10, 10, 23, 230}, {28, 10, 48, 58},  {50, 10, 66, 230}};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(TextDialogFrame(d->GetControl(i)), want[i]) << i;
  EXPECT_EQ(static_cast<ImageButtonControlPane*>(d->GetControl(1))->StandardNumber(), 30);
  EXPECT_TRUE(d->GetControl(0)->IsEnabled());
  EXPECT_FALSE(d->GetControl(1)->IsEnabled());  // next not allowed
  EXPECT_TRUE(d->GetControl(2)->IsEnabled());
  EXPECT_EQ(d->GetDefaultControl(), 1);
  EXPECT_EQ(d->GetCancelControl(), 2);
  d->Close();
  s.h.RunFrame();
}

TEST(SimpleTextMessageDialog, SendSaysTheLineThenAnswers) {
  TextDialogStage s;
  SimpleTextMessageDialog* d = s.Open("P", 8, "N");
  auto* field = static_cast<TextEditControlPane*>(d->GetControl(SimpleTextMessageDialog::kField));
  d->SetFocusControl(SimpleTextMessageDialog::kField);
  s.h.RunPasses(1, 60);
  s.Type("abcdefghij");  // more than the 8 the packet allows
  char buf[32];
  // Unlike the framed dialog's field, this field takes all 10 characters despite the packet's
  // limit of 8.
  EXPECT_EQ(field->GetText(buf, 31), 10);
  s.h.Key('\r');  // the field does not take Enter: send
  s.h.RunPasses(1);
  // The spoken line joins the prompt, the typed text and the note with single spaces. It goes out
  // as 0x0E, 0, a length byte and the bytes, before the answer, which carries 0x57 (0x56 + 1), 2,
  // the text length and the text.
  const std::string line = "P abcdefghij N";
  TextDialogBytes say{0x0E, 0, static_cast<uint8_t>(line.size())};
  say.insert(say.end(), line.begin(), line.end());
  TextDialogBytes answer{0x3A, 0xFE, 1, 2, 3, 4, 0x12, 0x34, 0x00, 0x57, 2, 10};
  answer.insert(answer.end(), {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j'});
  EXPECT_EQ(s.link.sent, (std::vector<TextDialogBytes>{say, answer}));
  EXPECT_FALSE(LObject::IsAlive(d));  // closed and thrown away
}

TEST(SimpleTextMessageDialog, PreviousCloseAndAnEmptyAnswer) {
  struct Case {
    int32_t index;
    std::vector<TextDialogBytes> want;
  };
  // The last header byte tells the buttons apart: previous sends 0x56 - 1 = 0x55, close sends 0x56
  // and send sends 0x57. With an empty field, send first says "a  b", with two spaces around the
  // empty text, then answers with length 0. Control 5 sends nothing and leaves the dialog open.
  const Case cases[] = {
      {0, {{0x3A, 0xFE, 1, 2, 3, 4, 0x12, 0x34, 0x00, 0x55}}},
      {2, {{0x3A, 0xFE, 1, 2, 3, 4, 0x12, 0x34, 0x00, 0x56}}},
      {1, {{0x0E, 0, 4, 'a', ' ', ' ', 'b'}, {0x3A, 0xFE, 1, 2, 3, 4, 0x12, 0x34, 0x00, 0x57, 2, 0}}},
      {5, {}},  // the note answers nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    TextDialogStage s;
    SimpleTextMessageDialog* d = s.Open("a", 4, "b");
    d->OnControlEvent(c.index, 0);
    EXPECT_EQ(s.link.sent, c.want);
    EXPECT_EQ(d->IsClosed(), !c.want.empty());
    // Control 5 leaves the dialog open, so it is closed here to let the frame dispose of it before
    // the stage ends.
    if (!d->IsClosed()) d->Close();
    s.h.RunFrame();
  }
}

TEST(SimpleTextMessageDialog, TheSpokenLineIsCutAtACharacter) {
  TextDialogStage s;
  std::string prompt(200, 'p');
  std::string note;
  while (note.size() < 200) note += "\xB0\xA1";
  SimpleTextMessageDialog* d = s.Open(prompt, 8, note);
  d->OnControlEvent(SimpleTextMessageDialog::kSend, 0);
  ASSERT_EQ(s.link.sent.size(), 2u);
  // 200 + 2 spaces + 53 bytes would split the 27th character: 254 bytes.
  EXPECT_EQ(s.link.sent[0][2], 254);
  // The first packet is 3 header bytes plus the 254 bytes of the line.
  EXPECT_EQ(s.link.sent[0].size(), 3u + 254);
  s.h.RunFrame();
}

}  // namespace

namespace {

// The NPC layout is reset on entry and exit so no test sees another's layout. gui is deleted in
// this destructor body, before the base stage removes the link and preference.
class FramedTextStage : public TextDialogStage {
 public:
  FramedTextStage() { ResetNpcDialogLayout(); }
  ~FramedTextStage() {
    ResetNpcDialogLayout();
    delete gui;
  }
  TextMessageDialog* OpenFramed(uint8_t max, uint16_t picture = 0x8001) {
    PacketWriter w(0x30);
    // The answer echoes 0x22, the 32-bit value and 0x0102. The 16-bit zero before it becomes
    // 0x0001 on send and 0xFFFF on previous, 0 minus 1.
    w.U8(4).U8(0x22).U32(0x0A0B0C0D).U8(0).U16(picture).U8(0).U32(0).U16(0x0102).U16(0);
    w.U8(1).U8(1).Str16("Your name?").Str8("Name").U8(max).Str8("letters");
    const std::vector<uint8_t> bytes = w;
    MessageDialogPacket packet;
    EXPECT_TRUE(packet.Read(bytes.data(), bytes.size()));
    auto* d = new TextMessageDialog(packet);
    h.RunFrame();
    return d;
  }
  GUI* gui = new GUI;
};

TEST(TextMessageDialog, ControlsFieldWidthAndAnswers) {
  for (uint16_t picture : {uint16_t{0x8001}, uint16_t{0x7FFF}}) {
    SCOPED_TRACE(picture);
    FramedTextStage s;
    TextMessageDialog* d = s.OpenFramed(8, picture);
    const bool portrait = picture == 0x8001;
    // Of the two pictures, only 0x8001 adds a control, which moves the field from index 5 to 6.
    EXPECT_EQ(d->GetControlCount(), portrait ? 8 : 7);
    EXPECT_EQ(d->FieldIndex(), portrait ? 6 : 5);
    EXPECT_EQ(d->Width(), gui_sample::kNpcWidth);
    EXPECT_EQ(d->Height(), gui_sample::kNpcTopHeight + 2 * gui_sample::kNpcRowHeight + gui_sample::kNpcBottomHeight);
    // 8 bytes: 80 pixels centred on the middle.
    const int32_t half = gui_sample::kNpcWidth / 2;
    EXPECT_EQ(TextDialogFrame(d->GetControl(d->FieldIndex())), (Rect{135, half - 40, 155, half + 40}));
    EXPECT_EQ(static_cast<ImageButtonControlPane*>(d->GetControl(1))->StandardNumber(), 30);
    EXPECT_EQ(d->GetDefaultControl(), TextMessageDialog::kSend);
    EXPECT_EQ(d->GetCancelControl(), TextMessageDialog::kClose);
    // Buttons one middle piece below their place in the file.
    EXPECT_EQ(TextDialogFrame(d->GetControl(0)).top, gui_sample::kNpcTopHeight + 2 * gui_sample::kNpcRowHeight + 12);
    // The prompt, field and note stand at fixed places down to y 173: the
    // sample pieces keep them inside the frame (and so a question with two
    // answers, as high, is as tall).
    for (int32_t i = 0; i < d->GetControlCount(); ++i)
      EXPECT_LE(TextDialogFrame(d->GetControl(i)).bottom, d->Height()) << "control " << i;
    d->SetFocusControl(d->FieldIndex());
    s.h.RunPasses(1, 60);
    s.Type("abcdefghij");  // the field stops at 8
    s.h.Key('\r');
    s.h.RunPasses(1);
    // The field kept 8 of the 10 typed bytes, so the length is 8 and the page field reads 0x00
    // 0x01.
    TextDialogBytes want{0x3A, 0x22, 0x0A, 0x0B, 0x0C, 0x0D, 0x01, 0x02, 0x00, 0x01, 2, 8};
    want.insert(want.end(), {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'});
    EXPECT_EQ(s.link.sent, (std::vector<TextDialogBytes>{want}));
  }
}

TEST(TextMessageDialog, RepaintFillsWithColourZeroInTilingModeZeroAndLeavesPenThirtyOne) {
  FramedTextStage s;
  TextMessageDialog* d = s.OpenFramed(8);
  const NpcFrameRepaint r = RepaintNpcFrame(d, s.h);
  EXPECT_EQ(r.penMode, 0);
  EXPECT_EQ(r.pixel, r.fillColour) << "filled with palette colour 0, not erased";
  EXPECT_EQ(r.pen, r.penColour);
}

TEST(TextMessageDialog, PreviousOfPageZeroAndClose) {
  for (int32_t index : {0, 2}) {
    FramedTextStage s;
    TextMessageDialog* d = s.OpenFramed(4);
    d->OnControlEvent(index, 0);
    ASSERT_EQ(s.link.sent.size(), 1u);
    EXPECT_EQ(s.link.sent[0].size(), 10u);
    // Close sends the page as 0, and previous sends 0xFF 0xFF because page zero minus one wraps
    // around.
    EXPECT_EQ(s.link.sent[0][8], index == 0 ? 0xFF : 0);
    EXPECT_EQ(s.link.sent[0][9], index == 0 ? 0xFF : 0);
    s.h.RunFrame();
  }
}

}  // namespace
