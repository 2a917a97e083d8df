/*
 * Tables of the opcodes in both directions, checked against each other when the code is built. The
 * server index lists each opcode once. Each entry names the class that parses it, or holds null
 * when readers take only the raw payload. The client index marks which requests the in-process
 * server answers. The constexpr functions walk these arrays, and the static_asserts turn any edit
 * that breaks agreement with kServerPacketClasses or the recorded counts into a build error.
 */
#pragma once
#include <cstdint>
#include <string_view>

#include "packet/PacketList.h"

// Index of the packet opcodes of both directions.

// Server opcodes that have no class: their readers decode the raw payload.
namespace ServerOp {
// Only the opcodes without a class are named here: these 16 are exactly the index entries whose
// className is null.
enum : uint8_t {
  Greeting = 0x00,         // scrambling function and key, then what follows the greeting
  LoginReply = 0x02,       // reply to log-in and character creation
  Paper = 0x1B,            // writable paper
  MapNotice = 0x1D,        // taken by the map view with no further effect
  WorldMap = 0x24,
  InventoryMark = 0x2A,    // inventory page and the container's inventory control
  ContainerInventory = 0x2B,
  MerchantMenu = 0x2F,
  MessageDialog = 0x30,    // server message dialogs, types 0 to 9
  Board = 0x31,            // native board and mail
  OtherLook = 0x34,        // another player's look window
  Paper2 = 0x35,           // read-only paper
  UsersList = 0x36,
  PatchData = 0x40,
  HiredMerchant = 0x4F,
  MetaTable = 0x6F,        // server data tables
};
}  // namespace ServerOp

struct ServerOpcodeEntry {
  uint8_t opcode;
  const char* className;  // null: read raw only
  bool alsoRaw;           // a class exists and some readers take the raw payload too
};

// 72 entries in ascending order with no repeated opcode: 56 name a class and 16 are raw-only.
// Every raw-only entry sets alsoRaw, and so do seven class entries (0x06, 0x08, 0x2E, 0x3B, 0x3C,
// 0x42, 0x63). An opcode that is not listed, such as 0x01, has no entry.
inline constexpr ServerOpcodeEntry kServerOpcodeIndex[] = {
    {0x00, nullptr, true},               {0x02, nullptr, true},
    {0x03, "STransferServer", false},    {0x04, "SUserPosition", false},
    {0x05, "SUserAppearance", false},    {0x06, "SMap", true},
    {0x07, "SDrawObjects", false},       {0x08, "SStatus", true},
    {0x0A, "SMessage", false},           {0x0B, "SMove", false},
    {0x0C, "SMoveObject", false},        {0x0D, "SSay", false},
    {0x0E, "SRemoveObjects", false},     {0x0F, "SAddInventory", false},
    {0x10, "SRemoveInventory", false},   {0x11, "SChangeDirection", false},
    {0x13, "SDamageEffect", false},      {0x15, "SMapSize", false},
    {0x17, "SAddSpell", false},          {0x18, "SRemoveSpell", false},
    {0x19, "SSoundEffect", false},       {0x1A, "SMotion", false},
    {0x1B, nullptr, true},               {0x1D, nullptr, true},
    {0x1F, "SChangeWeather", false},     {0x20, "SChangeHour", false},
    {0x21, "SSelfSaveOK", false},        {0x24, nullptr, true},
    {0x29, "SEffectLayer", false},       {0x2A, nullptr, true},
    {0x2B, nullptr, true},               {0x2C, "SAddSkill", false},
    {0x2D, "SRemoveSkill", false},       {0x2E, "SFieldMap", true},
    {0x2F, nullptr, true},               {0x30, nullptr, true},
    {0x31, nullptr, true},               {0x32, "SStaticObjectState", false},
    {0x33, "SDrawHumanObjects", false},  {0x34, nullptr, true},
    {0x35, nullptr, true},               {0x36, nullptr, true},
    {0x37, "SAddEquip", false},          {0x38, "SRemoveEquip", false},
    {0x39, "SSelfLook", false},          {0x3A, "SSpelled", false},
    {0x3B, "SRequestCRC", true},         {0x3C, "SMapPart", true},
    {0x3D, "SLevelPoint", false},        {0x3E, "SWindowChange", false},
    {0x3F, "SActionDelay", false},       {0x40, nullptr, true},
    {0x42, "SExchange", true},           {0x44, "SAddUser", false},
    {0x47, "SNumUsers", false},          {0x48, "SSpellDelayCancel", false},
    {0x49, "SRequestPortrait", false},   {0x4B, "SBounce", false},
    {0x4C, "SQuit", false},              {0x4F, nullptr, true},
    {0x50, "SManual", false},            {0x51, "SBlockInput", false},
    {0x56, "SMulti", false},             {0x5B, "SAdvertisement", false},
    {0x60, "SStipulation", false},       {0x62, "SWebBoard", false},
    {0x63, "SGroup", true},              {0x66, "SBrowser", false},
    {0x68, "SCheckTime", false},         {0x6B, "SScreenShot", false},
    {0x6D, "SFamilyName", false},        {0x6F, nullptr, true},
};

// Client opcodes, named after their role.
namespace ClientOp {
// The same 59 opcodes as kClientOpcodeIndex, in the same ascending order.
enum : uint8_t {
  CreateCharacter = 0x02,
  Login = 0x03,
  NewCharacterLooks = 0x04,
  ViewRequest = 0x05,
  Walk = 0x06,
  PickUp = 0x07,
  DropItem = 0x08,
  Leave = 0x0B,
  ObjectRequest = 0x0C,
  BlockList = 0x0D,
  Say = 0x0E,
  CastSpell = 0x0F,
  TransferText = 0x10,
  Turn = 0x11,
  Attack = 0x13,
  Whisper = 0x19,
  GameSetting = 0x1B,
  UseItem = 0x1C,
  PaneByte = 0x1D,
  PaperAnswer = 0x23,
  DropMoney = 0x24,
  PasswordChange = 0x26,
  ItemTarget = 0x29,
  AmountTarget = 0x2A,
  TownMapRequest = 0x2C,
  SelfLookRequest = 0x2D,
  GroupRequest = 0x2E,
  PanelRequest = 0x2F,
  SwapSlots = 0x30,
  Refresh = 0x38,
  MerchantAnswer = 0x39,
  DialogAnswer = 0x3A,
  BoardRequest = 0x3B,
  ContainerRequest = 0x3C,
  ItemPaneRequest = 0x3D,
  UseSkill = 0x3E,
  WorldMapChoice = 0x3F,
  ParcelRequest = 0x41,
  Click = 0x43,
  TakeOffEquip = 0x44,
  CrcAnswer = 0x45,
  EquipPageRequest = 0x46,
  SpendLevelPoint = 0x47,
  StartScreenRequest = 0x48,
  Exchange = 0x4A,
  SpellLineCount = 0x4D,
  SpellLine = 0x4E,
  Portrait = 0x4F,
  ShopAction = 0x54,
  Manufacture = 0x55,
  ServerChoice = 0x57,
  MainMenuRequest = 0x68,
  KeepAlive = 0x71,
  WebBoardRequest = 0x73,
  CheckTimeAnswer = 0x75,
  Emoticon = 0x79,
  FamilyListRequest = 0x7A,
  MetaTableRequest = 0x7B,
  MovieEnded = 0x96,
};
}  // namespace ClientOp

struct ClientOpcodeEntry {
  uint8_t opcode;
  bool localServer;  // answered by the in-process server; it drops the others
};

// One entry per ClientOp value. 29 of the 59 entries set localServer, a number the static_assert
// below pins.
inline constexpr ClientOpcodeEntry kClientOpcodeIndex[] = {
    {0x02, false}, {0x03, false}, {0x04, false}, {0x05, true},  {0x06, true},  {0x07, true},
    {0x08, true},  {0x0B, true},  {0x0C, true},  {0x0D, false}, {0x0E, true},  {0x0F, true},
    {0x10, false}, {0x11, true},  {0x13, true},  {0x19, true},  {0x1B, false}, {0x1C, true},
    {0x1D, true},  {0x23, false}, {0x24, true},  {0x26, false}, {0x29, false}, {0x2A, false}, {0x2C, false},
    {0x2D, true},  {0x2E, true},  {0x2F, false}, {0x30, true},  {0x38, true},  {0x39, true},
    {0x3A, true},  {0x3B, false}, {0x3C, false}, {0x3D, false}, {0x3E, true},  {0x3F, true},
    {0x41, false}, {0x43, true},  {0x44, true},  {0x45, false}, {0x46, false}, {0x47, true},
    {0x48, false}, {0x4A, false}, {0x4D, true},  {0x4E, true},  {0x4F, false}, {0x54, false},
    {0x55, false}, {0x57, false}, {0x68, false}, {0x71, false}, {0x73, false}, {0x75, false},
    {0x79, false}, {0x7A, false}, {0x7B, true},  {0x96, true},
};

// Whether the in-process server answers a client opcode.
constexpr bool IsLocalServerOpcode(uint8_t opcode) {
  // Linear search. An opcode missing from the index, such as 0x01, gives false, the same as an
  // entry whose flag is clear.
  for (const ClientOpcodeEntry& e : kClientOpcodeIndex)
    if (e.opcode == opcode) return e.localServer;
  return false;
}

constexpr int LocalServerOpcodeCount() {
  int n = 0;
  for (const ClientOpcodeEntry& e : kClientOpcodeIndex) n += e.localServer ? 1 : 0;
  return n;
}
// Changing a flag or adding a local opcode fails the build until this count is changed with it.
static_assert(LocalServerOpcodeCount() == 29);

// The index's classes and the list of parsed packets name the same pairs.
constexpr bool IndexMatchesPacketList() {
  int classes = 0;
  for (const ServerOpcodeEntry& e : kServerOpcodeIndex) {
    // Raw-only entries have no class to match and are not counted.
    if (!e.className) continue;
    ++classes;
    bool found = false;
    for (const ServerPacketClass& c : kServerPacketClasses)
      if (c.opcode == e.opcode && std::string_view(c.name) == e.className) found = true;
    if (!found) return false;
  }
  // The index opcodes are distinct, so each named entry matched a different list entry. With equal
  // counts, the list therefore has no class that the index lacks.
  return classes == kServerPacketClassCount;
}
static_assert(IndexMatchesPacketList(), "packet list and opcode index disagree");
// These 56 classes plus the 16 raw-only entries make the 72 entries of the server index.
static_assert(kServerPacketClassCount == 56);
