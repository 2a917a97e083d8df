/*
 * Drives BatchSession through scripted steps and checks one shared log that every job, the logging
 * session and the script write into. Scripted jobs log "run" when run and "start" when started
 * deferred. An immediate job runs straight through RunQueue. A deferred one leaves the session
 * waiting with the rest still queued. After its Finish, a dispatcher pass delivers timer 0
 * carrying the job's key, and that resumes the queue. Each fixture test gets a cleared log, a fake
 * clock at 1000 and a fresh EventDispatcher, torn down in reverse order.
 */
#include "dialogs/BatchSession.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/EventDispatcher.h"
#include "platform/Clock.h"

namespace {

// A function-local static, so jobs, the session override and the script all append to one ordered
// sequence. SetUp and RunBatchScript clear it, so each comparison sees only its own entries.
std::vector<std::string>& BatchLog() {
  static std::vector<std::string> log;
  return log;
}

// A job that logs its calls; deferred unless told otherwise.
struct BatchScriptedJob : BatchJob {
  // Only jobs built with deferred false call SetImmediate. The scripts pass that flag as the
  // second member of each job pair.
  BatchScriptedJob(std::string jobName, bool deferred) : name(std::move(jobName)) {
    if (!deferred) SetImmediate();
  }
  // Returns 7 so that a Finish routed through Run shows up as "finish=7" in the log. The onRun
  // hook lets a test act from inside the run, for instance by destroying the session.
  int32_t Run() override {
    BatchLog().push_back(name + " run");
    if (onRun) onRun();
    return 7;
  }
  // Only logs "start". The job then stays at work until a "finish" step calls Finish on it.
  void RunDeferred() override { BatchLog().push_back(name + " start"); }
  std::string name;
  std::function<void()> onRun;
};

// Logs the timers that reach the session and the key they carry.
struct BatchLoggingSession : BatchSession {
  // Logs only timer 0, noting whether its first argument equals the key of the job last finished.
  // It then forwards to the base so the queue still advances. The expected "timer0 key" entries
  // show that the finished job's key travels in that argument.
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override {
    if (id == 0) BatchLog().push_back(a == lastKey ? "timer0 key" : "timer0 other");
    return BatchSession::OnTimer(id, a, b);
  }
  uintptr_t lastKey = 0;
};

struct BatchSessionTest : testing::Test {
  void SetUp() override {
    BatchLog().clear();
    plat::UseFakeClock(1000);
    dispatcher = std::make_unique<EventDispatcher>();
  }
  void TearDown() override {
    dispatcher.reset();
    plat::UseFakeClock(0);
  }
  std::unique_ptr<EventDispatcher> dispatcher;
};

struct BatchScript {
  const char* what;
  std::vector<std::pair<std::string, bool>> jobs;  // name, deferred
  std::vector<std::string> steps;
  std::vector<std::string> log;
};

// Runs "add x", "runqueue", "resume", "cancel", "finish x", "remove x",
// "timer n", "pass" and "state", logging each step's result and the
// session's waiting flag and queue length.
void RunBatchScript(const BatchScript& script, EventDispatcher& dispatcher) {
  BatchLog().clear();
  BatchLoggingSession session;
  std::map<std::string, std::unique_ptr<BatchScriptedJob>> jobs;
  for (const auto& [name, deferred] : script.jobs) jobs[name] = std::make_unique<BatchScriptedJob>(name, deferred);
  // Appends the waiting flag and queue length, e.g. " w1 q1" while a deferred job works with one
  // job still queued.
  auto state = [&] {
    return " w" + std::to_string(session.IsWaiting() ? 1 : 0) + " q" + std::to_string(session.QueuedCount());
  };
  for (const std::string& step : script.steps) {
    std::istringstream in(step);
    std::string verb, arg;
    in >> verb >> arg;
    if (verb == "add") {
      session.AddJob(jobs.at(arg).get());
    } else if (verb == "runqueue") {
      const int32_t r = session.RunQueue();
      BatchLog().push_back("runqueue=" + std::to_string(r) + state());
    } else if (verb == "resume") {
      const int32_t r = session.Resume();
      BatchLog().push_back("resume=" + std::to_string(r) + state());
    } else if (verb == "cancel") {
      session.CancelAll();
      BatchLog().push_back("cancel" + state());
    } else if (verb == "finish") {
      // lastKey must be set before Finish so that the timer it arms can be matched by the override
      // on the next pass.
      session.lastKey = jobs.at(arg)->Key();
      const int32_t r = jobs.at(arg)->Finish();
      BatchLog().push_back("finish=" + std::to_string(r));
    } else if (verb == "remove") {
      const int32_t r = session.RemoveJob(BatchSession::KeyOf(jobs.at(arg).get()));
      BatchLog().push_back("remove=" + std::to_string(r) + state());
    } else if (verb == "timer") {
      // Calls the base OnTimer directly with zero arguments, so nothing is logged by the override.
      // With an immediate job queued, timer 0 runs it ("a run", then "timer0=1 w0 q0"), while
      // timers 1 and 4096 report 0 and leave the queue alone.
      const bool handled = session.BatchSession::OnTimer(static_cast<uint32_t>(std::stoul(arg)), 0, 0);
      BatchLog().push_back("timer" + arg + "=" + std::to_string(handled ? 1 : 0) + state());
    } else if (verb == "pass") {
      // One dispatcher pass; this is where a timer armed by a deferred job's Finish reaches the
      // session.
      dispatcher.RunOnce();
    } else if (verb == "state") {
      BatchLog().push_back("state" + state());
    } else {
      // FAIL returns from this function, so the final log comparison is skipped for an unknown
      // step.
      FAIL() << "unknown step " << step;
    }
  }
  EXPECT_EQ(BatchLog(), script.log) << script.what;
}

}  // namespace

TEST_F(BatchSessionTest, ScriptedQueues) {
  // The scripts show that CancelAll runs every queued job through Run, deferred ones included, yet
  // keeps waiting on the job at work ("cancel w1 q0"). RemoveJob runs the first matching entry of
  // a duplicated job, so "a run" precedes "remove=1 w0 q2". A second remove of the same job
  // returns 0.
  const BatchScript scripts[] = {
      {"three immediate jobs",
       {{"a", false}, {"b", false}, {"c", false}},
       {"add a", "add b", "add c", "state", "runqueue"},
       {"state w0 q3", "a run", "b run", "c run", "runqueue=0 w0 q0"}},
      {"immediate, deferred, immediate across a dispatcher pass",
       {{"a", false}, {"B", true}, {"c", false}},
       {"add a", "add B", "add c", "runqueue", "pass", "state", "finish B", "state", "pass", "state"},
       {"a run", "B start", "runqueue=1 w1 q1", "state w1 q1", "B run", "finish=7", "state w1 q1", "timer0 key",
        "c run", "state w0 q0"}},
      {"resume while waiting",
       {{"A", true}, {"b", false}},
       {"add A", "add b", "resume", "resume", "finish A", "pass", "state"},
       {"A start", "resume=1 w1 q1", "resume=0 w1 q1", "A run", "finish=7", "timer0 key", "b run", "state w0 q0"}},
      {"cancel all while waiting",
       {{"A", true}, {"b", false}, {"C", true}},
       {"add A", "add b", "add C", "runqueue", "cancel", "finish A", "state", "pass", "state"},
       {"A start", "runqueue=1 w1 q2", "b run", "C run", "cancel w1 q0", "A run", "finish=7", "state w1 q0",
        "timer0 key", "state w0 q0"}},
      {"a job added twice; remove takes the first entry",
       {{"a", false}, {"b", false}},
       {"add a", "add b", "add a", "remove a", "runqueue", "remove a"},
       {"a run", "remove=1 w0 q2", "b run", "a run", "runqueue=0 w0 q0", "remove=0 w0 q0"}},
      {"only timer 0 is the queue's",
       {{"a", false}},
       {"add a", "timer 1", "timer 4096", "timer 0"},
       {"timer1=0 w0 q1", "timer4096=0 w0 q1", "a run", "timer0=1 w0 q0"}},
      {"an immediate job finishing arms nothing",
       {{"a", false}},
       {"finish a", "pass", "state"},
       {"a run", "finish=7", "state w0 q0"}},
  };
  // Each script builds its own session and jobs but shares the fixture's dispatcher.
  for (const BatchScript& s : scripts) RunBatchScript(s, *dispatcher);
}

// The key is the job's whole address: a key cut to 32 bits names no entry.
TEST_F(BatchSessionTest, KeysAreWholeAddresses) {
  BatchSession session;
  BatchScriptedJob a("a", false), b("b", false);
  session.AddJob(&a);
  session.AddJob(&b);
  // A null job is refused with 0 and leaves the queue at two entries.
  EXPECT_EQ(session.AddJob(nullptr), 0);
  EXPECT_EQ(session.QueuedCount(), 2u);
  const uintptr_t key = BatchSession::KeyOf(&b);
  EXPECT_EQ(key, reinterpret_cast<uintptr_t>(&b));
  // Only where an address exceeds 32 bits can the truncated key differ from the real one. That key
  // must match no entry.
  if (key > UINT32_MAX) {
    EXPECT_EQ(session.RemoveJob(static_cast<uint32_t>(key)), 0);
  }
  // Removing b runs it, which is the only log entry expected.
  EXPECT_EQ(session.RemoveJob(key), 1);
  EXPECT_EQ(BatchLog(), (std::vector<std::string>{"b run"}));
  // Returns 0: a job marked immediate does not start deferred.
  EXPECT_EQ(a.StartDeferred(&session, 5), 0);  // immediate jobs do not start deferred
}

// A session destroyed while a job is at work or queued: the working job's
// Finish touches nothing of it and still runs the job; the queued one is
// neither run nor deleted. A job that destroys its session while the queue
// runs stops the run.
TEST_F(BatchSessionTest, DestroyedSessionIsNeverTouched) {
  BatchScriptedJob working("A", true), queued("b", false);
  auto session = std::make_unique<BatchSession>();
  session->AddJob(&working);
  session->AddJob(&queued);
  // RunQueue returns 1 because A started deferred and left b queued.
  ASSERT_EQ(session->RunQueue(), 1);
  EXPECT_EQ(working.Session(), session.get());
  // Destroying the session clears the working job's Session() back to null.
  session.reset();
  EXPECT_EQ(working.Session(), nullptr);
  // Finish still runs the job and returns 7. The following pass delivers no timer, and b is never
  // run.
  EXPECT_EQ(working.Finish(), 7);
  dispatcher->RunOnce();
  EXPECT_EQ(BatchLog(), (std::vector<std::string>{"A start", "A run"}));

  BatchLog().clear();
  auto doomed = std::make_unique<BatchSession>();
  BatchScriptedJob killer("k", false), after("z", false);
  // killer destroys its own session from inside Run.
  killer.onRun = [&] { doomed.reset(); };
  doomed->AddJob(&killer);
  doomed->AddJob(&after);
  BatchSession* raw = doomed.get();
  // RunQueue is called through a raw pointer because the owner is reset during the call. It
  // returns 0 and never reaches "z".
  EXPECT_EQ(raw->RunQueue(), 0);
  EXPECT_EQ(doomed, nullptr);
  EXPECT_EQ(BatchLog(), (std::vector<std::string>{"k run"}));

  BatchLog().clear();
  doomed = std::make_unique<BatchSession>();
  doomed->AddJob(&killer);
  doomed->AddJob(&after);
  // CancelAll likewise stops after the job that destroyed the session, so "z" never runs.
  doomed->CancelAll();
  EXPECT_EQ(BatchLog(), (std::vector<std::string>{"k run"}));
}
