// The partner editions' launch set-ups, one table per edition, with a
// recording refusal, a resolver that knows a few names and a backend that
// answers what each case needs; and the relay message pane.
#include "screens/PartnerSetUp.h"

#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Event.h"
#include "core/Random.h"
#include "link/PartnerBackend.h"
#include "platform/Headless.h"
#include "screens/PellanPane.h"
#include "screens/ScreensFixture.h"

namespace {

// Keeps the text it is given and reports a host and port that tests can change, for example to the
// three-part host "10.1.2".
class FakeComponent : public PartnerComponent {
 public:
  void SetCommandLine(const std::string& text) override { given = text; }
  std::string GetHost() override { return host; }
  int32_t GetPort() override { return port; }
  std::string given, host = "10.1.2.3";
  int32_t port = 4100;
};

// Each answer can be set per case, and the names and keys the set-ups pass in are recorded. With
// no component set, CreateZelvane returns null.
class FakeBackend : public PartnerBackend {
 public:
  bool LoadLibrary(const std::string& name) override {
    loaded.push_back(name);
    return libraries;
  }
  // With no session value the call yields nothing. Otherwise the 100-byte record is copied: per
  // the Arvel test, text 1 at 0, text 2 at 32, host at 64 and a little-endian port at 96.
  std::optional<int32_t> WaitForSessionParameter(uint8_t record[100]) override {
    if (!session) return std::nullopt;
    std::memcpy(record, arvel.data(), 100);
    return *session;
  }
  std::optional<std::string> KestrinCheckKey(const std::string& key) override {
    keys.push_back(key);
    return kestrin;
  }
  std::shared_ptr<PartnerComponent> CreateZelvane() override { return zelvane; }

  bool libraries = true;
  std::vector<std::string> loaded, keys;
  std::optional<int32_t> session;
  std::vector<uint8_t> arvel = std::vector<uint8_t>(100, 0);
  std::optional<std::string> kestrin;
  std::shared_ptr<FakeComponent> zelvane;
};

class PartnerSetUpTest : public ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    config = std::make_unique<Config>("Adv.cfg");
    launch.backend = &backend;
    launch.resolve = [this](const std::string& host, uint8_t out[4]) {
      auto it = hosts.find(host);
      if (it == hosts.end()) return false;
      std::memcpy(out, it->second.data(), 4);
      return true;
    };
    launch.refuse = [this](const char* text) { refusals.push_back(text); };
    // Random draws come from the scripted value until TearDown restores the old source.
    oldRandom = SetRandomSource(&random);
  }
  void TearDown() override {
    SetRandomSource(oldRandom);
    config.reset();
    ScreensFixture::TearDown();
  }
  // Runs the edition's set-up on a fresh configuration; the refusal text,
  // empty when it went through.
  std::string Run(int8_t edition, const std::string& line) {
    // Each run starts from a fresh configuration with flags 0, 1, 1, so NetworkMode holds only if
    // the set-up writes all three.
    config = std::make_unique<Config>("Adv.cfg");
    config->networkFlag = 0;
    config->connectionPort = 1;
    config->returnFlag = 1;
    refusals.clear();
    launch.commandLine = line;
    partner::RunSetUp(*config, edition, launch);
    // A run refuses at most once.
    EXPECT_LE(refusals.size(), 1u);
    return refusals.empty() ? std::string() : refusals[0];
  }
  std::string Address() const {
    const uint8_t* a = config->serverAddress;
    return std::to_string(a[0]) + "." + std::to_string(a[1]) + "." + std::to_string(a[2]) + "." + std::to_string(a[3]);
  }
  bool NetworkMode() const {
    // Network mode means all three flags at once: 1, 5 and 0.
    return config->networkFlag == 1 && config->connectionPort == 5 && config->returnFlag == 0;
  }

  struct ScriptedRandom : RandomSource {
    int32_t Next() override { return value; }
    int32_t value = 0;
  } random;
  RandomSource* oldRandom = nullptr;
  std::unique_ptr<Config> config;
  PartnerLaunch launch;
  FakeBackend backend;
  std::map<std::string, std::vector<uint8_t>> hosts = {{"relay", {10, 0, 0, 9}}, {"game.example", {10, 0, 0, 7}}};
  std::vector<std::string> refusals;
};

TEST_F(PartnerSetUpTest, CommandLineTokensAreRunsOfNonBlanks) {
  // Tokens split on blanks and ignore quotes: token 0 is the quote plus C:\Program, token 1 is
  // Files\q.exe, and a double blank counts as one separator. An index past the end gives an empty
  // string.
  const std::string line = "\"C:\\Program Files\\q.exe\"  a  b";
  EXPECT_EQ(partner::GetCommandLineToken(line, 0), "\"C:\\Program");
  EXPECT_EQ(partner::GetCommandLineToken(line, 2), "a");
  EXPECT_EQ(partner::GetCommandLineToken(line, 3), "b");
  EXPECT_EQ(partner::GetCommandLineToken(line, 4), "");
}

TEST_F(PartnerSetUpTest, Pellan) {
  // IP= and PO= are fields that each end at '&', in either order. The host resolves through the
  // map.
  EXPECT_EQ(Run(2, "q.exe IP=relay&PO=2500&"), "");
  EXPECT_STREQ(config->serverHost, "relay");
  EXPECT_EQ(Address(), "10.0.0.9");
  EXPECT_EQ(config->serverPort, 2500);
  EXPECT_TRUE(NetworkMode());
  EXPECT_EQ(Run(2, "q.exe PO=2610&IP=relay&"), "") << "either order";
  EXPECT_EQ(config->serverPort, 2610);
  const std::string pellanOnly = "이 버전의 브룸의 큐르빈은 펠란 전용입니다.";
  // The same refusal is given when the host lacks its closing '&' and when the IP field is
  // missing.
  EXPECT_EQ(Run(2, "q.exe PO=2500&IP=relay"), pellanOnly) << "no '&' after the host";
  EXPECT_EQ(Run(2, "/games/IPx/q.exe PO=1&"), pellanOnly) << "the path's IP is no field";
  // Only the refusal's start, with the host quoted, and its closing ")." are compared, not the
  // error value between them.
  const std::string failed = Run(2, "q.exe IP=nowhere&PO=1&");
  const std::string start = "Pellan Relay의 주소를 얻는 데 실패했습니다(host : \"nowhere\" err : ";
  EXPECT_EQ(failed.substr(0, start.size()), start);
  EXPECT_EQ(failed.substr(failed.size() - 2), ").");
}

TEST_F(PartnerSetUpTest, Dunmar) {
  const std::string input = "이 버전의 브룸의큐르빈은 Quenta 전용입니다.( 입력정보에 오류가 있습니다. )";
  const std::string tooMany =
      "이 버전의 브룸의큐르빈은 Quenta 전용입니다.( 입력정보에 오류가 있습니다. Too many arguments )";
  auto line = [](const std::string& host, const std::string& ports, int extra) {
    // A valid line has eleven arguments after the program: host in token 3, port in token 4 and
    // the port count in token 5.
    std::string l = "q.exe w1 w2 " + host + " 3000 " + ports + " w6 w7 w8 w9 w10 w11";
    for (int i = 0; i < extra; ++i) l += " x";
    return l;
  };
  random.value = 40003;
  EXPECT_EQ(Run(4, line("10.9.8.7", "4", 0)), "");
  EXPECT_EQ(Address(), "10.9.8.7");
  EXPECT_EQ(config->serverPort, 3000);
  // 40003 % 32768 = 7235, and 7235 % 4 = 3.
  EXPECT_EQ(config->portOffset, (40003 % 32768) % 4);
  // The forwarded line is the same arguments behind the program name qorvin.exe.
  EXPECT_STREQ(config->forwardedLaunchLine, "qorvin.exe w1 w2 10.9.8.7 3000 4 w6 w7 w8 w9 w10 w11");
  EXPECT_TRUE(NetworkMode());
  EXPECT_EQ(Run(4, line("game.example", "1", 0)), "");
  EXPECT_EQ(Address(), "10.0.0.7");
  // With one port the offset is always 0.
  EXPECT_EQ(config->portOffset, 0);

  struct Case {
    std::string line;
    std::string refusal;
  };
  const Case cases[] = {
      {"q.exe w1 w2 10.9.8.7 3000 4 w6 w7 w8 w9 w10", input},
      {line("10.9.8.7", "4", 1), tooMany},
      {line("10.9.8.7", "4", 0) + " ", tooMany},
      {line("10.9.8.7", "0", 0), input},
      {line("10.9.8", "4", 0), input},
      {line("10.9.8.300", "4", 0), input},
      {line("nowhere", "4", 0), input},
      {"q.exe", input},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(4, c.line), c.refusal) << c.line;
}

TEST_F(PartnerSetUpTest, TravinSorvexAndPyrellShareOneShape) {
  // The marker matches regardless of case, Morvask.dll is loaded first, and then come the host,
  // the port and two session texts.
  EXPECT_EQ(Run(8, "q.exe /TrAvIn relay 2700 s1 s2"), "");
  EXPECT_EQ(backend.loaded, std::vector<std::string>{"Morvask.dll"});
  EXPECT_EQ(Address(), "10.0.0.9");
  EXPECT_EQ(config->serverPort, 2700);
  EXPECT_STREQ(config->sessionText1, "s1");
  EXPECT_STREQ(config->sessionText2, "s2");
  EXPECT_TRUE(NetworkMode());

  // The Sorvex marker may come after another token. This edition does not switch the flags to
  // network mode.
  EXPECT_EQ(Run(7, "q.exe x /sorvex relay 2800 a b"), "");
  EXPECT_EQ(config->serverPort, 2800);
  EXPECT_EQ(config->connectionPort, 1) << "Sorvex keeps the configuration's flags";
  EXPECT_EQ(config->networkFlag, 0);

  // The marker without a slash still works after a quoted path that splits into two tokens.
  EXPECT_EQ(Run(9, "\"C:\\Program Files\\q.exe\" PYRELL relay 2900 a b"), "");
  EXPECT_EQ(config->serverPort, 2900);
  // Without a marker, or with an unknown host, the run is refused, and the two refusal texts
  // differ.
  EXPECT_EQ(Run(9, "\"C:\\Program Files\\q.exe\" relay 2900"), "이 버전의 브룸의 큐르빈은 전용 클라이언트입니다.");
  EXPECT_EQ(Run(9, "q.exe pyrell nowhere 1 a b"), "이 버젼의 브룸의 큐르빈은 전용 클라이언트입니다.");
  EXPECT_EQ(Run(7, "q.exe relay"), "이 버전의 브룸의 큐르빈은 Sorvex전용입니다. ( 입력 정보 오류 )");

  // With the base backend the library fails to load, so both editions refuse.
  PartnerBackend none;
  launch.backend = &none;
  EXPECT_EQ(Run(8, "q.exe /travin relay 2700 s1 s2"), "travin 버젼의 라이브러리 초기화에 실패하였습니다");
  EXPECT_EQ(Run(9, "q.exe pyrell relay 2700 s1 s2"), "라이브러리 초기화에 실패하였습니다");
}

TEST_F(PartnerSetUpTest, Haldrix) {
  // The host comes from the edition settings and the port is always 9000. Exactly four words after
  // the marker are stored.
  GetEditionSettings().haldrixHost = "game.example";
  const std::string refusal = "이 버전의 브룸의 큐르빈은 Haldrix 전용입니다. 입력정보에 오류가 있습니다.";
  EXPECT_EQ(Run(11, "q.exe /hlx one two three four"), "");
  EXPECT_EQ(Address(), "10.0.0.7");
  EXPECT_EQ(config->serverPort, 9000);
  EXPECT_STREQ(config->partnerWords[3], "four");
  EXPECT_TRUE(NetworkMode());
  EXPECT_EQ(Run(11, "q.exe /HLX one two three " + std::string(20, 'w')), "");
  // A 20-character word is cut to 15.
  EXPECT_EQ(std::strlen(config->partnerWords[3]), 15u);
  EXPECT_EQ(Run(11, "q.exe /HLX one two three"), refusal);
  EXPECT_EQ(Run(11, "q.exe /HLX 1 2 3 4 5"), refusal);
  // Eight tokens after the program give neither a refusal nor network mode, and a line with no
  // arguments does the same.
  EXPECT_EQ(Run(11, "q.exe /HLX 1 2 3 4 5 6 7"), "") << "eight words end it silently";
  EXPECT_FALSE(NetworkMode());
  EXPECT_EQ(Run(11, "q.exe"), "");
}

TEST_F(PartnerSetUpTest, Arvel) {
  const std::string refusal = "사용인증에 오류가 있습니다.";
  // A 32-byte first field with no terminator yields 31 characters, so each field keeps room for
  // its terminator.
  std::memset(backend.arvel.data(), 'a', 32);  // unterminated
  std::memcpy(backend.arvel.data() + 32, "word2", 6);
  std::memcpy(backend.arvel.data() + 64, "relay", 6);
  // Only the low two bytes count: 0x34 0x12 gives 0x1234, and the 0x05 above is ignored.
  const uint8_t port[4] = {0x34, 0x12, 0x05, 0x00};
  std::memcpy(backend.arvel.data() + 96, port, 4);
  backend.session = 0;
  EXPECT_EQ(Run(3, "q.exe"), "");
  EXPECT_EQ(std::string(config->sessionText1), std::string(31, 'a'));
  EXPECT_STREQ(config->sessionText2, "word2");
  EXPECT_EQ(Address(), "10.0.0.9");
  EXPECT_EQ(config->serverPort, 0x1234);
  EXPECT_TRUE(NetworkMode());
  std::memcpy(backend.arvel.data() + 64, "nowhere", 8);
  Run(3, "q.exe");
  // The address keeps its previous value, yet the run still succeeds and switches to network mode.
  EXPECT_NE(Address(), "10.0.0.9") << "an unresolved host keeps the address";
  EXPECT_TRUE(NetworkMode());
  backend.session = 7;
  // A nonzero session value is refused even though a host is present, and so is no value at all.
  EXPECT_EQ(Run(3, "q.exe"), refusal) << "a refusal even with a host";
  backend.session.reset();
  EXPECT_EQ(Run(3, "q.exe"), refusal);
}

TEST_F(PartnerSetUpTest, ArvelFromALauncherFile) {
  // The edition switch never runs this set-up: it is called directly.
  auto run = [&](const std::string& line) {
    config = std::make_unique<Config>("Adv.cfg");
    config->networkFlag = 0;
    config->connectionPort = 1;
    config->returnFlag = 1;
    refusals.clear();
    launch.commandLine = line;
    config->SetUpArvelFromFile(launch);
    EXPECT_LE(refusals.size(), 1u);
    return refusals.empty() ? std::string() : refusals[0];
  };
  auto launcher = [&](const std::string& text) {
    Write("arv.txt", text);
    return "\"C:\\A\\q.exe\" " + HostPath("arv.txt");
  };
  EXPECT_EQ(run(launcher("10.4.4.4\n2610\n")), "");
  EXPECT_EQ(Address(), "10.4.4.4");
  EXPECT_EQ(config->serverPort, 2610);
  EXPECT_TRUE(NetworkMode());
  EXPECT_TRUE(backend.loaded.empty()) << "no session library";
  EXPECT_EQ(run(launcher("relay\n26101\n")), "");
  EXPECT_EQ(Address(), "10.0.0.9");
  EXPECT_EQ(config->serverPort, 26101);
  EXPECT_EQ(run(launcher("relay\n261012345678\n")), "");
  // Ten characters, "2610123456", are read; that is beyond any port, so the port comes out as 0.
  EXPECT_EQ(config->serverPort, 0) << "ten characters of the port line, past a port's digits";

  const std::string only = "이 버전의 브룸의큐르빈은 Arvel Internet Wendix 전용입니다.";
  const std::string input = only + "( 입력정보에 오류가 있습니다. )";
  struct Case {
    std::string line;
    std::string refusal;
  };
  const Case cases[] = {
      {"q.exe", only},
      {"q.exe " + HostPath("missing.txt"), only},
      {launcher("nowhere\n1\n"), input},
      {launcher("10.4.4\n1\n"), input},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.line), c.refusal) << c.line;
    // On every refusal the flags stay as Run set them.
    EXPECT_FALSE(NetworkMode()) << c.line;
  }
}

TEST_F(PartnerSetUpTest, Kestrin) {
  auto launcher = [&](const std::string& text) {
    Write("kst.txt", text);
    return "\"C:\\K\\q.exe\" " + HostPath("kst.txt");
  };
  // The key on the file's third line goes to the backend, and the backend's answer becomes session
  // text 1.
  backend.kestrin = "SESSION";
  EXPECT_EQ(Run(6, launcher("10.4.4.4\n2610\nKEY\n")), "");
  EXPECT_EQ(Address(), "10.4.4.4");
  EXPECT_EQ(config->serverPort, 2610);
  EXPECT_STREQ(config->sessionText1, "SESSION");
  EXPECT_EQ(backend.keys.back(), "KEY");
  EXPECT_TRUE(NetworkMode());
  EXPECT_EQ(Run(6, launcher("relay\n261012345678\n")), "");
  // The port takes ten characters, "2610123456", and the "78" left on that line is read as the
  // key.
  EXPECT_EQ(backend.keys.back(), "78") << "a long port line spills into the key";

  struct Case {
    std::string line;
    std::string refusal;
  };
  const Case cases[] = {
      {"q.exe", "이 버전의 브룸의 큐르빈은 케스트린 전용입니다."},
      {"q.exe " + HostPath("missing.txt"), "이 버전의 브룸의큐르빈은 케스트린 전용입니다."},
      {launcher("nowhere\n1\nK\n"), "이 버전의 브룸의큐르빈은 케스트린 전용입니다.( 입력정보에 오류가 있습니다. )"},
      {launcher("10.4.4\n1\nK\n"), "이 버전의 브룸의큐르빈은 케스트린 전용입니다.( 입력정보에 오류가 있습니다. )"},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(6, c.line), c.refusal) << c.line;
  // An answer of "*" and no answer at all give two further, different refusals.
  backend.kestrin = "*";
  EXPECT_EQ(Run(6, launcher("relay\n1\nK\n")), "이 버전의 브룸의 큐르빈은 케스트린 전용입니다.( DLL 오류 )");
  backend.kestrin.reset();
  EXPECT_EQ(Run(6, launcher("relay\n1\nK\n")),
            "이 버전의 브룸의 큐르빈은 케스트린 전용입니다.( Can't Create Instances )");
}

TEST_F(PartnerSetUpTest, Zelvane) {
  // Without a component the run is refused.
  EXPECT_EQ(Run(10, "q.exe ZV-TEXT"), "구성요소가 설치되지 않았습니다.");
  backend.zelvane = std::make_shared<FakeComponent>();
  // Blanks and the tab after the quoted path are skipped, and the rest goes to the component. The
  // config keeps the component, and the host and port come from it.
  EXPECT_EQ(Run(10, "\"C:\\Z\\q.exe\" \t ZV-TEXT"), "");
  EXPECT_EQ(backend.zelvane->given, "ZV-TEXT");
  EXPECT_EQ(config->zelvane, backend.zelvane);
  EXPECT_EQ(Address(), "10.1.2.3");
  EXPECT_EQ(config->serverPort, 4100);
  EXPECT_TRUE(NetworkMode());
  EXPECT_EQ(Run(10, "\"C:\\Z\\q.exe\""), "이 버전의 브룸의 큐르빈은 Zelvane 전용입니다.") << "after the component";
  backend.zelvane->host = "10.1.2";
  // A three-part host from the component is refused, and no flag is left changed.
  EXPECT_EQ(Run(10, "q.exe T"), "이 버전의 브룸의 큐르빈은 Zelvane 전용입니다.");
  EXPECT_FALSE(NetworkMode()) << "nothing half set";
  EXPECT_EQ(Run(10, "q.exe"), "") << "no arguments: nothing happens";
}

class PellanPaneTest : public ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    plat::HeadlessRecordProcesses();
    config = std::make_unique<Config>("Adv.cfg");
  }
  void TearDown() override {
    plat::ClearHeadlessProcesses();
    config.reset();
    ScreensFixture::TearDown();
  }
  bool Deliver(PellanPane& pane, const std::string& text) {
    // An exact copy, so that a read past the text shows under the sanitiser.
    std::vector<uint8_t> bytes(text.begin(), text.end());
    Event e;
    e.kind = kLinkData;
    e.isText = 1;
    e.buffer = bytes.empty() ? nullptr : bytes.data();
    e.length = static_cast<int32_t>(bytes.size());
    const bool taken = pane.HandlePacket(e);
    e.buffer = nullptr;
    return taken;
  }
  std::unique_ptr<Config> config;
};

TEST_F(PellanPaneTest, TakesTheRelaysEndpointAndSessionCode) {
  PellanPane pane;
  EXPECT_EQ(PellanPane::GetInstance(), &pane);
  // The host runs from &KEY to the next '&', and the port follows &POR. &SESS takes exactly ten
  // characters, so "tail" is ignored.
  EXPECT_TRUE(Deliver(pane, "prefix&KEY127.0.0.2&POR2610&SESS0123456789tail"));
  EXPECT_EQ(pane.RelayHost(), "127.0.0.2");
  EXPECT_EQ(pane.SessionCode(), "0123456789");
  EXPECT_EQ(config->serverPort, 2610);
  EXPECT_EQ(config->serverAddress[3], 2);
  // A second packet replaces the session code.
  EXPECT_TRUE(Deliver(pane, "&KEY127.0.0.3&POR1&SESSabcdefghij"));
  EXPECT_EQ(pane.SessionCode(), "abcdefghij");
  EXPECT_TRUE(plat::HeadlessProgramEnds().empty());
}

TEST_F(PellanPaneTest, RefusesWhatItCannotReadAtEveryLength) {
  const std::string good = "p&KEY127.0.0.2&POR2610&SESS0123456789";
  PellanPane pane;
  for (size_t n = 1; n < good.size(); ++n) EXPECT_FALSE(Deliver(pane, good.substr(0, n))) << n;
  // A 128-character host, an eight-digit port and an unresolvable host are each refused.
  EXPECT_FALSE(Deliver(pane, "p&KEY" + std::string(128, 'h') + "&POR1&SESS0123456789"));
  EXPECT_FALSE(Deliver(pane, "p&KEY127.0.0.2&POR12345678&SESS0123456789"));
  EXPECT_FALSE(Deliver(pane, "p&KEYno.such.host&POR1&SESS0123456789")) << "unresolvable";
  // Each refusal ends the program once: one end per shorter prefix plus the three bad packets.
  EXPECT_EQ(plat::HeadlessProgramEnds().size(), good.size() - 1 + 3);
  ASSERT_FALSE(plat::HeadlessMessageBoxes().empty());
  EXPECT_EQ(plat::HeadlessMessageBoxes()[0], std::string(partner::kRefusalTitle) + "|" + PellanPane::kRefusal);
}

}  // namespace
