#pragma once
// The item slots of the side panel: the icon of an item (ItemPane), an
// inventory item with its use, drag and the actions that drop targets
// schedule on it (InvItemPane), and an item of an open container
// (ContainerItemPane). The name-suffix rule of skills and spells lives here
// too: the books and the denied lists use it.
#include <cstdint>
#include <string>

#include "core/LObject.h"
#include "panels/SlotPress.h"
#include "panes/Pane.h"

class NumLineInputPane;

// The floating description box of the side panel as the inventory slots use
// it: the side panel publishes it, and while none is published hovering
// shows nothing.
class ItemDescriptionBox {
 public:
  virtual ~ItemDescriptionBox() = default;
  static ItemDescriptionBox* Current();
  static void Install(ItemDescriptionBox* box);
  static void Uninstall(ItemDescriptionBox* box);

  // The pane whose description is shown, or null.
  virtual const Pane* Owner() const = 0;
  // Shows the text (null: the text shown now) of the given width at the
  // screen point, under the game screen's root pane, for the owner.
  virtual void ShowText(int32_t width, const char* text, int32_t x, int32_t y, Pane* owner) = 0;
  virtual int32_t TextHeight() const = 0;
  virtual void Hide() = 0;
  // The description text of an item looked up by name for the slot (the
  // per-slot cache decides whether to look again); empty for none.
  virtual std::string Describe(uint8_t slot, const std::string& name) = 0;
  // A new slot pane: the next hover of the slot looks its item up again.
  virtual void ForgetSlot(uint8_t /*slot*/) {}
};

// A skill or spell name may end in " (first/second)". Returns the length
// of the base name before that blank and gives both numbers (saturated at
// the i32 maximum); without the suffix the whole length and -1, -1.
int32_t SplitNameSuffix(const char* name, int32_t* first, int32_t* second);

class ItemPane : public Pane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kSlotSize = 32;
  // Item names with their count suffix: 129 bytes of text.
  static constexpr int32_t kNameCap = 129;
  // Icon numbers from here select item icon (number - 0x8001); smaller ones
  // item icon 0.
  static constexpr uint16_t kFirstItemIcon = 0x8001;

  ItemPane(uint16_t icon, const char* name);

  const char* GetName() const { return name_.c_str(); }
  void SetName(const char* name);
  uint16_t GetIcon() const { return icon_; }
  static int32_t ItemIconNumber(uint16_t icon) { return icon >= kFirstItemIcon ? icon - kFirstItemIcon : 0; }

  // The item icon at the top left, nothing else.
  void Draw() override;

 private:
  uint16_t icon_;
  std::string name_;
};

class InvItemPane : public ItemPane {
 public:
  DECLARE_CLASSINFO()

  enum DragKind : int32_t { kInventoryItem = 0, kContainerItem = 1 };
  // The inventory's gold line.
  static constexpr uint8_t kGoldSlot = 60;
  static constexpr uint8_t kLastSlot = 60;
  // Drop targets schedule these (zero delay) on the source slot.
  enum Timer : uint32_t {
    kDropOnCellTimer = 0,  // b: cell x << 16 | cell y
    kGiveTimer = 1,        // b: the target's object id
  };
  // Message of the amount prompt's word, and the amount input's frame.
  static constexpr int32_t kAmountPromptMessage = 34;
  static constexpr Rect kAmountInputFrame{444, 91, 456, 529};
  static constexpr int16_t kAmountInputMaxBytes = 255;

  // A stackable item keeps its name followed by "[ count ]".
  InvItemPane(uint8_t slot, uint16_t icon, const char* name, int32_t count, uint8_t stackable, int32_t value1,
              int32_t value2, int32_t dragKind);
  // The dragged copy of a slot: the kept name as it is (it carries the
  // count already), both values 0, drag kind 0.
  static InvItemPane* CopyForDrag(const InvItemPane& source);
  // Drops the amount input that belongs to this slot.
  ~InvItemPane() override;
  // A slot leaves the screen with its description box. The pages take a
  // slot off before they throw it away, and a thrown pane no longer answers
  // to its live references: by its destructor the box could not tell it
  // was the owner.
  void Detach() override;

  bool OnMouseEvent(Event& event) override;
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;
  // The use request (double click, the page's keys); nothing for an item
  // denied on this map.
  void Use();

  uint8_t GetSlot() const { return slot_; }
  int32_t GetCount() const { return count_; }
  bool IsStackable() const { return stackable_ != 0; }
  int32_t GetDragKind() const { return dragKind_; }
  int32_t GetValue1() const { return value1_; }
  int32_t GetValue2() const { return value2_; }
  bool IsPressed() const { return press_.pressed != 0; }
  const Rect& GetDragThreshold() const { return press_.threshold; }

  // The open amount input, null when none is open (one at a time).
  static NumLineInputPane* GetAmountInput();
  static std::string KeptName(const char* name, uint8_t stackable, int32_t count);

  // The description box: 156 pixels of text, 168 wide with its margins.
  static constexpr int32_t kDescriptionWidth = 156;
  static constexpr int32_t kDescriptionBoxWidth = 168;
  // The text: the kept name, the two values when the second is above 0,
  // and the description line when there is one.
  static std::string DescriptionText(const char* keptName, int32_t value1, int32_t value2,
                                     const std::string& description);
  // The name the description is looked up by: a stackable item's kept name
  // up to its first "[".
  static std::string DescriptionName(const char* keptName, bool stackable);
  // Where the box goes for a pointer at (v, h) in a pane whose screen
  // origin is given: 17 below and 12 right of the pointer, flipped left at
  // the right edge and above the pointer at the bottom edge. {y, x}.
  static Point DescriptionPlace(Point paneOrigin, int32_t v, int32_t h, int32_t textHeight);

 protected:
  // Press, drag and release; false for what they do not take.
  bool HandlePress(Event& event, bool dragAllowed);
  void StartDrag();
  void SendDrop(uint32_t cellX, uint32_t cellY, uint32_t count);
  void SendGive(uint32_t targetId, uint32_t count);
  void OpenAmountInput(uint32_t cellX, uint32_t cellY);
  // A pointer move while not pressed: the description box follows.
  void Hover(const Event& event);

 private:
  uint8_t slot_;
  SlotPress press_;
  int32_t dragKind_;
  uint8_t dragEnabled_ = 1;
  int32_t value1_;
  int32_t value2_;
  int32_t count_;
  uint8_t stackable_;
};

class ContainerItemPane : public InvItemPane {
 public:
  DECLARE_CLASSINFO()

  // The third byte of the container take request.
  static constexpr uint8_t kTakeMode = 35;

  ContainerItemPane(uint8_t container, uint8_t slot, uint16_t icon, const char* name, int32_t count);

  // A double click takes the item (unless trade or manufacture holds it);
  // a drag ignores the drag-enabled flag; no description.
  bool OnMouseEvent(Event& event) override;
  uint8_t GetContainer() const { return container_; }

 private:
  uint8_t container_;
};
