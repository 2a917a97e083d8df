// The shared construction of the NPC list menus.
#include "dialogs/ItemListMenuDialog.h"

#include <algorithm>

#include "core/Event.h"
#include "dialogs/ItemMenuDoor.h"
#include "panes/BlackHole.h"
#include "panes/ControlPane.h"

const ClassInfo ItemListMenuDialog::classInfo(nullptr, &TextMenuDialog::classInfo);

ItemListMenuDialog::~ItemListMenuDialog() = default;

// When storeHeader is set, ParseHeader reads a copy of the reader, so r still starts at the header
// for the read below.
bool ItemListMenuDialog::ReadHead(MerchantMenuReader& r, bool storeHeader) {
  if (storeHeader) {
    MerchantMenuReader again = r;
    if (!ParseHeader(again)) return false;
  }
  if (!ReadMerchantMenuHeader(r, &head_)) return false;
  SetSpeaker(head_.kind, head_.npcId);
  // The menu id follows the header text. A packet that ends before it leaves the reader failed,
  // and the dialog is not titled.
  menuId_ = r.U16();
  if (r.Failed()) return false;
  SetTitle(head_.text.c_str());
  return true;
}

ItemListPane* ItemListMenuDialog::MakeList(const Rect& rect, int32_t growth, ItemListMode mode, uint8_t columns,
                                           uint8_t verticalBar) {
  // Both the width and the growth are clamped to 1..0x7FFF before the narrowing cast, so a
  // rectangle narrower than the margin still gets a 1-pixel list.
  const int32_t width = std::clamp(rect.Width() - kListMargin, 1, 0x7FFF);
  auto* list = new ItemListPane(static_cast<int16_t>(width), static_cast<int16_t>(std::clamp(growth, 1, 0x7FFF)),
                                NpcId(), Kind(), static_cast<int16_t>(menuId_), mode, columns, verticalBar);
  // If a failure was recorded while the pane was being built, the pane is handed to BlackHole and
  // the caller receives null.
  if (GetFatalError()) {
    if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(list);
    return nullptr;
  }
  return list;
}

void ItemListMenuDialog::FinishList(const Rect& rect, ItemListPane* list) {
  // list_ is set before the frame is built, so Detach and OnMouseEvent can find the list as soon
  // as it is placed.
  list_ = list;
  BuildFrame(rect, head_.picture, head_.text, list);
  AddReturnButton();
  built_ = !GetFatalError();
}

// The description box is hidden before the base detach runs, while list_ still identifies the
// box's owner.
void ItemListMenuDialog::Detach() {
  if (list_) item_menu_door::HideDescriptionOf(list_);
  TextMenuDialog::Detach();
}

bool ItemListMenuDialog::OnMouseEvent(Event& event) {
  if (list_) {
    if (ControlPane* host = GetControl(kListControl)) {
      Rect f;
      host->GetFrame(&f);
      // Only a pointer outside the list control's frame hides the box; inside it, ItemListPane
      // decides which row's box to show. The event is always passed on.
      if (!(event.v >= f.top && event.v < f.bottom && event.h >= f.left && event.h < f.right))
        item_menu_door::HideDescriptionOf(list_);
    }
  }
  return TextMenuDialog::OnMouseEvent(event);
}
