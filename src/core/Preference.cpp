/*
 * Holds the profile's file name and its 18 integer settings; construction fills the settings from
 * a fixed default table and copies the name, cut to fit the field. GetValue hands out a pointer
 * into the array, so callers read or change an entry in place.
 */
#include "core/Preference.h"

#include <cstring>

const ClassInfo Preference::classInfo{nullptr, &LObject::classInfo};

Preference* g_preference = nullptr;

Preference::Preference(const char* name) {
  SetDefaults();
  if (name) {
    // Longer names are cut to the field, never past it.
    std::strncpy(fileName, name, kFileNameSize - 1);
    fileName[kFileNameSize - 1] = '\0';
  }
  SetDefaults();
}

void Preference::SetDefaults() {
  static const int32_t kDefaults[kValueCount] = {150, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, -90, 0, 0, 0, 0, 0, 0};
  std::memcpy(values, kDefaults, sizeof values);
}

int32_t* Preference::GetValue(int index) {
  if (index < 0 || index >= kValueCount) return nullptr;
  return &values[index];
}
