#pragma once
// Ends the test program when a test that waits on other threads hangs, so a
// deadlock shows as a failure naming the test instead of a stalled run.
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

class Watchdog {
 public:
  // what names the step being guarded when a test guards several.
  explicit Watchdog(int seconds = 20, const char* what = "test") {
    guard_ = std::thread([this, seconds, what] {
      std::unique_lock<std::mutex> g(lock_);
      if (!changed_.wait_for(g, std::chrono::seconds(seconds), [this] { return done_; })) {
        std::fprintf(stderr, "watchdog: %s did not finish in %d s\n", what, seconds);
        std::abort();
      }
    });
  }
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> g(lock_);
      done_ = true;
    }
    changed_.notify_all();
    guard_.join();
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  bool done_ = false;
  std::thread guard_;
};

// Polls until pred holds (the watchdog ends a wait that never does).
template <class Pred>
void WaitUntil(Pred pred) {
  while (!pred()) std::this_thread::yield();
}

// Gives another thread time to act; only used to check that it did not.
inline void Pause(int ms = 30) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
