// The server data table manager on the pane harness: this edition's
// immediate answers, 0x6F tables and directories through the dispatcher, the
// waiting list, the cache files, the directory timer and the checksum limit.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "link/SpecialPacketManager.h"
#include "panes/BlackHole.h"
#include "panes/MetaTableManager.h"
#include "platform/File.h"
#include "support/FakeLink.h"
#include "support/formats/MetaTableWriter.h"
#include "support/PaneHarness.h"
#include "support/formats/ServerListWriter.h"

namespace {

using MetaAnswer = std::tuple<uint32_t, uintptr_t, uintptr_t>;

// Records each answer the manager gives through OnTimer. In these tests an answer reads (id, 1, 0)
// when the table is not available and (id, 0, 0) when the first table is loaded.
class MetaAnswerRecorder : public TimerHandler {
 public:
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override {
    answers.emplace_back(id, a, b);
    return true;
  }
  std::vector<MetaAnswer> answers;
};

// A pane after the manager in the handler list: it sees what the manager lets through.
class MetaPacketWitness : public Pane {
 public:
  // Returning false from HandlePacket leaves the packet untaken, so Feed returns false unless some
  // other pane takes it.
  MetaPacketWitness() : Pane(kNeverComposed, 0) {}
  bool HandlePacket(Event& event) override {
    // Notes only the first byte, which is the packet kind, e.g. 0x6F for a table.
    if (event.buffer && event.length > 0) seen.push_back(event.buffer[0]);
    return false;
  }
  std::vector<uint8_t> seen;
};

// Three rows: the one with an empty key is dropped when the table is parsed, which leaves two
// rows.
std::vector<uint8_t> MetaLightBody() {
  return qvfmt::BuildMetaTableBody({{"1", {"day"}}, {"", {"dropped"}}, {"day_1", {"0", "24", "20", "1", "2", "3"}}});
}

class MetaTableManagerFixture : public ::testing::Test {
 protected:
  // The manager is registered first and the witness after it, so the witness sees every packet the
  // manager lets through. TearDown undoes these steps in reverse order.
  void SetUp() override {
    Socket::SetLink(&link);
    SpecialPacketManager::Create();
    SpecialPacketManager::SetDirectSend(1);
    manager = new MetaTableManager;
    manager->RegisterInput(nullptr, nullptr);
    witness.RegisterInput(manager, nullptr);
  }
  void TearDown() override {
    witness.UnregisterInput();
    DestroyManager();
    SpecialPacketManager::Destroy();
    Socket::SetLink(nullptr);
  }
  // Unregisters the handler before destroying the pane. Nulling the pointer lets TearDown run
  // safely after a test has already destroyed the manager.
  void DestroyManager() {
    if (!manager) return;
    manager->UnregisterInput();
    BlackHole::DestroyPaneNow(manager);
    manager = nullptr;
  }
  // Through the dispatcher, as the link delivers it; true when a pane took it.
  bool Feed(std::vector<uint8_t> bytes) {
    Event e;
    e.kind = kLinkData;
    e.buffer = bytes.data();
    e.length = static_cast<int32_t>(bytes.size());
    return h.Dispatcher()->Dispatch(e);
  }
  void Pass(uint32_t ms = 0) { h.RunPasses(1, ms); }
  // Keeps only requests, which start with 0x7B: {0x7B, 1} asks for the directory, and {0x7B, 0,
  // length, name} asks for one table.
  std::vector<std::vector<uint8_t>> Requests() const {
    std::vector<std::vector<uint8_t>> out;
    for (const auto& p : link.sent)
      if (!p.empty() && p[0] == 0x7B) out.push_back(p);
    return out;
  }
  std::string CachePath(const std::string& name) const { return h.Folder() + "/metafile/" + name; }
  // Lists every regular file anywhere under the harness folder, so a test can show that nothing
  // was written outside metafile either.
  std::vector<std::string> AllFiles() const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(h.Folder()))
      if (e.is_regular_file()) out.push_back(std::filesystem::relative(e.path(), h.Folder()).string());
    return out;
  }
  // Creates the folder first, because the atomic write does not create it.
  void WriteCache(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(h.Folder() + "/metafile");
    ASSERT_TRUE(plat::AtomicWriteFile(CachePath(name), bytes.data(), bytes.size()));
  }
  // Immediate answers off, a request for name waiting for the directory.
  void Wait(const char* name, MetaAnswerRecorder& handler, uint32_t id) {
    manager->SetImmediateAnswers(false);
    ASSERT_TRUE(manager->RequestTable(name, &handler, id));
  }

  PaneHarness h;
  FakeLink link;
  MetaTableManager* manager = nullptr;
  MetaPacketWitness witness;
};

// With immediate answers on, which is the default, every request is answered "not available" on
// the next pass. This holds even for a 300-character name, and a null handler is still accepted.
TEST_F(MetaTableManagerFixture, ThisEditionAnswersNotAvailableOnTheNextPassWhateverTheName) {
  EXPECT_EQ(MetaTableManager::GetInstance(), manager);
  EXPECT_TRUE(manager->IsInputTransparent());
  EXPECT_TRUE(manager->ImmediateAnswers());
  MetaAnswerRecorder a, b;
  auto* gone = new MetaAnswerRecorder;
  EXPECT_TRUE(manager->RequestTable("Light", &a, 0));
  EXPECT_TRUE(manager->RequestTable(std::string(300, 'x').c_str(), &b, 4660));
  EXPECT_TRUE(manager->RequestTable("SEffect", gone, 1));
  delete gone;  // freed before its answer: nothing reaches it
  EXPECT_TRUE(manager->RequestTable("Light", nullptr, 0));
  EXPECT_TRUE(a.answers.empty());
  Pass();
  EXPECT_EQ(a.answers, (std::vector<MetaAnswer>{{0, 1, 0}}));
  EXPECT_EQ(b.answers, (std::vector<MetaAnswer>{{4660, 1, 0}}));
  // Ten seconds later nothing has been sent, so in this mode no directory request or timer was
  // started.
  Pass(10000);
  EXPECT_TRUE(link.sent.empty());  // nothing asks the server, no directory timer
  EXPECT_EQ(manager->WaitingCount(), 0u);
}

TEST_F(MetaTableManagerFixture, ATablePacketIsParsedCachedAndLetThrough) {
  const std::vector<uint8_t> body = MetaLightBody();
  // The table packet is parsed, stored and written to the cache as the compressed body, yet Feed
  // returns false and the witness sees 0x6F.
  EXPECT_FALSE(Feed(qvfmt::BuildMetaTablePacket("Light", body)));
  EXPECT_EQ(witness.seen, (std::vector<uint8_t>{0x6F}));
  ASSERT_EQ(manager->GetTableCount(), 1u);
  EXPECT_EQ(manager->GetEntry(0)->name, "Light");
  MetaTable* table = manager->GetTable(0);
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->GetRowCount(), 2u);  // the empty key's row is gone
  EXPECT_STREQ(table->GetRow(0)->GetField(0), "day");
  EXPECT_STREQ(table->GetRow(1)->GetKey(), "day_1");
  EXPECT_STREQ(table->GetRow(1)->GetField(5), "3");
  EXPECT_EQ(manager->GetTable(1), nullptr);
  EXPECT_EQ(manager->GetEntry(1), nullptr);
  std::vector<uint8_t> cached;
  ASSERT_TRUE(plat::ReadWholeFile(CachePath("Light"), cached));
  EXPECT_EQ(cached, qvfmt::ZlibCompress(body));

  // A second packet of the name is a second table; a lookup finds the first.
  Feed(qvfmt::BuildMetaTablePacket("Light", qvfmt::BuildMetaTableBody({{"other", {}}})));
  ASSERT_EQ(manager->GetTableCount(), 2u);
  MetaAnswerRecorder r;
  Wait("Light", r, 9);
  Pass();
  EXPECT_EQ(r.answers, (std::vector<MetaAnswer>{{9, 0, 0}}));
}

TEST_F(MetaTableManagerFixture, PacketsThatCarryNoTableLeaveNothing) {
  std::vector<uint8_t> damaged = qvfmt::ZlibCompress(MetaLightBody());
  damaged[damaged.size() / 2] ^= 0xFF;
  damaged.resize(damaged.size() - 2);
  const std::vector<uint8_t> golden = qvfmt::BuildMetaTablePacket("Light", MetaLightBody());
  // None of these carry a table: an empty name, a body that fails to expand, counts that run past
  // the body, an unknown kind, and every cut of a golden packet.
  std::vector<std::vector<uint8_t>> packets = {
      {0x6F, 0, 0},                                                                    // empty name
      qvfmt::BuildMetaTablePacketRaw("Light", qvfmt::MetaBodyCrc(MetaLightBody()), damaged),  // does not expand
      qvfmt::BuildMetaTablePacket("Light", {0x00, 0x05, 0x01, 'k'}),                  // counts past the body
      {0x6F, 7, 1, 2},                                                                 // a kind nobody reads
  };
  for (size_t n = 1; n < golden.size(); ++n) packets.emplace_back(golden.begin(), golden.begin() + static_cast<long>(n));
  for (const auto& p : packets) EXPECT_FALSE(Feed(p));
  // Each failure leaves no table, sends no request and writes no file, and every packet still
  // reaches the witness.
  EXPECT_EQ(manager->GetTableCount(), 0u);
  EXPECT_TRUE(Requests().empty());  // a failed table is not asked for again
  EXPECT_TRUE(AllFiles().empty());
  EXPECT_EQ(witness.seen.size(), packets.size());
}

TEST_F(MetaTableManagerFixture, NamesThatAreNoPlainFileNameStayInMemoryOnly) {
  // These names contain a separator, a parent reference or a colon, and one has an embedded NUL.
  // All five tables are kept, but none is written to disk.
  for (const char* name : {"../escape", "a/b", "..", "c:d"}) {
    Feed(qvfmt::BuildMetaTablePacket(name, MetaLightBody()));
  }
  Feed(qvfmt::BuildMetaTablePacket(std::string("nul\0x", 5), MetaLightBody()));
  EXPECT_EQ(manager->GetTableCount(), 5u);
  EXPECT_TRUE(AllFiles().empty());
  // Checks that nothing landed in the parent folder.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(h.Folder()).parent_path() / "escape"));
}

// The directory lists Light's true checksum, so each packet carrying 0x12345678 is refused and
// Light is asked for again. After three requests the manager gives up and tells the waiter "not
// available" exactly once.
TEST_F(MetaTableManagerFixture, AWrongChecksumIsAskedForAgainUpToTheLimitThenRefused) {
  MetaAnswerRecorder r;
  Wait("Light", r, 3);
  Feed(qvfmt::BuildMetaDirectoryPacket({{"Light", qvfmt::MetaBodyCrc(MetaLightBody())}}));
  link.sent.clear();
  const std::vector<uint8_t> lying =
      qvfmt::BuildMetaTablePacketRaw("Light", 0x12345678, qvfmt::ZlibCompress(MetaLightBody()));
  // Expected bytes of the request for "Light", with 5 as the name's length.
  const std::vector<uint8_t> request = {0x7B, 0, 5, 'L', 'i', 'g', 'h', 't'};
  for (int i = 0; i < 3; ++i) {
    Feed(lying);
    EXPECT_EQ(Requests().size(), static_cast<size_t>(i + 1));
  }
  EXPECT_EQ(Requests().back(), request);
  Pass();
  EXPECT_TRUE(r.answers.empty());
  Feed(lying);  // the fourth: given up
  Feed(lying);
  EXPECT_EQ(Requests().size(), 3u);
  Pass();
  EXPECT_EQ(r.answers, (std::vector<MetaAnswer>{{3, 1, 0}}));  // told once
  EXPECT_EQ(manager->GetTableCount(), 0u);
  EXPECT_TRUE(AllFiles().empty());
}

TEST_F(MetaTableManagerFixture, AnEmptyDirectoryTellsEveryWaitingRequestNotAvailable) {
  MetaAnswerRecorder a, b;
  // With immediate answers off, both requests wait for the directory, and the first pass asks for
  // it.
  Wait("Light", a, 0);
  Wait("SItemDes", b, 4660);
  EXPECT_EQ(manager->WaitingCount(), 2u);
  Pass();
  EXPECT_EQ(Requests(), (std::vector<std::vector<uint8_t>>{{0x7B, 1}}));  // the directory is asked for
  EXPECT_FALSE(manager->DirectoryReceived());
  // An empty directory lists neither name, so both waiters are told "not available". Light's entry
  // stays in kNotFound, and a later request for Light is answered the same way at once.
  Feed(qvfmt::BuildMetaDirectoryPacket({}));
  EXPECT_TRUE(manager->DirectoryReceived());
  EXPECT_FALSE(manager->DirectoryRequested());
  Pass();
  EXPECT_EQ(a.answers, (std::vector<MetaAnswer>{{0, 1, 0}}));
  EXPECT_EQ(b.answers, (std::vector<MetaAnswer>{{4660, 1, 0}}));
  MetaWaitEntry* entry = nullptr;
  ASSERT_TRUE(manager->FindWaiting("Light", &entry));
  EXPECT_EQ(entry->state, MetaWaitEntry::kNotFound);
  // Asked again later: still not available, at once.
  MetaAnswerRecorder c;
  EXPECT_TRUE(manager->RequestTable("Light", &c, 8));
  Pass();
  EXPECT_EQ(c.answers, (std::vector<MetaAnswer>{{8, 1, 0}}));
}

// Light is listed with its true checksum. Only a cache file that expands to a body with that
// checksum is used. No file, an empty file, a stale file, a damaged file or a 65536-byte file all
// lead to a table request instead.
TEST_F(MetaTableManagerFixture, ListedTablesComeFromAValidCacheOrAreAskedFor) {
  const std::vector<uint8_t> body = MetaLightBody();
  const uint32_t crc = qvfmt::MetaBodyCrc(body);
  const std::vector<uint8_t> packed = qvfmt::ZlibCompress(body);
  std::vector<uint8_t> stale = qvfmt::ZlibCompress(qvfmt::BuildMetaTableBody({{"old", {}}}));
  struct Case {
    const char* what;
    bool write;
    std::vector<uint8_t> file;
    bool fromCache;
  };
  const Case cases[] = {
      {"valid cache", true, packed, true},
      {"no file", false, {}, false},
      {"empty file", true, {}, false},
      {"stale file", true, stale, false},
      {"damaged file", true, {1, 2, 3, 4, 5}, false},
      {"oversized file", true, std::vector<uint8_t>(65536, 0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(h.Folder() + "/metafile");
    if (c.write) WriteCache("Light", c.file);
    // A fresh manager for each case, so no table or waiting entry carries over from the previous
    // one.
    DestroyManager();
    link.sent.clear();
    manager = new MetaTableManager;
    manager->RegisterInput(nullptr, nullptr);
    MetaAnswerRecorder r;
    Wait("Light", r, 5);
    Feed(qvfmt::BuildMetaDirectoryPacket({{"Other", 1}, {"Light", crc}}));
    Pass();
    MetaWaitEntry* entry = nullptr;
    ASSERT_TRUE(manager->FindWaiting("Light", &entry));
    if (c.fromCache) {
      EXPECT_EQ(entry->state, MetaWaitEntry::kLoaded);
      EXPECT_EQ(r.answers, (std::vector<MetaAnswer>{{5, 0, 0}}));
      ASSERT_NE(manager->GetTable(0), nullptr);
      EXPECT_EQ(manager->GetTable(0)->GetRowCount(), 2u);
      EXPECT_TRUE(Requests().empty());  // the directory came before the timer asked
      continue;
    }
    EXPECT_EQ(entry->state, MetaWaitEntry::kRequested);
    EXPECT_TRUE(r.answers.empty());
    EXPECT_EQ(Requests(), (std::vector<std::vector<uint8_t>>{{0x7B, 0, 5, 'L', 'i', 'g', 'h', 't'}}));
    // The table arrives: the waiter gets its index and the file is replaced.
    Feed(qvfmt::BuildMetaTablePacket("Light", body));
    Pass();
    EXPECT_EQ(entry->state, MetaWaitEntry::kLoaded);
    EXPECT_EQ(r.answers, (std::vector<MetaAnswer>{{5, 0, 0}}));
    std::vector<uint8_t> cached;
    ASSERT_TRUE(plat::ReadWholeFile(CachePath("Light"), cached));
    EXPECT_EQ(cached, packed);
  }
}

// The directory is asked for at once and then again every six seconds until it arrives. At 3 s no
// second request has gone out yet; at 6 s it has.
TEST_F(MetaTableManagerFixture, TheDirectoryTimerAsksAgainOnlyAfterItsWait) {
  manager->SetImmediateAnswers(false);
  manager->StartDirectoryTimer();
  const std::vector<std::vector<uint8_t>> one = {{0x7B, 1}};
  Pass();  // 0 s
  EXPECT_EQ(Requests(), one);
  EXPECT_TRUE(manager->DirectoryRequested());
  Pass(3000);  // 3 s: the answer may still come
  EXPECT_EQ(Requests().size(), 1u);
  Pass(3000);  // 6 s
  EXPECT_EQ(Requests().size(), 2u);
  // Once the directory arrives the timer is not armed again, so the count drops by one and later
  // passes send nothing.
  Feed(qvfmt::BuildMetaDirectoryPacket({{"Light", 1}}));
  ASSERT_EQ(manager->GetDirectory().size(), 1u);
  EXPECT_EQ(manager->GetDirectory()[0].name, "Light");
  const size_t timers = h.Dispatcher()->TimerCount();
  Pass(3000);
  Pass(3000);
  Pass(3000);
  EXPECT_EQ(Requests().size(), 2u);
  EXPECT_EQ(h.Dispatcher()->TimerCount(), timers - 1);  // not armed again
  // Starting the timer again does nothing while a directory is held, and calling OnTimer directly
  // returns false.
  manager->StartDirectoryTimer();                      // a directory is there: nothing starts
  EXPECT_EQ(h.Dispatcher()->TimerCount(), timers - 1);
  EXPECT_FALSE(manager->OnTimer(1, 0, 0));
}

TEST_F(MetaTableManagerFixture, WaitingListKeepsFirstIdsAndSkipsFreedHandlers) {
  MetaAnswerRecorder a, b;
  auto* freed = new MetaAnswerRecorder;
  bool existed = true;
  // Adding the same handler to the same name again keeps its first id and state and sets existed
  // to true. T ends up with two handlers: a and freed.
  manager->AddWaiting("T", &a, 1, &existed, MetaWaitEntry::kWaitingForDirectory);
  EXPECT_FALSE(existed);
  manager->AddWaiting("T", &a, 2, &existed, MetaWaitEntry::kRequested);  // keeps id 1 and state 0
  EXPECT_TRUE(existed);
  manager->AddWaiting("T", freed, 3, &existed, 0);
  manager->AddWaiting("U", &b, 4, &existed, 0);
  manager->AddWaiting("U", &a, 5, &existed, 0);
  MetaWaitEntry* t = nullptr;
  ASSERT_TRUE(manager->FindWaiting("T", &t));
  EXPECT_EQ(t->state, MetaWaitEntry::kWaitingForDirectory);
  ASSERT_EQ(t->handlers.size(), 2u);
  EXPECT_EQ(t->handlers[0].id, 1u);
  // Deleting freed and cancelling a leaves only b. The empty directory then answers b alone, and
  // neither of the others is called.
  delete freed;
  manager->CancelWaiting(&a);  // out of both entries
  manager->SetImmediateAnswers(false);
  Feed(qvfmt::BuildMetaDirectoryPacket({}));
  Pass();
  EXPECT_TRUE(a.answers.empty());
  EXPECT_EQ(b.answers, (std::vector<MetaAnswer>{{4, 1, 0}}));
  EXPECT_FALSE(manager->FindWaiting("V", &t));
  EXPECT_EQ(t, nullptr);
  EXPECT_FALSE(manager->RemoveWaiting("V"));
  EXPECT_TRUE(manager->RemoveWaiting("T"));
  EXPECT_EQ(manager->WaitingCount(), 1u);
  // A null name removes every waiting entry.
  EXPECT_TRUE(manager->RemoveWaiting(nullptr));
  EXPECT_EQ(manager->WaitingCount(), 0u);

  Feed(qvfmt::BuildMetaTablePacket("T", MetaLightBody()));
  EXPECT_EQ(manager->GetTableCount(), 1u);
  // ClearTables empties the table list.
  manager->ClearTables();
  EXPECT_EQ(manager->GetTableCount(), 0u);
  uint32_t crc = 0;
  const uint8_t digits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  EXPECT_TRUE(MetaTableManager::ComputeCrc(digits, sizeof digits, &crc));
  // 0xCBF43926 is the standard CRC-32 check value for "123456789".
  EXPECT_EQ(crc, 0xCBF43926u);
}

// Light is loaded and cached, then the tables are cleared. A new request reloads it from the cache
// file without sending anything to the server. The first waiter, still in the list, is answered a
// second time.
TEST_F(MetaTableManagerFixture, ATableClearedSinceItsAnswerComesBackFromItsCacheFile) {
  const std::vector<uint8_t> body = MetaLightBody();
  MetaAnswerRecorder r;
  Wait("Light", r, 1);
  Feed(qvfmt::BuildMetaDirectoryPacket({{"Light", qvfmt::MetaBodyCrc(body)}}));
  Feed(qvfmt::BuildMetaTablePacket("Light", body));
  Pass();
  EXPECT_EQ(r.answers, (std::vector<MetaAnswer>{{1, 0, 0}}));
  manager->ClearTables();
  link.sent.clear();
  MetaAnswerRecorder again;
  EXPECT_TRUE(manager->RequestTable("Light", &again, 2));
  Pass();
  EXPECT_EQ(again.answers, (std::vector<MetaAnswer>{{2, 0, 0}}));
  EXPECT_EQ(r.answers, (std::vector<MetaAnswer>{{1, 0, 0}, {1, 0, 0}}));  // still waiting: told again
  EXPECT_TRUE(link.sent.empty());
  ASSERT_NE(manager->GetTable(0), nullptr);
  EXPECT_STREQ(manager->GetTable(0)->GetRow(0)->GetKey(), "1");
}

TEST_F(MetaTableManagerFixture, ANameTooLongForTheRequestIsRefused) {
  MetaAnswerRecorder r;
  manager->SetImmediateAnswers(false);
  // Refused: a null handler, a 256-byte name and an empty name. A refused request that has a
  // handler still gets "not available" on the next pass, but nothing is sent and nothing waits.
  EXPECT_FALSE(manager->RequestTable("Light", nullptr, 1));
  EXPECT_FALSE(manager->RequestTable(std::string(256, 'n').c_str(), &r, 2));
  EXPECT_FALSE(manager->RequestTable("", &r, 3));
  Pass();
  EXPECT_EQ(r.answers, (std::vector<MetaAnswer>{{2, 1, 0}, {3, 1, 0}}));
  EXPECT_TRUE(link.sent.empty());
  EXPECT_EQ(manager->WaitingCount(), 0u);
}

// Waiting for the directory arms one timer. Destroying the manager removes that timer, its handler
// entry and the instance, and afterwards nothing reaches the waiter.
TEST_F(MetaTableManagerFixture, DeletingTheManagerLeavesNoTimerNoEntryAndNoInstance) {
  const size_t before = h.Dispatcher()->TimerCount();
  MetaAnswerRecorder r;
  Wait("Light", r, 0);
  EXPECT_EQ(h.Dispatcher()->TimerCount(), before + 1);
  Feed(qvfmt::BuildMetaTablePacket("X", MetaLightBody()));
  const InputHandler* handler = manager;
  EXPECT_TRUE(h.Dispatcher()->Handlers().Contains(handler));
  DestroyManager();
  EXPECT_EQ(MetaTableManager::GetInstance(), nullptr);
  EXPECT_EQ(h.Dispatcher()->TimerCount(), before);
  EXPECT_FALSE(h.Dispatcher()->Handlers().Contains(handler));  // compared, never read
  Pass(10000);
  EXPECT_TRUE(r.answers.empty());
}

}  // namespace
