// Values, events, the string pool, the parse-time object list, map objects
// and the parse context.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Adventure/script/ZA_Script_Def.h"
#include "Adventure/script/ZA_Script_ID.h"
#include "Adventure/script/ZA_Script_Misc.h"

namespace {

// A default value is the integer 0. A text value holds only a pointer, so copies share the
// characters and own nothing.
TEST(ScriptValue, KindsAndShallowCopies) {
  ZA_SCRIPT_VALUE v;
  EXPECT_EQ(v.GetType(), ZA_SCRIPT_VALUE::kInteger);
  EXPECT_EQ(v.GetInteger(), 0);

  const char* first = "first";
  const char* second = "second";
  v.SetString(first);
  EXPECT_EQ(v.GetType(), ZA_SCRIPT_VALUE::kString);
  // EXPECT_EQ on const char* compares addresses, so this shows that the value stores the given
  // pointer itself.
  EXPECT_EQ(v.GetString(), first);
  ZA_SCRIPT_VALUE copy = v;
  copy.SetString(second);
  EXPECT_EQ(v.GetString(), first);  // the copy's change leaves the original
  EXPECT_EQ(copy.GetString(), second);
  v.SetInteger(-7);
  EXPECT_EQ(v.GetType(), ZA_SCRIPT_VALUE::kInteger);
  EXPECT_EQ(v.GetInteger(), -7);
  {
    ZA_SCRIPT_VALUE gone(second);
  }
  // Only the original literal is involved here. The value holds a pointer and never frees it.
  EXPECT_STREQ(copy.GetString(), "second");  // destroying a value frees nothing
  EXPECT_EQ(ZA_SCRIPT_VALUE(42).GetInteger(), 42);
}

TEST(ScriptEvent, ConstructorsSetTheirKindAndWords) {
  const ZA_SCRIPT_EVENT none;
  // Each named constructor fixes its kind number, and the default event has kind 0.
  EXPECT_EQ(none.GetKind(), 0);
  EXPECT_EQ(ZA_SCRIPT_EVENT::Tick(9).tick, 9);
  EXPECT_EQ(ZA_SCRIPT_EVENT::Tick(9).GetKind(), 1);
  const ZA_SCRIPT_EVENT menu = ZA_SCRIPT_EVENT::MenuPattern(2, 5, 3);
  EXPECT_EQ(menu.GetKind(), 7);
  EXPECT_EQ(menu.menuId, 2);
  EXPECT_EQ(menu.menuWord, 5);
  EXPECT_EQ(menu.menuHandle, 3);
  EXPECT_EQ(ZA_SCRIPT_EVENT::Fade(1).fadeCode, 1);
  EXPECT_EQ(ZA_SCRIPT_EVENT::Fade(1).GetKind(), 13);
  EXPECT_EQ(ZA_SCRIPT_EVENT::CancelWaitGroup(4, 2).GetKind(), 8);

  // A posted spell event keeps its own copy of the name.
  std::string name = "Fireball";
  ZA_SCRIPT_EVENT spelled = ZA_SCRIPT_EVENT::Spelled(0x20000001, name.c_str());
  name.assign("overwritten");
  const ZA_SCRIPT_EVENT copy = spelled;
  EXPECT_EQ(copy.GetKind(), 9);
  EXPECT_EQ(copy.spellTargetId, 0x20000001u);
  // Comparing against a literal only works because spellName holds its own text, which survives
  // both the overwrite and the copy.
  EXPECT_EQ(copy.spellName, "Fireball");
  // A null name becomes an empty name.
  EXPECT_EQ(ZA_SCRIPT_EVENT::Spelled(1, nullptr).spellName, "");
}

TEST(ScriptException, FormatsAndCutsItsMessage) {
  // The message is built printf-style from the format and arguments, and the line and column are
  // kept as given.
  ZA_SCRIPT_EXCEPTION* e = new ZA_SCRIPT_EXCEPTION(0, 12, -1, "variable '%s' not found", "x");
  EXPECT_EQ(e->GetLine(), 12);
  EXPECT_EQ(e->GetColumn(), -1);
  EXPECT_STREQ(e->GetMessage(), "variable 'x' not found");
  delete e;
  const std::string longText(5000, 'm');
  ZA_SCRIPT_EXCEPTION cut(0, "%s", longText.c_str());
  // The text is cut to one byte less than the buffer, leaving room for the terminator. The shorter
  // constructor leaves the line at -1.
  EXPECT_EQ(std::strlen(cut.GetMessage()), ZA_SCRIPT_EXCEPTION::kMessageSize - 1);
  EXPECT_EQ(cut.GetLine(), -1);
  // The cut never leaves half a double-byte character.
  const std::string korean = std::string(1022, 'k') + "\xB0\xA1";
  ZA_SCRIPT_EXCEPTION wide(0, "%s", korean.c_str());
  EXPECT_EQ(std::string(wide.GetMessage()), std::string(1022, 'k'));
}

TEST(ScriptException, FormatScriptMessageSharesOneBufferCutAtACharacter) {
  // The function returns a pointer into one shared buffer that each call overwrites. A caller that
  // needs the text later must copy it before the next call.
  const char* first = FormatScriptMessage("line %d: '%s'", 7, "Walk");
  EXPECT_STREQ(first, "line 7: 'Walk'");
  const char* second = FormatScriptMessage("%s", "next");
  EXPECT_EQ(second, first) << "one buffer for every call";
  EXPECT_STREQ(first, "next");
  const std::string korean = std::string(1022, 'k') + "\xB0\xA1";
  EXPECT_EQ(std::string(FormatScriptMessage("%s", korean.c_str())), std::string(1022, 'k'));
}

// Blocks hold 8192 bytes by default. Allocate(n) takes n+1 bytes for the terminator and fits only
// if n+1 is strictly less than the room left.
TEST(ScriptStringAllocator, BlocksAndBoundaries) {
  ZA_Script_StringAllocator pool;
  EXPECT_EQ(pool.BlockCount(), 0);
  char* first = pool.Allocate(0);
  EXPECT_EQ(pool.BlockCount(), 1);
  EXPECT_EQ(pool.CurrentBlockSize(), 8192);
  EXPECT_EQ(pool.Used(), 1);

  // Fill to 10 bytes left: 9 + 1 does not fit (strictly less is needed).
  pool.Allocate(8192 - 1 - 10 - 1);
  EXPECT_EQ(pool.Used(), 8182);
  char* p8 = pool.Allocate(8);
  EXPECT_EQ(pool.BlockCount(), 1);
  EXPECT_EQ(p8, first + 8182);
  pool.Allocate(0);  // now 1 byte left: 0 + 1 does not fit
  EXPECT_EQ(pool.BlockCount(), 2);

  ZA_Script_StringAllocator other;
  other.Allocate(8180);
  EXPECT_EQ(other.Used(), 8181);
  other.Allocate(0);  // 10 bytes left
  // After 8182 bytes are used, 9 + 1 = 10 is not less than the 10 bytes left, so this request
  // opens a second block.
  other.Allocate(9);
  EXPECT_EQ(other.BlockCount(), 2);

  // An oversized request gets a block of exactly n+1 bytes. That block is then full, so the next
  // request opens a fresh 8192-byte block.
  pool.Allocate(10000);
  EXPECT_EQ(pool.BlockCount(), 3);
  EXPECT_EQ(pool.CurrentBlockSize(), 10001);
  pool.Allocate(0);
  EXPECT_EQ(pool.BlockCount(), 4);
  EXPECT_EQ(pool.CurrentBlockSize(), 8192);

  // A negative size returns null. Reset frees every block, and the next allocation opens a new
  // one.
  EXPECT_EQ(pool.Allocate(-1), nullptr);
  pool.Reset();
  EXPECT_EQ(pool.BlockCount(), 0);
  char* empty = pool.AllocString("");
  EXPECT_EQ(empty[0], 0);
  EXPECT_EQ(pool.Used(), 1);
  EXPECT_STREQ(pool.AllocString("\xB0\xA1 text"), "\xB0\xA1 text");
}

// Tracked records its id when destroyed, so the tests can see which objects were deleted and in
// what order.
struct Tracked : ZA_Script_object {
  Tracked(std::vector<int>* log, int id) : log(log), id(id) {}
  ~Tracked() override { log->push_back(id); }
  std::vector<int>* log;
  int id;
};

// Null registrations are skipped. DeleteAll deletes in registration order and empties the list,
// and objects registered later are deleted when the list is destroyed.
TEST(ScriptObjectDeallocator, DeletesEachInOrderAndSkipsNull) {
  std::vector<int> log;
  {
    ZA_Script_ObjectDeallocator list;
    list.Register(new Tracked(&log, 1));
    list.Register(nullptr);
    list.Register(new Tracked(&log, 2));
    list.DeleteAll();
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    EXPECT_EQ(list.Count(), 0u);
    list.Register(new Tracked(&log, 3));
  }
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
}

// Each context has its own constant table, starting with 100 built-in entries.
TEST(ScriptParseContext, ConstantsAndOwnership) {
  std::vector<int> log;
  auto* a = new ZA_Script_Parse_Context;
  ZA_Script_Parse_Context b;
  ZA_SCRIPT_VALUE v;
  ASSERT_TRUE(a->FindConstant("EMOT_A0", v));
  EXPECT_EQ(v.GetInteger(), 12);
  ASSERT_TRUE(a->FindConstant("INV_ITEM_EXTENDED", v));
  EXPECT_EQ(v.GetInteger(), 8);
  ASSERT_TRUE(a->FindConstant("TITLE", v));
  EXPECT_EQ(v.GetType(), ZA_SCRIPT_VALUE::kString);
  EXPECT_STREQ(v.GetString(), "title");
  EXPECT_FALSE(a->FindConstant("title", v));
  EXPECT_EQ(a->GetConstants()->Size(), 100u);

  // Defining an existing name fails and keeps the old value.
  EXPECT_FALSE(a->DefineIntConstant("E_WEAPON", 99));
  ASSERT_TRUE(a->FindConstant("E_WEAPON", v));
  EXPECT_EQ(v.GetInteger(), 0);
  EXPECT_TRUE(a->DefineStringConstant("MINE", "text"));
  EXPECT_FALSE(a->DefineStringConstant("MINE", "other"));
  ASSERT_TRUE(a->FindConstant("MINE", v));
  EXPECT_STREQ(v.GetString(), "text");
  EXPECT_FALSE(b.FindConstant("MINE", v));  // nothing shared between scripts

  a->RegisterObject(new Tracked(&log, 1));
  b.RegisterObject(new Tracked(&log, 2));
  // Deleting a context deletes only the objects registered with it, so b's object is untouched.
  delete a;
  EXPECT_EQ(log, (std::vector<int>{1}));
}

TEST(ScriptMapObjectList, HandlesNamesAndRemoval) {
  ZA_Script_MapObjectList list;
  // Indices start at 1, and 0 serves as "not found". Every Add appends a new index, even when the
  // name repeats.
  EXPECT_EQ(list.Find(0), nullptr);
  EXPECT_EQ(list.Add("User", 0x10000001), 1);
  EXPECT_EQ(list.Add("User", 0x10000002), 2);  // the name keeps its first handle
  EXPECT_EQ(list.FindByName("User"), 1);
  EXPECT_EQ(list.Add("Goblin", 0x20000001), 3);
  EXPECT_EQ(list.Find(-1), nullptr);
  EXPECT_EQ(list.Find(4), nullptr);
  ASSERT_NE(list.Find(3), nullptr);
  EXPECT_STREQ(list.Find(3)->GetName(), "Goblin");

  list.Remove(3);
  EXPECT_EQ(list.FindByName("Goblin"), 0);
  EXPECT_EQ(list.Find(3), nullptr);
  EXPECT_EQ(list.Add("Goblin", 0x20000002), 4);
  EXPECT_EQ(list.FindByName("Goblin"), 4);

  // Removing the second "User" erases the name although it indexed the first.
  list.Remove(2);
  EXPECT_EQ(list.FindByName("User"), 0);
  EXPECT_NE(list.Find(1), nullptr);
  // Index 0 and indices past the end are ignored without effect.
  list.Remove(0);
  list.Remove(99);  // out of range: ignored

  uint32_t id = 7;
  // An integer is taken as a list index and text as a name. Any failure leaves id unchanged, and
  // index 2 fails here because it was removed.
  EXPECT_FALSE(list.ResolveObjectId(ZA_SCRIPT_VALUE("nobody"), id));
  EXPECT_FALSE(list.ResolveObjectId(ZA_SCRIPT_VALUE(2), id));
  EXPECT_FALSE(list.ResolveObjectId(ZA_SCRIPT_VALUE("1"), id));  // a decimal text is a name
  EXPECT_EQ(id, 7u);
  EXPECT_TRUE(list.ResolveObjectId(ZA_SCRIPT_VALUE(1), id));
  EXPECT_EQ(id, 0x10000001u);
  EXPECT_TRUE(list.ResolveObjectId(ZA_SCRIPT_VALUE("Goblin"), id));
  EXPECT_EQ(id, 0x20000002u);
  // Resolve returns the list index, not the object handle.
  EXPECT_EQ(list.Resolve(ZA_SCRIPT_VALUE(4)), 4);

  ZA_Script_MapObjectList twins;
  twins.Add("a", 5);
  twins.Add("b", 5);
  // Only the first entry with the handle is removed (index 1), and index 2 stays.
  twins.RemoveByObjectId(5);
  EXPECT_EQ(twins.Find(1), nullptr);
  EXPECT_NE(twins.Find(2), nullptr);
}

}  // namespace
