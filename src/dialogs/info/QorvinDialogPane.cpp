// The stand-alone deeds window: building it from "lqorvins.txt", reading
// the deeds and hiding it.
#include "dialogs/info/QorvinDialogPane.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/Event.h"
#include "dialogs/info/QorvinListPane.h"
#include "panes/ButtonControlPane.h"
#include "panes/GUI.h"
#include "panes/LayoutNames.h"
#include "panes/ScreenPane.h"
#include "panes/ScrollableControlPane.h"
#include "panes/TextEditControlPane.h"

// Builds the deeds window from its layout and moves its frame to centre on kCentreX, kDown pixels
// lower. It then attaches under the screen's root pane and takes input; the destructor undoes
// both. ReadDeeds replaces the list the same way the information page does. Close and a right
// press only hide the window.
const ClassInfo QorvinDialogPane::classInfo(nullptr, &DialogPane::classInfo);

Rect QorvinDialogPane::NameRect(const Rect& title, size_t nameBytes) {
  Rect r = title;
  // The name's left edge sits kHalfCell pixels per byte left of the title's middle. A title from
  // 100 to 300 with a 10-byte name gives 200 - 40 = 160. The sum is done in 64 bits so a long name
  // cannot overflow it.
  const int64_t left = (int64_t{title.left} + title.right) / 2 - int64_t{kHalfCell} * static_cast<int64_t>(nameBytes);
  // However long the name, the edge stays a number the panes can move.
  r.left = static_cast<int32_t>(std::max<int64_t>(left, std::numeric_limits<int32_t>::min() / 2));
  return r;
}

QorvinDialogPane::QorvinDialogPane(const char* name) : DialogPane(kTitle, 1, 1) {
  // A null name is shown as empty text, and strlen below always gets a string.
  if (!name) name = "";
  GUI* gui = GUI::GetInstance();
  if (!gui || !gui->LoadLayout(layout_file::kDeeds)) return;
  if (gui->GetImageName(0, "Noname")) SetGuiBackground(GUI::ImageName.c_str());
  std::string iconImage;
  int32_t iconFrame = 0;
  gui->GetControlImageName(0, &iconImage, &iconFrame, "QorvinImage");
  deedList_ = new QorvinListPane(iconImage);

  Rect title;
  int32_t textColour = 0, backColour = 0;
  gui->GetControlRectAndColors("Title", &title, &textColour, &backColour);
  const Rect nameRect = NameRect(title, std::strlen(name));
  AddControl(new StaticTextControlPane(name, 1, textColour, backColour, &nameRect, 0, 4, -1));
  Rect listRect;
  gui->GetControlRect(&listRect, "QorvinList");
  listHost_ = new ScrollableControlPane(&listRect, deedList_);
  AddControl(listHost_);
  AddControl(gui->CreateImageButton("Close"));
  SetCancelControl(kCloseControl);

  Rect frame;
  gui->GetControlRect(&frame, "Noname");
  // Shifts the layout's frame so its middle lands at kCentreX. A frame from 0 to 200 moves by 320
  // - 100 = 220, to 220..420.
  const int32_t shift = kCentreX - frame.Width() / 2;
  frame.left += shift;
  frame.right += shift;
  frame.top += kDown;
  frame.bottom += kDown;
  Pane* root = ScreenPane::GetInstance();
  // Without a root pane, the window stays built but unattached and takes no input.
  if (!root) return;
  Attach(frame, nullptr, root);
  RegisterInput(nullptr, root);
}

QorvinDialogPane::~QorvinDialogPane() {
  UnregisterInput();
  Detach();
}

size_t QorvinDialogPane::ReadDeeds(const uint8_t* data, size_t length) {
  std::vector<DeedEntry> entries;
  const size_t read = ReadDeedList(data, length, &entries);
  if (read == 0) return 0;
  deedCount_ = static_cast<int32_t>(entries.size());
  if (deedList_) deedList_->SetEntries(std::move(entries));
  return read;
}

bool QorvinDialogPane::OnMouseEvent(Event& event) {
  // A right press hides the window, but the event still goes on to the dialog.
  if (event.kind == kRightDown) Hide();
  return DialogPane::OnMouseEvent(event);
}

void QorvinDialogPane::OnControlEvent(int32_t index, int32_t) {
  if (index == kCloseControl) Hide();
}
