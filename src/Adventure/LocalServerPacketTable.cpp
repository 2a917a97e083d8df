// The table of the client packets the local server answers: for each opcode
// its handler and the shortest packet the handler's fields need. A packet
// shorter than that, or of an opcode without an entry, is dropped.
#include <array>

#include "Adventure/LocalServer.h"
#include "packet/Packet.h"

namespace {

using LocalServerPacketHandler = uint32_t (LocalServer::*)(pck_reader&, const uint8_t*, uint32_t);

struct LocalServerPacketEntry {
  uint8_t opcode;
  LocalServerPacketHandler handler;
  uint8_t minLength;  // counting the opcode
};

// clang-format off
constexpr LocalServerPacketEntry kLocalServerPackets[] = {
    {0x05, &LocalServer::OnStartRequest, 1},
    {0x06, &LocalServer::OnWalk, 2},              // i8 direction (the step counter is not read)
    {0x07, &LocalServer::OnPickUp, 6},            // u8 slot, u16 x, u16 y
    {0x08, &LocalServer::OnDropItem, 10},         // u8 slot, u16 x, u16 y, u32 count
    {0x0B, &LocalServer::OnRestartRequest, 2},    // u8 flag
    {0x0C, &LocalServer::OnRequestDraw, 5},       // u32 id
    {0x0E, &LocalServer::OnSay, 3},               // i8 mode, str8 text
    {0x0F, &LocalServer::OnCastSpell, 2},         // u8 slot, the target bytes
    {0x11, &LocalServer::OnTurn, 2},              // i8 direction
    {0x13, &LocalServer::OnBasicAttack, 1},
    {0x19, &LocalServer::OnWhisper, 3},           // str8 name, str8 text
    {0x1C, &LocalServer::OnUseItem, 2},           // u8 slot
    {0x1D, &LocalServer::OnMotion, 2},            // u8 n
    {0x24, &LocalServer::OnDropMoney, 9},         // u32 amount, u16 x, u16 y
    {0x2D, &LocalServer::OnProfileRequest, 1},
    {0x2E, &LocalServer::OnGroupInvite, 1},        // group invitation
    {0x30, &LocalServer::OnSwapSlots, 4},         // u8 page, u8 slot a, u8 slot b
    {0x38, &LocalServer::OnRefresh, 1},
    {0x39, &LocalServer::OnMerchantReply, 1},     // merchant menu reply; its own header checks
    {0x3A, &LocalServer::OnDialogReply, 10},      // u8 kind, u32 id, u16 dialog id, u16 answer, data
    {0x3E, &LocalServer::OnUseSkill, 2},          // u8 slot
    {0x3F, &LocalServer::OnWorldMapChoice, 3},    // u16 destination
    {0x43, &LocalServer::OnObjectClick, 2},       // u8 kind; kind 1: u32 id
    {0x44, &LocalServer::OnTakeOff, 2},           // i8 slot
    {0x47, &LocalServer::OnSpendLevelPoint, 2},   // u8 statistic bit
    {0x4D, &LocalServer::OnCastLines, 2},         // i8 n
    {0x4E, &LocalServer::OnCastLine, 2},          // str8 line
    {0x7B, &LocalServer::OnTableRequest, 2},      // u8 kind
    {0x96, &LocalServer::OnMovieEnded, 5},        // u32 value
};
// clang-format on

struct LocalServerPacketIndex {
  std::array<const LocalServerPacketEntry*, 256> byOpcode{};
  constexpr LocalServerPacketIndex() {
    for (const LocalServerPacketEntry& e : kLocalServerPackets) byOpcode[e.opcode] = &e;
  }
};
constexpr LocalServerPacketIndex kLocalServerPacketIndex;

}  // namespace

uint32_t LocalServer::HandleClientPacket(const uint8_t* bytes, int16_t length) {
  if (!bytes || length < 1) return 0;
  const LocalServerPacketEntry* entry = kLocalServerPacketIndex.byOpcode[bytes[0]];
  if (!entry || length < entry->minLength) return 0;
  const uint32_t size = static_cast<uint32_t>(length);
  pck_reader in(bytes, size);
  in.Skip(1);
  return (this->*entry->handler)(in, bytes, size);
}
