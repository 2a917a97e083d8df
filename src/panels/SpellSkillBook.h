#pragma once
// The spell book and the skill book: the dialogs in which the player writes
// the lines the character says when casting a spell (up to ten) or using a
// skill (one). A right click on a spell or skill slot opens one; OK writes
// the lines into "SpellBook.cfg" or "SkillBook.cfg" of the adventure folder
// under the base name (the name without its level suffix), Cancel writes
// nothing. Both books share one layout ("lssbook.txt"): a top picture, one
// middle row per line and a bottom picture, stacked so that the book's
// bottom edge stands at y 316, centred on x 320.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "display/GrafPort.h"
#include "panels/CastLineBook.h"
#include "panes/DialogPane.h"

// The shared layout, read once for the run on the first book opened. The
// OK and Cancel places are kept below the top and the first row, the text
// place below the top, as their pictures stand.
struct BookLayout {
  PixMap top, middle, bottom;
  int32_t topHeight = 0;
  int32_t rowHeight = 0;
  int32_t bottomHeight = 0;
  int32_t width = 0;
  Rect ok, cancel, text, icon, name, level;
};
const BookLayout& LoadBookLayout();
// Forgets the layout: its pictures belong to the image library, which a new
// data set replaces (tests, shutdown).
void ForgetBookLayout();

// The level text of a spell's or skill's whole name: what follows the first
// ":" without the name's last byte (the suffix's closing parenthesis), at
// most 31 bytes; empty without a ":".
std::string BookLevelText(const char* name);

// What both books share: the picture, the controls and the file.
class CastLineBookDialog : public DialogPane {
 public:
  DECLARE_CLASSINFO()

  enum Control { kOk = 0, kCancel = 1, kName = 2, kLevel = 3, kFirstLine = 4 };
  static constexpr int32_t kOkButton = 15;
  static constexpr int32_t kCancelButton = 21;
  static constexpr int32_t kBottomEdge = 316;
  static constexpr int32_t kCentreX = 320;
  static constexpr int32_t kLevelCap = 31;
  // Spell and skill names: 127 bytes of text.
  static constexpr int32_t kNameCap = 127;
  static constexpr int32_t kTextColour = 20;
  static constexpr int32_t kBackColour = 255;

  void Draw() override;
  void OnControlEvent(int32_t index, int32_t code) override;

  const std::string& GetBaseName() const { return baseName_; }
  const std::string& GetLevelText() const { return level_; }
  // The lines as loaded, or as taken from the edits on OK.
  const std::vector<std::string>& GetCastLines() const { return castLines_; }
  int32_t GetLineCount() const { return lineCount_; }
  uint16_t GetIcon() const { return icon_; }
  // Whether OK's write succeeded (false until OK).
  bool Saved() const { return saved_; }

 protected:
  // lineCount edits (the form's lines at most) over a book of as many rows.
  CastLineBookDialog(const char* title, const cast_lines::BookForm& form, int32_t iconKind, uint16_t icon,
                     const char* name, int32_t lineCount);

 private:
  void Build();
  void Close();

  const cast_lines::BookForm& form_;
  int32_t iconKind_;
  uint16_t icon_;
  int32_t lineCount_;
  std::string baseName_;
  std::string level_;
  std::vector<std::string> castLines_;
  bool saved_ = false;
  bool closed_ = false;
};

class SpellbookDialog : public CastLineBookDialog {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kMaxLines = 10;

  // The slot, the kind and the prompt are not used; a count above 10
  // shows 10 lines.
  SpellbookDialog(uint8_t slot, uint16_t icon, uint8_t kind, const char* name, const char* prompt,
                  uint8_t castLineCount);
};

class SkillbookDialog : public CastLineBookDialog {
 public:
  DECLARE_CLASSINFO()

  // The slot is not used.
  SkillbookDialog(uint8_t slot, uint16_t icon, const char* name);
};
