#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "Adventure/script/ZA_Script_Def.h"
#include "core/LObject.h"

class ZA_Script_Context;
class ZA_Script_Scope;
class ZA_Script_StringAllocator;

// Name-keyed symbol tables: constants, variables and built-in functions.
// Names are exact byte strings ordered by unsigned byte value, a prefix
// before the longer name.

template <class Entry>
class IDStorage : public LObject {
 public:
  using Map = std::map<std::string, Entry, std::less<>>;

  IDStorage() = default;
  ~IDStorage() override = default;
  IDStorage(const IDStorage&) = delete;
  IDStorage& operator=(const IDStorage&) = delete;

  bool Contains(std::string_view name) const { return map_.find(name) != map_.end(); }
  bool Remove(std::string_view name) {
    auto it = map_.find(name);
    if (it == map_.end()) return false;
    map_.erase(it);
    return true;
  }
  void Clear() { map_.clear(); }
  size_t Size() const { return map_.size(); }
  const Map& Entries() const { return map_; }

 protected:
  // Inserts only when absent; true when inserted.
  bool Insert(std::string_view name, const Entry& entry) {
    auto it = map_.lower_bound(name);
    if (it != map_.end() && it->first == name) return false;
    map_.emplace_hint(it, std::string(name), entry);
    return true;
  }
  Entry* Lookup(std::string_view name) {
    auto it = map_.find(name);
    return it == map_.end() ? nullptr : &it->second;
  }
  const Entry* Lookup(std::string_view name) const {
    auto it = map_.find(name);
    return it == map_.end() ? nullptr : &it->second;
  }

  Map map_;
};

// A constant: the value as defined. A string constant's text lives in the
// string pool of the parse context that owns the table.
class ZA_Script_ID_Entry {
 public:
  ZA_Script_ID_Entry() = default;
  explicit ZA_Script_ID_Entry(const ZA_SCRIPT_VALUE& value) : value_(value) {}
  virtual ~ZA_Script_ID_Entry() = default;
  ZA_Script_ID_Entry(const ZA_Script_ID_Entry&) = default;
  ZA_Script_ID_Entry& operator=(const ZA_Script_ID_Entry&) = default;

  ZA_SCRIPT_VALUE GetValue() const { return value_; }

 private:
  ZA_SCRIPT_VALUE value_;
};

// A variable. It keeps its own copy of a string value's text, so that a
// variable never points into a pool or a game object that has gone; the
// value it hands out points at that copy until the variable changes.
class ZA_Script_Variable_Entry {
 public:
  ZA_Script_Variable_Entry() = default;
  explicit ZA_Script_Variable_Entry(const ZA_SCRIPT_VALUE& value) { SetValue(value); }
  virtual ~ZA_Script_Variable_Entry() = default;
  ZA_Script_Variable_Entry(const ZA_Script_Variable_Entry& other) { SetValue(other.value_); }
  ZA_Script_Variable_Entry& operator=(const ZA_Script_Variable_Entry& other) {
    if (this != &other) SetValue(other.value_);
    return *this;
  }

  ZA_SCRIPT_VALUE GetValue() const { return value_; }
  void SetValue(const ZA_SCRIPT_VALUE& value);
  const std::string& Text() const { return text_; }

 private:
  ZA_SCRIPT_VALUE value_;
  std::string text_;
};

using ZA_Script_BuiltIn = ZA_SCRIPT_VALUE (*)(ZA_Script_Context* context, ZA_Script_Scope* scope,
                                             int32_t argc, const ZA_SCRIPT_VALUE* argv);

class ZA_Script_Function_Entry {
 public:
  ZA_Script_Function_Entry() = default;
  ZA_Script_Function_Entry(int32_t type, ZA_Script_BuiltIn function) : type_(type), function_(function) {}
  virtual ~ZA_Script_Function_Entry() = default;
  ZA_Script_Function_Entry(const ZA_Script_Function_Entry&) = default;
  ZA_Script_Function_Entry& operator=(const ZA_Script_Function_Entry&) = default;

  int32_t GetType() const { return type_; }
  ZA_Script_BuiltIn GetFunction() const { return function_; }
  void Set(int32_t type, ZA_Script_BuiltIn function) {
    type_ = type;
    function_ = function;
  }

 private:
  int32_t type_ = 0;
  ZA_Script_BuiltIn function_ = nullptr;
};

class ZA_Script_IDs : public IDStorage<ZA_Script_ID_Entry> {
  DECLARE_CLASSINFO()

 public:
  bool Add(std::string_view name, const ZA_SCRIPT_VALUE& value);
  bool Get(std::string_view name, ZA_SCRIPT_VALUE& out) const;
};

class ZA_Script_VARs : public IDStorage<ZA_Script_Variable_Entry> {
  DECLARE_CLASSINFO()

 public:
  bool Add(std::string_view name, const ZA_SCRIPT_VALUE& value);
  bool Get(std::string_view name, ZA_SCRIPT_VALUE& out) const;
  int32_t GetType(std::string_view name) const;
  bool Set(std::string_view name, const ZA_SCRIPT_VALUE& value);

  // The saved form of the whole table; the bytes are written only when out is
  // not null, so a first call with null sizes the buffer.
  size_t Save(uint8_t* out) const;
  // Replaces the table by the saved form. A blob that is cut short, or whose
  // lengths run past its end, is refused: false, and the table is unchanged.
  bool Load(const uint8_t* blob, size_t length);
  // The same; texts are owned by the variables, so the pool is not needed.
  bool Load(const uint8_t* blob, size_t length, ZA_Script_StringAllocator* pool) {
    (void)pool;
    return Load(blob, length);
  }
};

class ZA_Script_FUNCs : public IDStorage<ZA_Script_Function_Entry> {
  DECLARE_CLASSINFO()

 public:
  bool Add(std::string_view name, int32_t type, ZA_Script_BuiltIn function);
  ZA_Script_BuiltIn GetFunction(std::string_view name) const;
  int32_t GetType(std::string_view name) const;
};

// Little-endian fields of a saved blob. Writers write and advance only when
// the cursor is not null and always return the field's size.
size_t BlobPutU32(uint8_t*& cursor, uint32_t value);
size_t BlobPutU16(uint8_t*& cursor, uint16_t value);
size_t BlobPutU8(uint8_t*& cursor, uint8_t value);
// u16 length (text bytes plus the terminator), the text and its terminator.
size_t BlobPutString(uint8_t*& cursor, std::string_view text);
// Readers check the end: they return the field's size and advance, or 0 and
// leave the cursor when the field does not fit.
size_t BlobGetU32(const uint8_t*& cursor, const uint8_t* end, uint32_t& value);
size_t BlobGetU16(const uint8_t*& cursor, const uint8_t* end, uint16_t& value);
size_t BlobGetU8(const uint8_t*& cursor, const uint8_t* end, uint8_t& value);
