// The patch notice: the hand-over record and the patcher's start.
#include "screens/NewPatchPane.h"

#include <algorithm>
#include <cstdio>

#include "core/ByteCursor.h"
#include "core/Edition.h"
#include "panes/BlackHole.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "platform/Process.h"
#include "screens/ClientVersion.h"
#include "screens/Config.h"
#include "screens/PatcherStart.h"
#include "screens/StartScreenHooks.h"

const ClassInfo NewPatchPane::classInfo(nullptr, &Pane::classInfo);

namespace {

// text into a zero-terminated slot of n bytes, cut on a character boundary.
void PutSlot(LEWriter& w, const std::string& text, size_t n) {
  size_t keep = 0;
  while (keep < text.size()) {
    // A lead byte is counted with its trail byte, so a double-byte character is kept or dropped
    // whole, and keep stops one short of n so the terminator always fits. For n 4 and "a", one
    // double-byte character, "b": keep goes 1, then 3, then "b" would reach 4 and is left out.
    const size_t step = plat::IsLeadByte(text[keep]) ? 2 : 1;
    if (keep + step > n - 1) break;
    keep += step;
  }
  // A lead byte at the very end of text can push keep one past the size; this pulls it back.
  keep = std::min(keep, text.size());
  w.PutBytes(text.data(), keep);
  // The zero padding makes every slot exactly n bytes, which keeps the record at kRecordBytes.
  for (size_t i = keep; i < n; ++i) w.PutU8(0);
}

}  // namespace

// Reading stops at the first text that runs past the bytes; a failed read anywhere, including the
// version or the count, gives nullopt.
std::optional<NewPatchPane::Greeting> NewPatchPane::ReadGreeting(const uint8_t* tail, size_t length) {
  BEReader in(tail, length);
  Greeting greeting;
  greeting.serverVersion = in.ReadU16();
  const uint8_t count = in.ReadU8();
  for (uint8_t i = 0; i < count && in.Ok(); ++i) {
    const uint8_t n = in.ReadU8();
    const uint8_t* text = in.Take(n);
    if (text) greeting.texts.emplace_back(reinterpret_cast<const char*>(text), n);
  }
  if (!in.Ok()) return std::nullopt;
  return greeting;
}

std::vector<uint8_t> NewPatchPane::BuildRecord(uint16_t clientVersion, const Greeting& greeting,
                                               const std::string& commandLine, int32_t edition) {
  std::vector<uint8_t> record;
  LEWriter w(record, kRecordBytes);
  // These two little-endian versions and the count are the 5 leading bytes counted in
  // kRecordBytes.
  w.PutU16(clientVersion);
  w.PutU16(greeting.serverVersion);
  // The count is capped at kSlots - 1 so it fits a byte, yet all kSlots slots are written: three
  // texts fill slots 0 to 2 and leave 253 zeroed.
  const size_t count = std::min(greeting.texts.size(), kSlots - 1);
  w.PutU8(static_cast<uint8_t>(count));
  for (size_t i = 0; i < kSlots; ++i) PutSlot(w, i < count ? greeting.texts[i] : std::string(), kSlotBytes);
  PutSlot(w, commandLine, kCommandLineBytes);
  // Edition 1 gets one program name and every other edition the other.
  PutSlot(w, edition == 1 ? "Harrowen.exe" : "Qorvin.exe", kProgramNameBytes);
  PutSlot(w, "Harrowen.dat", kDataNameBytes);
  return record;
}

NewPatchPane::NewPatchPane(const uint8_t* tail, size_t length) : Pane(0, 0) {
  const std::optional<Greeting> greeting = ReadGreeting(tail, length);
  if (!greeting) {
    std::fprintf(stderr, "warning: a patch notice whose list runs past the greeting was ignored\n");
    if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(this);
    return;
  }
  Config* config = Config::Instance();
  // Config's edition is used when Config exists, the built-in code otherwise.
  const int32_t edition = config ? config->GetIsp() : GetEditionCode();
  StartPatcher(BuildRecord(static_cast<uint16_t>(ReportedVersion), *greeting, plat::CommandLine(), edition));
}

void NewPatchPane::StartPatcher(const std::vector<uint8_t>& record) {
  // The record may carry a partner edition's session words on its command
  // line: only the user reads it.
  const std::string path = plat::PathForWrite(kRecordPath);
  // A path that cannot be made or a write that fails shows the disk error with the system's error
  // text and ends the program without starting the patcher.
  if (path.empty() || !plat::AtomicWriteFile(path, record.data(), record.size(), plat::FileAccess::OwnerOnly)) {
    const std::string text = std::string(kDiskError) + "\n" + plat::SystemErrorText(plat::LastSystemError());
    plat::ShowMessageBox(kBoxTitle, text.c_str());
    Leave();
    return;
  }
  // Whether the patcher started is not looked at: the program ends either
  // way (the routine logs a failure).
  patcher::StartPatcher();
  handedOver_ = true;
  Leave();
}

void NewPatchPane::Leave() {
  if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(this);
  if (const auto& quit = start_screens::GetHooks().quit) quit();
  // The program ends with code 0 whether the hand-over worked or not, after the quit hook has run.
  plat::EndProgram(0);
}
