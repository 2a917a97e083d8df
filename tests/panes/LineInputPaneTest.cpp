// Text boxes, text lines and input lines: the prompt's width, submitting and
// closing, the single-key, argument and number variants, Hangul or Latin
// input on opening, and the keyboard focus handed between editors.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/Edition.h"
#include "core/Event.h"
#include "core/EventMan.h"
#include "core/InputMan.h"
#include "core/KeyboardMan.h"
#include "panes/BlackHole.h"
#include "panes/LineInputPane.h"
#include "panes/ScreenPane.h"
#include "panes/TextBoxPane.h"
#include "panes/TextEditPane.h"
#include "panes/TextLinePane.h"
#include "platform/Clock.h"
#include "platform/Headless.h"
#include "platform/Window.h"
#include "support/PaneHarness.h"
#include "support/SdlDummyWindow.h"
#include "support/SdlImeSteps.h"

namespace {

template <class Base>
class SubmitCounting : public Base {
 public:
  SubmitCounting(const char* prompt = nullptr) : Base(120, 14, 0x1F, 0, prompt) {}
  void Submit() override {
    ++submits;
    char buf[64];
    this->GetText(buf, 63);
    submitted = buf;
    Base::Submit();
  }
  int submits = 0;
  std::string submitted;
};

class EndCountingEditor : public TextEditPane {
 public:
  EndCountingEditor() : TextEditPane(60, 14, 60, 14, 0x1F, 0, 0, 0, 0) {}
  void EndImeInput() override {
    ++ended;
    TextEditPane::EndImeInput();
  }
  int ended = 0;
};

struct LineInputStage {
  PaneHarness h;
  KeyboardMan keyboard;
  LineInputStage() { plat::AdvanceFakeClock(100); }
  // Attached and registered as the game's creators do; text typed after
  // the suppression window.
  template <class T>
  T* Open(T* line) {
    h.Add(line, Rect{300, 10, 314, 130});
    line->RegisterInput(nullptr, h.Root());
    plat::AdvanceFakeClock(60);
    return line;
  }
  void Type(const char* text) {
    Event ev;
    ev.kind = kText;
    ev.SetText(text, std::char_traits<char>::length(text));
    ev.length = static_cast<int32_t>(std::char_traits<char>::length(text));
    h.Events()->PostEvent(ev);
  }
};

TEST(LineInput, PromptTakesSixPixelsACharacterAndTheEditorTheRest) {
  LineInputStage s;
  auto* line = s.Open(new LineInputPane(120, 14, 0x1F, 0, "Name"));
  Rect prompt, editor;
  line->Prompt()->GetFrame(&prompt);
  line->Editor()->GetFrame(&editor);
  // The prompt's box keeps one column past its text, so that it never
  // scrolls to the caret after the last letter and cuts the first.
  EXPECT_EQ(prompt, (Rect{0, 0, 14, 25}));
  EXPECT_EQ(editor.left, 24);
  EXPECT_EQ(editor.right, 120);
  EXPECT_EQ(line->Prompt()->GetString(), "Name");
  Rect view, text;
  line->Prompt()->GetViewRect(&view);
  line->Prompt()->GetTextRect(&text);
  EXPECT_EQ(text.left, view.left) << "the prompt's text was scrolled";
  EXPECT_FALSE(line->Prompt()->WantsImeInput());
  EXPECT_EQ(s.h.Input()->GetTextEditPane(), line->Editor());
  BlackHole::DestroyPaneNow(line);
  EXPECT_EQ(s.h.Input()->GetTextEditPane(), nullptr);
}

TEST(LineInput, EnterSubmitsAndClosesEscapeOnlyCloses) {
  LineInputStage s;
  auto* line = s.Open(new SubmitCounting<LineInputPane>());
  s.Type("hi 가");
  s.h.Key(13);
  EXPECT_EQ(line->submits, 1);
  EXPECT_EQ(line->submitted, "hi 가");
  EXPECT_FALSE(line->IsAlive());
  EXPECT_EQ(s.h.Input()->GetTextEditPane(), nullptr);
  s.h.RunPasses(1);  // deleted by the bin

  auto* quiet = s.Open(new SubmitCounting<LineInputPane>());
  s.h.Key(27);
  EXPECT_FALSE(quiet->IsAlive());
  s.h.RunPasses(1);

  // Enter while the input method composes does not submit yet; the key
  // handed back does.
  auto* composing = s.Open(new SubmitCounting<LineInputPane>());
  Event key;
  key.kind = kKeyDown;
  key.keyCode = 13;
  key.composing = 1;
  s.h.Events()->PostEvent(key);
  EXPECT_EQ(composing->submits, 0);
  key.kind = kImeKey;
  key.composing = 0;
  s.h.Events()->PostEvent(key);
  EXPECT_EQ(composing->submits, 1);
  s.h.RunPasses(1);
}

TEST(LineInput, NumberLineReadsLeadingDigitsAndSaturates) {
  EXPECT_EQ(NumLineInputPane::ParseNumber("12a3", 4), 12);
  EXPECT_EQ(NumLineInputPane::ParseNumber("99999999999", 11), INT32_MAX);
  EXPECT_EQ(NumLineInputPane::ParseNumber("", 0), 0);
  LineInputStage s;
  int32_t got = -1;
  auto* line = s.Open(new NumLineInputPane(120, 14, 0x1F, 0, nullptr));
  line->SetValueCallback([&](int32_t v) { got = v; });
  s.Type("1");
  s.Type("a");  // refused by the filter
  s.Type("2");
  s.h.Key('x');
  s.h.Key(27);  // refused: only Enter closes
  EXPECT_TRUE(line->IsAlive());
  s.h.Key(13);
  EXPECT_EQ(got, 12);
  s.h.RunPasses(1);
  // Without a callback it still closes.
  auto* bare = s.Open(new NumLineInputPane(120, 14, 0x1F, 0, nullptr));
  bare->Editor()->InsertText("12a3");
  s.h.Key(13);
  EXPECT_FALSE(bare->IsAlive());
  s.h.RunPasses(1);
}

TEST(LineInput, ArgumentLineTakesTheFilterCommaAndSpaceAndIgnoresEscape) {
  LineInputStage s;
  auto* line = s.Open(new SubmitCounting<ArgsLineInputPane>());
  for (const char* t : {"1", "a", ",", " ", "2", "가"}) s.Type(t);
  s.h.Key(27);
  EXPECT_TRUE(line->IsAlive());
  s.h.Key(13);
  EXPECT_EQ(line->submitted, "1, 2");
  s.h.RunPasses(1);
}

TEST(LineInput, SingleKeyLineTypesSubmitsAndClosesOnTheFirstKey) {
  LineInputStage s;
  auto* line = s.Open(new SubmitCounting<CharInputPane>());
  EXPECT_TRUE(s.keyboard.IsLatinMode());
  s.h.Key('q');
  EXPECT_EQ(line->submitted, "q");
  EXPECT_FALSE(line->IsAlive());
  s.h.RunPasses(1);
  auto* escaped = s.Open(new SubmitCounting<CharInputPane>());
  s.h.Key(27);
  EXPECT_EQ(escaped->submits, 0);
  EXPECT_FALSE(escaped->IsAlive());
  s.h.RunPasses(1);
  // An ordinary line asks for Hangul input.
  auto* plain = s.Open(new LineInputPane(120, 14, 0x1F, 0, nullptr));
  EXPECT_FALSE(s.keyboard.IsLatinMode());
  BlackHole::DestroyPaneNow(plain);
}

TEST(LineInput, PasteKeyIsRefusedWhereTheEditionDoesNotAllowIt) {
  LineInputStage s;
  const int32_t old = GetEditionCode();
  SetEditionCode(0);
  auto* line = s.Open(new LineInputPane(120, 14, 0x1F, 0, nullptr));
  plat::HeadlessSetClipboardText("pasted");
  Event ev;
  ev.kind = kKeyDown;
  ev.keyCode = 'v';
  ev.modifiers = kModCtrl;
  EXPECT_TRUE(line->OnKeyEvent(ev));  // taken, but the edition refuses the paste
  EXPECT_EQ(line->GetTextLength(), 0);
  SetEditionCode(1);
  EXPECT_TRUE(line->OnKeyEvent(ev));
  EXPECT_EQ(line->GetTextLength(), 6);
  SetEditionCode(old);
  BlackHole::DestroyPaneNow(line);
}

TEST(TextBoxAndLine, NeverTakeInputOrTheFocus) {
  PaneHarness h;
  auto* box = new TextBoxPane(60, 12, 1, 0x1F, 0, "label");
  auto* line = new TextLinePane(60, 12, 0x1F);
  h.Add(box, Rect{0, 0, 12, 60});
  h.Add(line, Rect{20, 0, 32, 60});
  box->RegisterInput(nullptr, h.Root());
  line->RegisterInput(nullptr, h.Root());
  line->SetText("first");
  line->SetText("second");
  EXPECT_EQ(line->GetString(), "second");
  EXPECT_EQ(line->GetKeptText(), "second");
  EXPECT_EQ(line->GetCopyMode(), 1);
  h.Key('a');
  h.Key(8);
  h.MouseDown(5, 5);
  h.MouseUp(5, 5);
  EXPECT_EQ(box->GetString(), "label");
  EXPECT_EQ(line->GetString(), "second");
  EXPECT_FALSE(box->WantsImeInput());
  EXPECT_FALSE(line->WantsImeInput());
  EXPECT_TRUE(box->GetFlags() & TextEditPane::kReadOnly);
  BlackHole::DestroyPaneNow(box);
  BlackHole::DestroyPaneNow(line);
}

TEST(TextEditFocus, ANewEditorEndsTheOldOnesInputUnlessItIsGone) {
  PaneHarness h;
  auto* a = new EndCountingEditor();
  auto* b = new EndCountingEditor();
  h.Add(a, Rect{0, 0, 14, 60});
  h.Add(b, Rect{20, 0, 34, 60});
  InputMan* input = h.Input();
  input->SetTextEditPane(a);
  input->SetTextEditPane(b);
  EXPECT_EQ(a->ended, 1);
  EXPECT_EQ(input->SwapEditFlag(0), 0u);  // b is no password field
  b->SetPassword(1);
  input->SetTextEditPane(a);
  input->SetTextEditPane(b);
  EXPECT_EQ(input->SwapEditFlag(0), 1u);
  // The focused editor thrown away: the next one does not call into it.
  h.Bin()->ThrowPane(b);
  auto* c = new EndCountingEditor();
  h.Add(c, Rect{40, 0, 54, 60});
  input->SetTextEditPane(c);
  EXPECT_EQ(b->ended, 1);  // only the hand-over before it was thrown
  h.RunPasses(1);
  EXPECT_EQ(input->GetTextEditPane(), c);
  BlackHole::DestroyPaneNow(c);
  EXPECT_EQ(input->GetTextEditPane(), nullptr);
  BlackHole::DestroyPaneNow(a);
}

// The say line typed through the system's Hangul input method, in the order
// SDL hands the events over: the Space and Enter that end a syllable come
// before the syllable they commit, yet the line reads and sends in typing
// order.
TEST(LineInput, HangulFromTheSystemInputMethodTakesSpacesAndSends) {
  LineInputStage s;
  SdlDummyWindow window;  // closed before the stage ends, which is headless
  ASSERT_TRUE(window.Opened()) << window.Error();
  auto* line = s.Open(new SubmitCounting<LineInputPane>());
  plat::StartTextInput(0, 0, 120, 14);
  auto feed = [&](const std::vector<SdlImeStep>& steps) {
    PushSdlImeSteps(steps);
    plat::WindowEvent e;
    while (plat::PollWindowEvent(&e)) s.h.Input()->HandleWindowEvent(e);
  };
  feed({SdlEditing("ㅎ"), SdlEditing("하"), SdlEditing("한")});
  EXPECT_EQ(line->Editor()->GetString(), "한");
  feed({SdlKeyDown(kSdlSpace), SdlText(" "), SdlEditing(""), SdlText("한"), SdlEditing(""), SdlEditing(""),
        SdlKeyUp(kSdlSpace)});
  EXPECT_EQ(line->Editor()->GetString(), "한 ");
  feed({SdlEditing("ㄱ"), SdlEditing("그"), SdlEditing("글")});
  EXPECT_EQ(line->Editor()->GetString(), "한 글");
  EXPECT_EQ(line->submits, 0);
  feed({SdlKeyDown(kSdlReturn), SdlEditing(""), SdlText("글"), SdlEditing(""), SdlEditing(""), SdlKeyUp(kSdlReturn)});
  EXPECT_EQ(line->submits, 1);
  EXPECT_EQ(line->submitted, "한 글");
}

}  // namespace
