// The portal account dialog (message dialog type 9): reading its packet,
// its controls, its buttons and keys, and the account check over the real
// HTTP client against a loopback peer - the answers, the request the peer
// receives, the refusals that make no connection, and the lifetime of a
// running check.
#include "screens/VelkoclubDialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/EventMan.h"
#include "core/Preference.h"
#include "panes/AlertPane.h"
#include "panes/ButtonControlPane.h"
#include "panes/GUI.h"
#include "panes/NpcDialogLayout.h"
#include "panes/PaneRoles.h"
#include "core/VelkoClubAuthUrl.h"
#include "panes/TextEditControlPane.h"
#include "panes/TextEditPane.h"
#include "platform/Clock.h"
#include "platform/Headless.h"
#include "platform/Net.h"
#include "screens/EditionSettings.h"
#include "screens/VelkoClubAuthAlertPane.h"
#include "screens/VelkoClubAuthCheck.h"
#include "support/FakeLink.h"
#include "support/LoopbackPeer.h"
#include "support/formats/PacketWriter.h"
#include "support/PaneHarness.h"

namespace {

using VelkoBytes = std::vector<uint8_t>;

// Fields of the packet's tail after the fixed header. The default page 0x56 is the page that close
// and Escape send back unchanged, previous sends 0x55, and the ID answer uses 0x57.
struct VelkoSpec {
  uint8_t previous = 1;
  uint8_t confirm = 1;
  uint16_t page = 0x56;
  std::string text = "Prove your portal account.";
  std::string caption = "Portal ID and password";
  uint8_t max = 12;
  std::string note = "No account yet? New ID";
};

// The fixture packet: kind 0x22, object 0x01020304, picture 0 (a creature
// portrait control that draws nothing), dialog 0x1234.
VelkoBytes VelkoPacket(const VelkoSpec& s = {}) {
  PacketWriter w(0x30);
  // Writes the type 9, the kind 0x22 (compared with each answer's second byte), the object, the
  // picture 0, three zero fields, the dialog number and the page. With the constructor's output,
  // the first test counts 21 bytes up to and including the two flags.
  w.U8(9).U8(0x22).U32(0x01020304).U8(0).U16(0).U8(0).U32(0).U16(0x1234).U16(s.page);
  // Strings are length-prefixed: the text has a two-byte length, and both captions have one-byte
  // lengths. The entry limit sits between the two captions.
  w.U8(s.previous).U8(s.confirm).Str16(s.text).Str8(s.caption).U8(s.max).Str8(s.note);
  return w;
}

// The plain answer with the page given, and the ID answer (page 0x57).
VelkoBytes VelkoPlain(uint16_t page) {
  // Answers echo the kind, the object and the dialog, and put the page high byte first. For
  // example, page 0xFFFF gives the last two bytes 0xFF, 0xFF.
  return {0x3A, 0x22, 1, 2, 3, 4, 0x12, 0x34, static_cast<uint8_t>(page >> 8), static_cast<uint8_t>(page)};
}
// Adds a byte 2, a one-byte length and the raw ID bytes. For "kim" the tail is 2, 3, 'k', 'i',
// 'm'.
VelkoBytes VelkoIdAnswer(const std::string& id) {
  VelkoBytes b = VelkoPlain(0x57);
  b.push_back(2);
  b.push_back(static_cast<uint8_t>(id.size()));
  b.insert(b.end(), id.begin(), id.end());
  return b;
}

// Content-Length equals the body's byte count, so the client knows where the body ends. The body
// "1" gives "HTTP/1.0 200 X\r\nContent-Length: 1\r\n\r\n1".
std::string VelkoHttpAnswer(const std::string& body, int status = 200) {
  return "HTTP/1.0 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
         body;
}

// Sets up the process-wide state each test needs and undoes it in the destructor. Packets the
// dialog sends land in link.sent, and URLs it opens land in the headless list.
class VelkoStage {
 public:
  VelkoStage() {
    ResetNpcDialogLayout();
    Socket::SetLink(&link);
    g_preference = &pref;
    ResetEditionSettings();
    EditionSettings& s = GetEditionSettings();
    s.portalHost = "127.0.0.1";
    s.allowLoopbackHttp = true;
    s.portalCheckTimeoutMs = 3000;
    ResetVelkoClubAuthUrl();
    // The hook reads the settings on each call, so a test that changes allowLoopbackHttp after the
    // stage is built is still seen.
    SetVelkoClubLoopbackHttpHook([] { return GetEditionSettings().allowLoopbackHttp; });
    // Selects a real HTTP backend, so the check opens an actual connection to the loopback peer.
    plat::http::SelectHttpBackend(plat::Backend::Sdl);
    plat::ClearHeadlessOpenedUrls();
  }
  // The globals are cleared before the members they point at are destroyed: link and pref outlive
  // the destructor body, and gui is deleted last.
  ~VelkoStage() {
    plat::http::FollowProcessBackend();
    SetVelkoClubLoopbackHttpHook(nullptr);
    ResetVelkoClubAuthUrl();
    ResetEditionSettings();
    g_preference = nullptr;
    Socket::SetLink(nullptr);
    ResetNpcDialogLayout();
    delete gui;
  }

  // An ASSERT inside this void helper ends only the helper, not the calling test.
  static void SetTemplate(const std::string& text) {
    SetVelkoClubAuthUrl(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    ASSERT_EQ(VelkoClubAuthUrl(), text);
  }
  static std::string PeerTemplate(uint16_t port, const std::string& rest = "/vk/check?id=%s&pw=%s") {
    return "http://127.0.0.1:" + std::to_string(port) + rest;
  }

  VelkoclubDialog* Open(const VelkoSpec& spec = {}) {
    const VelkoBytes bytes = VelkoPacket(spec);
    // A refused packet returns null here, and the frame below still runs.
    VelkoclubDialog* d = VelkoclubDialog::Open(bytes.data(), bytes.size());
    h.RunFrame();
    return d;
  }
  // Text goes in through each entry's editor rather than key events. An empty string leaves that
  // entry empty.
  static void Fill(VelkoclubDialog* d, const std::string& id, const std::string& password) {
    for (int32_t i : {d->IdEntry(), d->PasswordEntry()}) {
      auto* entry = static_cast<TextEditControlPane*>(d->GetControl(i));
      entry->ClearText();
      entry->Editor()->InsertText(i == d->IdEntry() ? id.c_str() : password.c_str());
    }
  }
  // Waits in real time for the worker, then moves the test clock on to the
  // poll.
  void AwaitCheck(VelkoclubDialog* d) {
    // Gives the worker at most 500 × 10 ms, about five seconds, and stops at once if the dialog
    // has no check.
    for (int i = 0; i < 500 && d->Check() && !d->Check()->IsDone(); ++i) plat::SleepRealTime(10);
    h.RunPasses(1, VelkoclubDialog::kPollMs);
  }

  PaneHarness h;
  GUI* gui = new GUI;
  FakeLink link;
  Preference pref{"test.prf"};
};

Rect VelkoFrame(const Pane* p) {
  Rect f;
  p->GetFrame(&f);
  return f;
}

}  // namespace

// Each cut or altered packet must be refused before a dialog or an answer exists.
TEST(VelkoclubDialog, APacketShortOfAnyFieldOpensNothing) {
  VelkoStage s;
  const VelkoBytes whole = VelkoPacket();
  VelkoBytes wrongType = whole;
  wrongType[1] = 4;
  VelkoBytes longText = whole;
  longText[22] = 0xFF;  // L past the end
  const std::vector<VelkoBytes> refused = {
      VelkoBytes(whole.begin(), whole.begin() + 21),  // the header only
      VelkoBytes(whole.begin(), whole.begin() + 30),  // inside the text
      VelkoBytes(whole.begin(), whole.end() - 1),     // the second caption cut
      longText,
      wrongType,
  };
  for (const VelkoBytes& b : refused) {
    SCOPED_TRACE(b.size());
    EXPECT_EQ(VelkoclubDialog::Open(b.data(), b.size()), nullptr);
  }
  // Without the second caption's length byte, and without the limit.
  const size_t limitAt = 21 + 2 + VelkoSpec{}.text.size() + 1 + VelkoSpec{}.caption.size();
  // With the default text (26 bytes) and caption (22 bytes), limitAt is 21 + 2 + 26 + 1 + 22 = 72.
  // That is the limit byte's offset, so both 73 and 72 bytes are too short.
  EXPECT_EQ(VelkoclubDialog::Open(whole.data(), limitAt + 1), nullptr);
  EXPECT_EQ(VelkoclubDialog::Open(whole.data(), limitAt), nullptr);
  // Refused packets send nothing back.
  EXPECT_TRUE(s.link.sent.empty());

  // The entry limit is held within 1 to 63.
  for (const auto& [given, kept] : std::vector<std::pair<uint8_t, uint8_t>>{{0, 1}, {12, 12}, {63, 63}, {200, 63}}) {
    VelkoSpec spec;
    spec.max = given;
    const VelkoBytes b = VelkoPacket(spec);
    MessageDialogPacket m;
    // ReadPacket parses without opening a dialog. A limit of 0 becomes 1 and 200 becomes 63, and
    // the note after the limit is still read.
    ASSERT_TRUE(VelkoclubDialog::ReadPacket(b.data(), b.size(), &m));
    EXPECT_EQ(m.maxInput, kept) << int{given};
    EXPECT_EQ(m.note, spec.note);
  }
}

TEST(VelkoclubDialog, ControlsFlagsAndPlace) {
  VelkoStage s;
  VelkoSpec spec;
  spec.previous = 0;
  spec.confirm = 0;
  VelkoclubDialog* d = s.Open(spec);
  ASSERT_NE(d, nullptr);
  const NpcDialogLayout& l = GetNpcDialogLayout();
  EXPECT_EQ(d->Width(), l.topWidth);
  // The height is the top part, four middle parts and the bottom part of the shared layout.
  EXPECT_EQ(d->Height(), l.topHeight + 4 * l.midHeight + l.botHeight);
  // Centred, with no remembered offset, under the root while neither the
  // bar nor the menu exists.
  EXPECT_EQ(VelkoFrame(d), (Rect{240 - d->Height() / 2, 320 - d->Width() / 2, 240 - d->Height() / 2 + d->Height(),
                                 320 - d->Width() / 2 + d->Width()}));
  // The centre point is 320, 240 in the frame check above.
  EXPECT_EQ(d->GetParent(), s.h.Root());
  // Buttons, the creature portrait kept for picture 0, the text, the caption,
  // the two entries and the second caption.
  ASSERT_EQ(d->GetControlCount(), 10);
  // The order is buttons, portrait, text, caption, ID entry, password entry and second caption, so
  // the ID entry is at 7 of 10.
  EXPECT_EQ(d->IdEntry(), 7);
  const int32_t numbers[3] = {9, 30, 3};
  // Only the first three buttons are checked by standard number. The new-ID button is checked by
  // having both of its pictures loaded.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(static_cast<ImageButtonControlPane*>(d->GetControl(i))->StandardNumber(), numbers[i]);
  auto* newId = static_cast<ImageButtonControlPane*>(d->GetControl(VelkoclubDialog::kNewId));
  EXPECT_NE(newId->Image(ImageButtonControlPane::kNormal).pBaseAddr, nullptr);
  EXPECT_NE(newId->Image(ImageButtonControlPane::kPressed).pBaseAddr, nullptr);
  EXPECT_FALSE(d->GetControl(VelkoclubDialog::kPrevious)->IsEnabled());
  EXPECT_FALSE(d->GetControl(VelkoclubDialog::kConfirm)->IsEnabled());
  EXPECT_TRUE(d->GetControl(VelkoclubDialog::kClose)->IsEnabled());
  // Enter goes to the default control and Escape to the cancel control, as the key cases in the
  // next test show.
  EXPECT_EQ(d->GetDefaultControl(), VelkoclubDialog::kConfirm);
  EXPECT_EQ(d->GetCancelControl(), VelkoclubDialog::kClose);
  auto* password = static_cast<TextEditControlPane*>(d->GetControl(d->PasswordEntry()));
  EXPECT_TRUE(password->Editor()->IsPassword());
  // The default limit of 12 from the packet.
  EXPECT_EQ(password->Editor()->GetMaxLength(), 12);
  EXPECT_FALSE(static_cast<TextEditControlPane*>(d->GetControl(d->IdEntry()))->Editor()->IsPassword());
  // A disabled confirm does nothing, Enter included.
  VelkoStage::Fill(d, "kim", "pw");
  s.h.Key('\r');
  s.h.RunPasses(1);
  EXPECT_FALSE(d->IsChecking());
  EXPECT_TRUE(s.link.sent.empty());
  // The frame after Close lets the close finish before the next open.
  d->Close();
  s.h.RunFrame();

  // Under the main menu while there is no game screen.
  auto* menu = new RecordingPane("menu");
  // The menu pane covers the same 640 by 480 area the centring assumes.
  s.h.Add(menu, Rect{0, 0, 480, 640});
  pane_roles::Hooks hooks;
  hooks.mainMenuPane = [menu]() -> Pane* { return menu; };
  pane_roles::SetHooks(std::move(hooks));
  VelkoclubDialog* under = s.Open();
  EXPECT_EQ(under->GetParent(), menu);
  under->Close();
  s.h.RunFrame();
  // Resetting the hooks keeps later tests from placing dialogs under this menu.
  pane_roles::Reset();
}

TEST(VelkoclubDialog, ButtonsAndKeysAnswerOrNot) {
  struct Case {
    const char* name;
    std::function<void(VelkoStage&, VelkoclubDialog*)> act;
    std::vector<VelkoBytes> sent;
    bool closed;
  };
  // Previous sends page − 1, close and Escape send the page unchanged, and each of these three
  // closes the dialog. A missing password or ID sends nothing and stays open. New ID sends nothing
  // and stays open too.
  const Case cases[] = {
      {"previous",
       [](VelkoStage&, VelkoclubDialog* d) { d->OnControlEvent(VelkoclubDialog::kPrevious, 7); },
       {VelkoPlain(0x55)},
       true},
      {"close",
       [](VelkoStage&, VelkoclubDialog* d) { d->OnControlEvent(VelkoclubDialog::kClose, 7); },
       {VelkoPlain(0x56)},
       true},
      {"Escape", [](VelkoStage& s, VelkoclubDialog*) { s.h.Key(0x1B); }, {VelkoPlain(0x56)}, true},
      {"Enter without a password",
       [](VelkoStage& s, VelkoclubDialog* d) {
         VelkoStage::Fill(d, "kim", "");
         s.h.Key('\r');
       },
       {},
       false},
      {"confirm without an ID",
       [](VelkoStage&, VelkoclubDialog* d) {
         VelkoStage::Fill(d, "", "pw");
         d->OnControlEvent(VelkoclubDialog::kConfirm, 7);
       },
       {},
       false},
      {"new ID", [](VelkoStage&, VelkoclubDialog* d) { d->OnControlEvent(VelkoclubDialog::kNewId, 7); }, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh stage for each case, so link.sent and the dialog start empty.
    VelkoStage s;
    // A portal host is needed: without one the registration page is empty and New ID has nothing
    // to open.
    GetEditionSettings().portalHost = "portal.example";
    VelkoclubDialog* d = s.Open();
    c.act(s, d);
    s.h.RunPasses(1);
    EXPECT_EQ(s.link.sent, c.sent);
    const bool alive = LObject::IsAlive(d);
    // A closed dialog counts whether it is already deleted or only marked closed.
    EXPECT_EQ(!alive || d->IsClosed(), c.closed);
    if (alive) {
      EXPECT_FALSE(d->IsChecking());
      d->Close();
    }
    s.h.RunFrame();
  }
  // New ID opened the registration page on the portal host; nothing else
  // opened anything.
  EXPECT_EQ(plat::HeadlessOpenedUrls(), (std::vector<std::string>{"https://portal.example/vkidregister.form"}));
  // Page 0: previous answers 0xFFFF.
  VelkoStage s;
  VelkoSpec first;
  first.page = 0;
  // On page 0, previous wraps to 0xFFFF in the 16-bit page.
  s.Open(first)->OnControlEvent(VelkoclubDialog::kPrevious, 7);
  EXPECT_EQ(s.link.sent, (std::vector<VelkoBytes>{VelkoPlain(0xFFFF)}));
  s.h.RunFrame();
}

TEST(VelkoclubDialog, ThePortalsAnswerDecides) {
  const std::string noSuchId = "VelkoClub : ID가 없습니다.";
  const std::string wrongPassword = "VelkoClub : Password가 잘못되었습니다.";
  const std::string error = "error가 발생하였습니다. 잠시후 다시 시도해 주십시오.";
  enum class Serve { kAnswer, kRefuse, kSilent };
  struct Case {
    const char* name;
    Serve serve;
    std::string body;
    std::string alert;  // empty: accepted
    int status = 200;
  };
  // A body starting with "1" under status 200 is accepted. "0?ID" and "0?PW" get their own texts,
  // and any other "0" gets the VelkoClub error. Any other first byte, an empty body, status 404, a
  // refused connection or a time-out all get the general error.
  const Case cases[] = {
      {"accepted", Serve::kAnswer, "1", ""},
      {"accepted, more after", Serve::kAnswer, "1?OK" + std::string(300, 'x'), ""},
      {"no such ID", Serve::kAnswer, "0?ID", noSuchId},
      {"wrong password", Serve::kAnswer, "0?PW", wrongPassword},
      {"other refusal", Serve::kAnswer, "0?xx", "VelkoClub : error"},
      {"a short refusal", Serve::kAnswer, "0", "VelkoClub : error"},
      {"another first byte", Serve::kAnswer, "<html>", error},
      {"an empty answer", Serve::kAnswer, "", error},
      {"an error page", Serve::kAnswer, "1", error, 404},
      {"refused connection", Serve::kRefuse, "", error},
      {"time-out", Serve::kSilent, "", error},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VelkoStage s;
    LoopbackPeer peer;
    uint16_t port = peer.Port();
    if (c.serve == Serve::kAnswer) {
      peer.Accept().ExpectHttpRequest().Send(VelkoHttpAnswer(c.body, c.status)).Close();
      peer.Start();
    } else if (c.serve == Serve::kSilent) {
      // The peer holds the request for 1200 ms, four times the 300 ms limit, so the client gives
      // up first.
      GetEditionSettings().portalCheckTimeoutMs = 300;
      peer.Accept().ExpectHttpRequest().Pause(1200).Close();
      peer.Start();
    } else {
      // The listener is destroyed at the end of this block, so the port it had is no longer
      // listened on.
      plat::TcpListener gone;
      ASSERT_EQ(gone.ListenLoopback(), plat::NetError::None);
      port = gone.Port();
    }
    VelkoStage::SetTemplate(VelkoStage::PeerTemplate(port));
    VelkoclubDialog* d = s.Open();
    VelkoStage::Fill(d, "kim", "pw");
    // Enter starts the check because confirm is the default control.
    s.h.Key('\r');
    s.h.RunPasses(1);
    ASSERT_TRUE(d->IsChecking());
    // While the check runs, a single waiting alert is shown and confirm is disabled, so a second
    // try cannot start.
    ASSERT_NE(VelkoClubAuthAlertPane::Instance(), nullptr);
    EXPECT_EQ(d->WaitingAlert(), VelkoClubAuthAlertPane::Instance());
    EXPECT_FALSE(d->GetControl(VelkoclubDialog::kConfirm)->IsEnabled());
    s.AwaitCheck(d);
    if (c.serve != Serve::kRefuse) {
      // The refused case starts no peer, so it has no script to finish.
      EXPECT_TRUE(peer.Finish());
    }
    s.h.RunPasses(1);
    EXPECT_EQ(VelkoClubAuthAlertPane::Instance(), nullptr);
    if (c.alert.empty()) {
      // On acceptance, the typed ID goes back in the page-0x57 answer and the dialog is deleted.
      EXPECT_EQ(s.link.sent, (std::vector<VelkoBytes>{VelkoIdAnswer("kim")}));
      EXPECT_FALSE(LObject::IsAlive(d));
      continue;
    }
    // On any refusal nothing is sent, and the dialog stays open with the result alert.
    EXPECT_TRUE(s.link.sent.empty());
    ASSERT_TRUE(LObject::IsAlive(d));
    EXPECT_FALSE(d->IsClosed());
    EXPECT_FALSE(d->IsChecking());
    ASSERT_NE(d->ResultAlert(), nullptr);
    EXPECT_EQ(d->ResultAlert()->Text(), c.alert);
    // Ready for another try.
    EXPECT_TRUE(d->GetControl(VelkoclubDialog::kConfirm)->IsEnabled());
    d->Close();
    s.h.RunFrame();
  }
}

TEST(VelkoclubDialog, ThePeerReceivesTheEncodedIdAndPassword) {
  struct Case {
    std::string rest;
    std::string id, password;
    std::string line;
  };
  // '&', blank and '%' become %26, %20 and %25, and the bytes B0 and A1 become %B0%A1. A template
  // without "%s" sends neither value. The sent answer still carries the ID as typed.
  const Case cases[] = {
      {"/vk/check?id=%s&pw=%s", "a&b c", "5%\xB0\xA1", "GET /vk/check?id=a%26b%20c&pw=5%25%B0%A1 HTTP/1.1"},
      {"/vk/fixed", "kim", "pw", "GET /vk/fixed HTTP/1.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    VelkoStage s;
    LoopbackPeer peer;
    peer.Accept().ExpectHttpRequest().Send(VelkoHttpAnswer("1")).Close();
    peer.Start();
    VelkoStage::SetTemplate(VelkoStage::PeerTemplate(peer.Port(), c.rest));
    VelkoclubDialog* d = s.Open();
    VelkoStage::Fill(d, c.id, c.password);
    d->OnControlEvent(VelkoclubDialog::kConfirm, 7);
    s.AwaitCheck(d);
    ASSERT_TRUE(peer.Finish());
    const auto& got = peer.Records()[0].bytes;
    const std::string request(got.begin(), got.end());
    // Only the request line, up to the first CRLF, is compared.
    EXPECT_EQ(request.substr(0, request.find("\r\n")), c.line);
    EXPECT_EQ(s.link.sent, (std::vector<VelkoBytes>{VelkoIdAnswer(c.id)}));
    s.h.RunFrame();
  }
}

TEST(VelkoclubDialog, UnsafeAddressesAreRefusedWithoutAConnection) {
  struct Case {
    const char* name;
    std::function<std::string(uint16_t)> address;
    bool allowHttp;
  };
  // http is refused while loopback http is off, and localhost is not the configured 127.0.0.1. The
  // third template is already 17 + 3 + 100 + 8 = 128 bytes plus the port's digits.
  const Case cases[] = {
      {"http while not allowed", [](uint16_t port) { return VelkoStage::PeerTemplate(port); }, false},
      {"another host", [](uint16_t port) { return "http://localhost:" + std::to_string(port) + "/c?%s%s"; }, true},
      {"over 127 bytes",
       [](uint16_t port) { return VelkoStage::PeerTemplate(port, "/c?" + std::string(100, 'q') + "=%s&p=%s"); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VelkoStage s;
    plat::TcpListener listener;
    // A listener that is really open, so a connection attempt would have something to reach.
    ASSERT_EQ(listener.ListenLoopback(), plat::NetError::None);
    VelkoStage::SetTemplate(c.address(listener.Port()));
    GetEditionSettings().allowLoopbackHttp = c.allowHttp;
    VelkoclubDialog* d = s.Open();
    VelkoStage::Fill(d, "kim", "pw");
    d->OnControlEvent(VelkoclubDialog::kConfirm, 7);
    s.h.RunPasses(1, VelkoclubDialog::kPollMs);
    EXPECT_FALSE(d->IsChecking());
    // A refused address never leaves a waiting alert behind, only the result alert.
    EXPECT_EQ(VelkoClubAuthAlertPane::Instance(), nullptr);
    ASSERT_NE(d->ResultAlert(), nullptr);
    EXPECT_EQ(d->ResultAlert()->Text(), "error가 발생하였습니다. 잠시후 다시 시도해 주십시오.");
    plat::TcpSocket none;
    // Nothing connects within 50 ms, which shows the address was refused before any connection.
    EXPECT_EQ(listener.Accept(&none, 50), plat::NetError::TimedOut);
    EXPECT_TRUE(s.link.sent.empty());
    d->Close();
    s.h.RunFrame();
  }
}

TEST(VelkoclubDialog, PollingFollowsTheTestClock) {
  VelkoStage s;
  LoopbackPeer peer;
  peer.Accept().ExpectHttpRequest().Send(VelkoHttpAnswer("1")).Close();
  peer.Start();
  VelkoStage::SetTemplate(VelkoStage::PeerTemplate(peer.Port()));
  VelkoclubDialog* d = s.Open();
  VelkoStage::Fill(d, "kim", "pw");
  d->OnControlEvent(VelkoclubDialog::kConfirm, 7);
  // A second confirm while the check runs starts nothing.
  d->OnControlEvent(VelkoclubDialog::kConfirm, 7);
  const VelkoClubAuthCheck* check = d->Check();
  for (int i = 0; i < 500 && !check->IsDone(); ++i) plat::SleepRealTime(10);
  ASSERT_TRUE(check->IsDone());
  // One millisecond short of the poll interval, the finished result is not taken yet.
  s.h.RunPasses(1, VelkoclubDialog::kPollMs - 1);
  EXPECT_TRUE(d->IsChecking());
  EXPECT_NE(d->WaitingAlert(), nullptr);
  // The last millisecond reaches the poll, and the ID answer goes out.
  s.h.RunPasses(1, 1);
  EXPECT_EQ(s.link.sent, (std::vector<VelkoBytes>{VelkoIdAnswer("kim")}));
  ASSERT_TRUE(peer.Finish());
  s.h.RunFrame();
}

TEST(VelkoclubDialog, ClosingDuringACheckLeavesNothingBehind) {
  for (const bool byButton : {false, true}) {
    SCOPED_TRACE(byButton);
    VelkoStage s;
    LoopbackPeer peer;
    // The answer comes after the dialog is gone: its thread still runs
    // when the bin deletes the dialog.
    peer.Accept().ExpectHttpRequest().Pause(300).Send(VelkoHttpAnswer("1")).Close();
    peer.Start();
    VelkoStage::SetTemplate(VelkoStage::PeerTemplate(peer.Port()));
    VelkoclubDialog* d = s.Open();
    VelkoStage::Fill(d, "kim", "pw");
    d->OnControlEvent(VelkoclubDialog::kConfirm, 7);
    ASSERT_NE(d->WaitingAlert(), nullptr);
    if (byButton)
      d->OnControlEvent(VelkoclubDialog::kClose, 7);
    else
      d->Close();
    // The close happens while the worker is still waiting on the peer.
    EXPECT_FALSE(d->Check()->IsDone());
    s.h.RunPasses(1);
    EXPECT_FALSE(LObject::IsAlive(d));
    EXPECT_EQ(VelkoClubAuthAlertPane::Instance(), nullptr);
    // Three more polls send no ID answer. The close button sends the page-0x56 answer, and Close
    // alone sends nothing.
    s.h.RunPasses(3, VelkoclubDialog::kPollMs);
    EXPECT_EQ(s.link.sent, byButton ? std::vector<VelkoBytes>{VelkoPlain(0x56)} : std::vector<VelkoBytes>{});
    // The peer's script must still complete after the dialog is gone.
    EXPECT_TRUE(peer.Finish());
  }
}
