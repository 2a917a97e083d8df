// Screenshots of the root pane: "daz%03d.bmp" in the program's folder, the
// screen as a bottom-up 16-bit RGB555 bitmap, with the world's name stamped
// on it in the Korean editions.
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/Edition.h"
#include "core/EventMan.h"
#include "display/PixelTables.h"
#include "display/VideoSystem.h"
#include "panes/PaneRoles.h"
#include "panes/ScreenPane.h"
#include "platform/File.h"
#include "platform/Path.h"

namespace {
// The 14-byte file header plus the 40-byte info header, so the pixel data starts at byte 54.
constexpr uint32_t kHeaderSize = 54;
constexpr uint32_t kResolution = 3780;

struct Stamp {
  const char* name;
  int32_t width;
};
// The world names whose first bytes choose a stamp, in stamp order.
const Stamp kStamps[5] = {{"세오", 56}, {"칸", 88}, {"이아", 32}, {"세토아", 92}, {"하데스", 96}};

// Little-endian writes into a buffer that is already sized to hold them.
void Put16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  out[at] = static_cast<uint8_t>(v);
  out[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  Put16(out, at, v & 0xFFFF);
  Put16(out, at + 2, v >> 16);
}

// Mixes two pixels: the first outputs of HalvePixel for both are added, plus the bits that their
// second outputs share.
uint16_t Half(uint16_t a, uint16_t b, bool is565) {
  uint16_t ha, la, hb, lb;
  HalvePixel(a, &ha, &la, is565);
  HalvePixel(b, &hb, &lb, is565);
  return static_cast<uint16_t>(ha + hb + (la & lb));
}
}  // namespace

int32_t ScreenPane::StampOfWorld(const char* name) {
  if (!name) return 0;
  // A prefix match on the name's bytes; the first entry in table order that matches wins, and its
  // 1-based index is returned.
  for (int32_t i = 0; i < 5; ++i)
    if (std::strncmp(name, kStamps[i].name, std::strlen(kStamps[i].name)) == 0) return i + 1;
  return 0;
}

std::vector<uint16_t> ScreenPane::StampPicture(int32_t n, int32_t* width) {
  *width = 0;
  if (n < 1 || n > 5) return {};
  const Stamp& stamp = kStamps[n - 1];
  const int32_t w = stamp.width;
  Canvas picture;
  picture.SetCreationMode(Canvas::kCreateMemory);
  // A canvas that cannot be made yields an empty picture and width 0.
  if (picture.Create(w, kStampRows) != 0) return {};
  // The name in the bitmap font, white on black, centred.
  const Rect whole{0, 0, kStampRows, w};
  picture.SetForeColor(0);
  picture.FillRect(&whole);
  const int32_t length = static_cast<int32_t>(std::strlen(stamp.name));
  picture.SetForeColor(MakePixel(255, 255, 255));
  // Centred across the stamp: with width 56 and text 40 pixels wide, the pen's first coordinate is
  // 8 and its second is (26 + 12) / 2 = 19.
  picture.MovePenTo((w - Canvas::TextWidth(stamp.name, length)) / 2, (kStampRows + 12) / 2);
  picture.DrawText(stamp.name, length, 0, w);
  std::vector<uint16_t> pixels(static_cast<size_t>(w) * kStampRows);
  int32_t pitch = 0;
  const uint16_t* src = picture.GetPixels(&pitch);
  if (src) {
    // Copied row by row, because the pitch is in bytes and may be larger than w * 2.
    for (int32_t y = 0; y < kStampRows; ++y)
      std::memcpy(&pixels[static_cast<size_t>(y) * w], reinterpret_cast<const uint8_t*>(src) + static_cast<size_t>(y) * pitch,
                  static_cast<size_t>(w) * 2);
  }
  picture.EndDraw();
  picture.Release();
  *width = w;
  return pixels;
}

int32_t ScreenPane::NextScreenshotNumber() {
  // Once the limit is reached, every later call fails until ResetFrameValues sets the counter back
  // to -1.
  if (screenshotCounter_ >= kScreenshotLimit) return -1;
  // Only on the first call, the folder is scanned upward from daz001.bmp and the first name not
  // found is taken; later calls just add one without looking. Example: with daz001 and daz002
  // present, the numbers given are 3, then 4.
  if (screenshotCounter_ < 0) {
    int32_t n = 1;
    char name[32];
    for (; n < kScreenshotLimit; ++n) {
      std::snprintf(name, sizeof name, "daz%03d.bmp", n);
      if (!plat::FindFile(name)) break;
    }
    screenshotCounter_ = static_cast<int16_t>(n);
  } else {
    ++screenshotCounter_;
  }
  return screenshotCounter_ >= kScreenshotLimit ? -1 : screenshotCounter_;
}

void ScreenPane::SaveScreenshot() {
  const int32_t number = NextScreenshotNumber();
  if (number < 0) return;
  char name[32];
  std::snprintf(name, sizeof name, "daz%03d.bmp", number);
  const std::string path = plat::PathForWrite(name, false);
  // With no writable path nothing is saved, though the number is already used up.
  if (path.empty()) return;

  Canvas* screen = VideoSystem::GetScreenCanvas();
  const int32_t width = screen ? screen->Width() : 0, height = screen ? screen->Height() : 0;
  // The pixels being written are a copy: the stamp never reaches the screen.
  std::vector<uint16_t> copy;
  if (screen && width > 0 && height > 0) {
    screen->BeginDraw();
    int32_t pitch = 0;
    if (const uint16_t* px = screen->GetPixels(&pitch)) {
      // Copied row by row from the screen between BeginDraw and EndDraw, so any bytes beyond width
      // * 2 in a row are dropped.
      copy.resize(static_cast<size_t>(width) * height);
      for (int32_t y = 0; y < height; ++y)
        std::memcpy(&copy[static_cast<size_t>(y) * width], reinterpret_cast<const uint8_t*>(px) + static_cast<size_t>(y) * pitch,
                    static_cast<size_t>(width) * 2);
    }
    screen->EndDraw();
  }
  if (copy.empty()) {
    // The file is made but stays empty, as when the screen cannot be read.
    plat::AtomicWriteFile(path, "", 0);
    return;
  }

  const bool is565 = VideoSystem::GetPixelFormat() != kPixelFormat555;
  int32_t stampNumber = 0;
  EventMan* events = EventMan::GetInstance();
  const bool shift = events && (events->GetModifiers() & kModShift);
  // The stamp is added only in the Korean editions, and not when Shift is held by a player whose
  // privilege level is 1 or more.
  if (IsKoreanEdition() && !(pane_roles::OwnPrivilegeLevel() >= 1 && shift))
    stampNumber = StampOfWorld(pane_roles::WorldName().c_str());
  if (stampNumber > 0) {
    int32_t w = 0;
    const std::vector<uint16_t> stamp = StampPicture(stampNumber, &w);
    for (int32_t y = 0; y < kStampRows && kStampTop + y < height; ++y)
      for (int32_t x = 0; x < w; ++x) {
        // Right-aligned to end just left of column 614: a stamp 56 wide covers columns 558 to 613
        // on rows 280 to 305, and columns or rows past the screen are skipped.
        const int32_t col = kStampRight - w + x;
        if (col < 0 || col >= width || stamp.empty()) continue;
        uint16_t& p = copy[static_cast<size_t>(kStampTop + y) * width + col];
        p = Half(p, stamp[static_cast<size_t>(y) * w + x], is565);
      }
  }

  // Two bytes per pixel and no row padding: 640 x 480 gives 614400 bytes and a file of 614454
  // bytes.
  const uint32_t imageSize = static_cast<uint32_t>(width) * 2 * static_cast<uint32_t>(height);
  std::vector<uint8_t> file(kHeaderSize + imageSize, 0);
  file[0] = 'B';
  file[1] = 'M';
  Put32(file, 2, imageSize + kHeaderSize);
  Put32(file, 10, kHeaderSize);
  Put32(file, 14, 40);
  Put32(file, 18, static_cast<uint32_t>(width));
  Put32(file, 22, static_cast<uint32_t>(height));
  Put16(file, 26, 1);
  Put16(file, 28, 16);
  Put32(file, 34, imageSize);
  // When a stamp was drawn, the horizontal resolution field carries the stamp number.
  Put32(file, 38, stampNumber > 0 ? static_cast<uint32_t>(stampNumber) : kResolution);
  Put32(file, 42, kResolution);
  size_t at = kHeaderSize;
  // Rows are written bottom-up, as a positive height in the header requires.
  for (int32_t y = height - 1; y >= 0; --y)
    for (int32_t x = 0; x < width; ++x) {
      uint16_t p = copy[static_cast<size_t>(y) * width + x];
      // RGB565 to RGB555: red moves down one bit, green drops its lowest bit and blue stays; for
      // example, 0xFFFF becomes 0x7FFF.
      if (is565) p = static_cast<uint16_t>(((p & 0xF800) >> 1) | (((p & 0x07E0) >> 6) << 5) | (p & 0x001F));
      Put16(file, at, p);
      at += 2;
    }
  plat::AtomicWriteFile(path, file.data(), file.size());
}
