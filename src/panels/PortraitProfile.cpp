// Reading, checking and packing the portrait and profile.
#include "panels/PortraitProfile.h"

#include <cstring>

#include "core/General.h"
#include "core/memoryman.h"
#include "display/jpegutil.h"
#include "panels/CastLineBook.h"
#include "platform/File.h"
#include "platform/Path.h"

namespace portrait {
namespace {

// Assembles the four bytes at p low byte first, so the bytes F0 0A 00 00 give 2800, the EPF pixel
// byte count.
uint32_t PortraitLe32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
// Assembles two bytes low first and reinterprets them as signed, so a frame coordinate may come
// out negative.
int16_t PortraitLe16(const uint8_t* p) { return static_cast<int16_t>(uint16_t{p[0]} | (uint16_t{p[1]} << 8)); }

// A JPEG's APP0 segment carries "JFIF" at bytes 6 to 9; the size check keeps the compare inside
// the data.
bool IsJfif(const uint8_t* data, size_t size) { return size >= 10 && std::memcmp(data + 6, "JFIF", 4) == 0; }

// The EPF form with a first frame 56 high and 48 wide.
bool IsEpfForm(const uint8_t* data, size_t size) {
  // The file must be exactly 2,844 bytes long and must declare exactly 2,800 pixel bytes before
  // its frame is looked at.
  if (size != kEpfFormBytes || PortraitLe32(data + 8) != kEpfPixelBytes) return false;
  const uint8_t* frame = data + kEpfFrameOffset;
  // The frame is read as top, left, bottom and right at offsets 0, 2, 4 and 6, so bottom minus top
  // must be 56 and right minus left must be 48.
  return PortraitLe16(frame + 4) - PortraitLe16(frame) == kHeight &&
         PortraitLe16(frame + 6) - PortraitLe16(frame + 2) == kWidth;
}

// The host path of a file of the adventure folder, or empty.
std::string AdventureFile(const std::string& name) {
  const std::string system = cast_lines::AdventurePath(name);
  // An empty path from the adventure folder's maker means the name is not looked for at all.
  if (system.empty()) return {};
  const auto found = plat::FindFile(system);
  return found && plat::CanReadFile(*found) ? *found : std::string();
}

// Writes v high byte first at at and at + 1, so 0x0123 becomes 01 23; both indices must already
// exist in out.
void PutBe16(std::vector<uint8_t>& out, size_t at, uint16_t v) {
  out[at] = static_cast<uint8_t>(v >> 8);
  out[at + 1] = static_cast<uint8_t>(v);
}

// Reads two bytes high byte first, so 01 23 gives 0x0123 (291).
uint16_t GetBe16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

// Decodes an accepted picture; false leaves the portrait as it is.
bool DecodePicture(const uint8_t* data, size_t size, Picture* out) {
  if (IsJfif(data, size)) {
    uint16_t* pixels = nullptr;
    int32_t w = 0, h = 0;
    // Nothing has been allocated yet on failure, so nothing is freed.
    if (DecodeJpegFromMemory(data, size, &pixels, &w, &h) != 0 || !pixels) return false;
    // A picture of the wrong size releases its decoded buffer, so the old portrait stays as it
    // was.
    if (w != kWidth || h != kHeight) {
      MemoryMan::Free(pixels);
      return false;
    }
    // The old picture is freed only after the new one has decoded, so a failure never leaves the
    // portrait empty.
    out->Free();
    PixMap& map = out->Map();
    map = PixMap{};
    map.pBaseAddr = reinterpret_cast<uint8_t*>(pixels);
    // The pixels are two bytes each, so a row takes 96 bytes; the bounds run from 0,0 to 56,48.
    map.rowBytes = kWidth * 2;
    map.bounds = Rect{0, 0, kHeight, kWidth};
    map.paletteId = -1;
    return true;
  }
  // This branch needs only enough bytes for the frame's rectangle, not the exact 2,844-byte form
  // that IsEpfForm demands.
  if (size < kEpfFrameOffset + 8 || PortraitLe32(data + 8) != kEpfPixelBytes) return false;
  const uint8_t* frame = data + kEpfFrameOffset;
  const Rect r{PortraitLe16(frame), PortraitLe16(frame + 2), PortraitLe16(frame + 4), PortraitLe16(frame + 6)};
  if (r.Height() != kHeight || r.Width() != kWidth) return false;
  // The copy reads bytes 12 to 2,811, which the earlier check on the size through offset 2,820
  // keeps inside the data.
  auto* pixels = static_cast<uint8_t*>(MemoryMan::Alloc(kEpfPixelBytes));
  if (!pixels) return false;
  std::memcpy(pixels, data + kEpfPixelOffset, kEpfPixelBytes);
  out->Free();
  PixMap& map = out->Map();
  map = PixMap{};
  map.pBaseAddr = pixels;
  // One byte per pixel, 48 to a row, and the bounds keep the file's own frame rectangle.
  map.rowBytes = kWidth;
  map.bounds = r;
  map.paletteId = 0;
  return true;
}

}  // namespace

bool IsAcceptedPicture(const uint8_t* data, size_t size) {
  if (!data || size < 10) return false;
  // A JFIF picture is limited only by its size; anything else must match the single EPF form.
  if (IsJfif(data, size)) return size < kJfifLimit;
  return IsEpfForm(data, size);
}

std::vector<uint8_t> ReadPictureFile(const char* playerName) {
  const std::string name = playerName ? playerName : "";
  std::string path;
  // The candidates are tried in order and the first readable one wins; an empty name skips all
  // three.
  for (const std::string& candidate : {name, name + ".jpg", name + ".epf"}) {
    if (name.empty()) break;
    path = AdventureFile(candidate);
    if (!path.empty()) break;
  }
  if (path.empty()) {
    // The maker is given a one-character name, so dropping its last character leaves the folder
    // part of the path.
    const std::string folder = cast_lines::AdventurePath("x");
    // The folder part of a path the maker made for a plain name.
    if (folder.size() > 1)
      if (const auto first = plat::FindFirstFileEndingIn(folder.substr(0, folder.size() - 1), ".epf")) path = *first;
  }
  std::vector<uint8_t> bytes;
  // The size is checked before anything is read.
  if (path.empty() || !plat::ReadFileUpTo(path, kJfifLimit - 1, bytes)) return {};
  // The format is checked only after the bytes are read; a rejected file gives an empty vector,
  // just like a missing one.
  if (!IsAcceptedPicture(bytes.data(), bytes.size())) return {};
  return bytes;
}

std::string ReadProfileText() {
  const std::string path = AdventureFile("profile.txt");
  std::vector<uint8_t> bytes;
  // One byte more than is kept tells whether the last kept byte begins a
  // character that the limit would split.
  if (path.empty() || !plat::ReadFilePrefix(path, kProfileLimit + 1, bytes)) return {};
  std::vector<char> text(bytes.begin(), bytes.end());
  // TruncateText needs a zero-terminated buffer.
  text.push_back(0);
  TruncateText(text.data(), static_cast<int32_t>(kProfileLimit));
  return std::string(text.data());
}

bool WriteProfileText(const std::string& text) {
  const std::string system = cast_lines::AdventurePath("profile.txt");
  if (system.empty()) return false;
  const auto found = plat::FindFile(system);
  // An existing file is replaced where it was found; otherwise a path to write to is made.
  const std::string target = found ? *found : plat::PathForWrite(system);
  return !target.empty() && plat::AtomicWriteFile(target, text);
}

std::vector<uint8_t> BuildPacket(const std::vector<uint8_t>& picture, const std::string& profile) {
  // A picture or text over its limit is sent empty rather than cut: a 9,000-byte picture gives p =
  // 0.
  const size_t p = picture.size() <= kJfifLimit ? picture.size() : 0;
  const size_t t = profile.size() <= kProfileLimit ? profile.size() : 0;
  // The layout is the opcode, the rest length, the picture length, the picture, the text length
  // and then the text. A picture of 2,844 bytes with a text of 100 bytes gives 2,951 bytes and a
  // rest length of 2,948.
  std::vector<uint8_t> out(7 + p + t, 0);
  out[0] = kOpcode;
  PutBe16(out, 1, static_cast<uint16_t>(p + t + 4));
  PutBe16(out, 3, static_cast<uint16_t>(p));
  if (p) std::memcpy(out.data() + 5, picture.data(), p);
  PutBe16(out, 5 + p, static_cast<uint16_t>(t));
  if (t) std::memcpy(out.data() + 7 + p, profile.data(), t);
  return out;
}

std::vector<uint8_t> BuildPacket(const char* playerName) {
  return BuildPacket(ReadPictureFile(playerName), ReadProfileText());
}

bool ReadPortraitAndProfile(const uint8_t* data, size_t length, Picture* portrait, std::string* text, size_t maxText) {
  if (!data || length < 2) return false;
  const size_t rest = GetBe16(data);
  // A rest length of 0 is the empty packet: both the portrait and the text are cleared.
  if (rest == 0) {
    if (portrait) portrait->Free();
    if (text) text->clear();
    return true;
  }
  // Rest length, picture length and text length must all fit the data.
  if (rest < 4 || 2 + rest > length) return false;
  const uint8_t* body = data + 2;
  const size_t p = GetBe16(body);
  // The text's length field must also lie inside the rest.
  if (2 + p + 2 > rest) return false;
  const size_t t = GetBe16(body + 2 + p);
  // The lengths must fill the rest exactly: with a rest of 2,948 and p = 2,844, t must be 100.
  if (p + t + 4 != rest) return false;
  if (portrait) {
    if (p == 0)
      portrait->Free();
    else
      DecodePicture(body + 2, p, portrait);
  }
  if (text) {
    std::vector<char> copy(body + 4 + p, body + 4 + p + t);
    copy.push_back(0);
    // The limit is clamped because TruncateText takes a 32-bit count.
    TruncateText(copy.data(), static_cast<int32_t>(maxText > INT32_MAX ? INT32_MAX : maxText));
    *text = copy.data();
  }
  return true;
}

}  // namespace portrait
