// The pane gallery's papers and paper map (see PaneGalleryPapers.h).
#include "PaneGalleryPapers.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/FastFile.h"
#include "dialogs/EditablePaperPane.h"
#include "dialogs/SSMap.h"
#include "link/Socket.h"
#include "panes/ScreenPane.h"
#include "platform/Clock.h"
#include "support/formats/ArchiveWriter.h"
#include "support/FakeLink.h"
#include "support/formats/TownMapSampleData.h"

namespace gallery {
namespace {

const std::string kGalleryLetter = "Dear neighbour,\tthe mill wheel turns again.\tWrite your answer below.\t";
const std::string kGallerySign = "Closed for the winter";

// Seven header bytes, the last two the text's length, then the text.
std::vector<uint8_t> GalleryPaperPacket(std::initializer_list<uint8_t> head, const std::string& text) {
  // The layout is the head bytes, then the text's length as two big-endian bytes, then the text.
  // The sign's 21-character text gives 5 + 2 + 21 = 28 bytes, with length bytes 0x00 0x15. Only
  // the low 16 bits of the length are kept.
  std::vector<uint8_t> b(head.size() + 2 + text.size());
  std::copy(head.begin(), head.end(), b.begin());
  b[head.size()] = static_cast<uint8_t>(text.size() >> 8);
  b[head.size() + 1] = static_cast<uint8_t>(text.size());
  std::copy(text.begin(), text.end(), b.begin() + static_cast<std::ptrdiff_t>(head.size() + 2));
  return b;
}

// Letter: paper id 1, style 0, 20 columns, 7 rows. Sign: style 0, 16
// columns, 1 row, centred.
std::vector<uint8_t> GalleryLetterPacket() { return GalleryPaperPacket({0x1B, 1, 0, 20, 7}, kGalleryLetter); }
std::vector<uint8_t> GallerySignPacket() { return GalleryPaperPacket({0x35, 0, 16, 1, 1}, kGallerySign); }

EditablePaperPane* OpenGalleryPaper(const std::vector<uint8_t>& packet) {
  // The first byte picks the mode: 0x1B (the letter) is writable, anything else read-only.
  const int32_t mode = packet[0] == 0x1B ? EditablePaperPane::kWritable : EditablePaperPane::kReadOnly;
  auto* paper = new EditablePaperPane(packet.data(), static_cast<uint32_t>(packet.size()), mode);
  // A paper that closed while reading its packet gives null.
  return paper->IsClosed() ? nullptr : paper;
}

class GalleryPaperKeys : public Pane {
 public:
  static constexpr uint8_t kKeyF12 = 0x90;
  GalleryPaperKeys() : Pane(kNeverComposed, 0) {}
  bool OnKeyEvent(Event& event) override {
    // Takes only F12 without Shift; Shift+F12 is passed on.
    if (event.kind != kKeyDown || event.keyCode != kKeyF12 || (event.modifiers & kModShift)) return false;
    OpenGalleryPaper(GalleryLetterPacket());
    OpenGalleryPaper(GallerySignPacket());
    SSMap::Open(0);
    return true;
  }
};

void GalleryPaperPasses(EventDispatcher* dispatcher, int n) {
  for (int i = 0; i < n; ++i) {
    plat::AdvanceFakeClock(10);
    dispatcher->RunOnce();
  }
}

}  // namespace

// Copies every existing entry that has a name and data and is not replaced by a same-named entry
// of extra. It then appends extra, builds a plain archive in memory and reopens archive over it.
// kept holds every buffer built and never frees one, so each reopen adds one more.
void ReopenArchiveWith(FastFile* archive, std::vector<qvfmt::ArchiveEntry> extra) {
  static std::vector<std::vector<uint8_t>> kept;
  std::vector<qvfmt::ArchiveEntry> entries;
  for (size_t i = 0; i < archive->EntryCount(); ++i) {
    const char* name = archive->EntryName(i);
    uint32_t size = 0;
    const uint8_t* data = name ? archive->FindEntryData(name, &size) : nullptr;
    // An entry of the same name is replaced.
    const bool replaced = std::any_of(extra.begin(), extra.end(), [name](const auto& e) { return name && e.name == name; });
    if (data && !replaced) entries.push_back({name, std::vector<uint8_t>(data, data + size)});
  }
  for (auto& e : extra) entries.push_back(std::move(e));
  std::vector<uint8_t> bytes;
  std::string error;
  // If the build fails, only an error is printed; the archive stays as it was, without the extra
  // entries.
  if (!qvfmt::BuildArchive(std::move(entries), qvfmt::ArchiveLayout::Plain, bytes, &error)) {
    std::fprintf(stderr, "pane-gallery: reopening an archive: %s\n", error.c_str());
    return;
  }
  kept.push_back(std::move(bytes));
  archive->Close();
  archive->OpenMemory(kept.back().data(), kept.back().size());
}

void AddPaperPictures() {
  // The paper pictures go into the main archive and the paper map's picture into the national
  // archive.
  ReopenArchiveWith(GetMainArchive(), {town_map_sample::PaperPictures()});
  ReopenArchiveWith(GetNationalArchive(), {town_map_sample::PaperMapPicture(1, 240, 160, 150)});
}

Pane* CreatePaperKeys(Pane* root) {
  auto* keys = new GalleryPaperKeys;
  keys->Attach(Rect{0, 0, 1, 1}, nullptr, root);
  keys->RegisterInput(nullptr, root);
  return keys;
}

std::string RunPapers(EventDispatcher* dispatcher, ScreenPane* root, bool shot) {
  FakeLink link;  // keeps the letter's answer instead of sending it
  Socket* previous = Socket::GetLink();
  Socket::SetLink(&link);
  std::string summary = "papers:";
  EditablePaperPane* letter = OpenGalleryPaper(GalleryLetterPacket());
  EditablePaperPane* sign = OpenGalleryPaper(GallerySignPacket());
  GalleryPaperPasses(dispatcher, 5);
  // The paper map would stand over both papers: the picture shows them.
  if (shot) root->SaveScreenshot();
  SSMap::Open(0);
  SSMap* map = SSMap::GetInstance();
  GalleryPaperPasses(dispatcher, 2);
  if (letter) {
    letter->ActivateCancelControl();
    summary += " letter answered";
    // Only the first eight bytes of each sent packet are added to the summary.
    for (const std::vector<uint8_t>& packet : link.sent)
      for (size_t i = 0; i < packet.size() && i < 8; ++i) {
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02X", packet[i]);
        summary += hex;
      }
  } else {
    summary += " letter did not open";
  }
  // The sign is read-only, so the summary checks whether closing it sent anything.
  const size_t sentBefore = link.sent.size();
  if (sign) sign->ActivateCancelControl();
  summary += sign ? (link.sent.size() == sentBefore ? "; sign closed, nothing sent" : "; sign sent") : "; no sign";
  if (map && map->IsLoaded()) {
    char size[48];
    std::snprintf(size, sizeof size, "; paper map %dx%d shown", static_cast<int>(map->BoundsRect()->Width()),
                  static_cast<int>(map->BoundsRect()->Height()));
    summary += size;
    Event key;
    key.kind = kKeyDown;
    // An 'm' key-down is handed straight to the map; the kInTree flag then shows whether it hid
    // the map.
    key.keyCode = 'm';
    map->OnKeyEvent(key);
    summary += (map->TreeFlags() & Pane::kInTree) ? ", still shown" : ", hidden by a key";
  } else {
    summary += "; no paper map";
  }
  GalleryPaperPasses(dispatcher, 1);
  Socket::SetLink(previous);
  return summary;
}

void ClosePapers() {
  // Destroys the paper map's instance and then lets the papers' pictures go.
  SSMap::DestroyInstance();
  EditablePaperPane::ForgetPictures();
}

}  // namespace gallery
