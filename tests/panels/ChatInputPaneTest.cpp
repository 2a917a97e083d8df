// The say, shout and whisper lines: what they send, their length caps, the
// recent receivers that the receiver line cycles through, and the openers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ClientPlayerName.h"
#include "core/Event.h"
#include "panels/ChatInputPane.h"
#include "panels/SidePanelDoor.h"
#include "panes/TextEditPane.h"
#include "support/PanelHarness.h"
#include "world/PlayerPanels.h"
#include "world/UserPane.h"

namespace {

// Each stage is a fresh harness whose side-panel hook only counts hideDescriptionSoon calls in
// hides, so a test can check how many times opening a line asked for the description to hide.
struct ChatLineStage {
  ChatLineStage() {
    side_panel_door::Hooks hooks;
    hooks.hideDescriptionSoon = [this] { ++hides; };
    side_panel_door::Set(std::move(hooks));
  }
  // Types into the editor that holds the keyboard focus.
  void Type(const char* text) {
    // Goes through the harness's input focus rather than a given pane, so the text reaches
    // whichever line the last key or timer opened; the assert fails the test when no text editor
    // holds the focus.
    auto* editor = dynamic_cast<TextEditPane*>(h.Panes().Input()->GetTextEditPane());
    ASSERT_NE(editor, nullptr);
    editor->InsertText(text);
  }
  // Sends the key-down straight to the given line, not through the harness, and returns whether
  // the line claimed it.
  bool Key(LineInputPane* line, uint8_t code) {
    Event e;
    e.kind = kKeyDown;
    e.keyCode = code;
    return line->OnKeyEvent(e);
  }
  std::string Text(LineInputPane* line) { return line->Editor()->GetString(); }

  PanelHarness h;
  int hides = 0;
};

constexpr uint8_t kChatLineEnter = 13, kChatLineEscape = 27, kChatLineUp = 129, kChatLineDown = 131;

}  // namespace

TEST(ChatInputPane, EnterSendsTheLineAndClosesIt) {
  struct Case {
    const char* what;
    uint8_t mode;
    std::string text;
    std::string sent;
  };
  // The expected bytes are a first byte, the mode byte from the case (0 or 1), a one-byte text
  // length and the text: "hi" gives 02 then 68 69, and an empty say still sends a zero length.
  const Case cases[] = {
      {"empty say", 0, "", "0E 00 00"},
      {"say", 0, "hi", "0E 00 02 68 69"},
      {"shout", 1, "yo", "0E 01 02 79 6F"},
  };
  for (const Case& c : cases) {
    ChatLineStage s;
    // Opening the line asks once for the description to hide, which the next check counts.
    ASSERT_TRUE(chat_lines::OpenChatLine(255, c.mode, "Hero: ", c.text.c_str(), nullptr)) << c.what;
    EXPECT_EQ(s.hides, 1);
    s.h.Panes().Key(kChatLineEnter);
    // One pass lets the closed line send before Sent is read.
    s.h.Run(1);
    EXPECT_EQ(s.h.Sent(), std::vector<std::string>{c.sent}) << c.what;
  }
}

TEST(ChatInputPane, EscapeClosesWithoutSending) {
  ChatLineStage s;
  // Built and attached directly, so Escape goes to the line itself, which claims the key yet sends
  // nothing.
  auto* line = new ChatInputPane(430, 12, 255, 0, 0, "Hero: ");
  line->Editor()->InsertText("secret");
  s.h.Attach(line, chat_lines::kLineFrame);
  EXPECT_TRUE(s.Key(line, kChatLineEscape));
  s.h.Run(1);
  EXPECT_TRUE(s.h.Sent().empty());
}

TEST(ChatInputPane, WhisperSendsReceiverAndText) {
  ChatLineStage s;
  // With no text typed, Enter sends the receiver's length and bytes followed by a zero text
  // length.
  ASSERT_TRUE(chat_lines::OpenWhisperLine("Ann"));
  s.h.Run(1);
  s.h.Panes().Key(kChatLineEnter);
  s.h.Run(1);
  EXPECT_EQ(s.h.Sent(), std::vector<std::string>{"19 03 41 6E 6E 00"});
  // m + n + 3 bytes with text.
  auto* line = new TellInputPane(430, 12, 88, 0, "Bo", "-> Bo: ");
  line->Editor()->InsertText("yes");
  s.h.Attach(line, chat_lines::kLineFrame);
  // Clears the first whisper so that only the second one is compared.
  s.h.ClearSent();
  EXPECT_TRUE(s.Key(line, kChatLineEnter));
  s.h.Run(1);
  EXPECT_EQ(s.h.Sent(), std::vector<std::string>{"19 02 42 6F 03 79 65 73"});
}

TEST(ChatInputPane, MaximumLengthsLeaveRoomForThePrompt) {
  struct Case {
    const char* what;
    int kind;  // 0 say or shout, 1 whisper
    std::string prompt;
    int16_t max;
  };
  // The caps are the total limit minus the prompt: 61 plus the 8-byte "Abcdef: " is 69 for say and
  // shout, and 60 plus the 10-byte "-> Abcde: " is 70 for a whisper; a prompt longer than the
  // limit gives 0, not a negative cap.
  const Case cases[] = {
      {"6-byte name says", 0, chat_lines::ChatPrompt("Abcdef", 0), 61},
      {"6-byte name shouts", 0, chat_lines::ChatPrompt("Abcdef", 1), 61},
      {"5-byte receiver", 1, "-> Abcde: ", 60},
      {"prompt longer than the say limit", 0, std::string(80, 'p'), 0},
      {"prompt longer than the whisper limit", 1, std::string(71, 'p'), 0},
  };
  for (const Case& c : cases) {
    ChatLineStage s;
    LineInputPane* line = c.kind == 0
                              ? static_cast<LineInputPane*>(new ChatInputPane(430, 12, 255, 0, 0, c.prompt.c_str()))
                              : new TellInputPane(430, 12, 88, 0, "Abcde", c.prompt.c_str());
    EXPECT_EQ(line->Editor()->GetMaxLength(), c.max) << c.what;
    s.h.Throw(line);
  }
  // Mode 0 adds ": ", mode 1 adds "! ", and another mode such as 5 adds nothing.
  EXPECT_EQ(chat_lines::ChatPrompt("Abcdef", 0), "Abcdef: ");
  EXPECT_EQ(chat_lines::ChatPrompt("Abcdef", 1), "Abcdef! ");
  EXPECT_EQ(chat_lines::ChatPrompt("Abcdef", 5), "Abcdef");
}

TEST(ChatInputPane, RecentReceiversMoveToTheFront) {
  ChatLineStage s;
  // Adding "a" again moves it to the front instead of keeping two copies, and an index past the
  // last name gives an empty string.
  chat_lines::AddRecentWhisperName("a");
  chat_lines::AddRecentWhisperName("b");
  chat_lines::AddRecentWhisperName("a");
  EXPECT_EQ(chat_lines::RecentWhisperName(0), "a");
  EXPECT_EQ(chat_lines::RecentWhisperName(1), "b");
  EXPECT_EQ(chat_lines::RecentWhisperName(2), "");
  EXPECT_EQ(chat_lines::CurrentWhisperReceiver(), "a");
  EXPECT_EQ(chat_lines::WhisperReceiverPrompt(), "to [a]? ");
  // The list keeps ten names, so ten new ones push out both "a" and "b", newest first.
  for (int i = 0; i < 10; ++i) chat_lines::AddRecentWhisperName(("n" + std::to_string(i)).c_str());
  EXPECT_EQ(chat_lines::RecentWhisperName(0), "n9");
  EXPECT_EQ(chat_lines::RecentWhisperName(9), "n0");  // "a" and "b" dropped out
  // An empty name and a null pointer are both ignored, leaving the front and the current receiver
  // as they were.
  chat_lines::AddRecentWhisperName("");
  EXPECT_EQ(chat_lines::CurrentWhisperReceiver(), "n9");
  chat_lines::AddRecentWhisperName(nullptr);
  EXPECT_EQ(chat_lines::RecentWhisperName(0), "n9");
}

TEST(ChatInputPane, ALongNameIsCutOnACharacterBoundary) {
  ChatLineStage s;
  // Ten double-byte characters: 12 bytes keep six of them.
  std::string korean;
  for (int i = 0; i < 10; ++i) korean += "\xB0\xA1";
  // A stored name is cut to 12 bytes, which here ends on a whole pair.
  chat_lines::AddRecentWhisperName(korean.c_str());
  EXPECT_EQ(chat_lines::RecentWhisperName(0), korean.substr(0, 12));
  // An odd cap never keeps half a character: "x" + six characters is 13.
  const std::string typed = "x" + korean.substr(0, 12);
  auto* line = new TellReceiverInputPane(430, 12, 88, 0);
  s.h.Attach(line, chat_lines::kLineFrame);
  line->Editor()->InsertText(typed.c_str());
  ASSERT_EQ(s.Text(line), typed);
  s.Key(line, kChatLineEnter);
  // Twelve bytes would end on the first half of the sixth pair, so that whole pair is dropped and
  // the current receiver keeps 11 bytes: "x" and five pairs.
  EXPECT_EQ(chat_lines::CurrentWhisperReceiver(), "x" + korean.substr(0, 10));
}

TEST(ChatInputPane, UpAndDownCycleThroughTheRecentReceivers) {
  ChatLineStage s;
  auto open = [&] {
    auto* line = new TellReceiverInputPane(430, 12, 88, 0);
    s.h.Attach(line, chat_lines::kLineFrame);
    line->Editor()->InsertText("typed");
    return line;
  };
  // An empty list leaves the typed text.
  TellReceiverInputPane* line = open();
  // Up and Down are claimed even with no names, but leave the typed text and the cycle index at 0.
  EXPECT_TRUE(s.Key(line, kChatLineUp));
  EXPECT_EQ(s.Text(line), "typed");
  EXPECT_TRUE(s.Key(line, kChatLineDown));
  EXPECT_EQ(s.Text(line), "typed");
  EXPECT_EQ(chat_lines::CycleIndex(), 0);

  // One name: Up shows it and keeps showing it.
  chat_lines::AddRecentWhisperName("one");
  // With one name, Up moves the index on by one modulo the count of one, so it stays on index 0
  // and keeps showing "one".
  EXPECT_TRUE(s.Key(line, kChatLineUp));
  EXPECT_EQ(s.Text(line), "one");
  EXPECT_TRUE(s.Key(line, kChatLineUp));
  EXPECT_EQ(s.Text(line), "one");

  // A full list: Down from 0 starts at the oldest.
  for (int i = 0; i < 10; ++i) chat_lines::AddRecentWhisperName(("n" + std::to_string(i)).c_str());
  // Down steps the index back and Up steps it on, both wrapping over the ten names: 0 back to 9
  // shows the oldest, n0, and 9 on to 0 shows the newest, n9.
  EXPECT_TRUE(s.Key(line, kChatLineDown));
  EXPECT_EQ(s.Text(line), "n0");
  EXPECT_EQ(chat_lines::CycleIndex(), 9);
  EXPECT_TRUE(s.Key(line, kChatLineUp));  // 9 + 1 wraps to 0
  EXPECT_EQ(s.Text(line), "n9");
  EXPECT_TRUE(s.Key(line, kChatLineUp));
  EXPECT_EQ(s.Text(line), "n8");
  EXPECT_EQ(chat_lines::CycleIndex(), 1);
  EXPECT_TRUE(s.Key(line, kChatLineDown));
  EXPECT_EQ(s.Text(line), "n9");
  EXPECT_EQ(chat_lines::CycleIndex(), 0);
}

TEST(ChatInputPane, AnEmptyReceiverLineWhispersToTheCurrentReceiver) {
  ChatLineStage s;
  // The second line is opened by the player's timer, so the test needs a player.
  ASSERT_NE(s.h.Player(), nullptr);
  // With no receiver yet, the brackets in the prompt are empty.
  EXPECT_EQ(chat_lines::WhisperReceiverPrompt(), "to []? ");
  chat_lines::AddRecentWhisperName("Ann");
  ASSERT_TRUE(chat_lines::OpenWhisperReceiverLine());
  // Enter on an empty receiver line keeps the current receiver, Ann, and goes on to the whisper
  // line.
  s.h.Panes().Key(kChatLineEnter);
  // The player's timer opens the whisper line at the next pass.
  s.h.Run(1);
  s.h.Run(1);
  s.h.Panes().Key(kChatLineEnter);
  s.h.Run(1);
  EXPECT_EQ(s.h.Sent(), std::vector<std::string>{"19 03 41 6E 6E 00"});
  // The description was asked to hide twice: once for the receiver line and once for the whisper
  // line.
  EXPECT_EQ(s.hides, 2);
}

TEST(ChatInputPane, ATypedReceiverBecomesCurrentAndIsWhisperedTo) {
  ChatLineStage s;
  ASSERT_TRUE(chat_lines::OpenWhisperReceiverLine());
  s.h.Run(1);
  s.Type("Bo");
  s.h.Panes().Key(kChatLineEnter);
  // Two passes, as above: one for the receiver line to close and one for the timer to open the
  // whisper line.
  s.h.Run(2);
  EXPECT_EQ(chat_lines::CurrentWhisperReceiver(), "Bo");
  EXPECT_EQ(chat_lines::RecentWhisperName(0), "Bo");
  s.Type("hi");
  s.h.Panes().Key(kChatLineEnter);
  s.h.Run(1);
  // The typed receiver "Bo" is sent with length 02, then the text "hi" with length 02.
  EXPECT_EQ(s.h.Sent(), std::vector<std::string>{"19 02 42 6F 02 68 69"});
}

TEST(ChatInputPane, ThePlayersKeysOpenTheLines) {
  // The name is set before the stage, so every prompt is built from "Abcdef" and the cap is 69
  // minus 8, which is 61.
  SetClientPlayerName("Abcdef");
  ChatLineStage s;
  auto focused = [&] { return dynamic_cast<TextEditPane*>(s.h.Panes().Input()->GetTextEditPane()); };
  struct Case {
    const char* what;
    uint8_t key;
    uint32_t colour;
    int16_t max;
    std::string sent;
  };
  const Case cases[] = {
      {"Enter says", 13, 255, 61, "0E 00 02 68 69"},
      {"the apostrophe says", '\'', 255, 61, "0E 00 02 68 69"},
      {"! shouts", '!', 69, 61, "0E 01 02 68 69"},
  };
  // The keys below are pressed once this player stands in the world.
  s.h.PlacePlayer(0x99, 10, 10, "Abcdef");
  for (const Case& c : cases) {
    s.h.ClearSent();
    s.h.Panes().Key(c.key);
    s.h.Run(1);
    TextEditPane* editor = focused();
    ASSERT_NE(editor, nullptr) << c.what;
    // The shout line gets a different text colour (69) from the say lines (255).
    EXPECT_EQ(editor->GetTextColor(), c.colour) << c.what;
    EXPECT_EQ(editor->GetMaxLength(), c.max) << c.what;
    editor->InsertText("hi");
    s.h.Panes().Key(13);
    s.h.Run(1);
    EXPECT_EQ(s.h.Sent(), std::vector<std::string>{c.sent}) << c.what;
    // Sending closes the line, so no text editor holds the focus before the next key.
    EXPECT_EQ(focused(), nullptr) << c.what;
  }

  // The double quote asks for the receiver, then the text.
  s.h.ClearSent();
  s.h.Panes().Key('"');
  s.h.Run(1);
  s.Type("Bo");
  s.h.Panes().Key(13);
  s.h.Run(2);
  s.Type("x");
  s.h.Panes().Key(13);
  s.h.Run(1);
  // The receiver "Bo" (02 42 6F) goes first, then the one-byte text "x" (01 78).
  EXPECT_EQ(s.h.Sent(), std::vector<std::string>{"19 02 42 6F 01 78"});
  EXPECT_EQ(chat_lines::WhisperReceiverPrompt(), "to [Bo]? ");
  // Clears the name so that later tests do not build prompts from it.
  SetClientPlayerName(nullptr);
}

TEST(ChatInputPane, TheCharacterMenusWhisperIsKeptAmongTheRecentReceivers) {
  ChatLineStage s;
  ASSERT_NE(PlayerPanels::Installed(), nullptr);
  // A name added through the installed player panels lands in the same recent list and becomes the
  // current receiver.
  PlayerPanels::Installed()->AddRecentWhisperName("Cy");
  EXPECT_EQ(chat_lines::RecentWhisperName(0), "Cy");
  EXPECT_EQ(chat_lines::CurrentWhisperReceiver(), "Cy");
}
