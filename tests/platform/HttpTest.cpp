// The HTTP client: the address split it shares with its callers, the real
// libcurl client against a loopback peer (status, body cut at the limit,
// no redirect followed, refused, time-out), and the headless recorder.
#include "platform/Http.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Headless.h"
#include "platform/Net.h"
#include "support/LoopbackPeer.h"

namespace {

// The real client for the test's length.
class HttpRealClient {
 public:
  // Selecting the SDL back end sends HttpGet through the real client rather than the headless
  // recorder. The destructor hands the choice back to the process back end so later tests do not
  // keep the network client.
  HttpRealClient() { plat::http::SelectHttpBackend(plat::Backend::Sdl); }
  ~HttpRealClient() { plat::http::FollowProcessBackend(); }
};

// The path is added to the URL unchanged, so query text such as %41 reaches HttpGet exactly as the
// test wrote it. The port is whatever the peer was given.
std::string HttpPeerUrl(const LoopbackPeer& peer, const std::string& path) {
  return "http://127.0.0.1:" + std::to_string(peer.Port()) + path;
}

// Gives the first connection's bytes as text, or an empty string when the peer recorded nothing,
// so the prefix check below fails cleanly instead of indexing an empty vector.
std::string HttpRecorded(const LoopbackPeer& peer) {
  const auto& records = peer.Records();
  return records.empty() ? std::string() : std::string(records[0].bytes.begin(), records[0].bytes.end());
}

}  // namespace

// Only http and https are accepted, and the scheme and host come back lower-cased. A user-info
// part, an empty host, another scheme, a missing scheme and the empty string are all refused.
TEST(HttpTest, SplitsSchemeAndHostOfHttpAddressesOnly) {
  struct Case {
    const char* url;
    bool ok;
    const char* scheme;
    const char* host;
  };
  const Case cases[] = {
      {"https://Portal.Example/check?a=%s", true, "https", "portal.example"},
      {"HTTP://127.0.0.1:8080/x", true, "http", "127.0.0.1"},
      {"https://portal.example", true, "https", "portal.example"},
      {"https://portal.example?x", true, "https", "portal.example"},
      {"https://portal.example@evil.example/", false, "", ""},
      {"https:///path", false, "", ""},
      {"ftp://portal.example/", false, "", ""},
      {"portal.example/check", false, "", ""},
      {"", false, "", ""},
  };
  for (const Case& c : cases) {
    std::string scheme, host;
    EXPECT_EQ(plat::SplitHttpUrl(c.url, &scheme, &host), c.ok) << c.url;
    // On a refused address the outputs are not compared, so their contents are left unspecified.
    if (!c.ok) continue;
    EXPECT_EQ(scheme, c.scheme) << c.url;
    EXPECT_EQ(host, c.host) << c.url;
  }
}

TEST(HttpTest, GetsTheStatusAndTheBodyCutAtTheLimit) {
  HttpRealClient real;
  LoopbackPeer peer;
  // The peer sends a 10-byte body but the call allows 4, so the body is cut to "0123". The status
  // still reads 200 and ok stays true despite the cut.
  peer.Accept().ExpectHttpRequest().Send("HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\n0123456789").Close();
  peer.Start();
  const plat::HttpResult r = plat::HttpGet(HttpPeerUrl(peer, "/a/b?c=%41&d"), 4, 3000);
  ASSERT_TRUE(peer.Finish());
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "0123");
  // rfind(..., 0) == 0 is a prefix test: the request must begin with this line. That shows the
  // path and query go out unchanged and that the client asks in HTTP/1.1 even though the peer
  // answers in 1.0.
  EXPECT_EQ(HttpRecorded(peer).rfind("GET /a/b?c=%41&d HTTP/1.1\r\n", 0), 0u) << HttpRecorded(peer);
}

TEST(HttpTest, FollowsNoRedirect) {
  HttpRealClient real;
  LoopbackPeer peer;
  peer.Accept()
      .ExpectHttpRequest()
      .Send("HTTP/1.0 302 Found\r\nLocation: http://elsewhere.example/\r\nContent-Length: 1\r\n\r\n1")
      .Close();
  peer.Start();
  // The 302 comes back as an ok result with that status. If the client had followed the Location,
  // the status would not be 302.
  const plat::HttpResult r = plat::HttpGet(HttpPeerUrl(peer, "/"), 128, 3000);
  ASSERT_TRUE(peer.Finish());
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.status, 302);
}

TEST(HttpTest, ARefusedConnectionAndATimeOutGiveNoAnswer) {
  HttpRealClient real;
  // Opening and then dropping a listener leaves a loopback port that was just free and now has no
  // listener, so the connect is refused.
  uint16_t closedPort = 0;
  {
    plat::TcpListener gone;
    ASSERT_EQ(gone.ListenLoopback(), plat::NetError::None);
    closedPort = gone.Port();
  }
  plat::HttpResult r = plat::HttpGet("http://127.0.0.1:" + std::to_string(closedPort) + "/", 128, 2000);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(r.error.empty());

  LoopbackPeer silent;
  silent.Accept().ExpectHttpRequest().Pause(800).Close();
  silent.Start();
  // The peer waits 800 ms before closing, but the call allows only 200 ms, so the client gives up
  // on its time-out first. Finish is checked afterwards, once the pause has run out.
  r = plat::HttpGet(HttpPeerUrl(silent, "/"), 128, 200);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.empty());
  ASSERT_TRUE(silent.Finish());
}

TEST(HttpTest, TheHeadlessRecorderAnswersWithoutANetwork) {
  // No HttpRealClient is made here, so HttpGet goes to the recorder. With no canned answer it
  // fails with an error, but the URL is still recorded.
  plat::http::ClearHeadless();
  plat::HttpResult r = plat::HttpGet("https://portal.example/a", 128, 100);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.empty());
  plat::HttpResult canned;
  canned.ok = true;
  canned.status = 200;
  canned.body = "1234567";
  plat::http::SetHeadlessAnswer(canned);
  // The canned 7-byte body is cut to this call's limit of 3, the same rule the real client
  // follows.
  r = plat::HttpGet("https://portal.example/b", 3, 100);
  EXPECT_EQ(r.body, "123");
  // Anything but http and https is refused before the recorder.
  EXPECT_FALSE(plat::HttpGet("file:///etc/passwd", 128, 100).ok);
  // Only the two https requests appear, because the file: address was turned away before it
  // reached the recorder.
  EXPECT_EQ(plat::http::HeadlessRequests(),
            (std::vector<std::string>{"https://portal.example/a", "https://portal.example/b"}));
  // Clearing again keeps the canned answer and the recorded URLs out of later tests.
  plat::http::ClearHeadless();
}
