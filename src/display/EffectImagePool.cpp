/*
 * Gives each effect its frame images and the step-to-frame order they play in. EffectFrameTable
 * parses a text table of byte sequences, one per effect. EffectImageSession finds an effect's EFA
 * or EPF entry and decodes each frame on its first request, then keeps it. EffectImagePool holds
 * one session slot per table effect plus kExtraSlots more. It makes sessions on acquire and stamps
 * them on every frame query. A repeating timer deletes sessions that have gone unasked for longer
 * than kIdleLimit.
 */
#include "display/EffectImagePool.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/FastFile.h"
#include "core/memoryman.h"
#include "display/EFAImage.h"
#include "display/Image.h"
#include "display/ImageLib.h"
#include "platform/Clock.h"

const ClassInfo EffectFrameTable::classInfo{nullptr, &LObject::classInfo};
const ClassInfo EffectImagePool::classInfo{nullptr, &LObject::classInfo};

// ------------------------------------------------------- EffectFrameTable

EffectFrameTable::EffectFrameTable() {
  uint32_t size = 0;
  // A missing entry leaves the table empty, so GetCount is 0 and every GetFrame returns kEnd.
  const uint8_t* text = GetRohArchive()->FindEntryData("Effect.tbl", &size);
  if (text) Parse(text, size);
}

EffectFrameTable::EffectFrameTable(const uint8_t* text, size_t size) {
  if (text) Parse(text, size);
}

namespace {
bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// Reads a decimal number at pos; values beyond a byte keep their low byte,
// as the table stores them.
uint32_t ReadNumber(const uint8_t* text, size_t size, size_t* pos) {
  uint32_t value = 0;
  while (*pos < size && IsDigit(text[*pos])) {
    // The 24-bit mask stops a long digit run from overflowing; callers then keep the low byte, so
    // "300" reads as 300 and stores as 44.
    value = (value * 10 + (text[*pos] - '0')) & 0xFFFFFF;
    ++*pos;
  }
  return value;
}
}  // namespace

void EffectFrameTable::Parse(const uint8_t* text, size_t size) {
  size_t pos = 0;
  while (pos < size && !IsDigit(text[pos])) ++pos;
  if (pos >= size) return;
  const uint32_t count = ReadNumber(text, size, &pos);
  // A zero count, or a count that ends the text, leaves count_ at 0 and both vectors empty.
  if (pos >= size || count == 0) return;  // the count must be followed by a non-digit
  ++pos;                                  // the byte that ends a number goes with it
  // Capped to 65535, so offsets_ can never be sized from an absurd count.
  count_ = static_cast<int32_t>(std::min<uint32_t>(count, 0xFFFF));
  offsets_.assign(static_cast<size_t>(count_), 0);
  area_.reserve(static_cast<size_t>(count_) * 4);
  for (int32_t effect = 0; effect < count_; ++effect) {
    // An effect that finds no digits before the text ends still gets a one-byte sequence holding
    // only kEnd.
    offsets_[static_cast<size_t>(effect)] = static_cast<uint32_t>(area_.size());
    while (pos < size && !IsDigit(text[pos])) ++pos;
    // With "2\n1 2\n4 255\n" and bare line feeds, effect 0 reads 1, 2, 4 and stops at 255, and
    // effect 1 finds no digits left. With "1 2 \n", the space-then-line-feed case ends effect 0
    // after 2.
    while (pos < size) {
      const uint8_t frame = static_cast<uint8_t>(ReadNumber(text, size, &pos));
      // The byte that ends a number is taken with it: a carriage return
      // leaves the line feed to end the sequence, while a bare line feed
      // lets the next line's numbers join this sequence.
      const bool endedLine = pos < size && text[pos] == '\n';
      // The terminator byte is consumed here, before the kEnd test, so a 255 ended by a line feed
      // already sits at the next line.
      if (pos < size) ++pos;
      if (frame == kEnd) {
        // The rest of the line is not part of the next effect.
        if (!endedLine)
          while (pos < size && text[pos] != '\n' && text[pos] != '\r') ++pos;
        break;
      }
      area_.push_back(frame);
      bool lineEnd = false;
      // Skips separators but stops just after the first line feed, which ends the sequence.
      while (pos < size && !IsDigit(text[pos])) {
        if (text[pos] == '\n') lineEnd = true;
        ++pos;
        if (lineEnd) break;
      }
      if (lineEnd) break;
    }
    // Every sequence, even an empty one, is closed by kEnd; GetFrame relies on this to stop at its
    // own effect.
    area_.push_back(kEnd);
  }
}

uint8_t EffectFrameTable::GetFrame(int32_t effect, int32_t step) const {
  if (effect < 0 || effect >= count_ || step < 0) return kEnd;
  size_t at = offsets_[static_cast<size_t>(effect)];
  // Walk the sequence so that a step never reads into the next effect.
  for (int32_t i = 0; i < step; ++i, ++at)
    if (at >= area_.size() || area_[at] == kEnd) return kEnd;
  // With area_ {1, 2, 255, 4, 255} and offsets {0, 3}, step 2 of effect 0 returns 255 and step 3
  // stops at that 255, never reaching the 4.
  return at < area_.size() ? area_[at] : kEnd;
}

// ------------------------------------------------------ EffectImageSession

EffectImageSession::EffectImageSession(int32_t effect, const char* name, FastFile* archive)
    : effect_(effect), archive_(archive ? archive : GetRohArchive()) {
  std::vector<std::string> candidates;
  if (name) {
    candidates = {std::string(name) + ".efa", std::string(name) + ".epf"};
  } else {
    char base[32];
    // Effect numbers are one-based in names: effect 0 looks for "Efct001m.efa" first.
    std::snprintf(base, sizeof base, "Efct%03d", effect + 1);
    // The list runs EFA before EPF and "m", then "b", before the plain name; the first candidate
    // that opens with a positive count wins. If none does, kind_ stays kNone and frames_ stays
    // empty, so every Decode fails.
    for (const char* tail : {"m.efa", "b.efa", ".efa", "m.epf", "b.epf", ".epf"})
      candidates.push_back(std::string(base) + tail);
  }
  for (const std::string& c : candidates) {
    // Names of 256 characters or more are skipped.
    if (c.size() >= 256) continue;
    int32_t count = 0;
    if (c.ends_with(".efa")) {
      int32_t interval = 0;
      // Counts beyond what the entry's table could hold are not believed.
      if (!ReadEfaInfo(c.c_str(), &count, &interval, archive_) || count <= 0 || count > 0xFFFF) continue;
      kind_ = kEfa;
      efaName_ = c;
      interval_ = interval;
    } else {
      int32_t width = 0, height = 0;
      // EPF headers, and later EPF frames, are read from GetRohArchive() whatever archive was
      // passed; only the EFA path uses archive_.
      ImageLib::ReadEpfHeader(c.c_str(), &width, &height, &count, GetRohArchive());
      if (width <= 0 || height <= 0 || count <= 0) continue;
      kind_ = kEpf;
      epfName_ = c;
      interval_ = 0;
    }
    // One empty Frame per frame; images appear only as Decode is asked for them.
    frames_.resize(static_cast<size_t>(count));
    break;
  }
}

EffectImageSession::~EffectImageSession() {
  // The session owns each decoded image and each EFA buffer.
  for (Frame& f : frames_) {
    delete f.image;
    if (f.buffer) MemoryMan::Free(f.buffer);
  }
}

int32_t EffectImageSession::AddUser(const void* user) {
  // At most kMaxUsers distinct users; a user already present is not counted twice.
  if (HasUser(user) || static_cast<int32_t>(users_.size()) >= kMaxUsers) return 0;
  users_.push_back(user);
  return 1;
}

int32_t EffectImageSession::RemoveUser(const void* user) {
  auto it = std::find(users_.begin(), users_.end(), user);
  if (it == users_.end()) return 0;
  *it = users_.back();
  // Moves the last user into the gap, so removal is constant time and the list order is not kept.
  users_.pop_back();
  return 1;
}

bool EffectImageSession::HasUser(const void* user) const {
  return std::find(users_.begin(), users_.end(), user) != users_.end();
}

int64_t EffectImageSession::GetTotalBytes() const {
  int64_t total = 0;
  // Frames not yet decoded count 0, so the total grows as frames are requested.
  for (const Frame& f : frames_) total += f.bytes;
  return total;
}

bool EffectImageSession::Decode(int32_t frame) {
  if (frame < 0 || frame >= GetFrameCount()) return false;
  Frame& f = frames_[static_cast<size_t>(frame)];
  if (f.image) return true;
  // A frame that failed once is never retried for the life of the session.
  if (f.failed) return false;
  ImageServices* services = GetImageServices();
  if (kind_ == kEpf) {
    PixMap map;
    ImageLib::LoadEpfFrame(epfName_.c_str(), frame, &map, GetRohArchive());
    if (!map.pBaseAddr || map.bounds.IsEmpty()) {
      f.failed = true;
      return false;
    }
    const EffectImagePool* pool = EffectImagePool::GetInstance();
    // Without a pool instance, palettes are loaded for effect_ + 1 effects, enough to cover this
    // effect's index.
    services->LoadEffectPalettes(pool ? pool->GetEffectCount() : effect_ + 1);
    const uint16_t* palette = services->GetPalette(services->EffectPaletteId(effect_));
    const int32_t width = map.bounds.Width(), height = map.bounds.Height();
    // Two bytes per pixel plus 8 bytes per row: a 10-wide frame has a 28-byte pitch.
    const int32_t pitch = width * 2 + 8;
    Image* image = new Image;
    image->InitCopy(nullptr, pitch, Rect{0, 0, height, width});
    uint8_t* out = image->GetPlaneData(0);
    // The buffer is cleared first, so without a palette the frame stays all zero.
    std::memset(out, 0, static_cast<size_t>(pitch) * height);
    if (palette) {
      for (int32_t y = 0; y < height; ++y) {
        const uint8_t* src = map.pBaseAddr + static_cast<size_t>(y) * map.rowBytes;
        for (int32_t x = 0; x < width; ++x) {
          const uint16_t p = palette[src[x]];
          std::memcpy(out + static_cast<size_t>(y) * pitch + x * 2, &p, 2);
        }
      }
    }
    f.image = image;
    f.rect = map.bounds;
    f.hotX = map.hotSpotH;
    f.hotY = map.hotSpotV;
    f.flags = 0;
    // Mode 8 for effects whose palette kind is nonzero, otherwise mode 1.
    f.mode = services->EffectPaletteKind(effect_) != 0 ? 8 : 1;
    // For a 10x5 frame this gives 5 * 28 = 140 bytes.
    f.bytes = height * pitch;
    return true;
  }
  if (kind_ == kEfa) {
    EfaFrameInfo info;
    int32_t bytes = 0;
    // The decoder may store a buffer in f.buffer, which the destructor frees with MemoryMan.
    Image* image = DecodeEfaFrameByName(efaName_.c_str(), frame, &info, &f.buffer, &bytes, archive_);
    if (!image) {
      f.failed = true;
      return false;
    }
    f.image = image;
    f.rect = info.rectB;
    f.hotX = info.hotX;
    f.hotY = info.hotY;
    f.flags = static_cast<int32_t>(info.flags);
    f.mode = EfaDrawingMode(info.blendKind, info.maskKind);
    f.bytes = bytes;
    return true;
  }
  return false;
}

int32_t EffectImageSession::GetFrameInfo(int32_t frame, Rect* rect, int32_t* hotX, int32_t* hotY, int32_t* flag) {
  if (!Decode(frame)) return 0;
  const Frame& f = frames_[static_cast<size_t>(frame)];
  if (rect) *rect = f.rect;
  if (hotX) *hotX = f.hotX;
  if (hotY) *hotY = f.hotY;
  if (flag) *flag = f.flags & 1;
  return 1;
}

Image* EffectImageSession::GetFrameImage(int32_t frame, int32_t* mode) {
  if (!Decode(frame)) return nullptr;
  const Frame& f = frames_[static_cast<size_t>(frame)];
  if (mode) *mode = f.mode;
  return f.image;
}

// -------------------------------------------------------- EffectImagePool

EffectImagePool::EffectImagePool() : table_(std::make_unique<EffectFrameTable>()) { Init(); }

EffectImagePool::EffectImagePool(std::unique_ptr<EffectFrameTable> table) : table_(std::move(table)) {
  if (!table_) table_ = std::make_unique<EffectFrameTable>(nullptr, 0);
  Init();
}

void EffectImagePool::Init() {
  // Slots past GetCount() are reachable only through OpenNamedSession; GetSession-based calls
  // reach them, while AcquireSession, ReleaseUser and MapFrame reject those indices.
  sessions_.resize(static_cast<size_t>(table_->GetCount() + kExtraSlots));
  // Arms timer 0, whose handler purges idle sessions and rearms it.
  SetTimer(0, kPurgeInterval, kPurgeInterval);
}

EffectImagePool::~EffectImagePool() {
  // The timers are stopped before the sessions are deleted, so no purge can run while the slots
  // are being torn down.
  KillAllTimers();
  DeleteAllSessions();
}

EffectImageSession* EffectImagePool::GetSession(int32_t effect) const {
  if (effect < 0 || static_cast<size_t>(effect) >= sessions_.size()) return nullptr;
  return sessions_[static_cast<size_t>(effect)].get();
}

EffectImageSession* EffectImagePool::Session(int32_t effect, bool touch) {
  EffectImageSession* s = GetSession(effect);
  // Only touching calls push back the session's purge deadline; GetFrameInterval and GetSession do
  // not.
  if (s && touch) s->Touch(plat::TickCount());
  return s;
}

EffectImageSession* EffectImagePool::OpenNamedSession(int32_t effect, const char* name, FastFile* archive) {
  if (effect < 0 || static_cast<size_t>(effect) >= sessions_.size()) return nullptr;
  auto& slot = sessions_[static_cast<size_t>(effect)];
  // Replaces any session in the slot, dropping its users and decoded frames.
  slot = std::make_unique<EffectImageSession>(effect, name, archive);
  slot->Touch(plat::TickCount());
  return slot.get();
}

int32_t EffectImagePool::AcquireSession(int32_t effect, const void* user) {
  if (effect < 0 || effect >= table_->GetCount()) return 0;
  auto& slot = sessions_[static_cast<size_t>(effect)];
  // The session is made on the first acquire and stays in the slot even if adding the user fails.
  if (!slot) slot = std::make_unique<EffectImageSession>(effect, nullptr, nullptr);
  // A repeat acquire refreshes the session but returns 0, like a full user list.
  if (slot->HasUser(user)) {
    slot->Touch(plat::TickCount());
    return 0;
  }
  if (!slot->AddUser(user)) return 0;
  slot->Touch(plat::TickCount());
  return 1;
}

int32_t EffectImagePool::ReleaseUser(int32_t effect, const void* user) {
  if (effect < 0 || effect >= table_->GetCount()) return 0;
  EffectImageSession* s = GetSession(effect);
  return s ? s->RemoveUser(user) : 0;
}

int32_t EffectImagePool::MapFrame(int32_t effect, int32_t step) {
  if (effect < 0 || effect >= table_->GetCount() || step < 0) return -1;
  EffectImageSession* s = Session(effect, true);
  // EFA steps map one-to-one to frames: with 12 frames, step 11 gives 11 and step 12 gives -1.
  // Without a session, or for EPF, the table decides.
  if (s && s->GetKind() == EffectImageSession::kEfa) return step < s->GetFrameCount() ? step : -1;
  const uint8_t frame = table_->GetFrame(effect, step);
  return frame == EffectFrameTable::kEnd ? -1 : frame;
}

int32_t EffectImagePool::GetFrameInfo(int32_t effect, int32_t frame, Rect* rect, int32_t* hotX, int32_t* hotY,
                                      int32_t* flag) {
  EffectImageSession* s = Session(effect, true);
  return s ? s->GetFrameInfo(frame, rect, hotX, hotY, flag) : 0;
}

Image* EffectImagePool::GetFrameImage(int32_t effect, int32_t frame, int32_t* mode) {
  EffectImageSession* s = Session(effect, true);
  return s ? s->GetFrameImage(frame, mode) : nullptr;
}

int32_t EffectImagePool::GetFrameInterval(int32_t effect) {
  EffectImageSession* s = GetSession(effect);
  return s ? s->GetInterval() : 0;
}

void EffectImagePool::PurgeIdle() {
  const uint32_t now = plat::TickCount();
  // Deletes any touched session idle past kIdleLimit, users still listed included. TimeDiff is
  // given the last-use and current tick counts in that order.
  for (auto& slot : sessions_)
    if (slot && slot->IsUsed() && plat::TimeDiff(slot->GetLastUse(), now) > static_cast<int32_t>(kIdleLimit))
      slot.reset();
}

void EffectImagePool::DeleteAllSessions() {
  for (auto& slot : sessions_) slot.reset();
}

bool EffectImagePool::OnTimer(uint32_t id, uintptr_t a, uintptr_t) {
  if (id != 0) return false;
  PurgeIdle();
  const uint32_t interval = a ? static_cast<uint32_t>(a) : kPurgeInterval;
  // A nonzero first argument becomes the new interval; otherwise kPurgeInterval is used.
  SetTimer(0, interval, interval);
  return true;
}

bool FuzzEffectTable(const uint8_t* data, size_t size) {
  EffectFrameTable table(data, size);
  // Effect and step each start at -1 and run one past the table count, capped at 64, so
  // out-of-range indices on both sides are exercised.
  for (int32_t e = -1; e <= std::min(table.GetCount(), 64); ++e)
    for (int32_t s = -1; s < 300; ++s) table.GetFrame(e, s);
  return true;
}
