// The online users list: the packet into its centred cells and columns
// (short, cut and endless packets among them), the dialog built from it,
// rebuilt from a second packet, placed from the preference profile and
// closed by its button.
#include "panels/UsersList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Preference.h"
#include "panels/PanelRowsStage.h"
#include "panels/WindowButtonsPane.h"
#include "panes/TextEditControlPane.h"
#include "support/formats/PacketWriter.h"
#include "support/formats/UsersSampleData.h"

namespace {

// `claimed` lets a group's written count differ from the names actually written after it.
struct UsersListGroup {
  std::vector<std::string> names;
  int32_t claimed = -1;  // the size the group claims, -1: its names' count
};

// Writes a heading, a 16-bit total, then for each group a name and its 16-bit count followed by
// its names, each string with an 8-bit length.
std::vector<uint8_t> UsersListBytes(uint16_t total, const std::vector<UsersListGroup>& groups) {
  PacketWriter w(0);
  w.Str8("heading").U16(total);
  for (const UsersListGroup& g : groups) {
    w.Str8("group").U16(static_cast<uint32_t>(g.claimed >= 0 ? g.claimed : static_cast<int32_t>(g.names.size())));
    for (const std::string& n : g.names) w.Str8(n);
  }
  // Without the writer's leading opcode byte.
  const std::vector<uint8_t> bytes = w.Bytes();
  // Drops the writer's leading opcode byte (0) because `UsersListColumns::Read` takes the body
  // alone; the `empty` check avoids stepping past an empty vector.
  return std::vector<uint8_t>(bytes.begin() + (bytes.empty() ? 0 : 1), bytes.end());
}

UsersListColumns UsersListRead(const std::vector<uint8_t>& bytes) {
  return UsersListColumns::Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// A cell with no name in it: twelve spaces.
const std::string kUsersListBlank(12, ' ');

}  // namespace

TEST(UsersListPacket, NamesStandCentredInTwelveCharacterCells) {
  struct Case {
    std::string name;
    std::string cell;
  } cases[] = {
      {"Abcde", "   Abcde    "},
      {"Abcdefghijklmn", "Abcdefghijkl"},
      {"", kUsersListBlank},
      // Twelve bytes would split the sixth Hangul syllable: eleven stay.
      {"a\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1", "a\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1 "},
  };
  // 'a' plus six double-byte pairs is 13 bytes; keeping 12 would split the last pair, so 11 bytes
  // stay and one space pads the cell on the right.
  for (const Case& c : cases) EXPECT_EQ(UsersListColumns::Cell(c.name), c.cell) << c.name;
}

TEST(UsersListPacket, GroupsBecomeColumnsUntilTheTotalOrTheEnd) {
  // Groups of 3 and 1: three rows, the second column blank below its name.
  UsersListColumns two = UsersListRead(UsersListBytes(4, {{{"Ann", "Bo", "Cy"}}, {{"Dee"}}}));
  EXPECT_EQ(two.total, 4);
  ASSERT_EQ(two.columns.size(), 2u);
  EXPECT_EQ(two.longest, 3);
  // Each row joins every column's cell at that row; "Ann" and "Dee" each get 4 spaces before and 5
  // after.
  EXPECT_EQ(two.RowText(0), "    Ann         Dee     ");
  EXPECT_EQ(two.RowText(1), "     Bo     " + kUsersListBlank);
  EXPECT_EQ(two.RowText(2), "     Cy     " + kUsersListBlank);

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    size_t columns;
    int32_t longest;
  } cases[] = {
      {"a group of no names stops", UsersListBytes(5, {{{"Ann"}}, {{}}, {{"Bo"}}}), 1, 1},
      {"six groups at most", UsersListBytes(100, std::vector<UsersListGroup>(7, {{"Ann"}})), 6, 1},
      {"the total reached", UsersListBytes(2, {{{"Ann", "Bo"}}, {{"Cy"}}}), 1, 2},
      {"a group claiming more than it has", UsersListBytes(9, {{{"Ann", "Bo"}, 5}}), 1, 2},
      {"no total", std::vector<uint8_t>{3, 'a', 'b'}, 0, 0},
  };
  for (const Case& c : cases) {
    const UsersListColumns read = UsersListRead(c.bytes);
    EXPECT_EQ(read.columns.size(), c.columns) << c.what;
    EXPECT_EQ(read.longest, c.longest) << c.what;
    // Shorter columns are padded with blank cells to `longest` rows, so every column has the same
    // length.
    for (const auto& column : read.columns) EXPECT_EQ(static_cast<int32_t>(column.size()), read.longest) << c.what;
  }

  // Every prefix of the sample packet reads without passing its end.
  const std::vector<uint8_t> sample = users_sample::UsersListPacket();
  // The loop runs up to and including the full size; only the whole packet must give 4 rows.
  for (size_t n = 0; n <= sample.size(); ++n) {
    const std::vector<uint8_t> cut(sample.begin(), sample.begin() + static_cast<std::ptrdiff_t>(n));
    const UsersListColumns read = UsersListRead(cut);
    EXPECT_LE(read.columns.size(), 3u) << n;
    if (n == sample.size()) {
      EXPECT_EQ(read.longest, 4);
    }
  }
}

// The panel stage with a preference profile.
struct UsersListStage : PanelRowsStage {
  // The global preference points at this stage's member only while the stage lives; clearing it in
  // the destructor leaves nothing pointing at the destroyed member.
  UsersListStage() { g_preference = &preference; }
  ~UsersListStage() { g_preference = nullptr; }
  UsersListDialogPane* Open(const std::vector<uint8_t>& bytes) {
    // The dialog attaches itself to the root when built, as the test below checks; the stage keeps
    // no pointer to it.
    return new UsersListDialogPane(bytes.data(), static_cast<uint32_t>(bytes.size()));
  }
  Preference preference{"users"};
};

TEST(UsersListDialog, BuildsOneSetOfControlsFromEachPacket) {
  UsersListStage s;
  auto* dialog = s.Open(users_sample::UsersListPacket());
  LiveRef<InputHandler> live(dialog);
  EXPECT_EQ(dialog->GetParent(), s.Root());
  EXPECT_EQ(dialog->GetControlCount(), 4);
  EXPECT_EQ(dialog->GetFocusControl(), UsersListDialogPane::kListControl);
  EXPECT_EQ(dialog->GetDefaultControl(), UsersListDialogPane::kCloseControl);
  EXPECT_EQ(dialog->GetCancelControl(), UsersListDialogPane::kCloseControl);
  EXPECT_EQ(dialog->GetBackgroundName(), "UsrsList.epf");
  Rect frame;
  dialog->GetFrame(&frame);
  EXPECT_EQ(frame, (Rect{10, 16, 383, 624}));
  auto* total = dynamic_cast<StaticTextControlPane*>(dialog->GetControl(UsersListDialogPane::kTotalControl));
  ASSERT_NE(total, nullptr);
  // The total is right-aligned in eight characters.
  EXPECT_EQ(total->Text(), "       9");
  ASSERT_EQ(dialog->List()->GetItemCount(), 4);
  // Row 3 of the sample has a name only in the first of three columns; the other two cells are
  // blank.
  EXPECT_EQ(std::string(dialog->List()->RowAt(3)->text), "   Dalla    " + kUsersListBlank + kUsersListBlank);
  EXPECT_EQ(dialog->List()->RowAt(0)->kind, UsersListPane::kTextKind);

  // A second packet replaces the rows and the total; the controls stay one
  // set.
  const std::vector<uint8_t> second = UsersListBytes(2, {{{"Ann"}}, {{"Bo"}}});
  // Applying the same packet twice shows that a repeat rebuilds the controls rather than adding
  // another set.
  dialog->SetFromPacket(second.data(), static_cast<uint32_t>(second.size()));
  dialog->SetFromPacket(second.data(), static_cast<uint32_t>(second.size()));
  EXPECT_EQ(dialog->GetControlCount(), 4);
  EXPECT_EQ(dialog->List()->GetItemCount(), 1);
  // A total of 2 is reached after "Ann" and "Bo", so both sit in one row of two columns.
  EXPECT_EQ(std::string(dialog->List()->RowAt(0)->text), "    Ann          Bo     ");
  EXPECT_EQ(total->Text(), "       2");

  // Close (Escape) releases the window button row and throws the dialog.
  auto* row = new WindowButtonsPane(s.Root());
  // 'q' presses button 0 of the row; closing the dialog must release it back to -1.
  Event q = PanelRowsStage::Key('q');
  row->OnKeyEvent(q);
  ASSERT_EQ(row->PressedButton(), 0);
  Event escape = PanelRowsStage::Key(DialogPane::kKeyEscape);
  dialog->OnKeyEvent(escape);
  s.Run(1);
  EXPECT_FALSE(live.Get());
  EXPECT_EQ(row->PressedButton(), -1);
  s.Throw(row);
}

TEST(UsersListDialog, OpensWhereTheLastOneWasLeftAndStaysOnTheScreen) {
  struct Case {
    int32_t x, y;
    Rect frame;
  } cases[] = {
      {5, 40, {50, 21, 423, 629}},
      {-100, -100, {0, 0, 373, 608}},
      {100, 300, {107, 32, 480, 640}},
  };
  for (const Case& c : cases) {
    UsersListStage s;
    s.preference.values[UsersListDialogPane::kXPreference] = c.x;
    s.preference.values[UsersListDialogPane::kYPreference] = c.y;
    auto* dialog = s.Open(users_sample::UsersListPacket());
    Rect frame;
    dialog->GetFrame(&frame);
    EXPECT_EQ(frame, c.frame) << c.x << " " << c.y;
    dialog->Close();
    s.Run(1);
  }
  // A drag moves the next dialog's place by as much.
  UsersListStage s;
  auto* dialog = s.Open(users_sample::UsersListPacket());
  // The drag runs from (50, 100) to (70, 90): 20 down and 10 left. The frame moves to {30, 6}, and
  // the preferences store the offset from the default place, x -10 and y 20.
  s.Harness().MouseDown(50, 100);
  s.Run(1);
  s.Harness().MouseMove(70, 90);
  s.Run(1);
  s.Harness().MouseUp(70, 90);
  s.Run(1);
  Rect frame;
  dialog->GetFrame(&frame);
  EXPECT_EQ(frame, (Rect{30, 6, 403, 614}));
  EXPECT_EQ(s.preference.values[UsersListDialogPane::kXPreference], -10);
  EXPECT_EQ(s.preference.values[UsersListDialogPane::kYPreference], 20);
  dialog->Close();
  s.Run(1);
}
