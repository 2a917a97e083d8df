#pragma once
#include <cstdint>

#include "Adventure/script/ZA_Script_Def.h"
#include "Adventure/script/ZA_Script_Misc.h"
#include "Adventure/script/ZA_Script_Sym.h"
#include "core/LObject.h"

// What the compiler keeps for one loaded script: the predefined constants
// that the lexer replaces by their values, the pool of the script's literal
// texts, and the list of every statement and expression made from it.
// Deleting it releases the script's texts and its whole statement tree.
class ZA_Script_Parse_Context : public LObject {
  DECLARE_CLASSINFO()

 public:
  ZA_Script_Parse_Context();
  ~ZA_Script_Parse_Context() override;
  ZA_Script_Parse_Context(const ZA_Script_Parse_Context&) = delete;
  ZA_Script_Parse_Context& operator=(const ZA_Script_Parse_Context&) = delete;

  // Fills the constant table; the constructor calls it once.
  virtual void DefineConstants();

  bool DefineIntConstant(const char* name, int32_t value);
  bool DefineStringConstant(const char* name, const char* text);
  bool FindConstant(const char* name, ZA_SCRIPT_VALUE& out) const;
  bool FindConstant(std::string_view name, ZA_SCRIPT_VALUE& out) const;

  // The list owns the object from now on.
  void RegisterObject(LObject* object);
  ZA_Script_StringAllocator* GetStringAllocator() const { return strings_; }
  ZA_Script_ObjectDeallocator* GetDeallocator() const { return objects_; }
  const ZA_Script_IDs* GetConstants() const { return constants_; }

 private:
  ZA_Script_ObjectDeallocator* objects_ = nullptr;
  ZA_Script_StringAllocator* strings_ = nullptr;
  ZA_Script_IDs* constants_ = nullptr;
};
