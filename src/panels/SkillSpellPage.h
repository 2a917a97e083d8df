#pragma once
// The side panel's skill and spell pages: 72 slots each, shown in two
// halves of 36; slot panes made and thrown away by the server's add and
// remove packets, greyed while their action delay runs, moved by dragging
// one onto another cell, and named in the side panel's description line
// under the pointer. The twins differ in their packets, their slot panes,
// the dragged record they take and the page byte of the move request.
#include <cstddef>
#include <cstdint>

#include "core/Geometry.h"
#include "panes/Pane.h"

class server_pck;
class SkillInvItemPane;
class SpellInvItemPane;

class SkillSpellPage : public Pane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kSlotCount = 72;
  static constexpr int32_t kHalf = 36;
  static constexpr int32_t kColumns = 12;
  static constexpr int32_t kRows = 3;
  static constexpr int32_t kCellSize = 32;
  static constexpr int32_t kRowStep = 33;
  static constexpr int32_t kColumnStep = 36;
  static constexpr int32_t kCellTop = 3;
  static constexpr int32_t kCellLeft = 5;
  // The hit test's origin, a pixel above and left of the cells.
  static constexpr int32_t kHitTop = 2;
  static constexpr int32_t kHitLeft = 4;
  // The last cell of each half can be moved neither to nor from.
  static constexpr uint8_t kReservedSlotA = 36;
  static constexpr uint8_t kReservedSlotB = 72;
  static constexpr uint8_t kHighlightColour = 0x1F;
  // Re-enables the slot in the timer's first value.
  static constexpr uint32_t kDelayTimer = 0;
  // The dispatcher's clock compares times within this range.
  static constexpr uint64_t kLongestDelayMs = 0x7FFFFFFF;

  ~SkillSpellPage() override;

  bool AcceptDrop(DropRecord* drop, uint8_t hovering) override;
  void EndDropHover() override;
  bool OnMouseEvent(Event& event) override;
  bool HandlePacket(Event& event) override;
  void Draw() override;
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;

  // The slot pane of index 0 to 71, null when empty.
  Pane* GetSlotPane(int32_t index) const { return index >= 0 && index < kSlotCount ? slots_[index] : nullptr; }
  // The cell of a shown index relative to the page; false (and an empty
  // rectangle) for one that is not shown.
  bool GetSlotRect(int32_t index, Rect* out) const;
  bool IsShown(int32_t index) const { return index >= firstShown_ && index < firstShown_ + kHalf; }
  // The index under the point, -1 for none.
  int32_t SlotAt(int32_t y, int32_t x) const;
  // Shows the first (false) or second half: the slot panes of the other
  // half leave the trees, those of this half enter them.
  void SetFirstShownSlot(bool secondHalf);
  int32_t GetFirstShownSlot() const { return firstShown_; }
  int32_t GetHighlightedSlot() const { return static_cast<int32_t>(highlighted_) - 1; }
  // Client 0x30 {page byte, from, to}; nothing while trade or manufacture
  // holds requests, for a reserved slot, or when either slot's pane is
  // disabled.
  void MoveSlot(uint8_t from, uint8_t to);
  // The action delay from its raw payload (opcode first), handled as the
  // parsed one; false for another payload or another page's delay.
  bool OnRawActionDelay(const uint8_t* bytes, size_t size);

 protected:
  SkillSpellPage(uint8_t actionDelayKind, uint8_t pageByte, uint32_t dropKind);

  // The add and remove packets of either page, parsed.
  void OnSlotPacket(const server_pck& packet);
  // What the twins say about their own slot panes and packets.
  virtual Pane* MakeSlotPane(const server_pck& packet, int32_t* index) = 0;
  virtual bool IsAddPacket(uint32_t opcode) const = 0;
  virtual int32_t RemovedIndex(const server_pck& packet) const = 0;
  virtual bool IsDisabled(const Pane* slot) const = 0;
  virtual void SetSlotEnabled(Pane* slot, bool enabled) = 0;
  virtual const char* SlotName(const Pane* slot) const = 0;
  // The slot number of a dragged record's source, 0 when the record is
  // not this page's.
  virtual uint8_t DraggedSlot(const DropRecord& drop) const = 0;

 private:
  void PlaceSlot(int32_t index, Pane* slot);
  void ThrowSlot(int32_t index);
  void AttachSlot(int32_t index);
  void RedrawSlot(int32_t index);
  void SetHighlight(int32_t index);
  bool HandleActionDelay(const server_pck& packet);

  Pane* slots_[kSlotCount] = {};
  uint8_t highlighted_ = 0;
  int32_t firstShown_ = 0;
  uint8_t actionDelayKind_;
  uint8_t pageByte_;
  uint32_t dropKind_;
};

class SkillInventoryPane : public SkillSpellPage {
 public:
  DECLARE_CLASSINFO()
  static constexpr uint8_t kActionDelayKind = 1;
  static constexpr uint8_t kPageByte = 2;

  SkillInventoryPane();
  SkillInvItemPane* GetSlot(int32_t index) const;
  // The add-skill and remove-skill packets from their raw payloads.
  void OnRawAddSkill(const uint8_t* bytes, size_t size);
  void OnRawRemoveSkill(const uint8_t* bytes, size_t size);

 protected:
  Pane* MakeSlotPane(const server_pck& packet, int32_t* index) override;
  bool IsAddPacket(uint32_t opcode) const override;
  int32_t RemovedIndex(const server_pck& packet) const override;
  bool IsDisabled(const Pane* slot) const override;
  void SetSlotEnabled(Pane* slot, bool enabled) override;
  const char* SlotName(const Pane* slot) const override;
  uint8_t DraggedSlot(const DropRecord& drop) const override;
};

class SpellInventoryPane : public SkillSpellPage {
 public:
  DECLARE_CLASSINFO()
  static constexpr uint8_t kActionDelayKind = 0;
  static constexpr uint8_t kPageByte = 1;

  // Makes the spell cast delay pane when none exists yet; the game screen,
  // which records it, takes it down with its other panes.
  SpellInventoryPane();
  SpellInvItemPane* GetSlot(int32_t index) const;
  // The add-spell and remove-spell packets from their raw payloads.
  void OnRawAddSpell(const uint8_t* bytes, size_t size);
  void OnRawRemoveSpell(const uint8_t* bytes, size_t size);

 protected:
  Pane* MakeSlotPane(const server_pck& packet, int32_t* index) override;
  bool IsAddPacket(uint32_t opcode) const override;
  int32_t RemovedIndex(const server_pck& packet) const override;
  bool IsDisabled(const Pane* slot) const override;
  void SetSlotEnabled(Pane* slot, bool enabled) override;
  const char* SlotName(const Pane* slot) const override;
  uint8_t DraggedSlot(const DropRecord& drop) const override;
};
