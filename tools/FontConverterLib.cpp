/*
 * Reads PCF bitmap fonts and turns them into the glyph map that the font file writer takes.
 * ReadPcf walks the table directory, then the metrics, bitmap and encoding tables, and reads the
 * accelerator table when there is one. It leaves each glyph as rows of bits, most significant bit
 * first, keyed by its two encoding bytes. AddGlyphs sets those glyphs into 12-row cells as 16-bit
 * row masks, and GiveLeading keeps the bottom row of double-byte glyphs clear. SampleGlyphs puts
 * the two fonts together, using built-in boxes when the Latin font cannot be read, and
 * BuildSampleFont hands the result to BuildFontFile.
 */
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdio>

#include "FontConverter.h"

namespace fontconv {

namespace {

// Table types in the directory; each is a single bit, which is why tables are stored by their type
// value below.
constexpr uint32_t kTableAccelerators = 2, kTableMetrics = 4, kTableBitmaps = 8, kTableEncodings = 32;
// Format word flags: bit 2 means big-endian integers, bit 3 means the most significant bit comes
// first, and 0x100 means byte-sized metrics. The format's low two bits choose the row padding and
// bits 4 and 5 the scan unit.
constexpr uint32_t kByteMsb = 1u << 2, kBitMsb = 1u << 3, kCompressedMetrics = 0x100;
// Glyph cells are 12 rows tall, and a row is a uint16_t mask, so a glyph is at most 16 columns
// wide.
constexpr int32_t kCell = 12, kMaxColumns = 16;

// A bounded reader of one table: integers in the table's byte order.
class Reader {
 public:
  // The window is [off, off + size). Every read past its end returns 0 and clears ok_ for good, so
  // callers can check Ok() once after a run of reads.
  Reader(const std::vector<uint8_t>& d, size_t off, size_t size) : d_(&d), p_(off), end_(off + size) {}
  bool Ok() const { return ok_; }
  size_t Pos() const { return p_; }
  void SetBigEndian(bool big) { big_ = big; }
  uint32_t U32Le() { return Take(4, false); }
  uint32_t U32() { return Take(4, big_); }
  uint32_t U16() { return Take(2, big_); }
  uint32_t U8() { return Take(1, false); }
  void Skip(size_t n) {
    // Compared as a difference so that p_ + n can never overflow.
    if (n > end_ - p_) ok_ = false;
    else p_ += n;
  }

 private:
  uint32_t Take(size_t n, bool big) {
    if (!ok_ || n > end_ - p_) {
      ok_ = false;
      return 0;
    }
    uint32_t v = 0;
    // Byte i is taken from the front when little-endian and from the back when big-endian: bytes
    // 12 34 read big-endian give 0x1234.
    for (size_t i = 0; i < n; ++i) v |= uint32_t{(*d_)[p_ + (big ? n - 1 - i : i)]} << (8 * i);
    p_ += n;
    return v;
  }
  const std::vector<uint8_t>* d_;
  size_t p_, end_;
  bool big_ = false, ok_ = true;
};

struct Table {
  uint32_t format = 0, size = 0, offset = 0;
  bool present = false;
};

// Sign-extends the low 16 bits, so 0xFFFE gives -2.
int32_t S16(uint32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }

// Mirrors the bit order by swapping nibbles, then bit pairs, then single bits, so 0x01 becomes
// 0x80.
uint8_t Reverse(uint8_t b) {
  b = static_cast<uint8_t>((b & 0xF0) >> 4 | (b & 0x0F) << 4);
  b = static_cast<uint8_t>((b & 0xCC) >> 2 | (b & 0x33) << 2);
  return static_cast<uint8_t>((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

}  // namespace

bool PcfGlyph::Ink(int32_t x, int32_t y) const {
  // Any point outside the glyph's box has no ink, including every point of a glyph cleared to zero
  // width.
  if (x < 0 || y < 0 || x >= rightBearing - leftBearing || y >= ascent + descent) return false;
  return rows[static_cast<size_t>(y) * rowBytes + x / 8] & (0x80 >> (x % 8));
}

bool ReadPcf(const std::vector<uint8_t>& d, PcfFont* out, std::string* error) {
  auto fail = [error](const char* why) {
    if (error) *error = why;
    return false;
  };
  // The magic is the byte 1 followed by "fcp", and after it comes a little-endian table count.
  if (d.size() < 8 || d[0] != 1 || d[1] != 'f' || d[2] != 'c' || d[3] != 'p') return fail("not a PCF font");
  Reader head(d, 4, d.size() - 4);
  const uint32_t count = head.U32Le();
  if (count > 64) return fail("too many tables");
  // Stored by type value. Only single-bit types of at most 256 are kept, so the index stays in
  // range; other types are ignored, and a repeated type keeps its last entry.
  Table tables[512] = {};
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t type = head.U32Le(), format = head.U32Le(), size = head.U32Le(), offset = head.U32Le();
    if (!head.Ok()) return fail("table directory cut short");
    // The offset is checked first, so d.size() - offset below cannot wrap.
    if (offset > d.size()) return fail("table outside the file");
    // Writers round the last table's size up past the end of the file.
    const uint32_t kept = static_cast<uint32_t>(std::min<size_t>(size, d.size() - offset));
    for (uint32_t bit = 0; bit < 9; ++bit)
      if (type == (1u << bit)) tables[type] = Table{format, kept, offset, true};
  }
  // Each table starts with its own little-endian format word, and that word's byte-order bit
  // decides how every later integer in the table is read. A table that is not present has size 0,
  // so reading from it fails.
  auto open = [&](uint32_t type, Reader* r) {
    const Table& t = tables[type];
    *r = Reader(d, t.offset, t.size);
    const uint32_t format = r->U32Le();
    r->SetBigEndian(format & kByteMsb);
    return format;
  };
  if (!tables[kTableMetrics].present || !tables[kTableBitmaps].present || !tables[kTableEncodings].present)
    return fail("a metrics, bitmap or encoding table is missing");

  Reader r(d, 0, 0);
  std::vector<PcfGlyph> glyphs;
  const uint32_t mformat = open(kTableMetrics, &r);
  // With compressed metrics the glyph count is 16 bits; otherwise it is 32.
  const uint32_t mcount = (mformat & kCompressedMetrics) ? r.U16() : r.U32();
  if (mcount > 65536) return fail("too many glyphs");
  for (uint32_t i = 0; i < mcount && r.Ok(); ++i) {
    PcfGlyph g;
    if (mformat & kCompressedMetrics) {
      // Each compressed metric is one byte biased by 0x80: 0x82 gives 2 and 0x7E gives -2.
      g.leftBearing = static_cast<int32_t>(r.U8()) - 0x80;
      g.rightBearing = static_cast<int32_t>(r.U8()) - 0x80;
      g.advance = static_cast<int32_t>(r.U8()) - 0x80;
      g.ascent = static_cast<int32_t>(r.U8()) - 0x80;
      g.descent = static_cast<int32_t>(r.U8()) - 0x80;
    } else {
      g.leftBearing = S16(r.U16());
      g.rightBearing = S16(r.U16());
      g.advance = S16(r.U16());
      g.ascent = S16(r.U16());
      g.descent = S16(r.U16());
      // Uncompressed metrics have a sixth 16-bit field, which is skipped.
      r.U16();
    }
    glyphs.push_back(g);
  }
  if (!r.Ok()) return fail("metrics cut short");

  const uint32_t bformat = open(kTableBitmaps, &r);
  const uint32_t bcount = r.U32();
  // Bitmaps are numbered the same way as metrics, so glyphs[i] gets bitmap i.
  if (bcount != mcount) return fail("bitmap and metrics counts differ");
  std::vector<uint32_t> offsets(bcount);
  for (auto& o : offsets) o = r.U32();
  // One data size for each padding choice (1, 2, 4 or 8 bytes); bformat & 3 picks the one that
  // applies.
  uint32_t sizes[4];
  for (auto& s : sizes) s = r.U32();
  if (!r.Ok()) return fail("bitmap table cut short");
  const size_t dataStart = r.Pos();
  const uint32_t pad = 1u << (bformat & 3);
  const uint32_t dataSize = sizes[bformat & 3];
  const Table& bt = tables[kTableBitmaps];
  // Both the start of the data and its length are measured inside the bitmap table, so no glyph
  // read can leave it.
  if (dataStart - bt.offset > bt.size || dataSize > bt.size - (dataStart - bt.offset)) return fail("bitmaps cut short");
  const uint32_t unit = 1u << ((bformat >> 4) & 3);
  // When the unit is wider than a byte and the byte order disagrees with the bit order, each unit
  // is byte-reversed. Bytes stored least significant bit first are then mirrored, so Ink always
  // reads bit 7 as column 0.
  const bool swapUnits = unit > 1 && ((bformat & kByteMsb) != 0) != ((bformat & kBitMsb) != 0);
  for (uint32_t i = 0; i < bcount; ++i) {
    PcfGlyph& g = glyphs[i];
    const int32_t w = g.rightBearing - g.leftBearing, h = g.ascent + g.descent;
    // Empty glyphs and glyphs wider or taller than 256 keep their metrics but get zero width and
    // no rows.
    if (w <= 0 || h <= 0 || w > 256 || h > 256) {
      g.rows.clear();
      g.rightBearing = g.leftBearing;
      continue;
    }
    // The width is rounded up to whole padding units: w = 6 with pad 4 gives (6 + 31) / 32 * 4 = 4
    // bytes per row.
    const uint32_t stride = ((static_cast<uint32_t>(w) + 8 * pad - 1) / (8 * pad)) * pad;
    // Offsets count from the start of the bitmap data; the product is taken in 64 bits so a large
    // stride times height cannot wrap.
    if (offsets[i] > dataSize || uint64_t{stride} * h > dataSize - offsets[i]) return fail("a glyph's bits lie outside");
    g.rowBytes = static_cast<int32_t>(stride);
    g.rows.assign(d.begin() + static_cast<ptrdiff_t>(dataStart + offsets[i]),
                  d.begin() + static_cast<ptrdiff_t>(dataStart + offsets[i] + size_t{stride} * h));
    if (swapUnits)
      for (size_t k = 0; k + unit <= g.rows.size(); k += unit) std::reverse(g.rows.begin() + k, g.rows.begin() + k + unit);
    if (!(bformat & kBitMsb))
      for (auto& b : g.rows) b = Reverse(b);
  }

  open(kTableEncodings, &r);
  // The ranges for the second byte come before those for the first. A single-byte font has min1 =
  // max1 = 0, so its encodings are just the second byte.
  const int32_t min2 = S16(r.U16()), max2 = S16(r.U16()), min1 = S16(r.U16()), max1 = S16(r.U16());
  r.U16();  // default character
  if (!r.Ok() || min2 < 0 || max2 > 255 || min1 < 0 || max1 > 255 || min2 > max2 || min1 > max1)
    return fail("bad encoding table");
  for (int32_t b1 = min1; b1 <= max1; ++b1)
    for (int32_t b2 = min2; b2 <= max2; ++b2) {
      const uint32_t index = r.U16();
      if (!r.Ok()) return fail("encoding table cut short");
      // 0xFFFF marks an encoding with no glyph; an index past the glyph count is skipped in the
      // same way.
      if (index == 0xFFFF || index >= glyphs.size()) continue;
      // The glyph is copied, so several encodings can share one bitmap.
      out->glyphs[static_cast<uint32_t>(b1 << 8 | b2)] = glyphs[index];
    }

  // Line metrics start as the largest glyph ascent and descent; plausible accelerator values
  // replace them.
  out->ascent = out->descent = 0;
  for (const PcfGlyph& g : glyphs) {
    out->ascent = std::max(out->ascent, g.ascent);
    out->descent = std::max(out->descent, g.descent);
  }
  if (tables[kTableAccelerators].present) {
    open(kTableAccelerators, &r);
    // Skips eight bytes after the format word to reach the font's ascent and descent words.
    r.Skip(8);
    const int32_t ascent = static_cast<int32_t>(r.U32()), descent = static_cast<int32_t>(r.U32());
    if (r.Ok() && ascent > 0 && ascent < 256 && descent >= 0 && descent < 256) {
      out->ascent = ascent;
      out->descent = descent;
    }
  }
  return true;
}

bool LoadPcfFile(const std::string& path, PcfFont* out, std::string* error) {
  // zlib's gz reader also passes plain files through unchanged, so one path handles both .pcf and
  // .pcf.gz.
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) {
    if (error) *error = "cannot open " + path;
    return false;
  }
  std::vector<uint8_t> data;
  uint8_t buf[65536];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0) {
    data.insert(data.end(), buf, buf + n);
    // Stops reading past 64 MiB; the check below then turns that into a failure.
    if (data.size() > (64u << 20)) break;
  }
  gzclose(f);
  if (n < 0 || data.size() > (64u << 20)) {
    if (error) *error = "cannot read " + path;
    return false;
  }
  return ReadPcf(data, out, error);
}

void AddGlyphs(const PcfFont& font, const std::function<int32_t(uint32_t)>& map, int32_t advance,
               std::map<uint16_t, qvfmt::FontGlyph>* out) {
  // The font's own line is centred in the 12-pixel cell.
  const int32_t baseline = font.ascent + (kCell - (font.ascent + font.descent)) / 2;
  for (const auto& [encoding, g] : font.glyphs) {
    const int32_t code = map(encoding);
    // Codes must fit in a uint16_t; -1 and anything above 65534 are skipped.
    if (code < 0 || code > 65534) continue;
    qvfmt::FontGlyph glyph;
    glyph.advance = static_cast<uint8_t>(advance);
    glyph.rows.assign(kCell, 0);
    // Glyphs with an advance of 8 or less may only use the first 8 columns.
    const int32_t maxColumns = advance <= 8 ? 8 : kMaxColumns;
    for (int32_t y = 0; y < g.ascent + g.descent; ++y) {
      // The glyph's top row sits ascent rows above the baseline. With ascent 10 and descent 2 the
      // baseline is row 10, so a glyph with ascent 7 starts at row 3.
      const int32_t row = baseline - g.ascent + y;
      if (row < 0 || row >= kCell) continue;
      for (int32_t x = 0; x < g.rightBearing - g.leftBearing; ++x) {
        // The left bearing moves the glyph across the cell; ink at negative columns or past
        // maxColumns is clipped.
        const int32_t column = g.leftBearing + x;
        if (column >= 0 && column < maxColumns && g.Ink(x, y))
          glyph.rows[static_cast<size_t>(row)] |= static_cast<uint16_t>(0x8000 >> column);
      }
    }
    (*out)[static_cast<uint16_t>(code)] = glyph;
  }
}

void GiveLeading(qvfmt::FontGlyph* glyph) {
  std::vector<uint16_t>& rows = glyph->rows;
  // Only full 12-row glyphs whose bottom row has ink are changed.
  if (rows.size() != static_cast<size_t>(kCell) || rows.back() == 0) return;
  // A free top row lets the whole glyph move up one row; a blank row is appended to keep 12 rows.
  if (rows.front() == 0) {
    rows.erase(rows.begin());
    rows.push_back(0);
    return;
  }
  // The pair that differs in the fewest pixels loses least when merged.
  size_t best = 0;
  // Starts above the largest possible difference, so the first pair is always a candidate; on a
  // tie the higher pair is kept.
  int fewest = kMaxColumns + 1;
  for (size_t r = 0; r + 1 < rows.size(); ++r) {
    const int differ = std::popcount(static_cast<unsigned>(rows[r] ^ rows[r + 1]));
    if (differ < fewest) fewest = differ, best = r;
  }
  // The pair is OR-ed into one row, and a blank row is appended, so the glyph still has 12 rows
  // and an empty bottom row.
  rows[best] |= rows[best + 1];
  rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(best) + 1);
  rows.push_back(0);
}

std::map<uint16_t, qvfmt::FontGlyph> BuiltInGlyphs() {
  std::map<uint16_t, qvfmt::FontGlyph> glyphs;
  glyphs[' '] = {6, {}};
  for (uint16_t c = 0x21; c < 0x7F; ++c) {
    qvfmt::FontGlyph g{6, std::vector<uint16_t>(12, 0)};
    // Rows 2 and 9 set columns 1 to 4 (0x7800), and rows 3 to 8 set columns 1 and 4 (0x4800),
    // making a hollow 4-by-8 box.
    g.rows[2] = g.rows[9] = 0x7800;
    for (int y = 3; y < 9; ++y) g.rows[static_cast<size_t>(y)] = 0x4800;
    glyphs[c] = g;
  }
  return glyphs;
}

std::map<uint16_t, qvfmt::FontGlyph> SampleGlyphs(const std::string& latinPath, const std::string& hangulPath,
                                                  std::string* note) {
  std::map<uint16_t, qvfmt::FontGlyph> glyphs;
  std::string error;
  PcfFont latin;
  if (LoadPcfFile(latinPath, &latin, &error)) {
    // Printable ASCII keeps its own code with a fixed advance of 6; every other encoding in the
    // Latin font is dropped.
    AddGlyphs(latin, [](uint32_t e) { return e >= 0x20 && e < 0x7F ? static_cast<int32_t>(e) : -1; }, 6, &glyphs);
    if (note) *note += "ASCII from " + latinPath + "; ";
  } else {
    // Runs only while glyphs is still empty, so the built-in boxes stand for the whole single-byte
    // range.
    glyphs = BuiltInGlyphs();
    if (note) *note += "built-in ASCII boxes (" + error + "); ";
  }
  PcfFont hangul;
  // error is reused, so a failed Hangul load reports its own reason.
  if (LoadPcfFile(hangulPath, &hangul, &error)) {
    // KS X 1001 in its 7-bit form: the code page's bytes have bit 7 set.
    AddGlyphs(hangul,
              [](uint32_t e) {
                // A two-byte code with both bytes in 0x21..0x7E gets bit 7 set in each byte:
                // 0x3021 becomes 0xB0A1.
                const uint32_t b1 = e >> 8, b2 = e & 0xFF;
                return b1 >= 0x21 && b1 <= 0x7E && b2 >= 0x21 && b2 <= 0x7E ? static_cast<int32_t>(e | 0x8080) : -1;
              },
              12, &glyphs);
    // Hangul fills its whole cell; lines of it would touch.
    for (auto& [code, glyph] : glyphs)
      if (code >= 0x100) GiveLeading(&glyph);
    if (note) *note += "double-byte glyphs from " + hangulPath;
  } else if (note) {
    *note += "no double-byte glyphs (" + error + ")";
  }
  // Whatever the source, the space ends up as the blank glyph 6 pixels wide.
  glyphs.erase(' ');
  glyphs[' '] = {6, {}};
  return glyphs;
}

bool BuildSampleFont(const std::string& latinPath, const std::string& hangulPath, std::vector<uint8_t>* lft,
                     std::string* note) {
  std::string error;
  // 12 matches the cell height that every glyph above is built to.
  return qvfmt::BuildFontFile(12, SampleGlyphs(latinPath, hangulPath, note), *lft, &error);
}

}  // namespace fontconv
