#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ZA_Object;
class pck_writer;

// The local server's side of an NPC menu: a menu goes to the client as
// server packet 0x2F (a header naming the speaker and a title, then the
// body of its type) and the player's answer comes back as client packet
// 0x39, which reaches the menu the server sent last (ZA_MerchantMenus).
//
// The menu keeps copies of the speaker's kind, id and picture, never the
// object: a reply may arrive after the speaker was deleted, so whoever
// needs the object looks it up again by id.
class ZA_MerchantMenu {
 public:
  // Menu types: the client's dialog for the menu.
  static constexpr uint8_t kTextMenu = 0;
  static constexpr uint8_t kTextMenuWithPrompt = 1;
  static constexpr uint8_t kTextInput = 2;
  static constexpr uint8_t kTextInputWithPrompt = 3;
  static constexpr uint8_t kGoodsMenu = 4;
  static constexpr uint8_t kSpellOffer = 6;
  // Speaker kinds.
  static constexpr uint8_t kHumanSpeaker = 254;
  static constexpr uint8_t kOtherSpeaker = 0;
  // The client keeps at most this much of a title.
  static constexpr size_t kMaxTitleBytes = 1023;
  static constexpr uint32_t kHeaderBytes = 17;

  ZA_MerchantMenu(uint8_t type, const ZA_Object* speaker, const char* title);
  virtual ~ZA_MerchantMenu() = default;
  ZA_MerchantMenu(const ZA_MerchantMenu&) = delete;
  ZA_MerchantMenu& operator=(const ZA_MerchantMenu&) = delete;

  // The body after the title; returns the bytes written.
  virtual uint32_t WriteBody(pck_writer& out) const;
  // The reply bytes after the 0x39 header and the answer id; returns the
  // bytes it read.
  virtual uint32_t HandleReply(const uint8_t* reply, uint32_t length, int16_t answer);

  // Kind, id and picture are read from the object now; none clears them.
  void SetSpeaker(const ZA_Object* speaker);
  // The same speaker as another menu's.
  void CopySpeaker(const ZA_MerchantMenu& other);
  // None gives an empty title; a longer one is cut at kMaxTitleBytes on a
  // character boundary.
  void SetTitle(const char* title);
  void SetTitle(std::string_view title);

  // Server packet 0x2F of this menu.
  std::vector<uint8_t> BuildPacket() const;
  // Builds it and delivers it to the client.
  void Send() const;

  uint8_t GetType() const { return type_; }
  uint8_t GetSpeakerKind() const { return speakerKind_; }
  uint32_t GetSpeakerId() const { return speakerId_; }
  uint16_t GetSpeakerPicture() const { return speakerPicture_; }
  const std::string& GetTitle() const { return title_; }
  // The speaker looked up again among the registered objects: null when the
  // menu has none or it is gone.
  ZA_Object* FindSpeaker() const;

 protected:
  void SetType(uint8_t type) { type_ = type; }
  // The bytes of text that fit a length field of maxBytes, cut on a
  // character boundary.
  static std::string_view FitText(std::string_view text, size_t maxBytes);

 private:
  uint8_t type_;
  uint8_t speakerKind_ = kOtherSpeaker;
  uint32_t speakerId_ = 0;
  uint16_t speakerPicture_ = 0;
  std::string title_;
};
