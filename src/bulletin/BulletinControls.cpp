// The board dialogs' shared labels, fields and content view.
#include "bulletin/BulletinControls.h"

#include <cstdio>

#include "panes/GUI.h"
#include "panes/ScrollableControlPane.h"
#include "panes/TextEditControlPane.h"
#include "panes/TextEditPane.h"

namespace bulletin {

namespace {
// Options every board label is built with.
constexpr uint8_t kLabelTransparent = 1;
constexpr int32_t kLabelUnused = 4;
constexpr int32_t kLabelLineHeight = -1;
constexpr uint32_t kContentEditorFlags = TextEditPane::kTransparent;

// A field that keeps Enter for itself (a line break) instead of letting
// the dialog activate its default control.
class BulletinEnterField : public TextEditControlPane {
 public:
  BulletinEnterField(int32_t colour0, int32_t colour1, const Rect* rect, uint8_t verticalBar, bool takesEnter)
      : TextEditControlPane("", 0, colour0, colour1, rect, 0, verticalBar) {
    if (takesEnter) SetTakesEnter(1);
  }
};
}  // namespace

StaticTextControlPane* MakeLabel(GUI& gui, const char* control, const char* text) {
  gui.LoadControlRectAndColors(control);
  const Rect r = GUI::ControlRect;
  return new StaticTextControlPane(text, kLabelTransparent, GUI::Color0, GUI::Color1, &r, 0, kLabelUnused,
                                   kLabelLineHeight);
}

TextEditControlPane* MakeField(GUI& gui, const char* control, bool verticalBar, int16_t maxLength, bool takesEnter) {
  gui.LoadControlRectAndColors(control);
  const Rect r = GUI::ControlRect;
  auto* field = new BulletinEnterField(GUI::Color0, GUI::Color1, &r, verticalBar ? 1 : 0, takesEnter);
  if (maxLength > 0) field->SetMaxLength(maxLength);
  return field;
}

ScrollableControlPane* MakeContentView(GUI& gui, const char* control, const std::string& content) {
  gui.LoadControlRectAndColors(control);
  const Rect r = GUI::ControlRect;
  const int32_t width = r.Width() - kContentBarRoom;
  auto* editor = new TextEditPane(width, r.Height(), width, r.Height(), static_cast<uint32_t>(GUI::Color0),
                                  static_cast<uint32_t>(GUI::Color1), 0, 1, kContentEditorFlags);
  // A long article is shown from its start: the default limit would drop
  // its front.
  editor->SetMaxLength(static_cast<int16_t>(TextEditPane::kMaxTextBytes));
  if (!content.empty()) editor->InsertText(content.c_str());
  editor->SetEditFlags(0, 1);
  editor->SetSelection(0, 0);
  return new ScrollableControlPane(&r, editor);
}

std::string DateText(uint8_t month, uint8_t day) {
  char text[16];
  std::snprintf(text, sizeof text, "%2d/%2d", static_cast<int>(month), static_cast<int>(day));
  return text;
}

}  // namespace bulletin
