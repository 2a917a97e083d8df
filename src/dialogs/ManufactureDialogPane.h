#pragma once
// The manufacture window: the recipes of a manual (an item in the player's
// inventory), one page at a time - the product's picture and name, a
// description, the ingredients and, on pages that allow it, a box for one
// additional inventory item dropped on it. NEXT and PREV ask the server for
// a page, OK asks it to make the shown product (client 0x55); pages come
// only from the server (0x50 of type 1).
//
// It is modal and at most one exists: while it stands it holds the
// dispatcher's input level at 1 (a push on the modal stack, popped when it
// goes), the map view takes no drops, and the panels hold their item
// requests back.
#include <cstdint>
#include <string>

#include "core/Geometry.h"
#include "core/ModalInputHold.h"
#include "panes/DialogPane.h"

class SManual;
namespace inventory_door {
struct Item;
}
class SAddInventory;
class SRemoveInventory;

class ManufactureDialogPane : public DialogPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr const char* kLayout = "lmanu.txt";
  enum Control {
    kOk = 0,
    kCancel = 1,
    kNext = 2,
    kPrev = 3,
    kNumber = 4,
    kTile = 5,
    kName = 6,
    kDescription = 7,
    kIngredients = 8,
    kAdditional = 9,
  };
  static constexpr uint8_t kRequestOpcode = 0x55;
  static constexpr uint8_t kPageRequest = 0;
  static constexpr uint8_t kMakeRequest = 1;
  static constexpr int32_t kInputLevel = 1;
  static constexpr int8_t kNoContext = 2;
  static constexpr size_t kNameCap = 255;
  static constexpr size_t kTextCap = 1024;
  static constexpr uint8_t kBoxColour = 31;
  static constexpr uint32_t kInventoryDrop = 0;

  // The window for an opening page (0x50 of type 0) read whole; null for
  // no packet, another type, a cut one, or while a window exists.
  static ManufactureDialogPane* Open(const SManual* opening);
  // The open window, null when none.
  static ManufactureDialogPane* GetInstance();
  ~ManufactureDialogPane() override;

  bool AcceptDrop(DropRecord* drop, uint8_t hovering) override;
  bool OnMouseEvent(Event& event) override;
  bool HandlePacket(Event& event) override;
  void OnControlEvent(int32_t index, int32_t code) override;

  // Types 0 and 1 answer true (a cut one is taken unapplied), others false.
  bool ApplyManual(const SManual& manual);
  // The same for a whole 0x50 payload (opcode first); false for another
  // opcode too.
  bool ApplyManualPayload(const uint8_t* payload, uint32_t length);
  void OnAddInventory(uint8_t slot);
  void OnRemoveInventory(uint8_t slot);
  // The same for whole 0x0F and 0x10 payloads: the slot is byte 1; a
  // payload without it changes nothing.
  void OnAddInventoryPayload(const uint8_t* payload, uint32_t length);
  void OnRemoveInventoryPayload(const uint8_t* payload, uint32_t length);
  // Byte 1 of the payload 0 locks the input, anything else unlocks it; a
  // payload without it changes nothing. Always taken.
  bool ApplyBlockInputPayload(const uint8_t* payload, uint32_t length);
  void SetManualSlot(uint8_t slot) { manualSlot_ = slot; }
  void SetAdditionalSlot(uint8_t slot) { additionalSlot_ = slot; }

  // A text after a big-endian length of width bytes (1 to 4) at data: at
  // most max bytes of it, cut on a character boundary, into out. Returns
  // width + the whole length; 0 for another width, or when the data does
  // not hold the whole text (out is then left alone).
  static size_t ReadLengthText(const uint8_t* data, size_t available, int32_t width, size_t max, std::string* out);
  // Brings every control up to date from the state.
  void Refresh();

  void RequestPage(int32_t page);
  void RequestMake();

  void Close();
  bool IsClosed() const { return closed_; }
  int8_t Context() const { return context_; }
  uint8_t ManualSlot() const { return manualSlot_; }
  int16_t PageCount() const { return pageCount_; }
  int16_t Page() const { return page_; }
  uint16_t Picture() const { return picture_; }
  const std::string& Name() const { return name_; }
  const std::string& Description() const { return description_; }
  const std::string& Ingredients() const { return ingredients_; }
  bool AdditionalAllowed() const { return additionalAllowed_ == 1; }
  uint8_t AdditionalSlot() const { return additionalSlot_; }
  // The picture boxes: the icon number shown, -1 for the plain fill (or,
  // for the additional box, a copy of the item's slot pane).
  int32_t TileIcon() const;
  int32_t AdditionalIcon() const;
  // Whether the additional box shows a copy of the item's slot pane.
  bool AdditionalIsCopied() const;

 private:
  // One 0x50 as both forms read it.
  struct ManualPage {
    uint8_t kind = 0;
    bool cut = false;
    uint8_t context = 0;
    uint8_t slot = 0;
    uint16_t pageCount = 0;
    uint8_t page = 0;
    uint16_t picture = 0;
    std::string name, description, ingredients;
    uint8_t additional = 0;
  };
  bool ApplyPage(const ManualPage& page);
  // The additional item's picture: the slot pane's pixels when the door
  // gives the pane, else its icon.
  void ShowAdditional(const inventory_door::Item* item);

  explicit ManufactureDialogPane(const SManual& opening);
  void ResetManual();
  void ResetPage();
  void ShowEmpty();
  void SetText(int32_t control, const char* text);
  void Enable(int32_t control, bool on);
  // The bookkeeping of leaving, once: the level, the map's mouse, the instance.
  void Leave();

  int8_t context_ = kNoContext;
  uint8_t manualSlot_ = 0;
  int16_t pageCount_ = 0;
  int16_t page_ = -1;
  uint16_t picture_ = 0;
  std::string name_;
  std::string description_;
  std::string ingredients_;
  uint8_t additionalAllowed_ = 0;
  uint8_t additionalSlot_ = 0;
  ModalInputHold modal_;
  bool closed_ = false;
  bool left_ = false;
};
