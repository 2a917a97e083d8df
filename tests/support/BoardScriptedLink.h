#pragma once
// The board client's scripted link. It rides on a recording link: each
// board request (client 0x3B) the client sends is answered with the server
// replies a test scripted for its sub-command, either inside the send (as
// the in-process link answers) or on the next dispatcher pass (as a network
// link does). Requests nobody scripted get no answer.
#include <cstdint>
#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/TimerHandler.h"
#include "support/FakeLink.h"

class BoardScriptedLink : public TimerHandler {
 public:
  enum class Mode { kInsideSend, kNextPass };
  using Bytes = std::vector<uint8_t>;

  BoardScriptedLink(FakeLink& link, Mode mode) : link_(link), mode_(mode) {
    link_.onSend = [this] { OnSend(); };
  }
  ~BoardScriptedLink() override {
    link_.onSend = nullptr;
    KillAllTimers();
  }
  BoardScriptedLink(const BoardScriptedLink&) = delete;
  BoardScriptedLink& operator=(const BoardScriptedLink&) = delete;

  Mode GetMode() const { return mode_; }
  // The next request of the sub-command is answered with the replies, in
  // order; each call scripts one more request.
  void Answer(uint8_t sub, std::vector<Bytes> replies) { script_[sub].push_back(std::move(replies)); }
  // Scripted answers not yet used.
  size_t Unused() const {
    size_t n = 0;
    for (const auto& [sub, answers] : script_) n += answers.size();
    return n;
  }
  // A server reply of the test's own, through the dispatcher now; true when
  // a pane took it.
  static bool Deliver(Bytes reply) {
    EventDispatcher* d = EventDispatcher::GetInstance();
    if (!d || reply.empty()) return false;
    Event e;
    e.kind = kLinkData;
    e.buffer = reply.data();
    e.length = static_cast<int32_t>(reply.size());
    return d->Dispatch(e);
  }
  // The board requests sent, in order.
  std::vector<Bytes> Requests() const {
    std::vector<Bytes> out;
    for (const Bytes& p : link_.sent)
      if (!p.empty() && p[0] == 0x3B) out.push_back(p);
    return out;
  }

  bool OnTimer(uint32_t, uintptr_t, uintptr_t) override {
    std::deque<Bytes> due;
    due.swap(pending_);
    for (Bytes& reply : due) Deliver(std::move(reply));
    return true;
  }

 private:
  void OnSend() {
    const Bytes& sent = link_.sent.back();
    if (sent.size() < 2 || sent[0] != 0x3B) return;
    auto it = script_.find(sent[1]);
    if (it == script_.end() || it->second.empty()) return;
    std::vector<Bytes> replies = std::move(it->second.front());
    it->second.pop_front();
    if (mode_ == Mode::kInsideSend) {
      for (Bytes& reply : replies) Deliver(std::move(reply));
      return;
    }
    for (Bytes& reply : replies) pending_.push_back(std::move(reply));
    SetTimer(0, 0);
  }

  FakeLink& link_;
  Mode mode_;
  std::map<uint8_t, std::deque<std::vector<Bytes>>> script_;
  std::deque<Bytes> pending_;
};
