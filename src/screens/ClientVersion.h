#pragma once
#include <cstddef>
#include <cstdint>

// The client's version numbers: the program's own for the edition, and the
// one reported to the server and shown by the main menu, which the data's
// version file may raise. The start terminal sets both at its hand-over.
extern int32_t ProgramVersion;
extern int32_t ReportedVersion;

// The program's version in the edition with the code.
int32_t ProgramVersionOfEdition(int32_t editionCode);

// What a version file ("dt : <data>\npg : <program>\n") says. Each number
// is known only when its part of the text scans and fits 16 bits; the
// scan stops at the first part that does not.
struct VersionFileText {
  bool hasData = false;
  bool hasProgram = false;
  int32_t data = 0;
  int32_t program = 0;
};
VersionFileText ScanVersionFile(const uint8_t* bytes, size_t size);

// The version the client reports given the program version and the file's
// text (null: no file). A data version above the program's raises it; the
// client reports 0 when the file names another program version.
int32_t VersionToReport(int32_t programVersion, const VersionFileText* file, int32_t* reportedOut);
