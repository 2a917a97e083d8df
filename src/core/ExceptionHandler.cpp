/*
 * Installs a process fault filter that only forwards to the filter it replaced, and puts that one
 * back on destruction. Beside it are crash-report helpers: a writer of a stack dump file, a namer
 * of fault codes, and a lookup of the module segment holding an address.
 */
#include "core/ExceptionHandler.h"

#include <cstdio>
#include <cstring>

#include "core/ContextDumper.h"
#include "core/Edition.h"
#include "platform/File.h"
#include "platform/StackTrace.h"

// The earlier filter is kept so Filter can forward to it and the destructor can restore it.
ExceptionHandler::ExceptionHandler() { previousFilter_ = plat::SetFaultFilter(&ExceptionHandler::Filter); }

ExceptionHandler::~ExceptionHandler() { plat::SetFaultFilter(previousFilter_); }

int ExceptionHandler::Filter(const plat::FaultInfo& info) {
  ExceptionHandler* self = GetInstance();
  // With no instance or no earlier filter, 0 is returned and nothing else is done.
  if (!self || !self->previousFilter_) return 0;
  return self->previousFilter_(info);
}

bool ExceptionHandler::WriteCrashReport(const plat::FaultInfo*, const std::string& folder) {
  try {
    // 32 bytes for each frame a capture may hold.
    char dump[StackContext::kMaxFrames * 32];
    ContextDumper dumper(dump, sizeof dump, "\n", 0, StackContext::Capture(1));
    char head[32];
    std::snprintf(head, sizeof head, "%d.%d.%c %c\n", 560, 1, 'R', GetEditionLetter());
    std::string text = head;
    text += dump;
    text += "\n";
    // An empty folder stands for the current directory.
    return plat::AtomicWriteFile((folder.empty() ? std::string(".") : folder) + "/LCrash.nfo", text);
  } catch (...) {
    return false;
  }
}

const char* GetExceptionName(uint32_t code) {
  switch (code) {
    case 0xC0000005: return "ACCESS_VIOLATION";
    case 0x80000002: return "DATATYPE_MISALIGNMENT";
    case 0x80000003: return "BREAKPOINT";
    case 0x80000004: return "SINGLE_STEP";
    case 0xC000008C: return "ARRAY_BOUNDS_EXCEEDED";
    case 0xC000008D: return "FLT_DENORMAL_OPERAND";
    case 0xC000008E: return "FLT_DIVIDE_BY_ZERO";
    case 0xC000008F: return "FLT_INEXACT_RESULT";
    case 0xC0000090: return "FLT_INVALID_OPERATION";
    case 0xC0000091: return "FLT_OVERFLOW";
    case 0xC0000092: return "FLT_STACK_CHECK";
    case 0xC0000093: return "FLT_UNDERFLOW";
    case 0xC0000094: return "INT_DIVIDE_BY_ZERO";
    case 0xC0000095: return "INT_OVERFLOW";
    case 0xC0000096: return "PRIV_INSTRUCTION";
    case 0xC0000006: return "IN_PAGE_ERROR";
    case 0xC000001D: return "ILLEGAL_INSTRUCTION";
    case 0xC0000025: return "NONCONTINUABLE_EXCEPTION";
    case 0xC00000FD: return "STACK_OVERFLOW";
    case 0xC0000026: return "INVALID_DISPOSITION";
    case 0x80000001: return "GUARD_PAGE";
    case 0xC0000008: return "INVALID_HANDLE";
    default: break;
  }
  // Per thread: each thread's name stays valid until that thread calls again; longer system text
  // is cut to 511 bytes.
  thread_local char text[512];
  std::snprintf(text, sizeof text, "%s", plat::SystemErrorText(code).c_str());
  return text;
}

bool FindModuleSection(const void* address, char* nameOut, size_t nameSize, int32_t* sectionOut, uintptr_t* offsetOut) {
  std::string file;
  int32_t section = 0;
  uintptr_t offset = 0;
  // A nameSize of 0 leaves no room for the ending NUL, so it fails before the lookup.
  if (!nameOut || nameSize == 0 || !plat::ModuleSegmentFor(address, &file, &section, &offset)) return false;
  // At most nameSize - 1 bytes: nameSize 8 and "module_name.so" give "module_" and the NUL.
  const size_t n = file.size() < nameSize - 1 ? file.size() : nameSize - 1;
  std::memcpy(nameOut, file.data(), n);
  nameOut[n] = 0;
  if (sectionOut) *sectionOut = section;
  if (offsetOut) *offsetOut = offset;
  return true;
}
