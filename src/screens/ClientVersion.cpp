// The client's version numbers and the reading of the data's version file.
#include "screens/ClientVersion.h"

int32_t ProgramVersion = 0;
int32_t ReportedVersion = 0;

int32_t ProgramVersionOfEdition(int32_t editionCode) {
  switch (editionCode) {
    case 1:
      return 552;
    case 15:
      return 512;
    case 13:
      return 522;
    case 14:
      return 501;
    default:
      return 570;
  }
}

namespace {
struct VersionScan {
  const uint8_t* p;
  const uint8_t* end;

  void SkipSpace() {
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == '\v' || *p == '\f')) ++p;
  }
  bool Word(const char* w) {
    for (; *w; ++w, ++p)
      if (p >= end || *p != static_cast<uint8_t>(*w)) return false;
    return true;
  }
  // A decimal number with an optional sign; false when none, or when it
  // does not fit 16 bits.
  bool Number(int32_t* out) {
    SkipSpace();
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
    int64_t value = 0;
    int digits = 0;
    while (p < end && *p >= '0' && *p <= '9') {
      value = value * 10 + (*p++ - '0');
      if (value > 0xFFFF) return false;
      ++digits;
    }
    if (digits == 0) return false;
    *out = static_cast<int32_t>(negative ? -value : value);
    return true;
  }
  bool Field(const char* name, int32_t* out) {
    SkipSpace();
    if (!Word(name)) return false;
    SkipSpace();
    if (!Word(":")) return false;
    return Number(out);
  }
};
}  // namespace

VersionFileText ScanVersionFile(const uint8_t* bytes, size_t size) {
  VersionFileText result;
  if (!bytes) return result;
  VersionScan scan{bytes, bytes + size};
  result.hasData = scan.Field("dt", &result.data);
  if (result.hasData) result.hasProgram = scan.Field("pg", &result.program);
  return result;
}

int32_t VersionToReport(int32_t programVersion, const VersionFileText* file, int32_t* reportedOut) {
  int32_t reported = programVersion;
  if (file && file->hasData && file->data > reported) reported = file->data;
  if (reportedOut) *reportedOut = reported;
  // A file that names no program version is taken as made for this one.
  if (file && file->hasProgram && file->program != programVersion) return 0;
  return reported;
}
