// The text questions: their controls and size, OK only with text, the
// answers with and without the argument, the return and close buttons, and
// the 255-byte limit of what is typed.
#include <gtest/gtest.h>

#include <string>

#include "core/EventMan.h"
#include "dialogs/TextInputMenuDialog.h"
#include "panes/ButtonControlPane.h"
#include "panes/PortraitControlPane.h"
#include "panes/TextEditControlPane.h"
#include "support/formats/GuiSampleData.h"
#include "support/MerchantMenuStage.h"
#include "support/formats/PacketWriter.h"

namespace {

namespace gs = gui_sample;

// A question of type 2, or 3 with an argument, from the human 0x10000002
// (whose portrait leaves the buttons free).
MerchantBytes TextInputQuestion(uint8_t type, uint16_t menuId, const std::string& argument = "") {
  PacketWriter w(0x2F);
  w.U8(type).U8(254).U32(0x10000002).U8(0).U16(0).U8(0).U32(0).Str16("Riddle?");
  if (type == 3) w.Str8(argument);
  w.U16(menuId);
  return w;
}

void TextInputType(MerchantMenuStage& s, const std::string& text) {
  // Text typed right after a focus change is swallowed, as no person types
  // that fast.
  s.h.RunPasses(1, 60);
  // An event carries a short text: whole characters, 64 bytes at most.
  for (size_t at = 0; at < text.size();) {
    size_t n = 0;
    while (at + n < text.size() && n < 64) n += static_cast<uint8_t>(text[at + n]) >= 0x80 ? 2 : 1;
    Event ev;
    ev.kind = kText;
    ev.SetText(text.data() + at, n);
    ev.length = static_cast<int32_t>(n);
    s.h.Events()->PostEvent(ev);
    at += n;
  }
  s.h.RunFrame();
}

void TextInputClick(MerchantMenuStage& s, int32_t control) {
  MerchantDialogPane* d = s.Shown();
  ASSERT_NE(d, nullptr);
  Rect df, cf;
  d->GetFrame(&df);
  d->GetControl(control)->GetFrame(&cf);
  const int32_t v = df.top + (cf.top + cf.bottom) / 2, h = df.left + (cf.left + cf.right) / 2;
  // Long enough after any earlier click not to make a double click.
  s.h.RunPasses(1, 1000);
  s.h.MouseMove(v, h);
  s.h.MouseDown(v, h);
  s.h.MouseUp(v, h);
  s.h.RunFrame();
}

TEST(TextInputMenuDialog, ControlsSizeAndPlace) {
  MerchantMenuStage s;
  s.Feed(TextInputQuestion(2, 7));
  auto* d = dynamic_cast<TextInputMenuDialog*>(s.Shown());
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->FrameStyle(), 2);
  EXPECT_EQ(d->GetTitle(), "Riddle?");
  ASSERT_EQ(d->GetControlCount(), 7);
  EXPECT_EQ(d->GetControl(0)->TypeCode(), ControlPane::kPicture);
  EXPECT_NE(dynamic_cast<StaticTextControlPane*>(d->GetControl(1)), nullptr);
  EXPECT_NE(dynamic_cast<StaticTextControlPane*>(d->GetControl(2)), nullptr);
  EXPECT_EQ(d->Field(), d->GetControl(3));
  const int32_t standard[3] = {15, 24, 3};
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(static_cast<ImageButtonControlPane*>(d->GetControl(4 + i))->StandardNumber(), standard[i]) << i;
  EXPECT_EQ(d->GetFocusControl(), 3);
  EXPECT_EQ(d->GetDefaultControl(), 4);
  EXPECT_EQ(d->GetCancelControl(), 6);
  // The places of the file, one row down from where the layout keeps them;
  // the buttons below the one middle row.
  Rect field, ok;
  d->GetControl(3)->GetFrame(&field);
  d->GetControl(4)->GetFrame(&ok);
  EXPECT_EQ(field.top, gs::kNpcTopHeight + 4);
  EXPECT_EQ(ok, (Rect{gs::kNpcTopHeight + gs::kNpcRowHeight + 12, 20, gs::kNpcTopHeight + gs::kNpcRowHeight + 32, 80}));
  // As large as its pictures with one row, centred on the screen whatever
  // rectangle the creator computed.
  const int32_t height = gs::kNpcTopHeight + gs::kNpcRowHeight + gs::kNpcBottomHeight;
  Rect f;
  d->GetFrame(&f);
  EXPECT_EQ(f, (Rect{240 - height / 2, 320 - gs::kNpcWidth / 2, 240 - height / 2 + height,
                     320 - gs::kNpcWidth / 2 + gs::kNpcWidth}));
}

TEST(TextInputMenuDialog, AnswersCarryTheMenuIdTheTextAndTheArgument) {
  struct AnswerCase {
    uint8_t type;
    const char* argument;
    const char* sent;
  };
  const AnswerCase cases[] = {
      {2, "", "39 fe 10 00 00 02 12 34 03 61 62 63"},
      {3, "xy", "39 fe 10 00 00 02 12 34 02 78 79 03 61 62 63"},
      {3, "", "39 fe 10 00 00 02 12 34 00 03 61 62 63"},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.sent);
    MerchantMenuStage s;
    s.Feed(TextInputQuestion(c.type, 0x1234, c.argument));
    auto* d = dynamic_cast<TextInputMenuDialog*>(s.Shown());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetClassInfo(),
              c.type == 3 ? &ArgumentedTextInputMenuDialog::classInfo : &TextInputMenuDialog::classInfo);
    // OK waits for the first character.
    EXPECT_FALSE(d->GetControl(TextInputMenuDialog::kOkControl)->IsEnabled());
    TextInputClick(s, TextInputMenuDialog::kOkControl);
    EXPECT_TRUE(s.link.sent.empty());
    TextInputType(s, "a");
    EXPECT_TRUE(d->GetControl(TextInputMenuDialog::kOkControl)->IsEnabled());
    TextInputType(s, "bc");
    TextInputClick(s, TextInputMenuDialog::kOkControl);
    ASSERT_EQ(s.link.sent.size(), 1u);
    EXPECT_EQ(s.link.sent[0], MerchantHexBytes(c.sent));
    EXPECT_FALSE(s.SessionOpen());
  }
}

TEST(TextInputMenuDialog, ReturnKeySendsReturnButtonClicksCloseSendsNothing) {
  {
    MerchantMenuStage s;
    s.Feed(TextInputQuestion(2, 1));
    TextInputType(s, "z");
    s.h.Key(DialogPane::kKeyEnter);
    s.h.RunFrame();
    ASSERT_EQ(s.link.sent.size(), 1u);
    EXPECT_EQ(s.link.sent[0], MerchantHexBytes("39 fe 10 00 00 02 00 01 01 7a"));
    EXPECT_FALSE(s.SessionOpen());
  }
  {
    MerchantMenuStage s;
    s.Feed(TextInputQuestion(2, 1));
    TextInputType(s, "z");
    TextInputClick(s, TextInputMenuDialog::kReturnControl);
    ASSERT_EQ(s.link.sent.size(), 1u);
    EXPECT_EQ(s.link.sent[0], MerchantHexBytes("43 01 10 00 00 02"));
    EXPECT_FALSE(s.SessionOpen());
  }
  {
    MerchantMenuStage s;
    s.Feed(TextInputQuestion(3, 1, "xy"));
    TextInputType(s, "z");
    TextInputClick(s, TextInputMenuDialog::kCloseControl);
    EXPECT_TRUE(s.link.sent.empty());
    EXPECT_FALSE(s.SessionOpen());
  }
}

TEST(TextInputMenuDialog, AtMost255BytesAreTypedAndSentNeverHalfACharacter) {
  const std::string han = "\xC7\xD1";  // one double-byte character
  std::string doubles;
  for (int i = 0; i < 150; ++i) doubles += han;
  struct LimitCase {
    std::string typed;
    size_t sent;
  };
  // 300 bytes of double-byte characters stop at 127 of them; a leading
  // letter leaves room for exactly 255.
  const LimitCase cases[] = {{doubles, 254}, {"a" + doubles, 255}, {std::string(300, 'q'), 255}};
  for (const LimitCase& c : cases) {
    MerchantMenuStage s;
    s.Feed(TextInputQuestion(2, 1));
    TextInputType(s, c.typed);
    s.h.Key(DialogPane::kKeyEnter);
    s.h.RunFrame();
    ASSERT_EQ(s.link.sent.size(), 1u);
    const MerchantBytes& sent = s.link.sent[0];
    ASSERT_EQ(sent.size(), 9 + c.sent);
    EXPECT_EQ(sent[8], c.sent);
    EXPECT_EQ(std::string(sent.begin() + 9, sent.end()), c.typed.substr(0, c.sent));
  }
}

}  // namespace
