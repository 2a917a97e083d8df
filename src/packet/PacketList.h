/*
 * Lists each parsed server packet once as an X-macro of opcode and class, and expands that list
 * several ways: the ServerOp enumerators, the table of opcodes with class names and, in the
 * factory constructor, one Register call per entry. DECLARE_SERVER_PCK gives each class its
 * kOpcode from ServerOp and a constructor that passes it to server_pck. IMPLEMENT_SERVER_PCK
 * defines the class record, whose creator the factory calls when no cached object is available.
 * Adding a packet takes one X line plus a class that uses both macros and defines Read. Every
 * opcode must fit in a byte, which also keeps it below the factory's 256 cache slots.
 */
#pragma once
#include <cstdint>

// The one list of parsed server packets: opcode and class. It drives the
// opcode constants (ServerOp::SMove, ...), the factory's registrations and the
// compile-time check against the index of opcodes (Opcodes.h).
#define QV_SERVER_PACKETS(X)     \
  X(0x03, STransferServer)       \
  X(0x04, SUserPosition)         \
  X(0x05, SUserAppearance)       \
  X(0x06, SMap)                  \
  X(0x07, SDrawObjects)          \
  X(0x08, SStatus)               \
  X(0x0A, SMessage)              \
  X(0x0B, SMove)                 \
  X(0x0C, SMoveObject)           \
  X(0x0D, SSay)                  \
  X(0x0E, SRemoveObjects)        \
  X(0x0F, SAddInventory)         \
  X(0x10, SRemoveInventory)      \
  X(0x11, SChangeDirection)      \
  X(0x13, SDamageEffect)         \
  X(0x15, SMapSize)              \
  X(0x17, SAddSpell)             \
  X(0x18, SRemoveSpell)          \
  X(0x19, SSoundEffect)          \
  X(0x1A, SMotion)               \
  X(0x1F, SChangeWeather)        \
  X(0x20, SChangeHour)           \
  X(0x21, SSelfSaveOK)           \
  X(0x29, SEffectLayer)          \
  X(0x2C, SAddSkill)             \
  X(0x2D, SRemoveSkill)          \
  X(0x2E, SFieldMap)             \
  X(0x32, SStaticObjectState)    \
  X(0x33, SDrawHumanObjects)     \
  X(0x37, SAddEquip)             \
  X(0x38, SRemoveEquip)          \
  X(0x39, SSelfLook)             \
  X(0x3A, SSpelled)              \
  X(0x3B, SRequestCRC)           \
  X(0x3C, SMapPart)              \
  X(0x3D, SLevelPoint)           \
  X(0x3E, SWindowChange)         \
  X(0x3F, SActionDelay)          \
  X(0x42, SExchange)             \
  X(0x44, SAddUser)              \
  X(0x47, SNumUsers)             \
  X(0x48, SSpellDelayCancel)     \
  X(0x49, SRequestPortrait)      \
  X(0x4B, SBounce)               \
  X(0x4C, SQuit)                 \
  X(0x50, SManual)               \
  X(0x51, SBlockInput)           \
  X(0x56, SMulti)                \
  X(0x5B, SAdvertisement)        \
  X(0x60, SStipulation)          \
  X(0x62, SWebBoard)             \
  X(0x63, SGroup)                \
  X(0x66, SBrowser)              \
  X(0x68, SCheckTime)            \
  X(0x6B, SScreenShot)           \
  X(0x6D, SFamilyName)

namespace ServerOp {
// Each enumerator equals its opcode, so ServerOp::SMove is 0x0B; with the fixed uint8_t type, an
// opcode above 0xFF fails to compile.
enum : uint8_t {
#define QV_SERVER_OP(op, name) name = op,
  QV_SERVER_PACKETS(QV_SERVER_OP)
#undef QV_SERVER_OP
};
}  // namespace ServerOp

struct ServerPacketClass {
  uint8_t opcode;
  const char* name;
};

// One row per list entry, in list order, with the class name spelled out by #name.
inline constexpr ServerPacketClass kServerPacketClasses[] = {
#define QV_SERVER_CLASS(op, name) {op, #name},
    QV_SERVER_PACKETS(QV_SERVER_CLASS)
#undef QV_SERVER_CLASS
};

// The row count comes from the array size, and is 56 for the list as written.
inline constexpr int kServerPacketClassCount =
    static_cast<int>(sizeof(kServerPacketClasses) / sizeof(kServerPacketClasses[0]));

// Declares the members every packet class shares: its class record, its
// opcode and its reader.
#define DECLARE_SERVER_PCK(Name)                                             \
  DECLARE_CLASSINFO()                                                        \
                                                                             \
 public:                                                                     \
  static constexpr uint8_t kOpcode = ServerOp::Name;                         \
  Name() : server_pck(kOpcode) {}                                            \
  void Read(pck_reader& reader, const uint8_t* payload, uint32_t length) override;

#define IMPLEMENT_SERVER_PCK(Name) \
  const ClassInfo Name::classInfo{[]() -> LObject* { return new Name; }, &server_pck::classInfo};
