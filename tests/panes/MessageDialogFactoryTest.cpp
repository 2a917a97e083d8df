// The type-to-class table: each built kind from its type byte, and every
// other type, a short header and every prefix of a packet opening safely.
#include <gtest/gtest.h>

#include <vector>

#include "core/Preference.h"
#include "panes/GUI.h"
#include "panes/MessageDialog.h"
#include "panes/MessageDialogFactory.h"
#include "panes/MessageLayout.h"
#include "panes/NpcDialogLayout.h"
#include "panes/QuestionMessageDialog.h"
#include "panes/TextMessageDialog.h"
#include "support/formats/PacketWriter.h"
#include "support/PaneHarness.h"

namespace {

std::vector<uint8_t> FactoryPacket(int type) {
  // The fields after the constructor come to 20 bytes. The type is cast to a byte, so -1 goes in
  // as 255 and 0x80 as 128.
  PacketWriter w(0x30);
  w.U8(static_cast<uint8_t>(type)).U8(0).U32(0).U8(0).U16(0).U8(0).U32(0).U16(1).U16(2).U8(1).U8(1);
  // Each type gets its own tail of strings and counts, which the test never checks except through
  // prefix lengths.
  switch (type) {
    case 2:
    case 6:
      w.Str16("Q").U8(2).Str8("A").Str8("B");
      break;
    case 3:
      w.U8(2).Str8("A").Str8("B");
      break;
    case 4:
      w.Str16("T").Str8("P").U8(6).Str8("N");
      break;
    case 5:
      w.Str8("P").U8(6).Str8("N");
      break;
    case 1:
      break;
    default:
      w.Str16("text");
      break;
  }
  return w;
}

TEST(MessageDialogFactory, TypesToClassesAndEveryPrefix) {
  PaneHarness h;
  GUI gui;
  // The dialogs read the global preference. It points at this local, so it is cleared before the
  // test returns.
  Preference pref("test.prf");
  g_preference = &pref;
  // Resetting both layouts before and after leaves no cached layout behind for other tests.
  ResetNpcDialogLayout();
  ResetMessageLayout();
  for (int type : {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0x80}) {
    SCOPED_TRACE(type);
    const std::vector<uint8_t> v = FactoryPacket(type);
    // Every prefix, from empty (passed as null) to the full packet, must be either opened or
    // refused without a crash.
    for (size_t n = 0; n <= v.size(); ++n) {
      std::vector<uint8_t> prefix(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(n));
      MessageDialogBase* d = OpenMessageDialog(prefix.empty() ? nullptr : prefix.data(), n);
      const bool built = type >= 0 && type <= 6;
      // Only types 0 to 6 build, and only from 21 bytes on, so a prefix that cuts the type's tail
      // still builds a dialog.
      EXPECT_EQ(d != nullptr, built && n >= 21) << n;
      if (!d) continue;
      // The class is checked only on the full packet. dynamic_cast also accepts subclasses,
      // whereas classInfo must match exactly.
      if (n == v.size()) {
        switch (type) {
          case 0:
            EXPECT_EQ(d->GetClassInfo(), &MessageDialog::classInfo);
            break;
          case 1:
            EXPECT_NE(dynamic_cast<SimpleMessageDialog*>(d), nullptr);
            break;
          case 2:
            EXPECT_EQ(d->GetClassInfo(), &QuestionMessageDialog::classInfo);
            break;
          case 6:
            EXPECT_EQ(d->GetClassInfo(), &QuestionMessageFaceDialog::classInfo);
            break;
          case 3:
            EXPECT_NE(dynamic_cast<SimpleQuestionMessageDialog*>(d), nullptr);
            break;
          case 4:
            EXPECT_NE(dynamic_cast<TextMessageDialog*>(d), nullptr);
            break;
          case 5:
            EXPECT_NE(dynamic_cast<SimpleTextMessageDialog*>(d), nullptr);
            break;
        }
      }
      // Every built dialog is closed, and a frame is run after each type's prefixes.
      d->Close();
    }
    h.RunFrame();
  }
  ResetNpcDialogLayout();
  ResetMessageLayout();
  g_preference = nullptr;
}

}  // namespace
