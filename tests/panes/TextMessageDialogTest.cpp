// The simple text dialog: its controls from a golden packet, the spoken
// line and the text answer, previous and close, Enter and Space.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventMan.h"
#include "core/Preference.h"
#include "panes/ButtonControlPane.h"
#include "panes/TextEditControlPane.h"
#include "panes/TextMessageDialog.h"
#include "platform/Clock.h"
#include "support/FakeLink.h"
#include "support/PacketWriter.h"
#include "support/PaneHarness.h"

namespace {

using TextDialogBytes = std::vector<uint8_t>;

class TextDialogStage {
 public:
  TextDialogStage() {
    Socket::SetLink(&link);
    g_preference = &pref;
  }
  ~TextDialogStage() {
    g_preference = nullptr;
    Socket::SetLink(nullptr);
  }
  SimpleTextMessageDialog* Open(const std::string& prompt, uint8_t max, const std::string& note, bool next = true) {
    PacketWriter w(0x30);
    w.U8(5).U8(0xFE).U32(0x01020304).U8(0).U16(0).U8(0).U32(0).U16(0x1234).U16(0x56);
    w.U8(1).U8(next ? 1 : 0).Str8(prompt).U8(max).Str8(note);
    const std::vector<uint8_t> bytes = w;
    MessageDialogPacket packet;
    EXPECT_TRUE(packet.Read(bytes.data(), bytes.size()));
    auto* d = new SimpleTextMessageDialog(packet);
    h.RunFrame();
    return d;
  }
  void Type(const char* text) {
    for (const char* p = text; *p; ++p) h.Events()->PostChar(*p, plat::TickCount());
    h.RunPasses(1);
  }
  PaneHarness h;
  FakeLink link;
  Preference pref{"test.prf"};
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
  const Rect want[6] = {{70, 10, 92, 80}, {70, 90, 92, 160}, {70, 160, 92, 230},
                        {10, 10, 23, 230}, {28, 10, 48, 58}, {50, 10, 66, 230}};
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
  EXPECT_EQ(field->GetText(buf, 31), 10);
  s.h.Key('\r');  // the field does not take Enter: send
  s.h.RunPasses(1);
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
  EXPECT_EQ(s.link.sent[0].size(), 3u + 254);
  s.h.RunFrame();
}

}  // namespace
