#pragma once
// What the seven NPC list menus of items, spells and skills share: the
// reading of the 0x2F header and the menu id that follows its text, the
// item list made to the dialog's width, and the controls around it -
// portrait (0), description (1), the list (2), OK (3), close (4), return
// (5). A commit leaves the dialog open: the server's next menu replaces it.
#include <cstdint>

#include "dialogs/ItemListPane.h"
#include "dialogs/MerchantMenuReader.h"
#include "dialogs/TaskListDialog.h"

class ItemListMenuDialog : public TextMenuDialog {
 public:
  DECLARE_CLASSINFO()

  // False when the packet was too short to build the dialog; the creators
  // then show nothing.
  bool IsBuilt() const { return built_; }
  ItemListPane* ItemList() const { return list_; }
  uint16_t MenuId() const { return menuId_; }
  const MerchantMenuHeader& Head() const { return head_; }

  // The pointer off the list hides the description box the list showed.
  bool OnMouseEvent(Event& event) override;
  // So does the dialog leaving the screen: the session keeps its first
  // dialog, hidden, under the menu that answers a commit, and a double click
  // leaves the pointer resting on the row.
  void Detach() override;

 protected:
  explicit ItemListMenuDialog(int32_t frameStyle) : TextMenuDialog(frameStyle) {}
  ~ItemListMenuDialog() override;

  // Reads the header and the menu id from the whole packet; the speaker is
  // kept, and with storeHeader also the picture and the text (ParseHeader).
  // The title becomes the header's text. False when the packet is short.
  bool ReadHead(MerchantMenuReader& r, bool storeHeader);
  // The list for the rectangle the dialog is built with (53 narrower);
  // null when it could not be made.
  ItemListPane* MakeList(const Rect& rect, int32_t growth, ItemListMode mode, uint8_t columns, uint8_t verticalBar);
  // The controls around the filled list, focus, Enter and Escape, and the
  // frame; the dialog counts as built afterwards unless a failure was
  // recorded.
  void FinishList(const Rect& rect, ItemListPane* list);

 private:
  MerchantMenuHeader head_;
  ItemListPane* list_ = nullptr;
  bool built_ = false;
};
