#pragma once
// The record of deeds as a list: the entries, the reader of the deeds list
// that the look packets carry, and the list pane that draws each entry as
// an icon and a coloured line.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "display/GrafPort.h"
#include "panes/ListPane.h"

// One deed: which of the eight icons, the palette colour of its line, the
// key the event conditions ask for (never shown) and the line shown.
struct DeedEntry {
  static constexpr uint32_t kIcons = 8;
  // What one entry can hold; longer wire texts are cut on a character
  // boundary.
  static constexpr size_t kKeyBytes = 69;
  static constexpr size_t kLineBytes = 68;

  uint32_t icon = 0;  // 0 to 7
  uint32_t colour = 0;
  std::string key;
  // Ends with a carriage return: the wire reader appends it, the own-look
  // record keeps its own.
  std::string line;
};

// The deeds list on the wire: u8 count, then per entry u8 icon, u8 colour,
// u8 key length and the key, u8 line length and the line. Returns the bytes
// read (1 for an empty list); 0 when the count promises more entries than
// the data holds, and then nothing is read into out. Icons past 7 become 7.
size_t ReadDeedList(const uint8_t* data, size_t length, std::vector<DeedEntry>* out);

// A deed that the own-look packet keeps as a fixed record (key and line
// zero-terminated in 70 bytes, the line with its carriage return).
DeedEntry DeedFromRecord(uint32_t icon, uint32_t colour, const uint8_t* key, const uint8_t* line, size_t fieldBytes);

class QorvinListPane : public ListPane {
 public:
  DECLARE_CLASSINFO()
  static constexpr int16_t kRowWidth = 284;
  static constexpr int16_t kRowHeight = 20;
  // The line starts this far right of the row's left edge, past the icon.
  static constexpr int32_t kTextIndent = 28;

  // The icons are frames 0 to 7 of the GUI image iconImage.
  explicit QorvinListPane(const std::string& iconImage);
  ~QorvinListPane() override;

  // Replaces the whole list.
  void SetEntries(std::vector<DeedEntry> entries);
  const std::vector<DeedEntry>& Entries() const { return entries_; }
  // Whether an entry's key equals key byte for byte.
  bool HasKey(std::string_view key) const;
  const PixMap& Icon(uint32_t i) const { return icons_[i < DeedEntry::kIcons ? i : DeedEntry::kIcons - 1]; }

  void DrawItem(int32_t index, void* item, const Rect& rect) override;

 private:
  std::vector<DeedEntry> entries_;
  std::array<PixMap, DeedEntry::kIcons> icons_{};
};
