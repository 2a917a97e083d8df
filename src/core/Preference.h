#pragma once
#include <cstdint>

#include "core/LObject.h"

// The per-user profile of numeric settings that dialogs read when they
// place themselves. The profile file is named but not read or written: the
// values keep their defaults for the whole run.
class Preference : public LObject {
  DECLARE_CLASSINFO()

 public:
  static constexpr int kValueCount = 18;
  static constexpr int kFileNameSize = 128;

  explicit Preference(const char* fileName);
  ~Preference() override = default;

  // Entry index (0 to 17), or null for another index.
  int32_t* GetValue(int index);
  void SetDefaults();
  void EmptyHook() {}
  const char* FileName() const { return fileName; }

  char fileName[kFileNameSize] = {};
  int32_t values[kValueCount] = {};
};

// Set by start-up while the profile exists.
extern Preference* g_preference;
