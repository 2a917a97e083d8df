// The network link's main-thread operations, its worker thread and the
// worker's commands and poll.
#include "link/LSocket.h"

#include <algorithm>
#include <cstring>

#include "core/EventDispatcher.h"
#include "core/EventMan.h"
#include "link/LinkLog.h"
#include "link/LinkScreens.h"
#include "link/PartnerBackend.h"
#include "platform/Clock.h"
#include "platform/Path.h"

// Hears the link notices that the worker posts, on the main thread.
class LSocketNoticeListener : public InputHandler {
 public:
  explicit LSocketNoticeListener(LSocket& link) : link_(link) {}
  bool HandlePacket(Event& e) override {
    if (e.IsLinkData() && !e.buffer && e.notice != 0) link_.OnLinkNotice(e.notice);
    return false;
  }
  bool IsVisible() const override { return true; }
  Point GetPositionInParent() const override { return {}; }
  Point GetScreenOrigin() const override { return {}; }

 private:
  LSocket& link_;
};

// --- The worker -------------------------------------------------------------

const ClassInfo LSocketThread::classInfo{nullptr, &Thread::classInfo};

// Posts never wait: a full queue means the worker is stuck, and the main
// thread must not be.
LSocketThread::LSocketThread(LSocket& link) : Thread(kQueueCapacity, false), link_(link) {}

LSocketThread::~LSocketThread() { Stop(); }

void LSocketThread::AfterWake() { link_.Poll(); }

void LSocketThread::HandleAsync(intptr_t code, intptr_t a, intptr_t b) { link_.Handle(code, a, b); }

intptr_t LSocketThread::HandleSync(intptr_t code, intptr_t a, intptr_t, intptr_t, intptr_t) {
  if (code != LSocket::kQuery) return 0;
  link_.Answer(reinterpret_cast<LSocket::Question*>(a));
  return 1;
}

// --- The link on the main thread ---------------------------------------------

const ClassInfo LSocket::classInfo{nullptr, &Socket::classInfo};

LSocket::LSocket(EventMan* owner, LinkHost* host, LSocketOptions options)
    : owner_(owner),
      host_(host),
      options_(std::move(options)),
      backend_(options_.backend),
      codec_(*this, *this),
      worker_(std::make_unique<LSocketThread>(*this)) {
  if (!backend_) {
    ownBackend_ = std::make_unique<PartnerBackend>();
    backend_ = ownBackend_.get();
  }
  if (EventDispatcher* d = EventDispatcher::GetInstance()) {
    listener_ = std::make_unique<LSocketNoticeListener>(*this);
    d->AddHandler(listener_.get(), nullptr, nullptr);
  }
}

LSocket::~LSocket() {
  worker_->Stop();
  if (listener_) {
    if (EventDispatcher* d = EventDispatcher::GetInstance()) d->RemoveHandler(listener_.get());
  }
  socket_.Close();
  // The stopped worker has answered every reply still pending.
  for (auto& q : questions_) worker_->TakeReply(q->event);
  questions_.clear();
  // Commands the worker never reached still hold their buffers.
  for (uint8_t* buffer : parcels_) GetPool()->GiveBack(buffer);
  parcels_.clear();
}

void LSocket::PostEndpointCommand(intptr_t code, intptr_t a, intptr_t b) {
  LinkEndpoint endpoint = host_ ? host_->Endpoint() : LinkEndpoint{};
  endpoint.moveInProgress = ScreensMoveInProgress();
  endpoint.usaProfile = plat::FindFile("usa.nfo").has_value();
  endpoint.japanProfile = plat::FindFile("japan.nfo").has_value();
  postRefused_ = false;
  {
    std::lock_guard<std::mutex> g(endpointLock_);
    endpoints_.push_back(std::move(endpoint));
  }
  if (!Post(code, a, b)) {
    std::lock_guard<std::mutex> g(endpointLock_);
    endpoints_.pop_back();
  }
}

bool LSocket::Post(intptr_t code, intptr_t a, intptr_t b) {
  if (worker_->PostCommand(code, a, b)) return true;
  PostRefused();
  return false;
}

void LSocket::PostRefused() {
  // A stopped worker takes nothing, and that is no fault of the peer.
  if (worker_->IsStopped() || worker_->StopRequestedNow() || postRefused_) return;
  postRefused_ = true;
  abandon_.store(true);
  LinkLog("the command queue is full: the connection is closed");
  // Queued, not dispatched: the caller is in the middle of a send.
  if (EventDispatcher* d = EventDispatcher::GetInstance(); d && owner_) {
    Event e;
    e.kind = kLinkData;
    e.notice = kNoticeClosed;
    d->Enqueue(e);
  }
}

void LSocket::SyncWorker() {
  ++mainWaits_;
  worker_->Sync();
  --mainWaits_;
}

void LSocket::OpenPort(int8_t port, uint32_t speed) {
  PostEndpointCommand(kOpen, port, static_cast<intptr_t>(speed));
}

void LSocket::ClosePort() { Post(kClose, 0, 0); }

LSocket::Question* LSocket::Ask(ConnectedAnswer answer) {
  DropAnswered();
  auto q = std::make_unique<Question>();
  q->notify = answer != nullptr;
  q->answer = std::move(answer);
  ++questionsWaiting_;
  q->event = worker_->SendCommand(kQuery, reinterpret_cast<intptr_t>(q.get()), 0, 0, 0);
  if (!q->event) {
    --questionsWaiting_;
    PostRefused();
    return nullptr;
  }
  questions_.push_back(std::move(q));
  return questions_.back().get();
}

void LSocket::AskConnected(ConnectedAnswer answer) {
  // A refused query: the connection is given up, so the answer is known.
  ConnectedAnswer refused = answer;
  if (!Ask(std::move(answer)) && refused) refused(false);
}

uint32_t LSocket::IsConnected(bool* out) {
  Question* q = Ask(nullptr);
  if (!q) return 0;
  const uint32_t handle = nextQuery_++;
  if (nextQuery_ == 0) nextQuery_ = 1;
  queries_[handle] = {q, out};
  return handle;
}

uint32_t LSocket::WaitReply(uint32_t handle) {
  auto it = queries_.find(handle);
  if (it == queries_.end()) return 0;
  Question* q = it->second.first;
  bool* out = it->second.second;
  queries_.erase(it);
  ++mainWaits_;
  const bool answered = q->event->WaitFor(kPollMs);
  --mainWaits_;
  // A worker busy connecting or logging in answers later, to nobody.
  if (!answered || !q->handled.load()) return 0;
  if (out) *out = q->open;
  worker_->TakeReply(q->event);
  DropQuestion(q);
  return 1;
}

void LSocket::RunAnswers() {
  // The worker handles queries in order, so the handled ones lead.
  while (!questions_.empty() && questions_.front()->handled.load()) {
    const std::unique_ptr<Question> q = TakeFrontQuestion();
    if (q->answer) q->answer(q->open);
  }
}

void LSocket::DropAnswered() {
  while (!questions_.empty() && !questions_.front()->notify && questions_.front()->handled.load()) TakeFrontQuestion();
}

std::unique_ptr<LSocket::Question> LSocket::TakeFrontQuestion() {
  std::unique_ptr<Question> q = std::move(questions_.front());
  questions_.pop_front();
  for (auto it = queries_.begin(); it != queries_.end(); ++it)
    if (it->second.first == q.get()) {
      queries_.erase(it);
      break;
    }
  // Handled: the worker sets the reply right after, if it has not yet.
  worker_->TakeReply(q->event);
  return q;
}

void LSocket::DropQuestion(Question* q) {
  for (auto it = questions_.begin(); it != questions_.end(); ++it)
    if (it->get() == q) {
      questions_.erase(it);
      return;
    }
}

void LSocket::TransferServer(uint32_t address, uint16_t port) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(address), static_cast<uint8_t>(address >> 8),
                            static_cast<uint8_t>(address >> 16), static_cast<uint8_t>(address >> 24)};
  // The configuration changes here, on the main thread, before the worker
  // copies the endpoint it connects to.
  if (host_) host_->StoreServer(bytes, port);
  PostEndpointCommand(kReconnect, static_cast<intptr_t>(address), port);
}

void LSocket::HandleIncomingPacket() { Post(kReadNow, 0, 0); }

bool LSocket::PostParcel(intptr_t code, const uint8_t* data, size_t n, size_t extra) {
  uint8_t* buffer = GetPool()->TakeBuffer(n + extra);
  if (!buffer) return false;
  if (n) std::memcpy(buffer, data, n);
  std::memset(buffer + n, 0, extra);
  {
    std::lock_guard<std::mutex> g(parcelLock_);
    parcels_.push_back(buffer);
  }
  if (Post(code, reinterpret_cast<intptr_t>(buffer), static_cast<intptr_t>(n + extra))) return true;
  GiveBackParcel(buffer);
  return false;
}

void LSocket::GiveBackParcel(uint8_t* buffer) {
  {
    std::lock_guard<std::mutex> g(parcelLock_);
    auto it = std::find(parcels_.begin(), parcels_.end(), buffer);
    if (it == parcels_.end()) return;
    parcels_.erase(it);
  }
  GetPool()->GiveBack(buffer);
}

int32_t LSocket::SendPacket(const uint8_t* data, int16_t length) {
  if (!data || length <= 0) return 0;
  if (TransferModeBlocks(transferMode_.load(), data, length)) return data[0];
  // The 0 behind the packet travels with it and is counted.
  PostParcel(kSendPacket, data, static_cast<size_t>(length), 1);
  return 0;
}

void LSocket::DoGetRawBytes(bool raw) { Post(kRawDelivery, raw ? 1 : 0, 0); }

void LSocket::SendText(const char* text) {
  if (!text) return;
  PostParcel(kSendText, reinterpret_cast<const uint8_t*>(text), std::strlen(text), 0);
}

void LSocket::SendBytes(const uint8_t* data, size_t n) {
  if (!data || n == 0) return;
  PostParcel(kSendText, data, n, 0);
}

void LSocket::SendByte(uint8_t byte) { Post(kSendByte, byte, 0); }

void LSocket::SetCryptKey(int32_t length, const uint8_t* key) {
  if (length < 0 || (length > 0 && !key)) return;
  PostParcel(kInstallKey, key, static_cast<size_t>(length), 0);
}

void LSocket::SetCryptFunc(uint32_t function) { Post(kSelectTable, function, 0); }

void LSocket::OnConnectionLost() {
  // The worker alone closes its socket. The close is posted, not waited for:
  // commands run in order, so whatever the alert leads to comes after it, and
  // a worker stuck in a send never holds the main thread. A full queue hands
  // the close over through the abandon flag.
  if (!worker_->PostCommand(kClose, 0, 0) && !worker_->IsStopped()) abandon_.store(true);
  ScreensOpenReconnectAlert();
}

void LSocket::ResetConnection() { worker_->Start(); }

void LSocket::OnLinkNotice(uint8_t code) {
  CarryReports();
  RunAnswers();
  if (code == kNoticeClosed) OnConnectionLost();
}

void LSocket::CarryReports() {
  for (;;) {
    LinkReport report;
    {
      std::lock_guard<std::mutex> g(reportLock_);
      if (reports_.empty()) return;
      report = std::move(reports_.front());
      reports_.pop_front();
    }
    if (host_) host_->Carry(report);
  }
}

// The screens' side of a move between servers and of a lost connection,
// through the hooks the application joins; until it does, no move is in
// progress and a loss opens no alert.
bool LSocket::ScreensMoveInProgress() { return link_screens::IsMoveInProgress(); }
void LSocket::ScreensOpenReconnectAlert() { link_screens::OpenReconnectAlert(); }

// --- The worker's commands ---------------------------------------------------

void LSocket::Handle(intptr_t code, intptr_t a, intptr_t b) {
  TakeAbandon();
  switch (code) {
    case kOpen:
      Open(static_cast<int8_t>(a), static_cast<uint32_t>(b));
      break;
    case kClose:
      CloseAll();
      break;
    case kReconnect:
      Reconnect(static_cast<uint32_t>(a), static_cast<uint16_t>(b));
      break;
    case kReadNow:
      Poll();
      break;
    case kSendPacket: {
      auto* buffer = reinterpret_cast<uint8_t*>(a);
      SendFramed(buffer, static_cast<size_t>(b));
      GiveBackParcel(buffer);
      break;
    }
    case kRawDelivery:
      rawDelivery_ = a != 0;
      break;
    case kSendText: {
      auto* buffer = reinterpret_cast<uint8_t*>(a);
      WriteRaw(buffer, static_cast<size_t>(b));
      GiveBackParcel(buffer);
      break;
    }
    case kSendByte: {
      const uint8_t byte = static_cast<uint8_t>(a);
      WriteRaw(&byte, 1);
      break;
    }
    case kInstallKey: {
      auto* buffer = reinterpret_cast<uint8_t*>(a);
      if (!codec_.Crypt().InstallCryptKey(static_cast<int32_t>(b), buffer))
        LinkLog("a key of %d bytes is refused", static_cast<int>(b));
      GiveBackParcel(buffer);
      break;
    }
    case kSelectTable:
      if (!codec_.Crypt().SelectCryptTable(static_cast<uint32_t>(a)))
        LinkLog("table %u is refused", static_cast<unsigned>(a));
      break;
    default:
      break;
  }
}

LinkEndpoint LSocket::TakeEndpoint() {
  std::lock_guard<std::mutex> g(endpointLock_);
  if (endpoints_.empty()) return {};
  LinkEndpoint e = std::move(endpoints_.front());
  endpoints_.pop_front();
  return e;
}

void LSocket::ResetReceiveState() { codec_.Reset(); }

void LSocket::Open(int8_t port, uint32_t speed) {
  LinkEndpoint endpoint = TakeEndpoint();
  ResetReceiveState();
  port_ = port;
  speed_ = speed;
  if (port >= 1 && port <= 4) {
    OpenSerial(port, speed);
    return;
  }
  if (port == kNetworkPort) ConnectAndLogIn(std::move(endpoint));
  WritePendingText();
}

void LSocket::Reconnect(uint32_t, uint16_t) {
  // The address and port are already in the configuration and so in the
  // endpoint copied when the command was posted.
  LinkEndpoint endpoint = TakeEndpoint();
  CloseAll();
  ResetReceiveState();
  ConnectAndLogIn(std::move(endpoint));
  WritePendingText();
  Pause(kReconnectSettleMs);
}

void LSocket::WritePendingText() {
  if (pendingText_.empty()) return;
  const std::string text = std::move(pendingText_);
  pendingText_.clear();
  WriteRaw(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void LSocket::OpenSerial(int8_t port, uint32_t speed) {
  serial_.Close();
  serialOpen_.store(false);
  worker_->SetWaitTimeout(kPollMs);
  // A port that cannot be opened stays closed: sends write nothing and the
  // poll reads nothing.
  if (!serial_.Open(port, speed, kSerialFlow)) {
    LinkLog("serial port %d cannot be opened (%s)", int{port}, plat::SerialPort::DevicePath(port).c_str());
    return;
  }
  serialOpen_.store(true);
}

void LSocket::CloseAll() {
  socket_.Close();
  socketOpen_.store(false);
  serial_.Close();
  serialOpen_.store(false);
}

void LSocket::SendFramed(uint8_t* buffer, size_t length) {
  if (!LineOpen()) return;
  if (codec_.Send(buffer, static_cast<int32_t>(length), textMode_.load()) == FrameSender::Result::Failed)
    LoseConnection();
}

void LSocket::WriteRaw(const uint8_t* data, size_t n) {
  if (!LineOpen() || n == 0) return;
  if (!Write(data, n)) LoseConnection();
}

void LSocket::Poll() {
  if (TakeAbandon()) return;
  if (!socket_.IsOpen()) {
    if (serial_.IsOpen()) PollSerial();
    return;
  }
  // Bytes a poll left in the receive area are taken before the socket's.
  if (!codec_.HasUnread() && !socket_.WaitReadable(0)) return;
  queueOverflow_ = EventMan::LinkPost::Posted;
  const bool open = codec_.Poll(*this, textMode_.load(), rawDelivery_);
  if (queueOverflow_ == EventMan::LinkPost::TooManyEvents) {
    LinkLog("the main thread has %d events waiting: the connection is closed",
            static_cast<int>(EventMan::kLinkQueueLimit));
    LoseConnection();
  } else if (queueOverflow_ == EventMan::LinkPost::TooManyBytes) {
    LinkLog("the main thread has %zu bytes of link data waiting: the connection is closed",
            EventMan::kLinkQueueByteLimit);
    LoseConnection();
  } else if (!open) {
    LoseConnection();
  }
}

void LSocket::PollSerial() {
  if (serial_.Available() == 0) return;
  if (rawDelivery_) {
    // Raw bytes go on as one received packet, at most a decoded buffer full.
    std::vector<uint8_t> bytes(std::min(serial_.Available(), kSerialRawLimit));
    size_t got = 0;
    if (serial_.Read(bytes.data(), bytes.size(), &got) && got > 0) DeliverPacket(bytes.data(), static_cast<int32_t>(got));
    return;
  }
  // A serial line always carries the text armour.
  if (!codec_.Poll(*this, true, false)) LoseConnection();
}

void LSocket::LoseConnection() {
  CloseAll();
  LinkLog("the connection is closed");
  // A connection the main thread gave up is already closed there.
  if (owner_ && !abandon_.load()) owner_->PostLinkNotice(kNoticeClosed);
}

bool LSocket::TakeAbandon() {
  if (!abandon_.exchange(false)) return false;
  CloseAll();
  return true;
}

bool LSocket::GiveUpSend() const {
  return abandon_.load() || mainWaits_.load() > 0 || questionsWaiting_.load() > 0 || worker_->StopRequestedNow();
}

void LSocket::Answer(Question* q) {
  if (!q) return;
  q->open = socket_.IsOpen();
  const bool notify = q->notify;
  q->handled.store(true);
  --questionsWaiting_;
  // Only an answer somebody waits for takes a place in the main thread's
  // queue; the others are collected with the next question.
  if (notify && owner_) owner_->PostLinkNotice(kNoticeAnswered);
}

void LSocket::Report(LinkReport report) {
  {
    std::lock_guard<std::mutex> g(reportLock_);
    reports_.push_back(std::move(report));
  }
  if (owner_) owner_->PostLinkNotice(kNoticeReports);
}

void LSocket::ReportText(LinkReport::Kind kind, const char* title, const char* text) {
  LinkReport r;
  r.kind = kind;
  r.title = title ? title : "";
  r.text = text ? text : "";
  Report(std::move(r));
}

void LSocket::Pause(uint32_t ms) {
  if (options_.pause) {
    options_.pause(ms);
    return;
  }
  // On the program's clock, looked at in short steps of real time, so that
  // a stop is never kept waiting long; a test's fake clock ends it when
  // the test moves it on (and never moves because of it).
  const uint32_t start = plat::TickCount();
  while (!worker_->StopRequestedNow() && plat::TimeDiff(start, plat::TickCount()) < static_cast<int32_t>(ms))
    plat::SleepRealTime(kWaitStepMs);
}

// --- The codec's ends on the worker's socket ---------------------------------

bool LSocket::Write(const uint8_t* data, size_t n) {
  if (!socket_.IsOpen() && serial_.IsOpen()) return serial_.Write(data, n);
  const plat::NetError error = socket_.SendAll(data, n, kReplyWaitMs, [this] { return GiveUpSend(); });
  if (error == plat::NetError::None) return true;
  LinkLog("a send failed: %s", plat::NetErrorName(error));
  return false;
}

ByteSource::Status LSocket::Read(uint8_t* dst, size_t cap, size_t* got) {
  if (!socket_.IsOpen() && serial_.IsOpen()) {
    const size_t waiting = std::min({serial_.Available(), cap, kSerialReadLimit});
    if (waiting == 0 || !serial_.Read(dst, waiting, got) || *got == 0) {
      *got = 0;
      return Status::Nothing;
    }
    return Status::Bytes;
  }
  const auto r = socket_.Receive(dst, cap);
  *got = r.count;
  if (r.status == plat::TcpSocket::ReceiveStatus::Bytes) return Status::Bytes;
  if (r.status == plat::TcpSocket::ReceiveStatus::Closed) return Status::Closed;
  return Status::Nothing;
}

void LSocket::DeliverPacket(const uint8_t* data, int32_t length) { Deliver(data, length, false); }

void LSocket::DeliverText(const uint8_t* data, int32_t length) { Deliver(data, length, true); }

void LSocket::Deliver(const uint8_t* data, int32_t length, bool text) {
  if (!owner_ || length <= 0 || queueOverflow_ != EventMan::LinkPost::Posted) return;
  const EventMan::LinkPost result = owner_->PostReceived(data, length, text);
  if (result == EventMan::LinkPost::TooManyEvents || result == EventMan::LinkPost::TooManyBytes)
    queueOverflow_ = result;
}
