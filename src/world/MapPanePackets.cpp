// The map view's front door for server packets: which opcodes it knows, from
// which view of the data event (the raw payload or the parsed packet) each
// is read, in which order they are tried, and what the dispatcher hears
// back. Also the inline cases that need no handler of their own.
#include <vector>

#include "core/Event.h"
#include "core/LObject.h"
#include "link/PacketField.h"
#include "link/Socket.h"
#include "packet/AllPackets.h"
#include "packet/Opcodes.h"
#include "world/MapPane.h"
#include "world/WindowOpener.h"

namespace {
// The parsed packet as its class; null for another class.
template <class P>
P* MapPacketAs(server_pck& packet) {
  // The cast goes through the packet's address, so a packet of another class yields null rather
  // than throwing.
  return dynamic_cast<P*>(&packet);
}

// Server message types that open the message window, and the window style.
constexpr uint8_t kMapMessageFirstWindowType = 8;
constexpr uint8_t kMapMessagePlainType = 10;
constexpr uint8_t kMapMessageTab = 9;
constexpr uint8_t kMapMessageReturn = 13;
}  // namespace

// Does nothing when there is no link.
void MapPane::RequestObject(uint32_t id) {
  Socket* link = Socket::GetLink();
  if (!link) return;
  // The field writer puts a 0 behind the value.
  uint8_t packet[6];
  packet[0] = kRequestObjectOpcode;
  PacketPutU32(id, packet + 1);
  // Only five bytes go out: the opcode and the four-byte id. The sixth byte is only room for the
  // writer's trailing zero.
  link->SendPacket(packet, 5);
}

bool MapPane::HandlePacket(Event& event) {
  // The raw view is absent when there is no buffer or the length is zero or negative; its length
  // is then 0.
  const uint8_t* raw = event.buffer && event.length > 0 ? event.buffer : nullptr;
  const uint32_t length = raw ? static_cast<uint32_t>(event.length) : 0;
  server_pck* parsed = event.packet;
  // The steps of the order in which the two views are tried; an absent
  // view skips its steps.
  for (uint32_t step = 1; step <= 13; ++step) {
    const bool rawStep = step == 1 || step == 3 || step == 5 || step == 7 || step == 9 || step == 11 || step == 13;
    if (rawStep) {
      if (!raw) continue;
      switch (raw[0]) {
        case ServerOp::MerchantMenu:
          if (step == 1) return OpenMerchant(raw, length);
          break;
        case SMap::kOpcode:
          // These opcodes are recognised from the raw byte but handled from the parsed packet.
          // Without a parsed packet the answer is false at once, and no later step is tried.
          if (step == 3) return parsed ? OnMapArea(*parsed) : false;
          break;
        case SMapPart::kOpcode:
          if (step == 3) return parsed ? OnMapRow(*parsed) : false;
          break;
        case SFieldMap::kOpcode:
          if (step == 5) return OnFieldMap(raw, length);
          break;
        case ServerOp::MessageDialog:
          if (step == 5) return OnNpcDialog(raw, length);
          break;
        case ServerOp::OtherLook:
          if (step == 5) return OnOtherLook(raw, length);
          break;
        case ServerOp::Paper:
          if (step == 5) return OnPaper(raw, length);
          break;
        case ServerOp::Paper2:
          if (step == 5) return OnWritablePaper(raw, length);
          break;
        case ServerOp::UsersList:
          if (step == 5) {
            WindowOpener::Current().ShowUserCounts(raw, length);
            // Reports handled unless the window opener raised a fatal error.
            return GetFatalError() == 0;
          }
          break;
        case SRequestCRC::kOpcode:
          if (step == 7) {
            auto* challenge = parsed ? MapPacketAs<SRequestCRC>(*parsed) : nullptr;
            // A parsed packet of another class, or a missing one, gives false.
            return challenge && GetGrid().AnswerChallenge(*challenge);
          }
          break;
        case SExchange::kOpcode:
          if (step == 7) return OnExchange(raw, length);
          break;
        case ServerOp::MapNotice:
          // Reported handled without doing anything.
          if (step == 9) return true;
          break;
        case ServerOp::HiredMerchant:
          if (step == 11) return WindowOpener::Current().OpenEmployeeShop(raw, length);
          break;
        case SGroup::kOpcode:
          if (step == 11) return OnGroup(raw, length);
          break;
        case ServerOp::WorldMap:
          if (step == 13) return OnWorldMap(raw, length);
          break;
        default:
          break;
      }
      // A raw opcode that matched no case on this step moves on to the next step.
      continue;
    }
    // Parsed steps are skipped when the event carries no parsed packet.
    if (!parsed) continue;
    switch (parsed->GetOpcode()) {
      case SStatus::kOpcode:
        if (step == 2) return OnStatus(*parsed);
        break;
      case SChangeWeather::kOpcode:
        if (step == 2) return OnChangeWeather(*parsed);
        break;
      case SChangeHour::kOpcode:
        if (step == 2) return OnChangeHour(*parsed);
        break;
      case SMapSize::kOpcode:
        if (step == 2) return OnMapSize(*parsed);
        break;
      case SUserPosition::kOpcode:
        if (step == 2) return OnUserPosition(*parsed);
        break;
      case SDrawObjects::kOpcode:
        if (step == 4)
          if (auto* p = MapPacketAs<SDrawObjects>(*parsed)) return OnDrawObjects(*p);
        break;
      case SDrawHumanObjects::kOpcode:
        if (step == 4)
          if (auto* p = MapPacketAs<SDrawHumanObjects>(*parsed)) return OnDrawHumans(*p);
        break;
      case SSay::kOpcode:
        if (step == 4)
          if (auto* p = MapPacketAs<SSay>(*parsed)) return OnSay(*p);
        break;
      case SMessage::kOpcode:
        if (step == 4)
          if (auto* p = MapPacketAs<SMessage>(*parsed)) {
            // Only types 8 to 10 open the window; any other type is reported not handled.
            if (p->messageType < kMapMessageFirstWindowType || p->messageType > kMapMessagePlainType) return false;
            // Tabs read as line ends in the window.
            std::vector<uint8_t> text(p->text, p->text + (p->text ? p->length : 0));
            for (uint8_t& c : text)
              if (c == kMapMessageTab) c = kMapMessageReturn;
            // Type 10 opens with style 1, and types 8 and 9 with style 0.
            const uint8_t style = p->messageType == kMapMessagePlainType ? 1 : 0;
            // The window gets a copy of the text, so the packet's own bytes keep their tabs.
            WindowOpener::Current().OpenMessageWindow(style, text.data(), static_cast<uint32_t>(text.size()));
            return true;
          }
        break;
      case SMoveObject::kOpcode:
        if (step == 4)
          if (auto* p = MapPacketAs<SMoveObject>(*parsed)) return OnMoveObject(*p);
        break;
      case SChangeDirection::kOpcode:
        if (step == 4)
          if (auto* p = MapPacketAs<SChangeDirection>(*parsed)) return OnChangeDirection(*p);
        break;
      case SMotion::kOpcode:
        if (step == 4)
          if (auto* p = MapPacketAs<SMotion>(*parsed)) return OnMotion(*p);
        break;
      case SRemoveObjects::kOpcode:
        if (step == 4)
          if (auto* p = MapPacketAs<SRemoveObjects>(*parsed)) return OnRemoveObject(*p);
        break;
      case SEffectLayer::kOpcode:
        if (step == 4)
          if (auto* p = MapPacketAs<SEffectLayer>(*parsed)) return OnEffectLayer(*p);
        break;
      case SDamageEffect::kOpcode:
        if (step == 6)
          if (auto* p = MapPacketAs<SDamageEffect>(*parsed)) return OnDamageEffect(*p);
        break;
      case SStaticObjectState::kOpcode:
        if (step == 6)
          if (auto* p = MapPacketAs<SStaticObjectState>(*parsed)) return OnStaticObjectState(*p);
        break;
      case SSoundEffect::kOpcode:
        if (step == 6) return OnSoundEffect(*parsed);
        break;
      case STransferServer::kOpcode:
        if (step == 8) return OnTransferServer(*parsed);
        break;
      case SBounce::kOpcode:
        if (step == 8)
          if (auto* p = MapPacketAs<SBounce>(*parsed)) {
            // 0x7FFF is the largest length an int16_t holds. The packet is reported handled even
            // when nothing is sent back.
            Socket* link = Socket::GetLink();
            // Only a whole packet goes back.
            if (link && !p->IsTruncated() && p->packet && p->length > 0 && p->length <= 0x7FFF)
              link->SendPacket(p->packet, static_cast<int16_t>(p->length));
            return true;
          }
        break;
      case SSelfLook::kOpcode:
        if (step == 8) return OnSelfLook();
        break;
      case SScreenShot::kOpcode:
        if (step == 10)
          if (auto* p = MapPacketAs<SScreenShot>(*parsed)) {
            WindowOpener::Current().ShowPaperMap(p->picture);
            return true;
          }
        break;
      case SWebBoard::kOpcode:
        if (step == 12) return OnWebBoard(*parsed);
        break;
      default:
        break;
    }
  }
  // Reached when no case answered, including when both views are absent.
  return false;
}
