#pragma once
// One portal account check: a GET of the finished address on a thread of
// its own, whose first answer bytes say accepted, refused (and why) or
// nothing usable. The thread writes the result and the message, then sets
// the done flag as its last write (release); the main thread reads them only
// after it has seen done (acquire). Whoever owns the check deletes it; the
// destructor waits for the thread, which the request's time-out bounds.
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace plat {
struct HttpResult;
}

class VelkoClubAuthCheck {
 public:
  // Results.
  static constexpr int32_t kPending = -1;
  static constexpr int32_t kRefused = 0;
  static constexpr int32_t kAccepted = 1;
  static constexpr int32_t kFailed = -2;
  // The answer is read once, at most this many bytes.
  static constexpr size_t kAnswerBytes = 128;

  // Starts the request at once. The address carries the ID and the
  // password; the check wipes its copy when the request ends.
  VelkoClubAuthCheck(std::string address, uint32_t timeoutMs);
  ~VelkoClubAuthCheck();
  VelkoClubAuthCheck(const VelkoClubAuthCheck&) = delete;
  VelkoClubAuthCheck& operator=(const VelkoClubAuthCheck&) = delete;

  bool IsDone() const { return done_.load(std::memory_order_acquire); }
  // kPending until done.
  int32_t Result() const { return IsDone() ? result_ : kPending; }
  // The refusal's text (result kRefused); empty until done.
  std::string Message() const { return IsDone() ? message_ : std::string(); }

  // What an answer means: its first byte '1' accepts; '0' refuses, with the
  // text its third and fourth bytes choose; anything else, or no answer,
  // fails.
  static int32_t Judge(const plat::HttpResult& answer, std::string* message);

 private:
  void Run();

  std::string address_;
  uint32_t timeoutMs_;
  std::string message_;
  int32_t result_ = kPending;
  std::atomic<bool> done_{false};
  std::thread thread_;
};
