// The map view's album snapshot: a 48 by 56 picture of the player's figure
// alone, on a gradient from white to blue, stored in the player's album
// with the date and time as its caption, at most once an hour.
#include <vector>

#include "core/ClientPlayerName.h"
#include "core/Language.h"
#include "display/AlbumFile.h"
#include "display/PixelTables.h"
#include "display/VideoSystem.h"
#include "platform/LocalTime.h"
#include "world/GameMessage.h"
#include "world/MapPane.h"
#include "world/ObjectList.h"
#include "world/ObjectPane.h"
#include "world/UserPane.h"

namespace {

constexpr int32_t kSnapshotWidth = 48;
constexpr int32_t kSnapshotHeight = 56;
constexpr int32_t kSnapshotLeft = 24;
constexpr int32_t kSnapshotTop = 36;
constexpr int64_t kSnapshotPeriod = 3600;
using namespace album_notice;

void SnapshotLine(const std::string& text, NoticeColour c) { ShowGameMessage(text.c_str(), c.red, c.green, c.blue); }

void SnapshotNote(const char* text) { ShowGameMessage(text, kNote.red, kNote.green, kNote.blue); }

// The figure's first part, found in its cell's chain, copied into the
// picture whose top-left corner lies at (x0, y0) of the map view.
void SnapshotCopyFigure(Canvas& picture, const ObjectList* objects, ObjectPane* player, int32_t x0, int32_t y0) {
  if (!objects || !player) return;
  int32_t node = ObjectList::kNoNode;
  const auto x = static_cast<int32_t>(player->GetCellX());
  const auto y = static_cast<int32_t>(player->GetCellY());
  for (bool more = objects->GetFirstInCell(x, y, &node); more; more = objects->GetNextInCell(&node)) {
    if (objects->GetLiveObject(node) != player) continue;
    if (player->GetPartCount() < 1) return;
    Rect frame;
    player->GetFrame(&frame);
    Rect part;
    player->GetPartRect(0, &part);
    const int32_t dv = frame.top - y0;
    const int32_t dh = frame.left - x0;
    const Rect to{part.top + dv, part.left + dh, part.bottom + dv, part.right + dh};
    picture.CopyBits(player, &part, &to, player->GetCopyMode());
    return;
  }
}

// The picture's pixels with every 0 replaced by its row's gradient colour.
std::vector<uint16_t> SnapshotPixels(Canvas& picture) {
  std::vector<uint16_t> out(static_cast<size_t>(kSnapshotWidth) * kSnapshotHeight, 0);
  const MakePixelFn make = DisplayMakePixel();
  picture.BeginDraw();
  int32_t pitch = 0;
  const uint16_t* base = picture.GetPixels(&pitch);
  const Point origin = picture.GetOrigin();
  for (int32_t row = 0; row < kSnapshotHeight; ++row) {
    const auto level = static_cast<uint8_t>(255 - row * 255 / kSnapshotHeight);
    const uint16_t colour = make(level, level, 255);
    const uint16_t* line = base ? reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(base) +
                                                                    static_cast<ptrdiff_t>(row + origin.v) * pitch) +
                                      origin.h
                                : nullptr;
    for (int32_t column = 0; column < kSnapshotWidth; ++column) {
      const uint16_t pixel = line ? line[column] : 0;
      out[static_cast<size_t>(row) * kSnapshotWidth + column] = pixel == 0 ? colour : pixel;
    }
  }
  picture.EndDraw();
  return out;
}

}  // namespace

void MapPane::SaveAlbumSnapshot(bool force) {
  AlbumFile album;
  const char* folder = ClientPlayerName();
  if (!album.Open(folder) && !album.Create(folder)) {
    SnapshotLine(Language::GetMessage(kNoAlbumMessage), kFailed);
    SnapshotNote("\n");
    return;
  }

  const int64_t now = plat::WallClockSeconds();
  const int64_t last = album.LastSnapshotTime();
  // A last picture "in the future" (the clock was set back) does not count:
  // it would block the album for as long as the clock is behind.
  if (last != 0 && !force && now >= last && now < last + kSnapshotPeriod) {
    SnapshotLine(FormatMessageNumber(Language::GetMessage(kWaitMessage), (last + kSnapshotPeriod - now) / 60), kWait);
    SnapshotNote(Language::GetMessage(kWaitNote));
    SnapshotNote("\n");
    album.Close();
    return;
  }

  int32_t slot = -1;
  if (Canvas* picture = VideoSystem::CreateCanvas(kSnapshotWidth, kSnapshotHeight)) {
    ObjectPane* player = GetPlayer();
    int32_t x0 = 0, y0 = 0;
    if (player) {
      const Point at =
          CellToPanePoint(static_cast<int32_t>(player->GetCellX()), static_cast<int32_t>(player->GetCellY()));
      Point step{0, 0};
      if (auto* user = dynamic_cast<UserPane*>(player)) user->GetStepOffset(step);
      x0 = at.h + step.h - kSnapshotLeft;
      y0 = at.v + step.v - kSnapshotTop;
    }
    picture->EraseAll();
    SnapshotCopyFigure(*picture, objects_.get(), player, x0, y0);
    std::vector<uint16_t> pixels = SnapshotPixels(*picture);
    VideoSystem::DestroyCanvas(picture);
    slot = album.StoreImage(pixels.data(), kSnapshotWidth, kSnapshotHeight, 1);
  }

  if (slot >= 0) {
    album.SetSlotTitle(slot, plat::AscTimeText(plat::LocalTime()).c_str());
    album.Save();
    album.Close();
    SnapshotLine(FormatMessageNumber(Language::GetMessage(kStoredMessage), slot + 1), kStored);
    SnapshotNote(Language::GetMessage(kStoredNote));
    SnapshotNote("\n");
    return;
  }
  album.Save();
  album.Close();
  SnapshotLine(Language::GetMessage(kStoreFailedMessage), kFailed);
  SnapshotNote("\n");
}
