// The log-in, change-password and birth-date dialogs over the main menu:
// their packets, when OK may be pressed, the password fields, the server's
// answers and the ways out.
#include <algorithm>
#include <climits>
#include <functional>

#include "core/ClientPlayerName.h"
#include "core/Event.h"
#include "panes/TextEditControlPane.h"
#include "panes/TextEditPane.h"
#include "screens/ChangePasswordDialogPane.h"
#include "screens/LoginDialogPane.h"
#include "screens/MainMenuRepliesFixture.h"

namespace {

// Main-menu fixture for the account dialogs; each test starts and ends with no client player name,
// so a name stored by one test cannot satisfy another test's checks.
class AccountDialogsTest : public MainMenuRepliesFixture {
 protected:
  void SetUp() override {
    MainMenuRepliesFixture::SetUp();
    SetClientPlayerName(nullptr);
  }
  void TearDown() override {
    // Destroys any dialog a test left open, then runs one pass so the removal completes before the
    // fixture tears the menu down.
    for (Pane* p : Panes<DialogPane>()) BlackHole::DestroyPaneNow(p);
    harness->RunPasses(1);
    SetClientPlayerName(nullptr);
    MainMenuRepliesFixture::TearDown();
  }

  // Returns the pane of type T only when exactly one exists; finding none or several gives null,
  // which the tests assert against.
  template <class T>
  T* Only() const {
    std::vector<T*> found = Panes<T>();
    return found.size() == 1 ? found[0] : nullptr;
  }
  static TextEditControlPane* Field(DialogPane* d, int32_t i) {
    return dynamic_cast<TextEditControlPane*>(d->GetControl(i));
  }
  static std::string Text(DialogPane* d, int32_t i) { return Field(d, i)->Editor()->GetString(); }
  // Text as the input method hands it over (what the name takes).
  static void Put(DialogPane* d, int32_t i, const char* text) {
    Field(d, i)->Editor()->InsertText(text);
    d->RefreshDefaultButton();
  }
  // Keys typed into the focused field.
  void Type(const std::string& keys) {
    // Each character is sent as a key to the focused control, and the single pass afterwards lets
    // the dialog act on those keys.
    for (char k : keys) harness->Key(static_cast<uint8_t>(k));
    harness->RunPasses(1);
  }
  void Focus(DialogPane* d, int32_t i) { d->SetFocusControl(i); }
  // Control 0 is read here as the OK button.
  static bool OkEnabled(DialogPane* d) { return d->GetControl(0)->IsEnabled(); }

  // Fills in the name and the old and new passwords but leaves the confirmation empty, so OK is
  // pressed only later, through Confirm.
  ChangePasswordDialogPane* OpenChange() {
    menu->Menu()->OpenChangePassword();
    ChangePasswordDialogPane* d = Only<ChangePasswordDialogPane>();
    if (!d) return nullptr;
    Put(d, ChangePasswordDialogPane::kName, "hero");
    Focus(d, ChangePasswordDialogPane::kPassword);
    Type("old");
    Focus(d, ChangePasswordDialogPane::kNewPassword);
    Type("new");
    return d;
  }
  void Confirm(ChangePasswordDialogPane* d, const std::string& again) {
    Focus(d, ChangePasswordDialogPane::kConfirm);
    Type(again);
    // Presses OK directly as a control event, and the one pass that follows lets replies and any
    // new panes settle.
    d->OnControlEvent(ChangePasswordDialogPane::kOk, 0);
    harness->RunPasses(1);
  }
};

TEST_F(AccountDialogsTest, LoginSendsNameAndPasswordWithTheGatewayByteOnlyForAGatewayChoice) {
  struct Case {
    bool gateway;
    std::string packet;
  };
  // The gateway case carries one extra byte, 07, which matches the targetId set below, placed just
  // before the final byte.
  const Case cases[] = {
      {false, "03 04 68 65 72 6f 02 70 77 01"},
      {true, "03 04 68 65 72 6f 02 70 77 07 01"},
  };
  for (const Case& c : cases) {
    GetServerChoice().gateway = c.gateway;
    GetServerChoice().targetId = 7;
    menu->Menu()->OpenLogin();
    LoginDialogPane* d = Only<LoginDialogPane>();
    ASSERT_NE(d, nullptr);
    Put(d, LoginDialogPane::kName, "hero");
    Type("\r");  // Enter in the name goes on to the password
    EXPECT_EQ(d->GetFocusControl(), LoginDialogPane::kPassword);
    EXPECT_TRUE(link.sent.empty());
    Type("pw\r");  // Enter in the password is OK
    EXPECT_EQ(SentHex(), std::vector<std::string>{c.packet});
    EXPECT_STREQ(ClientPlayerName(), "hero");
    EXPECT_STREQ(menu->AccountName(), "hero");
    // The wait pane stays up while the answer is outstanding; a 0x02 reply with code 0 removes it
    // and builds the game screen, so the two cases give builds == 2.
    EXPECT_NE(menu->WaitPane(), nullptr);
    harness->RunPasses(1);
    EXPECT_EQ(Only<LoginDialogPane>(), nullptr);
    Feed(PacketWriter(0x02).U8(0));
    EXPECT_EQ(menu->WaitPane(), nullptr);
    link.sent.clear();
  }
  EXPECT_EQ(builds, 2);
}

TEST_F(AccountDialogsTest, ARawTransferMovesTheLinkSendsTheTokenAndBuildsTheGameOutsideTransferMode) {
  std::vector<bool> modeWhileBuilding;
  auto hooks = start_screens::GetHooks();
  // Records whether the link was in transfer mode each time the game screen is built.
  hooks.buildGameScreen = [&](MainMenu&) {
    ++builds;
    modeWhileBuilding.push_back(link.transfer);
  };
  start_screens::SetHooks(hooks);
  const std::vector<uint8_t> reply = PacketWriter(0x03).U32(0x0100007F).U16(2611).Str8("TOK");
  struct Case {
    int8_t port;
    std::vector<std::string> calls;
  };
  // Connection port 5 moves the link to the new address and waits on it, while port 2 leaves the
  // link where it is and makes no calls.
  for (const Case& c : {Case{5, {"transfer", "wait"}}, Case{2, {}}}) {
    config->connectionPort = c.port;
    link.calls.clear();
    link.transfers.clear();
    link.sent.clear();
    link.transfer = true;
    menu->Menu()->OpenLogin();
    LoginDialogPane* d = Only<LoginDialogPane>();
    ASSERT_NE(d, nullptr);
    // Not a whole transfer reply: nothing moves, the dialog stays.
    const std::vector<uint8_t> shortReply{0x03, 1, 2};
    const std::vector<uint8_t> otherOpcode = PacketWriter(0x02).U8(0);
    EXPECT_FALSE(d->OnRawTransfer(shortReply.data(), shortReply.size()));
    EXPECT_FALSE(d->OnRawTransfer(otherOpcode.data(), otherOpcode.size()));
    EXPECT_TRUE(link.sent.empty());

    EXPECT_TRUE(d->OnRawTransfer(reply.data(), reply.size()));
    EXPECT_EQ(link.calls, c.calls) << int(c.port);
    if (c.port == 5) {
      // The address and port are the ones read from the reply's U32 and U16 fields.
      EXPECT_EQ(link.transfers, (std::vector<std::pair<uint32_t, uint16_t>>{{0x0100007F, 2611}}));
    }
    EXPECT_EQ(SentHex(), std::vector<std::string>{"10 54 4f 4b"}) << "sent with transfer mode off";
    EXPECT_EQ(modeWhileBuilding.back(), false);
    EXPECT_TRUE(link.transfer) << "on again afterwards";
    harness->RunPasses(1);
    EXPECT_EQ(Only<LoginDialogPane>(), nullptr);
  }
  EXPECT_EQ(builds, 2);
}

TEST_F(AccountDialogsTest, OkWaitsForEveryField) {
  struct Case {
    const char* name;
    std::function<DialogPane*()> open;
    int fields;
  };
  // The fields start at control 2, which also takes the first focus; OK stays disabled until the
  // last of the 1, 2 or 4 fields holds text.
  const Case cases[] = {
      {"log-in",
       [this]() -> DialogPane* {
         menu->Menu()->OpenLogin();
         return Only<LoginDialogPane>();
       },
       2},
      {"change",
       [this]() -> DialogPane* {
         menu->Menu()->OpenChangePassword();
         return Only<ChangePasswordDialogPane>();
       },
       4},
      {"birth date", [this]() -> DialogPane* { return new InputBirthdateDialogPane("a", "b", "c", nullptr, menu); }, 1},
  };
  for (const Case& c : cases) {
    DialogPane* d = c.open();
    ASSERT_NE(d, nullptr) << c.name;
    EXPECT_EQ(d->GetFocusControl(), 2) << c.name;
    for (int i = 0; i < c.fields; ++i) {
      EXPECT_FALSE(OkEnabled(d)) << c.name << " " << i;
      Put(d, 2 + i, "1");
    }
    EXPECT_TRUE(OkEnabled(d)) << c.name;
    // Emptying any one field again, here the first, disables OK once more.
    Field(d, 2)->ClearText();
    d->RefreshDefaultButton();
    EXPECT_FALSE(OkEnabled(d)) << c.name;
    BlackHole::DestroyPaneNow(d);
  }
}

TEST_F(AccountDialogsTest, PasswordFieldsTakeEightPrintableBytesAndNoInputMethodText) {
  SetEditionCode(1);
  ChangePasswordDialogPane* d = nullptr;
  menu->Menu()->OpenChangePassword();
  d = Only<ChangePasswordDialogPane>();
  ASSERT_NE(d, nullptr);
  for (int32_t i : {ChangePasswordDialogPane::kPassword, ChangePasswordDialogPane::kNewPassword,
                    ChangePasswordDialogPane::kConfirm}) {
    Focus(d, i);
    // In each of the three password fields, ten typed letters keep only the first eight, and the
    // two-byte input-method text that follows is dropped.
    Type("abcdefghij");
    Event ime;
    ime.kind = kText;
    ime.SetText("\xB0\xA1", 2);
    d->OnImeEvent(ime);
    EXPECT_EQ(Text(d, i), "abcdefgh") << i;
  }
}

TEST_F(AccountDialogsTest, BirthDatesAreReadAsSaturatedDecimals) {
  struct Case {
    const char* text;
    int32_t value;
  };
  // Leading spaces and a sign are accepted, and reading stops at the first non-digit; text with no
  // leading digits gives 0, and values outside the 32-bit range clamp, so 2147483648, one past
  // INT32_MAX, gives INT32_MAX.
  const Case cases[] = {{"19800102x", 19800102},
                        {"  -42", -42},
                        {"+7", 7},
                        {"x1", 0},
                        {"", 0},
                        {"2147483648", INT32_MAX},
                        {"99999999999999", INT32_MAX},
                        {"-99999999999999", INT32_MIN}};
  for (const Case& c : cases) EXPECT_EQ(InputBirthdateDialogPane::ParseBirthDate(c.text), c.value) << c.text;
}

TEST_F(AccountDialogsTest, PasswordChangeGoesAtOnceInTheEnglishEditionAndAfterTheBirthDateElsewhere) {
  // Edition 1 sends the password change at once, with no birth-date dialog.
  SetEditionCode(1);
  ChangePasswordDialogPane* d = OpenChange();
  ASSERT_NE(d, nullptr);
  Confirm(d, "new");
  EXPECT_EQ(SentHex(), std::vector<std::string>{"26 04 68 65 72 6f 03 6f 6c 64 03 6e 65 77"});
  EXPECT_EQ(d->BirthdateDialog(), nullptr);
  BlackHole::DestroyPaneNow(d);
  link.sent.clear();

  struct Case {
    std::string typed;
    std::string date;
  };
  // The date is appended as four big-endian bytes: 19800102 is 0x012E2026, and the saturated
  // 999999999999999 becomes 0x7FFFFFFF.
  const Case cases[] = {{"19800102x", "01 2e 20 26"}, {"999999999999999", "7f ff ff ff"}};
  SetEditionCode(0);
  for (const Case& c : cases) {
    d = OpenChange();
    ASSERT_NE(d, nullptr);
    Confirm(d, "new");
    // Outside edition 1, OK opens the birth-date dialog first and sends nothing yet.
    EXPECT_TRUE(link.sent.empty());
    InputBirthdateDialogPane* birth = d->BirthdateDialog();
    ASSERT_NE(birth, nullptr);
    EXPECT_EQ(birth->GetFocusControl(), InputBirthdateDialogPane::kBirth);
    Type(c.typed);
    birth->OnControlEvent(InputBirthdateDialogPane::kOk, 0);
    EXPECT_EQ(SentHex(), std::vector<std::string>{"26 04 68 65 72 6f 03 6f 6c 64 03 6e 65 77 " + c.date}) << c.typed;
    // A second OK would carry no passwords: nothing more goes out.
    birth->OnControlEvent(InputBirthdateDialogPane::kOk, 0);
    EXPECT_EQ(link.sent.size(), 1u);
    BlackHole::DestroyPaneNow(birth);
    BlackHole::DestroyPaneNow(d);
    link.sent.clear();
  }
}

TEST_F(AccountDialogsTest, DifferentNewPasswordsAreTypedAgain) {
  SetEditionCode(1);
  ChangePasswordDialogPane* d = OpenChange();
  ASSERT_NE(d, nullptr);
  // "neW" differs from "new" only in the case of one letter, and that is enough for the change to
  // be refused.
  Confirm(d, "neW");
  EXPECT_TRUE(link.sent.empty());
  // Both new-password fields are emptied for retyping while the old password stays, focus returns
  // to the new password, and a single alert shows message 20.
  EXPECT_EQ(Text(d, ChangePasswordDialogPane::kNewPassword), "");
  EXPECT_EQ(Text(d, ChangePasswordDialogPane::kConfirm), "");
  EXPECT_EQ(Text(d, ChangePasswordDialogPane::kPassword), "old");
  EXPECT_EQ(d->GetFocusControl(), ChangePasswordDialogPane::kNewPassword);
  EXPECT_EQ(AlertTexts(), std::vector<std::string>{Language::GetMessage(20)});
}

TEST_F(AccountDialogsTest, TheServersAnswerToAPasswordChange) {
  struct Case {
    int edition;
    uint8_t code;
    bool closed;
    int32_t focus;
    std::vector<int32_t> cleared;
  };
  using C = ChangePasswordDialogPane;
  // Code 0 closes the dialog and shows message 21 in an alert over the menu; code 15 clears only
  // the old password; code 3 clears the new pair; the nonzero codes show the server's own text.
  const Case cases[] = {
      {1, 0, true, -1, {}},
      {1, 15, false, C::kPassword, {C::kPassword}},
      {1, 3, false, C::kNewPassword, {C::kNewPassword, C::kConfirm}},
      {0, 3, false, C::kNewPassword, {C::kNewPassword, C::kConfirm}},  // through the birth-date dialog
  };
  for (const Case& c : cases) {
    SetEditionCode(c.edition);
    ChangePasswordDialogPane* d = OpenChange();
    ASSERT_NE(d, nullptr);
    Confirm(d, "new");
    // LiveRef becomes null once its pane is destroyed, which lets the test see which dialogs the
    // server's answer closed.
    LiveRef<InputBirthdateDialogPane> birth(d->BirthdateDialog());
    if (birth.Get()) {
      Type("19800102");
      birth.Get()->OnControlEvent(InputBirthdateDialogPane::kOk, 0);
    }
    LiveRef<ChangePasswordDialogPane> alive(d);
    Feed(PacketWriter(0x02).U8(c.code).Str8("Refused"));
    harness->RunPasses(1);
    EXPECT_EQ(builds, 0) << int(c.code);  // the menu never saw it
    EXPECT_EQ(birth.Get(), nullptr);
    std::vector<AlertPane*> alerts;
    for (AlertPane* a : Panes<AlertPane>()) alerts.push_back(a);
    ASSERT_EQ(alerts.size(), 1u) << int(c.code);
    EXPECT_EQ(alerts[0]->Text(), c.code == 0 ? std::string(Language::GetMessage(21)) : "Refused");
    EXPECT_EQ(alerts[0]->Owner(), c.closed ? static_cast<Pane*>(menu) : static_cast<Pane*>(d));
    EXPECT_EQ(alive.Get() == nullptr, c.closed) << int(c.code);
    if (!c.closed) {
      EXPECT_EQ(d->GetFocusControl(), c.focus);
      for (int32_t i = C::kPassword; i <= C::kConfirm; ++i) {
        const bool cleared = std::find(c.cleared.begin(), c.cleared.end(), i) != c.cleared.end();
        EXPECT_EQ(Text(d, i).empty(), cleared) << int(c.code) << " field " << i;
      }
      DestroyAlerts(harness->Tree());
      BlackHole::DestroyPaneNow(d);
    }
    // Removes the alert that every case leaves behind before the next case starts.
    DestroyAlerts(harness->Tree());
    link.sent.clear();
  }
}

TEST_F(AccountDialogsTest, CancelOfTheBirthDateClosesBothDialogs) {
  ChangePasswordDialogPane* d = OpenChange();
  ASSERT_NE(d, nullptr);
  Confirm(d, "new");
  LiveRef<ChangePasswordDialogPane> change(d);
  LiveRef<InputBirthdateDialogPane> birth(d->BirthdateDialog());
  ASSERT_NE(birth.Get(), nullptr);
  // Escape in the birth-date dialog closes it and the change dialog with it, sends nothing, and
  // leaves the main menu as the current instance.
  Type("\x1b");
  harness->RunPasses(1);
  EXPECT_EQ(birth.Get(), nullptr);
  EXPECT_EQ(change.Get(), nullptr);
  EXPECT_TRUE(link.sent.empty());
  EXPECT_EQ(MainMenuPane::GetInstance(), menu);
}

}  // namespace
