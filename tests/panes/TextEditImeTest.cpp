// The editor's side of the input method, driven the way the window drives
// it (composition and text through the input manager) and by single
// events: a Hangul syllable composed in place, a result put where the
// composition stood, focus changes, held keys, Enter, read-only editors and
// password fields, and where the caret is reported.
#include <gtest/gtest.h>

#include <string>

#include "core/Event.h"
#include "core/EventMan.h"
#include "core/InputMan.h"
#include "panes/BlackHole.h"
#include "panes/IMECandidatePane.h"
#include "panes/ScreenPane.h"
#include "panes/TextEditPane.h"
#include "platform/Window.h"
#include "support/PaneHarness.h"
#include "support/TextEditInvariants.h"

namespace {

// CP949 bytes of the jamo and syllables typed below.
const std::string kImeH = "\xA4\xBE";     // ㅎ
const std::string kImeHa = "\xC7\xCF";    // 하
const std::string kImeHan = "\xC7\xD1";   // 한

// An editor at (v 100, h 50) under the root, registered for input, and the
// candidate list.
struct ImeStage {
  PaneHarness h;
  IMECandidatePane* list = new IMECandidatePane;
  TextEditPane* e;
  explicit ImeStage(uint32_t flags = 0) : e(new TextEditPane(200, 40, 200, 40, 0x1F, 0, 0, 0, flags)) {
    h.Add(e, Rect{100, 50, 140, 250});
    e->RegisterInput(nullptr, h.Root());
  }
  ~ImeStage() {
    BlackHole::DestroyPaneNow(e);
    BlackHole::DestroyPaneNow(list);
  }
  void Window(plat::WindowEventKind kind, const std::string& text) {
    plat::WindowEvent w;
    w.kind = kind;
    w.text = text;
    h.Input()->HandleWindowEvent(w);
  }
  void Composing(const std::string& text) { Window(plat::WindowEventKind::TextEditing, text); }
  void Committed(const std::string& text) { Window(plat::WindowEventKind::TextInput, text); }
  void Post(int8_t kind, const std::string& text = "", uint32_t fromIme = 1) {
    Event ev;
    ev.kind = kind;
    ev.SetText(text.data(), text.size());
    ev.length = static_cast<int32_t>(text.size());
    ev.fromIme = fromIme;
    ev.isComposition = kind == kCompositionString;
    h.Events()->PostEvent(ev);
  }
  void KeyEvent(int8_t kind, uint8_t key, uint32_t composing) {
    Event ev;
    ev.kind = kind;
    ev.keyCode = key;
    ev.composing = composing;
    h.Events()->PostEvent(ev);
  }
  std::pair<int, int> Sel() const {
    int16_t a = 0, b = 0;
    e->GetSelection(&a, &b);
    return {a, b};
  }
};

TEST(TextEditIme, HangulSyllableComposedInPlace) {
  ImeStage s;
  s.e->InsertText("ab");
  s.Composing(kImeH);
  EXPECT_TRUE(s.e->IsComposing());
  EXPECT_EQ(s.h.Input()->GetTextEditPane(), s.e);
  EXPECT_EQ(s.e->GetString(), "ab" + kImeH);
  EXPECT_EQ(s.Sel(), std::make_pair(2, 4));  // shown selected at the caret
  s.Composing(kImeHa);
  s.Composing(kImeHan);
  EXPECT_EQ(s.e->GetString(), "ab" + kImeHan);
  EXPECT_EQ(s.Sel(), std::make_pair(2, 4));
  s.Committed(kImeHan);
  EXPECT_FALSE(s.e->IsComposing());
  EXPECT_EQ(s.e->GetString(), "ab" + kImeHan);
  EXPECT_EQ(s.Sel(), std::make_pair(4, 4));
  // The next syllable goes after it.
  s.Composing(kImeHa);
  s.Committed(kImeHa);
  EXPECT_EQ(s.e->GetString(), "ab" + kImeHan + kImeHa);
  EXPECT_EQ(s.Sel(), std::make_pair(6, 6));
  EXPECT_EQ(CheckTextEditInvariants(*s.e), "");
}

TEST(TextEditIme, ResultAfterTheEndGoesWhereTheCompositionStood) {
  ImeStage s;
  s.e->InsertText("ab");
  s.e->SetSelection(1, 1);
  s.Post(kCompositionStart);
  s.Post(kCompositionString, kImeHa);
  EXPECT_EQ(s.e->GetString(), "a" + kImeHa + "b");
  s.Post(kCompositionEnd);
  EXPECT_EQ(s.e->GetString(), "ab");
  EXPECT_EQ(s.e->ResultStart(), 1);
  s.Post(kText, kImeHan);
  EXPECT_EQ(s.e->GetString(), "a" + kImeHan + "b");
  EXPECT_EQ(s.Sel(), std::make_pair(3, 3));
  EXPECT_EQ(s.e->ResultStart(), -1);
  // A typed character while composing is declined; one after it is taken.
  s.Post(kCompositionStart);
  s.Post(kText, "z", 0);
  EXPECT_EQ(s.e->GetString(), "a" + kImeHan + "b");
  s.Post(kCompositionEnd);
  s.Post(kText, "z", 0);
  EXPECT_EQ(s.e->GetString(), "a" + kImeHan + "zb");
}

TEST(TextEditIme, FocusChangeEndsTheComposition) {
  ImeStage s;
  TextEditPane* other = new TextEditPane(100, 20, 100, 20, 0x1F, 0, 0, 0, 0);
  s.h.Add(other, Rect{200, 0, 220, 100});
  s.Composing(kImeH);
  const uint8_t block[] = {36, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0,
                           28, 0, 0, 0, 0xC7, 0xD1, 0, 0, 0, 0, 0, 0};
  Event list;
  list.kind = kCandidateList;
  list.candidates = const_cast<uint8_t*>(block);
  list.candidateBytes = sizeof block;
  EXPECT_TRUE(s.list->OnImeEvent(list));
  list.candidates = nullptr;
  EXPECT_TRUE(s.list->IsListShown());
  EXPECT_TRUE(s.list->IsInTree());
  s.h.Input()->SetTextEditPane(other);
  EXPECT_FALSE(s.e->IsComposing());
  EXPECT_FALSE(s.list->IsListShown());
  EXPECT_FALSE(s.list->IsInTree());
  EXPECT_EQ(s.list->CaretH(), -1);
  // A composition string that still arrives is declined by the first editor.
  Event ev;
  ev.kind = kCompositionString;
  ev.SetText(kImeHa.data(), kImeHa.size());
  ev.length = 2;
  EXPECT_FALSE(s.e->OnContentKeyEvent(ev));
  BlackHole::DestroyPaneNow(other);
}

TEST(TextEditIme, HeldKeysAndEnter) {
  ImeStage s;
  s.e->InsertText("abc");
  s.KeyEvent(kKeyDown, 8, 1);  // Backspace while composing: held
  EXPECT_EQ(s.e->GetString(), "abc");
  EXPECT_TRUE(s.e->IsKeyPending());
  s.KeyEvent(kImeKey, 9, 0);  // another key handed back: ignored
  EXPECT_EQ(s.e->GetString(), "abc");
  s.KeyEvent(kKeyDown, 8, 1);
  s.KeyEvent(kImeKey, 8, 0);  // handed back: takes effect
  EXPECT_EQ(s.e->GetString(), "ab");
  s.KeyEvent(kKeyDown, 0x80, 1);
  s.KeyEvent(kImeKey, 0x80, 0);  // a handed-back Left does not move
  EXPECT_EQ(s.Sel(), std::make_pair(2, 2));
  // Enter held while composing, then handed back.
  s.KeyEvent(kKeyDown, 13, 1);
  EXPECT_EQ(s.e->GetString(), "ab");
  s.KeyEvent(kImeKey, 13, 0);
  EXPECT_EQ(s.e->GetString(), "ab\r");
  // Through the window: the syllable is committed before Enter arrives.
  s.Composing(kImeHan);
  s.Committed(kImeHan);
  s.h.ScanDown(0x1C);
  s.h.ScanUp(0x1C);
  EXPECT_EQ(s.e->GetString(), "ab\r" + kImeHan + "\r");
}

TEST(TextEditIme, ReadOnlyAndPasswordFieldsRefuseTheInputMethod) {
  ImeStage readOnly(TextEditPane::kReadOnly);
  EXPECT_FALSE(readOnly.e->WantsImeInput());
  readOnly.Composing(kImeH);
  EXPECT_FALSE(readOnly.e->IsComposing());
  EXPECT_EQ(readOnly.h.Input()->GetTextEditPane(), nullptr);
  EXPECT_EQ(readOnly.e->GetString(), "");

  ImeStage password;
  password.e->SetPassword(1);
  EXPECT_FALSE(password.e->WantsImeInput());
  password.Post(kCompositionStart);
  EXPECT_EQ(password.h.Input()->GetTextEditPane(), password.e);  // the focus, not the composition
  EXPECT_FALSE(password.e->IsComposing());
  password.Post(kCompositionString, kImeHa);
  password.Post(kText, kImeHan);
  password.Post(kText, "q", 0);
  password.Post(kCompositionEnd);
  EXPECT_EQ(password.e->GetString(), "");
  password.KeyEvent(kKeyDown, 'p', 0);
  EXPECT_EQ(password.e->GetString(), "p");
}

TEST(TextEditIme, CaretReportedAtItsScreenPlace) {
  ImeStage s;
  s.e->InsertText("ab");
  s.Post(kCompositionStart);
  // Two cells into the editor at (v 100, h 50).
  EXPECT_EQ(s.list->CaretH(), 50 + 2 * TextEditPane::kCellWidth);
  EXPECT_EQ(s.list->CaretV(), 100);
  s.Post(kCompositionEnd);
  EXPECT_EQ(s.list->CaretH(), -1);
  EXPECT_EQ(s.list->CaretV(), -1);
}

}  // namespace
