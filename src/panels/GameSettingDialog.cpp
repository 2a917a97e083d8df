// The game settings dialog: its rows, their switches and the server's
// row texts.
#include "panels/GameSettingDialog.h"

#include "core/Event.h"
#include "core/Language.h"
#include "packet/Opcodes.h"
#include "packet/SMessage.h"
#include "panels/BtmButtonsPane.h"
#include "panels/PanelHooks.h"
#include "panels/PanelSupport.h"
#include "panes/ButtonControlPane.h"
#include "panes/GUI.h"
#include "panes/TextEditControlPane.h"

const ClassInfo GameSettingDialog::classInfo(nullptr, &SlidingDialog::classInfo);

namespace {

// 1 for the server's rows, rows 1 to 10.
constexpr uint8_t kSettingRowKinds[GameSettingDialog::kRows] = {1, 1, 1, 1, 1, 1, 0, 1, 0, 0};

// A missing message yields an empty string, so the concatenations in BuildRowText still work.
std::string SettingRowMessage(int32_t n) {
  const char* text = Language::GetMessage(n);
  return text ? text : "";
}

}  // namespace

// Controls are added in this order: OK, then one button per row, then one text per row. If the
// layout is not available, nothing is added and Open is given false.
GameSettingDialog::GameSettingDialog(bool fromOptions) : SlidingDialog("Game Setting", fromOptions) {
  Rect noname;
  bool built = false;
  {
    LayoutScope layout(kLayout);
    if (GUI* gui = layout.Gui()) {
      gui->GetControlRect(&noname, "Noname");
      if (gui->GetImageName(0, "Noname")) SetGuiBackground(GUI::ImageName.c_str());
      if (!GetFatalError()) AddControl(gui->CreateImageButton("OK"));
      Rect button, text, second;
      int32_t textColour = 0, backColour = 0, unused0 = 0, unused1 = 0;
      gui->GetControlRect(&button, "TopButton");
      gui->GetControlRectAndColors("TopText", &text, &textColour, &backColour);
      gui->GetControlRectAndColors("BottomText", &second, &unused0, &unused1);
      // The offset from TopText to BottomText is one row step. With tops of 40 and 58, row 3 sits
      // at 40 + 2 * 18 = 76.
      const int32_t down = second.top - text.top;
      const int32_t across = second.left - text.left;
      auto moved = [down, across](const Rect& r, int32_t row) {
        const int32_t v = (row - 1) * down, h = (row - 1) * across;
        return Rect{r.top + v, r.left + h, r.bottom + v, r.right + h};
      };
      for (int32_t row = 1; row <= kRows && !GetFatalError(); ++row) {
        const Rect place = moved(button, row);
        auto* rowButton = new ButtonControlPane(&place);
        rowButton->SetFocusable(0);
        AddControl(rowButton);
      }
      for (int32_t row = 1; row <= kRows && !GetFatalError(); ++row) {
        // Local rows are active at once and show their current value. Server rows stay blank and
        // inactive until SetServerRows names them.
        std::string rowText = kBlankRow;
        if (!IsServerRow(row)) {
          active_[row - 1] = 1;
          BuildRowText(false, row, &rowText);
        }
        const Rect place = moved(text, row);
        AddControl(new StaticTextControlPane(rowText.c_str(), 1, textColour, backColour, &place, 0, 4, -1));
      }
      built = true;
    }
  }
  SetDefaultControl(kOk);
  SetCancelControl(kOk);
  Open(noname, built);
  // A still-open dialog sends the GameSetting packet with value 0. Toggling sends the row number
  // instead.
  if (!IsClosing()) SendSetting(0);
}

GameSettingDialog::~GameSettingDialog() = default;

bool GameSettingDialog::IsServerRow(int32_t row) { return row >= 1 && row <= kRows && kSettingRowKinds[row - 1] != 0; }

void GameSettingDialog::SendSetting(uint8_t value) {
  const uint8_t packet[2] = {ClientOp::GameSetting, value};
  panels::SendPacket(packet, 2);
}

// A server row toggles only once the server has activated it; the profile request then refreshes
// what it shows. A local row flips its setting and redraws its own text.
void GameSettingDialog::ToggleRow(int32_t row) {
  if (row < 1 || row > kRows) return;
  if (IsServerRow(row)) {
    if (!active_[row - 1]) return;
    SendSetting(static_cast<uint8_t>(row));
    // The profile's answer shows what the server made of the switch.
    if (BtmButtonsPane::GetInstance()) BtmButtonsPane::RequestSelfLook();
    return;
  }
  std::string text;
  if (BuildRowText(true, row, &text)) SetRowText(row, text);
}

// With switchFirst the setting flips before the text is built. Rows other than the three local
// ones return false and leave out untouched, so ToggleRow changes no text for them.
bool GameSettingDialog::BuildRowText(bool switchFirst, int32_t row, std::string* out) {
  switch (row) {
    case kGroupAnswerRow:
      if (switchFirst) panel_hooks::SetGroupAnswer(!panel_hooks::GroupAnswer());
      *out = SettingRowMessage(kGroupAnswerText) + (panel_hooks::GroupAnswer() ? " : OFF" : " : ON");
      return true;
    case kScrollRow:
      if (switchFirst) panel_hooks::SetScrollLevel(panel_hooks::ScrollLevel() > 0 ? 0 : 1);
      *out = SettingRowMessage(kScrollText) + " : " +
             SettingRowMessage(panel_hooks::ScrollLevel() != 0 ? kScrollSmoothText : kScrollQuickText);
      return true;
    case kPageChoiceRow:
      if (switchFirst) panel_hooks::SetSkillSpellSelectByToggle(!panel_hooks::SkillSpellSelectByToggle());
      *out = SettingRowMessage(kPageChoiceText) + " : " +
             SettingRowMessage(panel_hooks::SkillSpellSelectByToggle() ? kPageByToggleText : kPageByKeyText);
      return true;
    default:
      return false;
  }
}

// Other message types are refused; an empty message is taken and changes nothing.
bool GameSettingDialog::SetServerRows(const SMessage& message) {
  if (message.messageType != kRowsMessageType) return false;
  const size_t length = message.text ? message.length : 0;
  const auto* text = reinterpret_cast<const char*>(message.text);
  if (length == 0) return true;
  // A leading digit 1 to 9 replaces that one row with the rest of the message, whether the row is
  // active or not.
  if (text[0] >= '1' && text[0] <= '9') {
    SetRowText(text[0] - '0', std::string(text + 1, length - 1));
    return true;
  }
  // The list starts after the first byte; an empty one names no row.
  if (length == 1) return true;
  // The tab-separated list fills rows from 1 and stops after kRows fields. For "#A\tB" (length 4):
  // the tab at 2 gives row 1 "A", and the end at 4 gives row 2 "B". Every field activates its row,
  // but only server rows take the text.
  int32_t row = 1;
  size_t start = 1;
  for (size_t i = 1; i <= length && row <= kRows; ++i) {
    if (i < length && text[i] != '\t') continue;
    if (IsServerRow(row)) SetRowText(row, std::string(text + start, i - start));
    active_[row - 1] = 1;
    ++row;
    start = i + 1;
  }
  return true;
}

std::string GameSettingDialog::RowText(int32_t row) const {
  if (row < 1 || row > kRows) return {};
  const auto* control = dynamic_cast<const StaticTextControlPane*>(GetControl(kFirstRowText + row - 1));
  return control ? control->Text() : std::string();
}

// The text is cut to kRowTextCap before it is set and redrawn.
void GameSettingDialog::SetRowText(int32_t row, const std::string& text) {
  if (row < 1 || row > kRows) return;
  auto* control = dynamic_cast<StaticTextControlPane*>(GetControl(kFirstRowText + row - 1));
  if (!control) return;
  control->SetText(panels::CutText(text.c_str(), kRowTextCap).c_str());
  control->Invalidate(nullptr);
}

bool GameSettingDialog::OnKeyEvent(Event& event) {
  // Keys 1 to 9 toggle rows 1 to 9, and 0 toggles the last row. The key still goes on to the
  // dialog's own handling.
  if (event.kind == kKeyDown && !IsClosing()) {
    if (event.keyCode >= '1' && event.keyCode <= '9')
      ToggleRow(event.keyCode - '0');
    else if (event.keyCode == '0')
      ToggleRow(kRows);
  }
  return DialogPane::OnKeyEvent(event);
}

bool GameSettingDialog::HandlePacket(Event& event) {
  if (!event.IsLinkData() || !event.packet) return false;
  if (event.packet->GetOpcode() == SMessage::kOpcode) {
    const auto* message = dynamic_cast<const SMessage*>(event.packet);
    return message && SetServerRows(*message);
  }
  // Not taken: the other windows close on the same packet.
  if (IsInputBlock(event)) ActivateDefaultControl();
  return false;
}

void GameSettingDialog::OnControlEvent(int32_t index, int32_t) {
  if (IsClosing()) return;
  // OK saves the settings before closing. A row button maps to its row, counted from 1.
  if (index == kOk) {
    panel_hooks::SaveSettings();
    Close();
  } else if (index >= kFirstRowButton && index < kFirstRowButton + kRows) {
    ToggleRow(index - kFirstRowButton + 1);
  }
}
