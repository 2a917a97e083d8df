// The patch download dialog and its two alerts.
#include "screens/PatchPane.h"

#include <vector>

#include "core/Event.h"
#include "link/LinkLog.h"
#include "link/Socket.h"
#include "packet/Opcodes.h"
#include "panes/BlackHole.h"
#include "panes/ProgressBarControlPane.h"
#include "panes/ScreenPane.h"
#include "panes/TextButtonControlPane.h"
#include "panes/TextEditControlPane.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "platform/Process.h"
#include "screens/Config.h"
#include "screens/EditionSettings.h"
#include "screens/StartScreenHooks.h"

// Each pane class registers its parent class's ClassInfo, so a patch dialog is also a DialogPane
// and both alerts are AlertPanes.
const ClassInfo PatchPane::classInfo(nullptr, &DialogPane::classInfo);
const ClassInfo AskResumeAlert::classInfo(nullptr, &AlertPane::classInfo);
const ClassInfo DownloadStoppedAlert::classInfo(nullptr, &AlertPane::classInfo);

namespace {

constexpr Rect kTextRect{20, 20, 40, 260};
constexpr Rect kProgressRect{55, 20, 75, 260};
constexpr Rect kCancelRect{90, 20, 110, 260};
constexpr Rect kStatusRect{125, 20, 158, 260};
constexpr Rect kFrame{160, 180, 337, 460};
constexpr int32_t kBarSecondColour = 24;
constexpr int32_t kBarColour = 26;
constexpr int32_t kTextColour = 255;
constexpr int32_t kTextBack = 0;
constexpr int32_t kYesButton = 15;
constexpr int32_t kNoButton = 21;
constexpr int32_t kOkButton = 3;

// An alert stands over the dialog once it shows, over the screen before.
Pane* AlertOwner(PatchPane* patch) {
  if (patch && patch->IsInTree()) return patch;
  return ScreenPane::GetInstance();
}

// These counters live at file scope, so every PatchPane shares them and their count continues from
// one download to the next unless ResetTickCounters is called.
uint32_t g_progressTicks = 0;
uint32_t g_retryTicks = 0;

// Without a link the packet is dropped without a log.
void SendToServer(const uint8_t* bytes, int16_t length) {
  if (Socket* link = Socket::GetLink()) link->SendPacket(bytes, length);
}

// Without a quit hook nothing happens.
void QuitProgram() {
  if (const auto& quit = start_screens::GetHooks().quit) quit();
}

// Starts one of the external programs of the program's folder; whether it
// ran is not looked at, so a failure is only logged.
void StartExternal(const char* name, const std::vector<std::string>& args) {
  auto program = plat::FindFile(name);
  if (!program || !plat::StartProcess(*program, args)) LinkLog("patch: %s could not be started", name);
}

}  // namespace

void PatchPane::ResetTickCounters() { g_progressTicks = g_retryTicks = 0; }

// The controls must be added in the order of the Control enum (text, progress, cancel, status),
// because GetControl(kProgress) and GetControl(kStatus) find them by that position.
PatchPane::PatchPane() : DialogPane(kTitle, 1, 1) {
  AddControl(new StaticTextControlPane(kReceivingText, 1, kTextColour, kTextBack, &kTextRect, 0, 4, -1));
  AddControl(new ProgressBarControlPaneEx(&kProgressRect, kBarSecondColour, kBarColour, 100, 0));
  AddControl(new TextButtonControlPane("Cancel", &kCancelRect));
  AddControl(new StaticTextControlPane("", 1, kTextColour, kTextBack, &kStatusRect, 0, 4, -1));
  SetCancelControl(kCancel);
  SetFocusControl(kCancel);
  if (ScreenPane* root = ScreenPane::GetInstance()) RegisterInput(nullptr, root);
  // OnTimer sets this timer again at the end of each tick.
  SetTimer(kTickTimer, kTickMs);
}

// Only packets that start with PatchData are claimed; everything else returns false for other
// handlers. A PatchData packet is consumed even when it is dropped.
bool PatchPane::HandlePacket(Event& event) {
  if (!event.buffer || event.length <= 0 || event.buffer[0] != ServerOp::PatchData) return false;
  const size_t length = static_cast<size_t>(event.length);
  uint16_t index = 0;
  if (!patch_packet::ReadIndex(event.buffer, length, &index)) {
    LinkLog("patch: a block packet without its index was dropped");
    return true;
  }
  if (index == patch_packet::kHeaderIndex)
    OnHeader(event.buffer, length);
  else
    OnBlock(event.buffer, length);
  return true;
}

// A header starts at most one download at a time; it is read against the edition's largest
// accepted file size.
void PatchPane::OnHeader(const uint8_t* payload, size_t length) {
  if (transfer_.IsActive()) {
    LinkLog("patch: a second file header during a download was ignored");
    return;
  }
  PatchHeader header;
  const std::string refusal =
      patch_packet::ReadHeader(payload, length, GetEditionSettings().patchMaxFileBytes, &header);
  if (!refusal.empty()) {
    Refuse(refusal);
    return;
  }
  const Config* config = Config::Instance();
  // On a network connection with a location the header is not kept: the downloader gets the full
  // location and the updater's name, and after a short pause the program quits.
  if (config && config->connectionPort == kNetworkPort && !header.location.empty()) {
    if (!patch_packet::IsAcceptedLocation(header.location)) {
      Refuse("the download location is not an http or https address");
      return;
    }
    // An argument vector, never a command text: the location reaches the
    // downloader as one argument whatever it holds.
    StartExternal(kDownloader, {header.location, kUpdater});
    plat::Sleep(kHandOverPauseMs);
    QuitProgram();
    return;
  }
  header_ = std::move(header);
  if (ScreenPane* root = ScreenPane::GetInstance()) {
    // The dialog is attached under the root only once; a later header reuses the attached dialog.
    if (!IsInTree()) Attach(kFrame, nullptr, root);
  }
  std::vector<uint8_t> resume;
  uint32_t size = 0;
  uint16_t count = 0;
  // Only the resume file's head is read here. The question is asked only when its size and block
  // count match the new header; otherwise the download starts fresh and StartDownload deletes the
  // stale file.
  auto path = plat::FindFile(header_.fileName + kResumeSuffix);
  if (path && plat::ReadFilePrefix(*path, PatchTransfer::kResumeHead, resume) &&
      PatchTransfer::ReadResumeHead(resume, &size, &count) && size == header_.fileSize &&
      count == header_.blockCount) {
    new AskResumeAlert(this);
    return;
  }
  StartDownload(false);
}

// The refusal is only logged; the stopped alert that follows ends the program once it is
// confirmed.
void PatchPane::Refuse(const std::string& why) {
  LinkLog("patch: the download was refused: %s", why.c_str());
  OpenStoppedAlert();
}

// Start sizes every per-block table from header_ before the resume file is applied. If TakeResume
// fails, the fresh state is kept. The resume file is removed whether it was used or not, so the
// same question is never asked twice.
void PatchPane::StartDownload(bool resume) {
  transfer_.Start(header_);
  lastRetried_ = -1;
  auto path = plat::FindFile(header_.fileName + kResumeSuffix);
  if (path) {
    std::vector<uint8_t> bytes;
    if (resume && plat::ReadWholeFile(*path, bytes) && !transfer_.TakeResume(bytes))
      LinkLog("patch: the resume file does not fit the file; starting from the beginning");
    plat::RemoveFile(*path);
  }
  UpdateProgress();
}

// A bad checksum marks the block to be asked for again. A duplicate changes nothing, and only a
// stored block updates the status text.
void PatchPane::OnBlock(const uint8_t* payload, size_t length) {
  // Nothing to put a block into before a header has started a download.
  if (!transfer_.IsActive()) return;
  PatchBlock block;
  if (!patch_packet::ReadBlock(payload, length, &block)) {
    LinkLog("patch: a block whose lengths run past its packet was dropped");
    return;
  }
  switch (transfer_.Receive(block)) {
    case PatchTransfer::Arrival::kOutOfBounds:
      LinkLog("patch: block %u does not fill its place in the file and was dropped", static_cast<unsigned>(block.index));
      return;
    case PatchTransfer::Arrival::kStored:
      status_ = block.status;
      break;
    case PatchTransfer::Arrival::kDuplicate:
    case PatchTransfer::Arrival::kBadChecksum:
      break;
  }
  // When nothing is in flight the next request goes out at once instead of waiting for the next
  // tick.
  if (transfer_.InFlight() == 0) RequestNextBlock();
  UpdateProgress();
}

void PatchPane::SendRequest(uint16_t index) {
  // The index goes out high byte first: index 0x0102 gives {0x48, 0x01, 0x02}.
  const uint8_t packet[3] = {kRequestOpcode, static_cast<uint8_t>(index >> 8), static_cast<uint8_t>(index)};
  SendToServer(packet, 3);
}

void PatchPane::RequestBlock(uint16_t index) {
  transfer_.MarkRequested(index);
  SendRequest(index);
}

void PatchPane::RequestNextBlock() {
  const int32_t next = transfer_.NextToRequest();
  if (next >= 0) RequestBlock(static_cast<uint16_t>(next));
}

// Ticks of other timers return without setting the timer again.
bool PatchPane::OnTimer(uint32_t id, uintptr_t, uintptr_t) {
  if (id != kTickTimer) return true;
  if (transfer_.IsActive()) {
    // At most one new request goes out per tick, up to three in flight.
    if (transfer_.InFlight() < kMaxInFlight) RequestNextBlock();
    if (transfer_.AllReceived()) {
      // Once every block is stored, the whole-file request tells the server the file is complete.
      // Finish then writes the file and resets, so later ticks find no active transfer.
      SendRequest(kWholeFile);
      Finish();
    } else {
      // At 50 ms a tick, the progress is redrawn every 250 ms and one outstanding block is asked
      // for again every 2500 ms.
      if (++g_progressTicks % kProgressTicks == 0) UpdateProgress();
      if (++g_retryTicks % kRetryTicks == 0) RetryOutstanding();
    }
  }
  SetTimer(kTickTimer, kTickMs);
  return true;
}

// A block that reached the request limit stops the download and keeps what arrived in a resume
// file. Otherwise the lowest outstanding block is requested again, and its index is kept in
// lastRetried_.
void PatchPane::RetryOutstanding() {
  if (transfer_.AnyGivenUp()) {
    SavePartial();
    return;
  }
  lastRetried_ = transfer_.NextToRetry();
  if (lastRetried_ >= 0) RequestBlock(static_cast<uint16_t>(lastRetried_));
}

void PatchPane::UpdateProgress() {
  if (transfer_.IsActive()) {
    if (auto* bar = dynamic_cast<ProgressBarControlPaneEx*>(GetControl(kProgress))) {
      bar->maximum = 100;
      // The bar's maximum is set back to 100 on each update because the value is a percentage.
      bar->value = static_cast<int16_t>(transfer_.ReceivedPercent());
      bar->Invalidate(nullptr);
    }
  }
  // An empty status leaves the text shown before.
  if (!status_.empty()) {
    if (auto* text = dynamic_cast<StaticTextControlPane*>(GetControl(kStatus))) {
      text->SetText(status_.c_str());
      text->Invalidate(nullptr);
    }
  }
  Invalidate(nullptr);
}

void PatchPane::OnControlEvent(int32_t index, int32_t code) {
  if (index == kCancel) {
    // Cancel keeps what arrived in a resume file and then opens the stopped alert; it does not
    // close the dialog itself.
    SavePartial();
    return;
  }
  DialogPane::OnControlEvent(index, code);
}

// The resume file is written through PathForWrite but looked up through FindFile. An empty path
// means there is nowhere to write.
std::string PatchPane::ResumePath() const { return plat::PathForWrite(header_.fileName + kResumeSuffix); }

// With no active transfer there is nothing to keep, but the stopped alert still opens.
void PatchPane::SavePartial() {
  if (transfer_.IsActive()) {
    const std::vector<uint8_t> bytes = transfer_.ResumeBytes();
    const std::string path = ResumePath();
    if (path.empty() || !plat::AtomicWriteFile(path, bytes.data(), bytes.size()))
      LinkLog("patch: the resume file could not be written");
  }
  OpenStoppedAlert();
}

void PatchPane::OpenStoppedAlert() {
  // One question is enough: the retry tick would ask again every few
  // seconds while the first waits for its answer.
  if (stopped_.Get()) return;
  // The LiveRef goes empty once the alert is gone, so a later stop can ask again.
  stopped_ = LiveRef<Pane>(new DownloadStoppedAlert(this));
}

void PatchPane::Finish() {
  // The leave packet goes out before the file is written, so it is sent even when the write fails.
  const uint8_t leave[1] = {kLeaveOpcode};
  SendToServer(leave, 1);
  const std::string path = plat::PathForWrite(header_.fileName);
  const std::vector<uint8_t>& file = transfer_.Buffer();
  // If the file cannot be written, the program ends with exit code 0 after the quit hook and
  // without starting the updater.
  if (path.empty() || !plat::AtomicWriteFile(path, file.data(), file.size())) {
    LinkLog("patch: the received file could not be written");
    QuitProgram();
    plat::EndProgram(0);
    return;
  }
  StartExternal(kUpdater, {});
  plat::Sleep(kHandOverPauseMs);
  // After the updater starts, the dialog drops all transfer state and stays in the tree, with its
  // tick still running.
  Reset();
}

void PatchPane::Reset() {
  transfer_.Reset();
  header_ = PatchHeader{};
  status_.clear();
  lastRetried_ = -1;
}

// Yes resumes from the partial file and No starts over. Both go through StartDownload, which
// removes the resume file.
AskResumeAlert::AskResumeAlert(PatchPane* owner)
    : AlertPane(kText, AlertOwner(owner), kYesButton, kNoButton, static_cast<const Rect*>(nullptr)), patch_(owner) {}

void AskResumeAlert::OnFirstButton() {
  // The LiveRef is empty once the dialog is gone, and then the answer does nothing.
  if (PatchPane* patch = patch_.Get()) patch->StartDownload(true);
}

void AskResumeAlert::OnSecondButton() {
  if (PatchPane* patch = patch_.Get()) patch->StartDownload(false);
}

DownloadStoppedAlert::DownloadStoppedAlert(PatchPane* owner)
    : AlertPane(kText, AlertOwner(owner), kOkButton, kNoSecondButton, static_cast<const Rect*>(nullptr)), patch_(owner) {}

void DownloadStoppedAlert::OnFirstButton() {
  if (PatchPane* patch = patch_.Get()) {
    // The dialog is cleared, taken out of the tree and input, and handed to the BlackHole. The
    // quit hook runs even when the dialog no longer exists.
    patch->Reset();
    patch->Detach();
    patch->UnregisterInput();
    if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(patch);
  }
  QuitProgram();
}
