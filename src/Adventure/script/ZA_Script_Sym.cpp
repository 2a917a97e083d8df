/*
 * Implements the constant, variable and built-in function tables on top of the name-keyed
 * IDStorage map, and the little-endian blob fields that the variable table saves itself with.
 * Constants and functions keep values as given, while a variable copies a string's text into its
 * own buffer and points its value at that copy. Save walks the map in name order and writes, for
 * each variable, a marker byte, the name, a type byte and a payload, then a zero marker. Load
 * parses that layout into a scratch table and swaps it in only after the end marker is read.
 */
#include "Adventure/script/ZA_Script_Sym.h"

#include <cstring>

#include "core/ByteOrder.h"

#include "platform/CodePage.h"

const ClassInfo ZA_Script_IDs::classInfo{nullptr, &LObject::classInfo};
const ClassInfo ZA_Script_VARs::classInfo{nullptr, &LObject::classInfo};
const ClassInfo ZA_Script_FUNCs::classInfo{nullptr, &LObject::classInfo};

// ---- entries -------------------------------------------------------------------

void ZA_Script_Variable_Entry::SetValue(const ZA_SCRIPT_VALUE& value) {
  // For a string, text_ is assigned first and value_ is then pointed at text_'s buffer, because
  // the assignment may reallocate; a null string becomes empty. Other values clear text_.
  if (value.GetType() == ZA_SCRIPT_VALUE::kString) {
    const char* text = value.GetString();
    text_ = text ? text : "";
    value_.SetString(text_.c_str());
  } else {
    value_ = value;
    text_.clear();
  }
}

// ---- constants -----------------------------------------------------------------

bool ZA_Script_IDs::Add(std::string_view name, const ZA_SCRIPT_VALUE& value) {
  // Insert refuses a name already present, so Add returns false and the earlier value stays.
  return Insert(name, ZA_Script_ID_Entry(value));
}

bool ZA_Script_IDs::Get(std::string_view name, ZA_SCRIPT_VALUE& out) const {
  const ZA_Script_ID_Entry* e = Lookup(name);
  if (!e) return false;
  out = e->GetValue();
  return true;
}

// ---- variables -----------------------------------------------------------------

bool ZA_Script_VARs::Add(std::string_view name, const ZA_SCRIPT_VALUE& value) {
  return Insert(name, ZA_Script_Variable_Entry(value));
}

bool ZA_Script_VARs::Get(std::string_view name, ZA_SCRIPT_VALUE& out) const {
  const ZA_Script_Variable_Entry* e = Lookup(name);
  if (!e) return false;
  out = e->GetValue();
  return true;
}

int32_t ZA_Script_VARs::GetType(std::string_view name) const {
  const ZA_Script_Variable_Entry* e = Lookup(name);
  return e ? e->GetValue().GetType() : 0;
}

// Unlike Add, Set never creates a variable; a string value is copied again through SetValue.
bool ZA_Script_VARs::Set(std::string_view name, const ZA_SCRIPT_VALUE& value) {
  ZA_Script_Variable_Entry* e = Lookup(name);
  if (!e) return false;
  e->SetValue(value);
  return true;
}

namespace {
// Length fields are 16 bits and count the terminator.
constexpr size_t kMaxSavedText = 0xFFFF - 1;

// A text cut to what a length field can carry, never inside a double-byte
// character.
std::string_view SavedText(const std::string& text) {
  // Example: with single-byte characters, a 70000-byte text is cut to 65534 bytes; if a
  // double-byte character starts at 65533, then 65533 + 2 > 65534 and the cut is 65533.
  if (text.size() <= kMaxSavedText) return text;
  size_t n = 0;
  while (n < text.size()) {
    const size_t len = plat::CharLength(text, n);
    if (n + len > kMaxSavedText) break;
    n += len;
  }
  return std::string_view(text).substr(0, n);
}

// Reads a u16-length text field: the bytes up to the first zero inside it.
bool GetText(const uint8_t*& cursor, const uint8_t* end, std::string& out) {
  uint16_t length = 0;
  if (!BlobGetU16(cursor, end, length)) return false;
  // The length counts the terminator; strnlen stops at the first zero inside the field, but the
  // cursor still skips the whole field.
  if (static_cast<size_t>(end - cursor) < length) return false;
  const char* p = reinterpret_cast<const char*>(cursor);
  out.assign(p, strnlen(p, length));
  cursor += length;
  return true;
}
}  // namespace

size_t ZA_Script_VARs::Save(uint8_t* out) const {
  uint8_t* cursor = out;
  size_t size = 0;
  for (const auto& [name, entry] : map_) {
    // A name that its length field cannot carry could not be read back.
    if (name.size() > kMaxSavedText) continue;
    const ZA_SCRIPT_VALUE value = entry.GetValue();
    // Marker 1 starts an entry; the zero marker written after the loop ends the list for Load.
    size += BlobPutU8(cursor, 1);
    size += BlobPutString(cursor, name);
    // A string is saved from the variable's own copy, cut by SavedText to whole characters. Any
    // other type is written as type byte 1 with a 32-bit integer.
    if (value.GetType() == ZA_SCRIPT_VALUE::kString) {
      size += BlobPutU8(cursor, 2);
      size += BlobPutString(cursor, SavedText(entry.Text()));
    } else {
      size += BlobPutU8(cursor, 1);
      size += BlobPutU32(cursor, static_cast<uint32_t>(value.GetInteger()));
    }
  }
  // Size counts every byte whether or not it was written. Example: one integer variable "hp" gives
  // 1 + (2 + 2 + 1) + 1 + 4 + 1 = 12 bytes.
  size += BlobPutU8(cursor, 0);
  return size;
}

bool ZA_Script_VARs::Load(const uint8_t* blob, size_t length) {
  if (!blob) return false;
  // A failure partway returns before the swap, so map_ keeps its old entries.
  ZA_Script_VARs loaded;
  const uint8_t* cursor = blob;
  const uint8_t* end = blob + length;
  std::string name, text;
  for (;;) {
    uint8_t marker = 0;
    if (!BlobGetU8(cursor, end, marker)) return false;  // no end marker
    if (marker == 0) break;
    uint8_t type = 0;
    if (!GetText(cursor, end, name) || !BlobGetU8(cursor, end, type)) return false;
    if (type == ZA_SCRIPT_VALUE::kInteger) {
      uint32_t v = 0;
      if (!BlobGetU32(cursor, end, v)) return false;
      // A name repeated in the blob keeps its first value, since Add refuses duplicates.
      loaded.Add(name, ZA_SCRIPT_VALUE(static_cast<int32_t>(v)));
    } else if (type == ZA_SCRIPT_VALUE::kString) {
      if (!GetText(cursor, end, text)) return false;
      // The entry copies the text, so reusing the text buffer for the next field is harmless.
      loaded.Add(name, ZA_SCRIPT_VALUE(text.c_str()));
    }
    // Any other type adds nothing; the next byte is the next marker.
  }
  map_.swap(loaded.map_);
  return true;
}

// ---- functions -----------------------------------------------------------------

bool ZA_Script_FUNCs::Add(std::string_view name, int32_t type, ZA_Script_BuiltIn function) {
  return Insert(name, ZA_Script_Function_Entry(type, function));
}

ZA_Script_BuiltIn ZA_Script_FUNCs::GetFunction(std::string_view name) const {
  const ZA_Script_Function_Entry* e = Lookup(name);
  return e ? e->GetFunction() : nullptr;
}

int32_t ZA_Script_FUNCs::GetType(std::string_view name) const {
  const ZA_Script_Function_Entry* e = Lookup(name);
  return e ? e->GetType() : 0;
}

// ---- blob fields ---------------------------------------------------------------

size_t BlobPutU32(uint8_t*& cursor, uint32_t value) {
  // A null cursor is a sizing pass: nothing is written and the cursor stays null.
  if (cursor) {
    StoreLE32(cursor, value);
    cursor += 4;
  }
  return 4;
}

size_t BlobPutU16(uint8_t*& cursor, uint16_t value) {
  if (cursor) {
    StoreLE16(cursor, value);
    cursor += 2;
  }
  return 2;
}

size_t BlobPutU8(uint8_t*& cursor, uint8_t value) {
  if (cursor) *cursor++ = value;
  return 1;
}

size_t BlobPutString(uint8_t*& cursor, std::string_view text) {
  // Save skips over-long names and pre-cuts values, so this byte cut never applies there.
  if (text.size() > kMaxSavedText) text = text.substr(0, kMaxSavedText);
  const size_t n = text.size();
  // The length is n + 1, at most 65535, so it fits in 16 bits.
  BlobPutU16(cursor, static_cast<uint16_t>(n + 1));
  if (cursor) {
    std::memcpy(cursor, text.data(), n);
    cursor += n;
    *cursor++ = 0;
  }
  // Two length bytes, n text bytes and one terminator.
  return n + 3;
}

size_t BlobGetU32(const uint8_t*& cursor, const uint8_t* end, uint32_t& value) {
  // On a short buffer, value and cursor are left unchanged.
  if (end - cursor < 4) return 0;
  value = LoadLE32(cursor);
  cursor += 4;
  return 4;
}

size_t BlobGetU16(const uint8_t*& cursor, const uint8_t* end, uint16_t& value) {
  if (end - cursor < 2) return 0;
  value = LoadLE16(cursor);
  cursor += 2;
  return 2;
}

size_t BlobGetU8(const uint8_t*& cursor, const uint8_t* end, uint8_t& value) {
  if (end - cursor < 1) return 0;
  value = *cursor++;
  return 1;
}
