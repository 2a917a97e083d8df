#pragma once
#include <cstdint>

#include "Adventure/ZA_ItemData.h"
#include "Adventure/ZA_Object.h"

class ZA_LivingObject;

// One concrete item of the adventure world, made from an item definition
// (which it points to and which outlives it). It lies on a map or nowhere
// (owner null), or sits in a living object's inventory or equipment. Its
// record is its count as a little-endian u32.
class ZA_ItemObject : public ZA_Object {
 public:
  // Item image numbers are shown above the creature range.
  static constexpr uint32_t kItemSpriteBase = 0x8000;

  ZA_ItemObject(uint32_t id, const ZA_ItemData* definition) : ZA_Object(id), definition_(definition) {}
  // Unregisters the item from the item manager, when there is one.
  ~ZA_ItemObject() override;

  void Store(ZA_ByteWriter& out) const override;
  void Load(ZA_ByteReader& in) override;

  const char* GetName() const override;
  const char* GetDisplayName() const override;
  uint32_t GetSpriteNumber() const override;
  uint8_t GetDirection() const override { return 0; }

  virtual void Use() {}
  virtual bool IsStackable() const { return false; }
  virtual int32_t GetMaxCount() const { return 1; }
  // The count stored (a single item keeps 1).
  virtual int32_t SetCount(int32_t count) {
    (void)count;
    return GetCount();
  }
  virtual int32_t GetCount() const { return 1; }
  virtual uint32_t GetCurrentValue() const { return 0; }
  virtual uint32_t GetMaxValue() const { return 0; }

  ZA_LivingObject* GetOwner() const { return owner_; }
  void SetOwner(ZA_LivingObject* owner) { owner_ = owner; }
  int8_t GetSlot() const { return slot_; }
  void SetSlot(int8_t slot) { slot_ = slot; }
  const ZA_ItemData* GetDefinition() const { return definition_; }

 private:
  ZA_LivingObject* owner_ = nullptr;
  int8_t slot_ = -1;
  const ZA_ItemData* definition_;
};

// Items that come in a count (potions, drugs, coins): the count runs from 0
// to the definition's maximum and starts at 1.
class ZA_BundleItemObject : public ZA_ItemObject {
 public:
  ZA_BundleItemObject(uint32_t id, const ZA_BundleItemData* definition);

  bool IsStackable() const override;
  int32_t GetMaxCount() const override;
  int32_t SetCount(int32_t count) override;
  int32_t GetCount() const override { return count_; }
  const ZA_BundleItemData* GetBundleDefinition() const { return bundle_; }

 private:
  int32_t count_ = 0;
  const ZA_BundleItemData* bundle_;
};
