// Item objects: names and pictures from their definitions, counts, records.
#include "Adventure/ZA_ItemObject.h"

#include <algorithm>

#include "Adventure/ZA_ItemObjectMan.h"

// Remove touches the registry only when it holds this very item. An item that was never registered
// therefore leaves the registry alone.
ZA_ItemObject::~ZA_ItemObject() {
  if (ZA_ItemObjectMan* man = ZA_ItemObjectMan::GetInstance()) man->Remove(this);
}

void ZA_ItemObject::Store(ZA_ByteWriter& out) const {
  ZA_Object::Store(out);
  out.PutDword(static_cast<uint32_t>(GetCount()));
}

void ZA_ItemObject::Load(ZA_ByteReader& in) {
  ZA_Object::Load(in);
  const uint32_t count = in.GetDword();
  // The count is applied only when the read succeeded. A bundle clamps it to its limit, and a
  // plain item ignores it and stays at 1.
  if (in.Ok()) SetCount(static_cast<int32_t>(count));
}

const char* ZA_ItemObject::GetName() const { return definition_ ? definition_->GetName().c_str() : ""; }

const char* ZA_ItemObject::GetDisplayName() const {
  return definition_ ? definition_->GetDisplayName().c_str() : "";
}

uint32_t ZA_ItemObject::GetSpriteNumber() const {
  const uint32_t image = definition_ ? definition_->sprite : 0;
  // The mask keeps the result within 16 bits. For example, sprite 5 gives 0x8005, and sprite
  // 0x9000 wraps from 0x11000 to 0x1000.
  return (image + kItemSpriteBase) & 0xFFFF;
}

ZA_BundleItemObject::ZA_BundleItemObject(uint32_t id, const ZA_BundleItemData* definition)
    : ZA_ItemObject(id, definition), bundle_(definition) {
  // bundle_ is already set at this point, so GetMaxCount sees the definition's limit. A limit
  // below 1 leaves the count at 0.
  SetCount(1);
}

bool ZA_BundleItemObject::IsStackable() const { return bundle_ && bundle_->IsStackable(); }

int32_t ZA_BundleItemObject::GetMaxCount() const { return bundle_ ? bundle_->GetMaxCount() : 1; }

int32_t ZA_BundleItemObject::SetCount(int32_t count) {
  // A negative limit is treated as 0. For example, with a limit of 20, SetCount(25) stores 20 and
  // SetCount(-3) stores 0.
  count_ = std::clamp(count, 0, std::max(GetMaxCount(), 0));
  return count_;
}
