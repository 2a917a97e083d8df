#pragma once
// The network and serial link: a Socket that talks to a real server over
// TCP or over serial port 1 to 4. The operations the main thread calls post
// numbered commands to the link's worker thread and return at once; the
// worker carries them out in order, polls its socket or port, frames and
// scrambles (WireCodec) and hands received payloads to the event manager. A
// serial port that cannot be opened stays closed.
//
// The worker never touches panes, the configuration or the fatal-error
// handler: it queues reports (LinkHost.h) and wakes the main thread with a
// link notice; the main thread then carries them out, and a closed
// connection becomes OnConnectionLost there.
//
// A peer never holds the main thread. The connect, the log-in's waits for
// the server and the pauses are the worker's; the main thread learns their
// outcome from AskConnected, whose answer comes back with a link notice, and
// WaitReply waits one poll at most. A post to a full command queue fails
// at once, is logged and ends the connection (the worker, stuck in a send to
// a peer that does not read, gives that send up at its next step); a send
// that finds no room while the main thread waits for the worker (WaitReply)
// or awaits a connection answer gives up the same way. A peer that floods a
// lagging main loop is cut off once the main thread's queue holds
// EventMan::kLinkQueueLimit events or EventMan::kLinkQueueByteLimit bytes of
// link data.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/EventMan.h"
#include "core/thread.h"
#include "link/LinkHost.h"
#include "link/Socket.h"
#include "link/WireCodec.h"
#include "platform/Net.h"
#include "platform/SerialPort.h"

class EventMan;
class LSocket;
class LSocketNoticeListener;
class PartnerBackend;

// The worker: commands 2 to 12 of the link, the connection query and the poll.
class LSocketThread : public Thread {
  DECLARE_CLASSINFO()

 public:
  static constexpr int32_t kQueueCapacity = 128;

  explicit LSocketThread(LSocket& link);
  ~LSocketThread() override;
  bool StopRequestedNow() const { return StopRequested(); }

 protected:
  void AfterWake() override;
  void HandleAsync(intptr_t code, intptr_t a, intptr_t b) override;
  intptr_t HandleSync(intptr_t code, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
  void OnHandleSignaled(int32_t) override {}

 private:
  LSocket& link_;
};

struct LSocketOptions {
  // The worker's pauses (the settle after a reconnection, the partner
  // alerts' waits); the default waits on the program's clock, waking early
  // for a stop.
  std::function<void(uint32_t ms)> pause;
  // The partner calls; null takes the default backend (none available).
  PartnerBackend* backend = nullptr;
};

class LSocket : public Socket, private ByteSink, private ByteSource, private PacketDelivery {
  DECLARE_CLASSINFO()

 public:
  enum Command : intptr_t {
    kOpen = 2,
    kClose = 3,
    kReconnect = 4,
    kReadNow = 5,
    kSendPacket = 6,
    kRawDelivery = 7,
    kSendText = 8,
    kSendByte = 9,
    kQuery = 10,
    kInstallKey = 11,
    kSelectTable = 12,
  };
  // Link notices to the main thread: reports wait, the connection closed.
  static constexpr uint8_t kNoticeReports = 0x40;
  static constexpr uint8_t kNoticeClosed = 0x20;
  static constexpr uint8_t kNoticeAnswered = 0x10;
  static constexpr int8_t kNetworkPort = 5;
  static constexpr uint32_t kPollMs = 50;
  // How often the worker's waits look at the program's clock.
  static constexpr uint32_t kWaitStepMs = 10;
  static constexpr int kSendBufferSize = 16384;
  static constexpr uint32_t kReconnectSettleMs = 1000;
  static constexpr uint32_t kReplyWaitMs = 10000;
  // The connect's wait is bounded on the program's clock instead.
  static constexpr uint32_t kNoRealTimeLimit = 0xFFFFFFFF;
  // The serial line: 8 data bits, no parity, one stop bit, both handshakes;
  // one poll takes at most this many waiting bytes.
  static constexpr uint8_t kSerialFlow = plat::SerialPort::kFlowDsrDtr | plat::SerialPort::kFlowCtsRts;
  static constexpr size_t kSerialReadLimit = 98304;
  static constexpr size_t kSerialRawLimit = 65536;
  static constexpr const char* kLookupFile = "iplookup.tbl";
  static constexpr const char* kRetryLine = "Connection failure... retry..";

  // owner receives the deliveries and the notices (may be null in a test
  // that reads neither); host gives the endpoint and carries the reports.
  LSocket(EventMan* owner, LinkHost* host, LSocketOptions options = {});
  ~LSocket() override;

  void SetIsTransferServer(bool on) override { transferMode_.store(on); }
  void OpenPort(int8_t port, uint32_t speed) override;
  void ClosePort() override;
  uint32_t IsConnected(bool* out) override;
  void AskConnected(ConnectedAnswer answer) override;
  void TransferServer(uint32_t address, uint16_t port) override;
  void HandleIncomingPacket() override;
  int32_t SendPacket(const uint8_t* data, int16_t length) override;
  void DoGetRawBytes(bool raw) override;
  void SendText(const char* text) override;
  // The counted send: n bytes raw, a 0 among them included.
  void SendBytes(const uint8_t* data, size_t n) override;
  void SendByte(uint8_t byte) override;
  void SetServerMode(bool on) override { textMode_.store(on); }
  void SetCryptKey(int32_t length, const uint8_t* key) override;
  void SetCryptFunc(uint32_t function) override;
  void OnConnectionLost() override;
  void ResetConnection() override;
  // Waits one poll at most: 1 and the flag written when the link answered
  // by then, else 0 and the flag left alone.
  uint32_t WaitReply(uint32_t handle) override;

  // Main thread: carries out every queued report; a closed notice then
  // leads to OnConnectionLost.
  void OnLinkNotice(uint8_t code);
  void CarryReports();

  // Waits until the worker has handled everything posted before (tests: it
  // holds the main thread as long as the worker is busy).
  void SyncWorker();
  // Socket error text for the kind of a failed socket creation.
  static const char* ErrorText(plat::NetError error);
  static bool IsCreationError(plat::NetError error);

  // Worker-side state, for tests after a SyncWorker.
  const WireCodec& Codec() const { return codec_; }
  bool SocketOpen() const { return socketOpen_.load(); }
  bool SerialOpen() const { return serialOpen_.load(); }

 private:
  friend class LSocketThread;
  friend class LSocketNoticeListener;

  // A connection query on its way: the worker writes open and handled
  // (HandleSync), the main thread then takes the reply and answers.
  struct Question {
    ReplyEvent* event = nullptr;
    bool open = false;
    std::atomic<bool> handled{false};
    bool notify = false;  // an answer is given: the worker posts a notice
    ConnectedAnswer answer;
  };

  // A command's pool buffer with its byte count (main thread to worker).
  struct Parcel {
    uint8_t* buffer = nullptr;
    size_t length = 0;
  };

  // Main thread.
  bool Post(intptr_t code, intptr_t a, intptr_t b);
  // Posts a query; null when the worker's queue refused it.
  Question* Ask(ConnectedAnswer answer);
  // Answers, in order, the queries the worker has handled.
  void RunAnswers();
  void DropQuestion(Question* q);
  // Collects the handled queries at the front that nobody is told of.
  void DropAnswered();
  // Takes the first query (handled) out of both lists, with its reply.
  std::unique_ptr<Question> TakeFrontQuestion();
  // A post the worker's queue refused: the connection ends.
  void PostRefused();
  bool PostParcel(intptr_t code, const uint8_t* data, size_t n, size_t extra);
  void PostEndpointCommand(intptr_t code, intptr_t a, intptr_t b);
  void GiveBackParcel(uint8_t* buffer);
  static bool ScreensMoveInProgress();
  static void ScreensOpenReconnectAlert();

  // Worker.
  void Handle(intptr_t code, intptr_t a, intptr_t b);
  void Answer(Question* q);
  void Poll();
  void PollSerial();
  void Open(int8_t port, uint32_t speed);
  void Reconnect(uint32_t address, uint16_t port);
  void CloseAll();
  void OpenSerial(int8_t port, uint32_t speed);
  bool LineOpen() const { return socket_.IsOpen() || serial_.IsOpen(); }
  void ResetReceiveState();
  void SendFramed(uint8_t* buffer, size_t length);
  void WriteRaw(const uint8_t* data, size_t n);
  // Writes the log-in text left by the log-in, once.
  void WritePendingText();
  void LoseConnection();
  // Closes the socket when the main thread gave the connection up.
  bool TakeAbandon();
  // Whether a send waiting for room stops waiting.
  bool GiveUpSend() const;
  LinkEndpoint TakeEndpoint();
  void Report(LinkReport report);
  void ReportText(LinkReport::Kind kind, const char* title, const char* text);
  void Pause(uint32_t ms);

  // Connect and log-in (LSocketConnect.cpp).
  void ConnectAndLogIn(LinkEndpoint endpoint);
  plat::NetError ConnectTo(const uint8_t address[4], uint16_t port, const LinkEndpoint& endpoint);
  bool RetryUntilConnected(LinkEndpoint& endpoint);
  bool FallBack(LinkEndpoint& endpoint);
  void WriteLookupFile(const LinkEndpoint& endpoint);
  // The edition's log-in step; false when the connection was given up.
  bool LogIn(const LinkEndpoint& endpoint);
  bool LogInNameReply(const LinkEndpoint& endpoint);
  bool LogInTravin(const LinkEndpoint& endpoint);
  bool LogInComponent(const LinkEndpoint& endpoint);
  void FailureEnd();

  // ByteSink, ByteSource, PacketDelivery: the codec on the worker's socket.
  bool Write(const uint8_t* data, size_t n) override;
  ByteSource::Status Read(uint8_t* dst, size_t cap, size_t* got) override;
  void DeliverPacket(const uint8_t* data, int32_t length) override;
  void DeliverText(const uint8_t* data, int32_t length) override;
  void Deliver(const uint8_t* data, int32_t length, bool text);

  EventMan* owner_;
  LinkHost* host_;
  LSocketOptions options_;
  std::unique_ptr<PartnerBackend> ownBackend_;
  PartnerBackend* backend_;

  // Worker only.
  WireCodec codec_;
  plat::TcpSocket socket_;
  plat::SerialPort serial_;
  int8_t port_ = 0;
  uint32_t speed_ = 0;
  bool rawDelivery_ = true;
  bool lookupWritten_ = false;
  std::string pendingText_;  // a log-in text written right after the log-in
  // Why a delivery of this poll was refused, Posted when none was.
  EventMan::LinkPost queueOverflow_ = EventMan::LinkPost::Posted;

  std::atomic<bool> socketOpen_{false};
  std::atomic<bool> serialOpen_{false};
  std::atomic<bool> textMode_{true};
  std::atomic<bool> transferMode_{false};
  // Set by the main thread when it gives the connection up (a refused post);
  // the worker closes the socket and clears it.
  std::atomic<bool> abandon_{false};
  // Main-thread waits on the worker in progress, and queries the worker has
  // not handled yet: a send stuck on a peer that does not read gives up
  // rather than keep either waiting.
  std::atomic<int> mainWaits_{0};
  std::atomic<int> questionsWaiting_{0};

  // Endpoints copied when a connecting command was posted, in post order.
  std::mutex endpointLock_;
  std::deque<LinkEndpoint> endpoints_;
  // Pool buffers on their way to the worker, given back if it never takes them.
  std::mutex parcelLock_;
  std::vector<uint8_t*> parcels_;
  // Reports for the main thread.
  std::mutex reportLock_;
  std::deque<LinkReport> reports_;

  // Main thread: a post was refused since the last connecting command.
  bool postRefused_ = false;
  // Main thread: the queries in the order they were posted, and the reply
  // handles of IsConnected with the caller's flag.
  std::deque<std::unique_ptr<Question>> questions_;
  std::map<uint32_t, std::pair<Question*, bool*>> queries_;
  uint32_t nextQuery_ = 1;

  std::unique_ptr<LSocketNoticeListener> listener_;
  std::unique_ptr<LSocketThread> worker_;
};
