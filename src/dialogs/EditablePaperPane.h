#pragma once
// The paper: a sheet of lined paper in a frame showing a text the server
// sends, a letter, a notice or a sign. Server 0x1B opens a writable paper
// whose text goes back (client 0x23) when the player closes it; 0x35 opens
// a read-only one, whose text may stand as one centred line. Escape or a
// right press closes it. Every packet opens a paper of its own.
//
// The frame pieces and the ruled background come from "Line001.epf", nine
// frames a style; they are kept in caches shared by every paper.
#include <cstdint>
#include <string>

#include "display/GrafPort.h"
#include "panes/DialogPane.h"

// A paper packet read whole. The text is at most kMaxText bytes, cut at a
// character and at its first NUL; tabs still stand for line breaks.
struct PaperRequest {
  static constexpr size_t kMaxText = 8707;
  int32_t mode = 0;  // 0 writable (0x1B), 1 read-only (0x35)
  int8_t paperId = 0;
  int16_t style = 0;
  int8_t columns = 0;
  int8_t rows = 0;
  bool centred = false;
  std::string text;
};

// Reads a whole server packet (opcode first) by the mode's layout; false,
// with out untouched, for a packet of another opcode or one that ends
// before its text does.
bool ReadPaperPacket(const uint8_t* payload, uint32_t length, int32_t mode, PaperRequest* out);

class EditablePaperPane : public DialogPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kWritable = 0;
  static constexpr int32_t kReadOnly = 1;
  static constexpr int32_t kCancelControl = 0;
  static constexpr int32_t kTextControl = 1;
  // What goes back: at most this many bytes of the text, whole characters.
  static constexpr int32_t kMaxAnswer = 8000;
  static constexpr int32_t kPiece = 16;
  static constexpr int32_t kCacheSets = 10;
  static constexpr int32_t kFirstFrame = 54;
  static constexpr int32_t kFramesPerStyle = 9;
  static constexpr const char* kImage = "Line001.epf";
  static constexpr int32_t kTextColour = 31;
  static constexpr int32_t kTextBack = 255;
  static constexpr int32_t kCharWidth = 6;

  // The whole server packet (opcode first) and the mode: 0 for 0x1B, 1 for
  // 0x35. Builds, places and shows the paper; a packet that cannot be read
  // opens nothing (the paper is thrown away at once).
  EditablePaperPane(const uint8_t* payload, uint32_t length, int32_t mode);
  ~EditablePaperPane() override;

  // Builds the controls over the text (tabs become line breaks), attaches
  // the paper centred on the screen under the game screen and registers it.
  virtual void SetText(const char* text);
  // Client 0x23 with the paper id and the text, line breaks sent as tabs.
  void SendText();
  void Close();

  void OnControlEvent(int32_t index, int32_t code) override;
  void Draw() override;
  void DrawFrame() override;
  void DrawFramePieces() override;

  int32_t Mode() const { return mode_; }
  int8_t PaperId() const { return paperId_; }
  int16_t Style() const { return style_; }
  bool IsCentred() const { return centred_; }
  bool IsClosed() const { return closed_; }
  // The paper's size from its columns and rows (negative ones count as 0).
  int32_t Width() const;
  int32_t Height() const;

  // The shared caches: the key of a set (style + 1, 0 empty) and the set
  // the next miss fills.
  static int16_t FramePieceKey(int32_t set);
  static int16_t LinePictureKey(int32_t set);
  static int32_t NextFramePieceSet();
  static int32_t NextLinePictureSet();
  // Empties both caches (their pictures point into the main archive, which
  // may close: tests and shutdown).
  static void ForgetPictures();

 private:
  const PixMap* LinePicture();
  const PixMap* FramePieces();

  int16_t style_ = 0;
  int8_t columns_ = 0;
  int8_t rows_ = 0;
  int8_t paperId_ = 0;
  int32_t mode_ = kWritable;
  bool centred_ = false;
  bool closed_ = false;
};
