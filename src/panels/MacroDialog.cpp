// The macro dialog: ten edit lines, OK and Cancel.
#include "panels/MacroDialog.h"

#include <string>

#include "core/KeyboardMan.h"
#include "panels/PanelHooks.h"
#include "panes/ButtonControlPane.h"
#include "panes/GUI.h"
#include "panes/TextEditControlPane.h"

const ClassInfo MacroDialog::classInfo(nullptr, &SlidingDialog::classInfo);

MacroDialog::MacroDialog(bool fromOptions) : SlidingDialog("Macro Setup", fromOptions) {
  Rect noname;
  bool built = false;
  {
    // The macro layout is current only inside this block; the scope ends before Open.
    LayoutScope layout(kLayout);
    if (GUI* gui = layout.Gui()) {
      gui->GetControlRect(&noname, "Noname");
      if (gui->GetImageName(0, "Noname")) SetGuiBackground(GUI::ImageName.c_str());
      // Controls take indices in the order added (OK 0, Cancel 1, edit lines from 2), matching
      // Control; a fatal error stops further adds.
      if (!GetFatalError()) AddControl(gui->CreateImageButton("OK"));
      if (!GetFatalError()) AddControl(gui->CreateImageButton("Cancel"));
      Rect top, bottom;
      int32_t textColour = 0, backColour = 0, unused0 = 0, unused1 = 0;
      gui->GetControlRectAndColors("TextTop", &top, &textColour, &backColour);
      gui->GetControlRectAndColors("TextBottom", &bottom, &unused0, &unused1);
      const int32_t step = bottom.top - top.top;
      for (int32_t line = 1; line <= kLines && !GetFatalError(); ++line) {
        const int32_t down = (line - 1) * step;
        const Rect place{top.top + down, top.left, top.bottom + down, top.right};
        const std::string text = panel_hooks::Macro(MacroOfLine(line));
        AddControl(new TextEditControlPane(text.c_str(), 1, textColour, backColour, &place, 0, 0));
      }
      built = true;
    }
  }
  if (built && !GetFatalError()) {
    SetFocusControl(kFirstLine);
    SetDefaultControl(kOk);
    SetCancelControl(kCancel);
    if (KeyboardMan* keyboard = KeyboardMan::Instance()) keyboard->SetHangulMode(1);
  }
  // Open runs even when no GUI was available, and built tells it so.
  Open(noname, built);
}

MacroDialog::~MacroDialog() = default;

TextEditControlPane* MacroDialog::Line(int32_t line) const {
  if (line < 1 || line > kLines) return nullptr;
  return dynamic_cast<TextEditControlPane*>(GetControl(kFirstLine + line - 1));
}

bool MacroDialog::HandlePacket(Event& event) {
  // Not taken: the other windows close on the same packet.
  if (IsInputBlock(event)) ActivateCancelControl();
  return false;
}

void MacroDialog::OnControlEvent(int32_t index, int32_t) {
  // Events after closing began, such as a second OK press, are ignored.
  if (IsClosing()) return;
  if (index == kOk) {
    for (int32_t line = 1; line <= kLines; ++line) {
      const TextEditControlPane* edit = Line(line);
      // A line that is missing or is not an edit control is skipped, and its macro keeps its old
      // text.
      if (!edit) continue;
      // GetText keeps a double-byte character whole or leaves it out.
      char text[kMacroCap + 1] = {};
      edit->GetText(text, kMacroCap);
      panel_hooks::SetMacro(MacroOfLine(line), text);
    }
    if (KeyboardMan* keyboard = KeyboardMan::Instance()) keyboard->SetHangulMode(0);
    panel_hooks::SaveMacros();
    panel_hooks::SaveSettings();
    Close();
  } else if (index == kCancel) {
    Close();
  }
}
