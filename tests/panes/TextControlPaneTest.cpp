// Text controls: the captions of text buttons, the text field with its
// editor, focus and text access, the static texts, and the quantity dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Event.h"
#include "core/EventMan.h"
#include "core/InputMan.h"
#include "panes/BlackHole.h"
#include "panes/DialogPane.h"
#include "panes/GUI.h"
#include "panes/QuantityInputDialogPane.h"
#include "panes/ScreenPane.h"
#include "panes/TextBoxPane.h"
#include "panes/TextButtonControlPane.h"
#include "panes/TextEditControlPane.h"
#include "panes/TextEditPane.h"
#include "platform/Clock.h"
#include "support/PaneHarness.h"

namespace {

// Records every control event as an (index, code) pair instead of acting on it.
class TextControlDialog : public DialogPane {
 public:
  TextControlDialog() : DialogPane("text", 1, 0) {}
  void OnControlEvent(int32_t index, int32_t code) override { reports.push_back({index, code}); }
  std::vector<std::pair<int32_t, int32_t>> reports;
};

// Reads a pane's frame by value, for comparing in one expression.
Rect FrameOfPane(const Pane* p) {
  Rect f;
  p->GetFrame(&f);
  return f;
}

// A ten-character caption in a 20-by-100 button. State 7 shifts the caption box by one in both
// coordinates and state 6 puts it back. Disabling and enabling switch the text colour between 26
// and 31.
TEST(TextButtonControl, CaptionIsCentredAndMovesWhenPressed) {
  PaneHarness h;
  const Rect r{0, 0, 20, 100};
  auto* b = new TextButtonControlPane("0123456789", &r);
  EXPECT_EQ(FrameOfPane(b->CaptionBox()), (Rect{4, 20, 16, 81}));
  b->SetState(7);
  EXPECT_EQ(FrameOfPane(b->CaptionBox()), (Rect{5, 21, 17, 82}));
  b->SetState(6);
  EXPECT_EQ(FrameOfPane(b->CaptionBox()), (Rect{4, 20, 16, 81}));
  b->Disable();
  EXPECT_EQ(b->CaptionBox()->GetTextColor(), 26u);
  b->Enable();
  EXPECT_EQ(b->CaptionBox()->GetTextColor(), 31u);
  char text[8];
  // A limit of 4 copies four characters, returns 4, and still terminates the string; `text` holds
  // 8 bytes, so the terminator fits.
  EXPECT_EQ(b->GetCaption(text, 4), 4);
  EXPECT_STREQ(text, "0123");
  // Wider than the button: cut to its bounds.
  EXPECT_EQ(ButtonCaption::CaptionRect(30, Rect{0, 0, 20, 100}), (Rect{4, 0, 16, 100}));

  auto* d = new TextControlDialog;
  d->AddControl(b);
  h.Add(d, Rect{0, 0, 50, 200});
  // Adding the button to a dialog keeps the caption box parented to the button itself.
  EXPECT_EQ(b->CaptionBox()->GetParent(), b);
  h.RunFrame();
  // The dialog is destroyed at once rather than on a later bin pass.
  BlackHole::DestroyPaneNow(d);
}

// The image choice switches at a width of 300: a width of 299 gets btn220.epf, and 300 gets
// buttonex.epf.
TEST(TextButtonControl, WideButtonPicksItsPictureByWidth) {
  PaneHarness h;
  const Rect narrow{0, 0, 24, 299}, wide{0, 0, 24, 300};
  TextButtonExControlPane a("Buy", &narrow), b("Sell", &wide);
  EXPECT_STREQ(a.ImageName(), "btn220.epf");
  EXPECT_STREQ(b.ImageName(), "buttonex.epf");
}

TEST(TextEditControl, FieldGeometryFocusAndText) {
  PaneHarness h;
  auto* d = new TextControlDialog;
  const Rect r{10, 10, 50, 210};  // 200 x 40
  auto* field = new TextEditControlPane("hello", 0, 1, 31, &r, 0, 1);
  const Rect other{60, 10, 80, 100};
  auto* second = new TextEditControlPane(nullptr, 1, 1, 0, &other, 0, 0);
  d->AddControl(field);
  d->AddControl(second);
  h.Add(d, Rect{0, 0, 100, 300});
  d->RegisterInput(nullptr, h.Root());
  h.RunFrame();
  TextEditPane* e = field->Editor();
  ASSERT_NE(e, nullptr);
  Rect textRect;
  e->GetTextRect(&textRect);
  EXPECT_EQ(textRect.Width(), 184);
  // The editor is inset by 2 on every side of the 40-by-200 field, giving {2, 2, 38, 198}, and its
  // text rectangle is 184 wide.
  EXPECT_EQ(FrameOfPane(e), (Rect{2, 2, 38, 198}));
  EXPECT_EQ(e->GetParent(), field);
  EXPECT_EQ(field->TypeCode(), 3);
  // A hit test at the origin returns 9 for this field.
  EXPECT_EQ(field->HitTest(Point{}), 9);
  EXPECT_TRUE(field->IsFocusable());
  EXPECT_FALSE(field->WantsImeInput());  // read-only until focused

  // Editable exactly while focused; select all on focus, collapse to the end.
  field->SetSelectAllOnFocus(1);
  d->SetFocusControl(0);
  EXPECT_TRUE(field->WantsImeInput());
  int16_t a = -1, b = -1;
  e->GetSelection(&a, &b);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 5);
  // Focusing also makes this editor the input manager's current text target.
  EXPECT_EQ(h.Input()->GetTextEditPane(), static_cast<InputMan::Editor*>(e));
  // Moving focus to the second field collapses the first field's selection to the end of "hello"
  // (5, 5) and makes it read-only again.
  d->SetFocusControl(1);
  e->GetSelection(&a, &b);
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 5);
  EXPECT_FALSE(field->WantsImeInput());

  // Typing through the dialog reaches the focused field, once the text
  // suppressed after the focus change has passed.
  h.RunPasses(1, 60);
  // The posted character is routed through the event manager to the focused second field, which
  // then holds exactly "x".
  h.Events()->PostChar('x', plat::TickCount());
  char text[16];
  EXPECT_EQ(second->GetText(text, 15), 1);
  EXPECT_STREQ(text, "x");

  // GetText never halves a double-byte character.
  field->ClearText();
  EXPECT_TRUE(field->IsEmpty());
  e->InsertText("ab\xB0\xA1\xB3\xAA");  // two letters, two double-byte characters
  // With a limit of 5, the two letters and the first double-byte character take 4 bytes. The next
  // character would need bytes 5 and 6, so it is left out whole and 4 is returned. A limit of 6
  // fits all six bytes, and a limit of 0 yields an empty string.
  EXPECT_EQ(field->GetText(text, 5), 4);
  EXPECT_STREQ(text, "ab\xB0\xA1");
  EXPECT_EQ(field->GetText(text, 6), 6);
  EXPECT_EQ(field->GetText(text, 0), 0);
  EXPECT_STREQ(text, "");
  // Password mode and the length limit are forwarded to the editor, as the editor's own getters
  // confirm.
  field->SetPasswordMode();
  EXPECT_TRUE(e->IsPassword());
  field->SetMaxLength(3);
  EXPECT_EQ(e->GetMaxLength(), 3);
  BlackHole::DestroyPaneNow(d);
}

TEST(StaticTextControl, TypesAndReadOnlyText) {
  PaneHarness h;
  const Rect r{0, 0, 30, 120};
  // When the seventh argument is 0, the control reports type 4, cannot take focus, is never
  // composed, and declines a left press. Its editor fills the whole 30-by-120 rectangle even with
  // no text.
  StaticTextControlPane empty(nullptr, 1, 255, 0, &r, 0, 4, -1);
  EXPECT_EQ(empty.TypeCode(), 4);
  EXPECT_FALSE(empty.IsFocusable());
  EXPECT_EQ(empty.GetCopyMode(), Pane::kNeverComposed);
  ASSERT_NE(empty.Editor(), nullptr);
  EXPECT_EQ(empty.Editor()->GetTextLength(), 0);
  EXPECT_EQ(FrameOfPane(empty.Editor()), (Rect{0, 0, 30, 120}));
  Event e;
  e.kind = kLeftDown;
  EXPECT_FALSE(empty.OnMouseEvent(e));

  StaticTextControlPane label("Price", 1, 255, 0, &r, 0, 4, 15);
  EXPECT_EQ(label.Editor()->GetString(), "Price");
  // SetText replaces the editor's string, and Text() reads back the same value.
  label.SetText("Cost");
  EXPECT_EQ(label.Editor()->GetString(), "Cost");
  EXPECT_EQ(label.Text(), "Cost");
  // When the seventh argument is 1, the same control reports type 3 and becomes focusable.
  StaticTextControlPane selectable("Pick", 1, 255, 0, &r, 1, 4, -1);
  EXPECT_EQ(selectable.TypeCode(), 3);
  EXPECT_TRUE(selectable.IsFocusable());

  // Unlike the text field with select-all, this control stays read-only when focused and leaves
  // its selection collapsed at 0.
  StaticTextControlPane2 fixed("Fixed", 0, 1, 31, &r, 0, 0);
  fixed.GainFocus();
  EXPECT_FALSE(fixed.WantsImeInput());
  int16_t a = -1, b = -1;
  fixed.Editor()->GetSelection(&a, &b);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
}

// ---- The quantity dialog ---------------------------------------------------

class QuantityOwner : public RecordingPane {
 public:
  // Stores each timer as an Answer. `b` is cast through intptr_t first, so a negative extra such
  // as -9 comes back as -9.
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override {
    answers.push_back({id, static_cast<int32_t>(a), static_cast<int32_t>(static_cast<intptr_t>(b))});
    return true;
  }
  struct Answer {
    uint32_t id;
    int32_t value, extra;
    // The defaulted comparison lets whole vectors of answers be checked with EXPECT_EQ.
    bool operator==(const Answer&) const = default;
  };
  std::vector<Answer> answers;
};

// Only the first run of ASCII digits counts. A minus sign and any later runs are ignored, bytes
// before the digits are skipped, no digits means not found, and values past INT32_MAX, even by one
// (2147483648), clamp to INT32_MAX.
TEST(QuantityInputDialog, ReadsTheFirstRunOfDigits) {
  struct ReadCase {
    const char* text;
    bool found;
    int32_t value;
  };
  const ReadCase cases[] = {
      {"12", true, 12},
      {"abc5 xyz", true, 5},
      {"-3", true, 3},
      {"10 20", true, 10},
      {"", false, 0},
      {"letters", false, 0},
      {"\xB0\xA1"
       "7",
       true, 7},
      {"1234567890123456789012345678901234567890", true, INT32_MAX},
      {"2147483647", true, INT32_MAX},
      {"2147483648", true, INT32_MAX},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.text);
    int32_t v = -1;
    EXPECT_EQ(QuantityInputDialogPane::ReadQuantity(c.text, &v), c.found);
    if (c.found) {
      EXPECT_EQ(v, c.value);
    }
  }
}

// Each stage owns its harness and a GUI. The owner pane is added under the root so that dialogs
// have somewhere to deliver their answer.
class QuantityStage {
 public:
  QuantityStage() {
    owner = new QuantityOwner;
    h.Add(owner, Rect{0, 0, 10, 10});
  }
  // Only `gui` is deleted by hand; the harness and the owner it holds go with the member
  // destructors.
  ~QuantityStage() { delete gui; }
  QuantityInputDialogPane* Open(const char* prompt = "How many?") {
    // 0x55 and -9 come back unchanged as the id and extra of the owner's Answer.
    auto* q = new QuantityInputDialogPane(prompt, owner, 0x55, -9);
    h.RunFrame();
    h.RunPasses(1, 60);  // past the text suppressed by the first focus
    return q;
  }
  void Type(const char* text) {
    // Each character is posted with the current tick, so it takes the same route as typed input to
    // the focused field.
    for (const char* p = text; *p; ++p) h.Events()->PostChar(*p, plat::TickCount());
  }
  PaneHarness h;
  GUI* gui = new GUI;
  QuantityOwner* owner = nullptr;
};

TEST(QuantityInputDialog, LayoutFocusAndPlace) {
  QuantityStage s;
  QuantityInputDialogPane* q = s.Open();
  EXPECT_EQ(q->GetParent(), s.h.Root());  // no back pane yet
  EXPECT_TRUE(q->IsRegisteredForInput());
  // "Noname" {0, 0, 110, 240}: 100 down, centred on the screen.
  EXPECT_EQ(FrameOfPane(q), (Rect{100, 200, 210, 440}));
  // Four controls: OK at 0 is the default, Cancel at 1 is the cancel control, the prompt is at 2,
  // and the focused field is kField.
  EXPECT_EQ(q->GetControlCount(), 4);
  EXPECT_EQ(q->GetFocusControl(), QuantityInputDialogPane::kField);
  EXPECT_EQ(q->GetDefaultControl(), 0);
  EXPECT_EQ(q->GetCancelControl(), 1);
  EXPECT_EQ(q->GetTitle(), "Quantity");
  EXPECT_EQ(q->GetBackgroundName(), "DlgBack.epf");
  // "Text" {16, 20, 30, 220}: the prompt centred, a long one widened right.
  EXPECT_EQ(FrameOfPane(q->GetControl(2)), (Rect{16, 120 - 27, 30, 220}));
  auto* longer = new QuantityInputDialogPane(std::string(40, 'p').c_str(), nullptr, 1, 0);
  // A 40-character prompt is widened to span the whole 240-wide dialog.
  EXPECT_EQ(FrameOfPane(longer->GetControl(2)), (Rect{16, 0, 30, 240}));
  EXPECT_EQ(FrameOfPane(q->GetControl(3)), (Rect{40, 60, 58, 180}));
}

// The typed text is read as in ReadQuantity. OK closes the dialog at once, and the owner's answer
// arrives only after passes run. Text with no digits sends nothing.
TEST(QuantityInputDialog, OkHandsTheNumberToTheOwner) {
  struct TypedCase {
    const char* typed;
    std::vector<QuantityOwner::Answer> answers;
  };
  const TypedCase cases[] = {
      {"12", {{0x55, 12, -9}}},
      {"abc5 xyz", {{0x55, 5, -9}}},
      {"-3", {{0x55, 3, -9}}},
      {"10 20", {{0x55, 10, -9}}},
      {"", {}},
      {"1234567890123456789012345678901234567890", {{0x55, INT32_MAX, -9}}},
  };
  for (const TypedCase& c : cases) {
    SCOPED_TRACE(c.typed);
    QuantityStage s;
    QuantityInputDialogPane* q = s.Open();
    s.Type(c.typed);
    s.h.Key(0x0D);  // Enter: OK
    EXPECT_FALSE(q->IsInTree());
    EXPECT_TRUE(s.owner->answers.empty());  // the answer comes by timer
    s.h.RunPasses(2);
    EXPECT_EQ(s.owner->answers, c.answers);
  }
}

// Each way closes the dialog without answering: a cancel control event, Escape (0x1B), and a right
// press.
TEST(QuantityInputDialog, CancelEscapeAndRightPressSendNothing) {
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    QuantityStage s;
    QuantityInputDialogPane* q = s.Open();
    s.Type("42");
    if (way == 0) {
      q->OnControlEvent(1, 7);
    } else if (way == 1) {
      s.h.Key(0x1B);
    } else {
      s.h.MouseMove(150, 300);
      s.h.MouseDown(150, 300, false);
    }
    EXPECT_FALSE(q->IsInTree());
    s.h.RunPasses(2);
    EXPECT_TRUE(s.owner->answers.empty());
  }
}

// Once the owner is destroyed, the dialog's Owner() reads null, so OK closes the dialog without
// arming a timer on the freed pane.
TEST(QuantityInputDialog, OwnerGoneBeforeOkArmsNothing) {
  QuantityStage s;
  QuantityInputDialogPane* q = s.Open();
  s.Type("7");
  BlackHole::DestroyPaneNow(s.owner);
  s.owner = nullptr;
  EXPECT_EQ(q->Owner(), nullptr);
  s.h.Key(0x0D);
  EXPECT_FALSE(q->IsInTree());
  s.h.RunPasses(2);  // nothing may touch the freed owner (ASan watches)
}

}  // namespace
