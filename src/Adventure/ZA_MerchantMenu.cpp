// The merchant menu base: the speaker's copied identity, the title, and
// server packet 0x2F built from them and the body of the menu's type.
#include "Adventure/ZA_MerchantMenu.h"

#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_Object.h"
#include "Adventure/ZA_ServerServices.h"
#include "link/DeliverServerPacket.h"
#include "link/LinkLog.h"
#include "packet/Opcodes.h"
#include "packet/pck_writer.h"
#include "platform/CodePage.h"

namespace {

// What one server packet may hold; a menu that would not fit is not sent.
constexpr uint32_t kMerchantMenuMaxPacketBytes = 0xFFFF;

}  // namespace

// The speaker and title are taken here, but the body is written only by BuildPacket, through the
// type's WriteBody.
ZA_MerchantMenu::ZA_MerchantMenu(uint8_t type, const ZA_Object* speaker, const char* title) : type_(type) {
  SetSpeaker(speaker);
  SetTitle(title);
}

// The base menu has no body: it writes nothing and reports 0 bytes.
uint32_t ZA_MerchantMenu::WriteBody(pck_writer&) const { return 0; }

uint32_t ZA_MerchantMenu::HandleReply(const uint8_t*, uint32_t, int16_t) { return 0; }

void ZA_MerchantMenu::SetSpeaker(const ZA_Object* speaker) {
  if (!speaker) {
    speakerKind_ = kOtherSpeaker;
    speakerId_ = 0;
    speakerPicture_ = 0;
    return;
  }
  // Only a human speaker is marked 254; any other object, and no speaker at all, gives 0.
  speakerKind_ = dynamic_cast<const ZA_HumanObject*>(speaker) ? kHumanSpeaker : kOtherSpeaker;
  speakerId_ = speaker->GetId();
  speakerPicture_ = static_cast<uint16_t>(speaker->GetSpriteNumber());
}

void ZA_MerchantMenu::CopySpeaker(const ZA_MerchantMenu& other) {
  speakerKind_ = other.speakerKind_;
  speakerId_ = other.speakerId_;
  speakerPicture_ = other.speakerPicture_;
}

void ZA_MerchantMenu::SetTitle(const char* title) { SetTitle(std::string_view(title ? title : "")); }

void ZA_MerchantMenu::SetTitle(std::string_view title) { title_ = plat::CutText(title, kMaxTitleBytes); }

ZA_Object* ZA_MerchantMenu::FindSpeaker() const {
  ZA_ServerServices* services = ZA_ServerServices::Get();
  // An id of 0 stands for no speaker and is never looked up; without the services there is no
  // lookup either, and the result is null.
  return speakerId_ != 0 && services ? services->FindObject(speakerId_) : nullptr;
}

std::string_view ZA_MerchantMenu::FitText(std::string_view text, size_t maxBytes) {
  return plat::CutText(text, maxBytes);
}

std::vector<uint8_t> ZA_MerchantMenu::BuildPacket() const {
  std::vector<uint8_t> packet;
  // The writer is capped at 0xFFFF bytes, so a header, title and body that run past that make it
  // fail instead of growing.
  pck_writer out(packet, kMerchantMenuMaxPacketBytes);
  out.PutU8(ServerOp::MerchantMenu);
  out.PutU8(type_);
  out.PutU8(speakerKind_);
  out.PutU32(speakerId_);
  out.PutU8(0);
  out.PutU16(speakerPicture_);
  out.PutU8(0);
  out.PutU32(0);
  // The header is 1+1+1+4+1+2+1+4+2 = 17 bytes, matching kHeaderBytes; a title cut to 1023 bytes
  // always fits this 16-bit length.
  out.PutU16(static_cast<uint16_t>(title_.size()));
  out.PutBytes(title_.data(), title_.size());
  // The body's byte count is not used here; an overflow is caught through Failed instead.
  WriteBody(out);
  // A failed write empties the whole packet, so a cut-off menu is never delivered, and Send logs
  // the empty packet instead.
  if (out.Failed()) packet.clear();
  return packet;
}

void ZA_MerchantMenu::Send() const {
  const std::vector<uint8_t> packet = BuildPacket();
  if (packet.empty()) {
    LinkLog("merchant menu of type %u does not fit one packet; not sent", static_cast<unsigned>(type_));
    return;
  }
  DeliverServerPacket(packet.data(), static_cast<uint32_t>(packet.size()));
}
