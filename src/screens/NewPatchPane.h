#pragma once
// The patch notice. When the server's greeting says the client is out of
// date, the program does not patch itself: it writes the hand-over record
// "Patch\Info" for the external patcher, starts the patcher and ends. The
// patcher brings the installation up to date and starts the client again
// with the command line the record holds. The pane is never shown.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "panes/Pane.h"

class NewPatchPane : public Pane {
 public:
  DECLARE_CLASSINFO()

  static constexpr size_t kSlots = 256;
  static constexpr size_t kSlotBytes = 256;
  static constexpr size_t kCommandLineBytes = 1024;
  static constexpr size_t kProgramNameBytes = 256;
  static constexpr size_t kDataNameBytes = 257;
  static constexpr size_t kRecordBytes = 5 + kSlots * kSlotBytes + kCommandLineBytes + kProgramNameBytes + kDataNameBytes;
  static constexpr const char* kRecordPath = "Patch\\Info";
  static constexpr const char* kBoxTitle = "The Qorvin of Brumhold";
  static constexpr const char* kDiskError = "디스크에 접근할 수 없습니다.";

  // The greeting's tail: the server's version and its list of texts.
  struct Greeting {
    uint16_t serverVersion = 0;
    std::vector<std::string> texts;
  };
  // The greeting's bytes after its result byte; nullopt when the count or a
  // text runs past them.
  static std::optional<Greeting> ReadGreeting(const uint8_t* tail, size_t length);
  // The record, kRecordBytes long. The command line is cut to its slot on a
  // character boundary.
  static std::vector<uint8_t> BuildRecord(uint16_t clientVersion, const Greeting& greeting,
                                          const std::string& commandLine, int32_t edition);

  // Reads the greeting, writes the record and hands over to the patcher;
  // the program ends inside. A greeting that does not read hands nothing
  // over (logged) and the pane only goes to the bin.
  NewPatchPane(const uint8_t* tail, size_t length);

  bool HandedOver() const { return handedOver_; }

 private:
  void StartPatcher(const std::vector<uint8_t>& record);
  void Leave();

  bool handedOver_ = false;
};
