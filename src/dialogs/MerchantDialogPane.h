#pragma once
// The base of every NPC menu dialog: the speaker from the 0x2F header, the
// link to its menu session, the portrait and the description, the place on
// the screen with the remembered drag offset, the closing, and the answers
// to the server (0x39 and the return button's 0x43).
#include <cstdint>
#include <functional>
#include <string>

#include "core/LObject.h"
#include "dialogs/MerchantMenuReader.h"
#include "display/ImageLib.h"
#include "panes/DialogPane.h"
#include "panes/ScreenDimmer.h"

class MerchantSession;

class MerchantDialogPane : public DialogPane {
 public:
  DECLARE_CLASSINFO()

  // The controls every NPC dialog keeps at fixed indices.
  static constexpr int32_t kPortraitControl = 0;
  static constexpr int32_t kDescriptionControl = 1;
  // The standard buttons of the shared button picture.
  static constexpr int32_t kCloseButton = 3;
  static constexpr int32_t kOkButton = 15;
  static constexpr int32_t kReturnButton = 24;
  static constexpr int32_t kHumanPortraitWidth = 110;
  static constexpr int32_t kHumanPortraitHeight = 84;
  // The screen the dialogs are centred on and kept inside.
  static constexpr int32_t kScreenWidth = 640;
  static constexpr int32_t kScreenHeight = 480;
  // The Preference entries of the drag offset (x, then y).
  static constexpr int32_t kOffsetXEntry = 8;
  static constexpr int32_t kOffsetYEntry = 9;
  // The shade of a dialog's own screen dimmer.
  static constexpr uint8_t kDimmerShade = 5;
  // The text area of a wrapped description, and the measure of its lines:
  // characters a line beside a portrait and without one, pixels a
  // character and a line.
  static constexpr int32_t kTextAreaWidth = 240;
  static constexpr int32_t kTextAreaHeight = 52;
  static constexpr int32_t kLineCharsBesidePortrait = 32;
  static constexpr int32_t kLineChars = 40;
  static constexpr int32_t kCharCell = 12;

  // frameStyle 0: the one picture of "lmerd.txt"; else the standard frame.
  explicit MerchantDialogPane(int32_t frameStyle);
  ~MerchantDialogPane() override;

  bool OnMouseEvent(Event& event) override;
  bool HandlePacket(Event& event) override;
  void Draw() override;

  // Places the dialog centred on the screen, moved by the drag offset, under
  // its session (the back pane without one) and registers it for input.
  virtual void Open();
  virtual void SetPortrait(uint16_t picture);
  virtual void AddDescription(const char* text);
  // Stores the header's speaker, picture and text; false when it is short.
  virtual bool ParseHeader(MerchantMenuReader& r);
  // Every menu packet goes on to the session.
  virtual bool OnMenuPacket(const uint8_t*, uint32_t) { return false; }

  // Closes the whole session; without one, the dialog alone.
  void Close();
  // The return button: the server hears the speaker clicked again.
  void SendNpcClick();
  // Darkens the screen behind the dialog, unless it is dark already; the
  // darkening goes with the dialog.
  void CreateDimmer();
  ScreenDimmer* Dimmer() const { return dimmer_.Get(); }
  static void GetTextAreaSize(int32_t* width, int32_t* height);
  // The size a description takes wrapped at a fixed count of characters a
  // line: fewer beside a portrait.
  void MeasureText(const char* text, int32_t* width, int32_t* height) const;

  void SetSession(MerchantSession* session);
  MerchantSession* GetSession() const;
  void SetSpeaker(uint8_t kind, uint32_t npcId) {
    kind_ = kind;
    npcId_ = npcId;
  }
  bool HasPortrait() const { return npcId_ != 0 || picture_ != 0; }
  void GetPortraitSize(uint16_t picture, int32_t* width, int32_t* height) const;
  // Draws the speaking human found on the map into the portrait; false when
  // the speaker is no human on the map.
  bool DrawHumanPortrait();

  uint8_t Kind() const { return kind_; }
  uint32_t NpcId() const { return npcId_; }
  int32_t FrameStyle() const { return frameStyle_; }
  uint16_t Picture() const { return picture_; }
  const std::string& Text() const { return text_; }
  bool PortraitReady() const { return portraitReady_; }
  const HumanAppearance& Appearance() const { return appearance_; }

 protected:
  // The portrait's place: size centred in seller.
  Rect PortraitRect(const Rect& seller, int32_t width, int32_t height) const;
  // Adds the portrait control at r: the creature's frame, or for a human
  // speaker a picture control with the human's figure.
  void AddPortraitControl(uint16_t picture, const Rect& r);

  uint16_t menuId_ = 0;

 private:
  LiveRef<MerchantSession> session_;
  LiveRef<ScreenDimmer> dimmer_;
  uint8_t kind_ = 0;
  uint32_t npcId_ = 0;
  int32_t frameStyle_ = 0;
  uint16_t picture_ = 0;
  std::string text_;
  HumanAppearance appearance_{};
  bool portraitReady_ = false;
  bool closed_ = false;
};

// How a speaking human's look is found on the map: installed by the
// application (the dialogs stand above the map view and may not ask it);
// without one no human is found.
namespace merchant_portrait {
using HumanLookup = std::function<bool(uint32_t npcId, HumanAppearance* out)>;
void SetHumanLookup(HumanLookup lookup);
bool FindHuman(uint32_t npcId, HumanAppearance* out);
}  // namespace merchant_portrait

// The client answers of the NPC menus, sent on the link; false without one.
namespace merchant_reply {
bool SendEntry(uint8_t kind, uint32_t npcId, uint16_t entryId);
bool SendEntryWithArgument(uint8_t kind, uint32_t npcId, uint16_t entryId, const std::string& argument);
bool SendNpcClick(uint32_t npcId);
// The item, spell and skill lists' forms, after the menu id: the name
// (str8); the slot, or for a priced slot list 1, slot, 1; 1, id, count.
bool SendName(uint8_t kind, uint32_t npcId, uint16_t menuId, const std::string& name);
bool SendSlot(uint8_t kind, uint32_t npcId, uint16_t menuId, uint8_t slot, bool priced);
bool SendIdCount(uint8_t kind, uint32_t npcId, uint16_t menuId, uint32_t id, uint8_t count);
// The argumented text question's form, after the menu id: the question's
// argument (str8), then the typed text (str8), each cut to 255 bytes at a
// character boundary. The plain question's answer is SendEntryWithArgument
// with the typed text.
bool SendTypedTextWithArgument(uint8_t kind, uint32_t npcId, uint16_t menuId, const std::string& argument,
                               const std::string& text);
// The face menu's form: hair, gender code, colour.
bool SendFace(uint8_t kind, uint32_t npcId, uint8_t hair, uint8_t genderCode, uint8_t colour);
}  // namespace merchant_reply

// The rectangle of a one-picture menu: the back picture centred across the
// screen, moved by the drag offset.
Rect GetNpcMenuDialogRect();
// The rectangle of a text question: one row of the stacked pictures, 20 from
// the top, moved by the drag offset.
Rect GetTextInputMenuRect();
// The default rectangle of an NPC dialog, moved by the drag offset.
Rect GetNpcDialogDefaultRect();
