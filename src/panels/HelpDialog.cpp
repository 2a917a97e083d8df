// The key help dialog and its table.
#include "panels/HelpDialog.h"

#include <cstring>

#include "panels/PanelSupport.h"
#include "panes/ButtonControlPane.h"
#include "panes/ScrollableControlPane.h"
#include "panes/TextEditControlPane.h"
#include "panes/TextEditPane.h"

const ClassInfo HelpDialog::classInfo(nullptr, &DialogPane::classInfo);

namespace {

// One help line: the label is placed at the start and the keys at the end.
struct HelpEntry {
  const char* label;
  const char* keys;
};

// The label and the keys of each line; the first is where to ask for help.
constexpr HelpEntry kHelpEntries[HelpDialog::kLineCount] = {
    {"문의", "README.md"},
    {"도움말", "F1"},
    {"말하기", "ENTER, '"},
    {"귓속말하기", "\""},
    {"외치기", "!"},
    {"이동", "방향키, 마우스 오른쪽버튼"},
    {"방향전환", "SHIFT + 마우스 오른쪽버튼"},
    {"공격", "SPACE"},
    {"자동공격", "CTRL + 마우스 오른쪽버튼, 마우스 오른쪽버튼 더블클릭"},
    {"상태, 메뉴보기", "상대에게 마우스 왼쪽버튼"},
    {"물건 줍기", "마우스 왼쪽버튼 더블클릭"},
    {"강제 물건 줍기", "SHIFT + 물건줍기"},
    {"아이템, 기술, 마법 사용", "1 ~ 0"},
    {"매크로 말하기", "ALT + 1 ~ ALT + 0"},
    {"감정표현", "CTRL + 1 ~ CTRL + 9"},
    {"지도보기", "TAB"},
    {"한영전환", "SHIFT + SPACE"},
    {"2벌식, 3벌식 전환", "F2"},
    {"화면캡춰", "F12"},
};

// The scrolling text is never focused, so Enter and Escape reach the
// close button.
class HelpTextArea : public ScrollableControlPane {
 public:
  HelpTextArea(const Rect* rect, TextEditPane* editor) : ScrollableControlPane(rect, editor) { SetFocusable(0); }
};

}  // namespace

// Sizes are byte counts. For example, a 6-byte label with 2-byte keys uses 8 bytes, gets 54 blanks
// and makes a 62-byte line plus "\n"; when label and keys reach 62 bytes or more, one blank still
// separates them and the line grows past 62.
std::string HelpDialog::HelpLine(int32_t i) {
  if (i < 0 || i >= kLineCount) return std::string();
  const std::string label = kHelpEntries[i].label, keys = kHelpEntries[i].keys;
  const size_t used = label.size() + keys.size();
  const size_t blanks = used < static_cast<size_t>(kLineBytes) ? kLineBytes - used : 1;
  return label + std::string(blanks, ' ') + keys + "\n";
}

HelpDialog::HelpDialog() : DialogPane("Help Dialog", 0, 0) {
  SetGuiBackground(kBackImage);
  AddControl(new ImageButtonControlPane(kCloseStandard, &kCloseRect, nullptr, nullptr, nullptr));
  AddControl(new StaticTextControlPane(kTitle, 1, 20, 20, &kTitleRect, 0, 4, -1));
  editor_ = new TextEditPane(kTextWidth, kTextHeight, kTextWidth, kTextHeight, kTextColour, kBackColour, 0, 1, 2);
  for (int32_t i = 0; i < kLineCount; ++i) {
    // Each table line is followed by kLineEnd, so every entry ends with "\n" and then " \n".
    editor_->InsertText(HelpLine(i).c_str());
    editor_->InsertText(kLineEnd);
  }
  editor_->SetEditable(0);
  // The caret goes to offset 0 and the view scrolls to the top, so the list opens at its first
  // line.
  editor_->SetSelection(0, 0);
  editor_->ScrollToOffset(0);
  AddControl(new HelpTextArea(&kTextRect, editor_));
  // The close button (control 0) is both the default and the cancel control, so Enter and Escape
  // close the dialog.
  SetDefaultControl(0);
  SetCancelControl(0);
  Pane* root = panels::FloatingParent();
  Attach(kFrame, nullptr, root);
  RegisterInput(nullptr, root);
}

HelpDialog::~HelpDialog() = default;

void HelpDialog::OnControlEvent(int32_t index, int32_t) {
  // Only the close button acts, and closed_ keeps a second press from throwing the pane away
  // twice.
  if (index != 0 || closed_) return;
  closed_ = true;
  Hide();
  UnregisterInput();
  panels::ThrowAway(this);
}
