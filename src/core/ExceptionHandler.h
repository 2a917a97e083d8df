#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/LObject.h"
#include "platform/Process.h"

// Owns the process's fault filter. The filter only passes faults on to the
// filter installed before it; the crash-report writer exists for callers
// that want a report.
class ExceptionHandler : public Singleton<ExceptionHandler> {
 public:
  ExceptionHandler();
  virtual ~ExceptionHandler();

  static int Filter(const plat::FaultInfo& info);
  // Writes "LCrash.nfo" into folder: the version line with the edition
  // letter, then one "segment:address" line per stack frame of the calling
  // thread, innermost first. Never throws; false when the file could not be
  // written.
  static bool WriteCrashReport(const plat::FaultInfo* info, const std::string& folder = ".");
  static void EmptyHook() {}

 private:
  plat::FaultFilter previousFilter_ = nullptr;
};

// Name of a fault code ("ACCESS_VIOLATION", ...), or the system's text for
// other codes (kept in a per-thread buffer until the next call).
const char* GetExceptionName(uint32_t code);

// The module holding a code address: its file name into nameOut (cut to
// nameSize - 1 bytes and ended), which of its loaded segments holds the
// address (counted from 1) and the offset into it. False, and nothing
// written, when no module or segment holds it or the name does not fit at
// all.
bool FindModuleSection(const void* address, char* nameOut, size_t nameSize, int32_t* sectionOut, uintptr_t* offsetOut);
