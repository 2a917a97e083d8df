#pragma once
// The patch download over the link: the server sends one file block by
// block (0x40); the dialog keeps up to three requests (0x48) in flight,
// checks each block's CRC, retries a stalled block, gives up after nine
// requests of one block (keeping a resume file), and on completion writes
// the file into the program's folder and starts the external updater. On a
// network connection with a location the external downloader takes over
// and the client closes. Nothing in this edition opens the dialog.
#include <cstdint>
#include <string>

#include "core/LObject.h"
#include "panes/AlertPane.h"
#include "panes/DialogPane.h"
#include "screens/PatchTransfer.h"

class PatchPane : public DialogPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr uint32_t kTickTimer = 0;
  static constexpr uint32_t kTickMs = 50;
  static constexpr int32_t kMaxInFlight = 3;
  static constexpr uint32_t kProgressTicks = 5;
  static constexpr uint32_t kRetryTicks = 50;
  static constexpr uint8_t kRequestOpcode = 0x48;
  static constexpr uint8_t kLeaveOpcode = 0x0B;
  static constexpr uint16_t kWholeFile = 0xFFFF;
  static constexpr uint8_t kNetworkPort = 5;
  static constexpr const char* kTitle = "Patch File Receive";
  static constexpr const char* kReceivingText = "바뀐 화일을 받고 있습니다.";
  static constexpr const char* kResumeSuffix = ".VPF";
  static constexpr const char* kUpdater = "Update.exe";
  static constexpr const char* kDownloader = "Download.exe";
  static constexpr uint32_t kHandOverPauseMs = 100;
  enum Control : int32_t { kText = 0, kProgress = 1, kCancel = 2, kStatus = 3 };

  // Hidden and registered under the root pane, its tick armed.
  PatchPane();

  bool HandlePacket(Event& event) override;
  void OnControlEvent(int32_t index, int32_t code) override;
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;

  void StartDownload(bool resume);
  void SavePartial();
  void Reset();

  const PatchTransfer& Transfer() const { return transfer_; }
  bool IsDownloading() const { return transfer_.IsActive(); }
  const std::string& StatusText() const { return status_; }
  int32_t LastRetried() const { return lastRetried_; }
  // The ticks counters are shared by every dialog; tests start them over.
  static void ResetTickCounters();

 private:
  void OnHeader(const uint8_t* payload, size_t length);
  void OnBlock(const uint8_t* payload, size_t length);
  void Refuse(const std::string& why);
  void UpdateProgress();
  // The request packet alone; kWholeFile tells the server the file is whole.
  void SendRequest(uint16_t index);
  void RequestBlock(uint16_t index);
  void RequestNextBlock();
  void RetryOutstanding();
  void Finish();
  void OpenStoppedAlert();
  std::string ResumePath() const;

  PatchHeader header_;
  PatchTransfer transfer_;
  std::string status_;
  int32_t lastRetried_ = -1;
  LiveRef<Pane> stopped_;
};

// Asks whether to go on with the part of the file already received.
class AskResumeAlert : public AlertPane {
 public:
  DECLARE_CLASSINFO()
  static constexpr const char* kText =
      "패치 파일의 일부가 받아져 있습니다. 그 파일을 가지고 이어받기를 하시겠습니까?";
  explicit AskResumeAlert(PatchPane* owner);
  void OnFirstButton() override;
  void OnSecondButton() override;

 private:
  LiveRef<PatchPane> patch_;
};

// The download stopped; confirming it ends the program.
class DownloadStoppedAlert : public AlertPane {
 public:
  DECLARE_CLASSINFO()
  static constexpr const char* kText = "패치 파일 받기가 중단되었습니다. 다음에 다시 시도해 주십시오.";
  explicit DownloadStoppedAlert(PatchPane* owner);
  void OnFirstButton() override;

 private:
  LiveRef<PatchPane> patch_;
};
