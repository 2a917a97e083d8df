// The friend list dialog: two columns of edit lines, OK and Cancel.
#include "panels/FriendListDialog.h"

#include <string>

#include "core/KeyboardMan.h"
#include "panels/PanelHooks.h"
#include "panes/ButtonControlPane.h"
#include "panes/GUI.h"
#include "panes/TextEditControlPane.h"

// The controls are added in the order OK, Cancel, then the twenty lines, and that order is what
// makes the Control enum hold: friend n ends up as control n + 2.
const ClassInfo FriendListDialog::classInfo(nullptr, &SlidingDialog::classInfo);

FriendListDialog::FriendListDialog(bool fromOptions) : SlidingDialog("Friend List", fromOptions) {
  Rect noname;
  bool built = false;
  {
    LayoutScope layout(kLayout);
    if (GUI* gui = layout.Gui()) {
      gui->GetControlRect(&noname, "Noname");
      if (gui->GetImageName(0, "Noname")) SetGuiBackground(GUI::ImageName.c_str());
      if (!GetFatalError()) AddControl(gui->CreateImageButton("OK"));
      if (!GetFatalError()) AddControl(gui->CreateImageButton("Cancel"));
      Rect left, right, second;
      int32_t textColour = 0, backColour = 0, unused0 = 0, unused1 = 0;
      gui->GetControlRectAndColors("TextTopLeft", &left, &textColour, &backColour);
      gui->GetControlRect(&right, "TextTopRight");
      gui->GetControlRectAndColors("TextBottomLeft", &second, &unused0, &unused1);
      // The row pitch is the distance between the left column's first and second lines. If
      // TextTopLeft starts at 40 and TextBottomLeft at 58, the step is 18, so friend 12 sits on
      // the right column's third row at TextTopRight's top + 36.
      const int32_t step = second.top - left.top;
      for (int32_t n = 0; n < kFriends && !GetFatalError(); ++n) {
        const bool leftColumn = n < kColumnLines;
        const Rect& top = leftColumn ? left : right;
        const int32_t down = (n % kColumnLines) * step;
        const Rect place{top.top + down, top.left, top.bottom + down, top.right};
        const std::string name = panel_hooks::FriendName(n);
        // The left column uses the fixed colours, while the right column takes the colours that
        // the layout gives TextTopLeft.
        auto* line = new TextEditControlPane(name.c_str(), 1, leftColumn ? kLeftTextColour : textColour,
                                             leftColumn ? kLeftBackColour : backColour, &place, 0, 0);
        // A longer name cannot be typed: an entry holds 39 bytes.
        line->SetMaxLength(kNameCap);
        AddControl(line);
      }
      built = true;
    }
  }
  // Focus, default and cancel buttons and Hangul mode are set only when every control was made.
  if (built && !GetFatalError()) {
    SetFocusControl(kFirstLine);
    SetDefaultControl(kOk);
    SetCancelControl(kCancel);
    if (KeyboardMan* keyboard = KeyboardMan::Instance()) keyboard->SetHangulMode(1);
  }
  // Open runs even when the layout could not be loaded, and is told so through built.
  Open(noname, built);
}

FriendListDialog::~FriendListDialog() = default;

TextEditControlPane* FriendListDialog::Line(int32_t n) const {
  if (n < 0 || n >= kFriends) return nullptr;
  // Controls are matched by index, so this cast returns null if the control there is not an edit
  // line.
  return dynamic_cast<TextEditControlPane*>(GetControl(kFirstLine + n));
}

bool FriendListDialog::HandlePacket(Event& event) {
  // Not taken: the other windows close on the same packet.
  if (IsInputBlock(event)) ActivateCancelControl();
  return false;
}

void FriendListDialog::OnControlEvent(int32_t index, int32_t) {
  if (IsClosing()) return;
  if (index == kOk) {
    for (int32_t n = 0; n < kFriends; ++n) {
      const TextEditControlPane* line = Line(n);
      if (!line) continue;
      // A name loaded longer than the line's limit is cut here, never half
      // of a double-byte character.
      char name[kNameCap + 1] = {};
      // The buffer is zeroed and one byte longer than the cap, so the name stays terminated even
      // at 39 bytes.
      line->GetText(name, kNameCap);
      panel_hooks::SetFriendName(n, name);
    }
    // Hangul mode is switched off only on this path; Cancel leaves it on.
    if (KeyboardMan* keyboard = KeyboardMan::Instance()) keyboard->SetHangulMode(0);
    panel_hooks::SaveFriendList();
    Close();
  } else if (index == kCancel) {
    Close();
  }
}
