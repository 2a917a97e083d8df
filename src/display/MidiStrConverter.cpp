/*
 * Converts a standard MIDI file from the main archive into platform stream buffers. Init checks
 * the MThd header and each MTrk chunk against the entry's size, and StartTrack primes each track's
 * read buffer and first delta time. ConvertToBuffer then keeps picking the unended track with the
 * smallest next tick, decodes one event with ReadEvent and hands it to Put, which writes channel
 * and tempo events and drops the rest. An event that does not fit is held in pending_ and written
 * first on the next call. done_, stuck_ and corrupt_ carry end and failure states from one call to
 * the next.
 */
#include "display/MidiStrConverter.h"

#include <algorithm>
#include <cstring>

#include "core/FastFile.h"

namespace {
// Big-endian, as the file format stores its numbers; for example the bytes 00 00 01 E0 give 480.
uint32_t Be32(const uint8_t* p) { return static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }
uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
// Program change and channel pressure carry one data byte, the others two.
bool OneDataByte(uint8_t status) { return (status & 0xE0) == 0xC0; }
}  // namespace

// A function-local static, built on the first call; at exit its destructor runs Cleanup and closes
// any open entry.
MidiStrConverter& MidiStrConverter::Instance() {
  static MidiStrConverter converter;
  return converter;
}

// offset is checked against size_ first, so size_ - offset cannot wrap and offset + n never passes
// the entry. For example, with size_ 100 and offset 96, n 8 is refused because 8 > 4.
bool MidiStrConverter::ReadAt(uint32_t offset, void* out, uint32_t n) const {
  if (!data_ || offset > size_ || n > size_ - offset) return false;
  std::memcpy(out, data_ + offset, n);
  return true;
}

// Puts a track back at its first byte. Up to kReadSize bytes are buffered, with left counting what
// is buffered and diskLeft what is still unread in the entry. The first delta time is then read
// into nextTick, so the merge loop can compare tracks before any event is decoded.
bool MidiStrConverter::StartTrack(Track& t) {
  t.buffer.resize(kReadSize);
  const uint32_t n = std::min(t.length, kReadSize);
  if (!ReadAt(t.dataStart, t.buffer.data(), n)) return false;
  t.left = n;
  t.pos = 0;
  t.nextRead = t.dataStart + n;
  t.diskLeft = t.length - n;
  t.nextTick = 0;
  t.runningStatus = 0;
  t.flags = 0;
  // An empty chunk has no delta time to read; marking it ended keeps ConvertToBuffer from ever
  // choosing it.
  if (t.length == 0) {
    t.flags |= kTrackEnded;
    return true;
  }
  return ReadVarLen(t, &t.nextTick);
}

// Any earlier file is released first. Every failure after the entry opens goes through fail(), so
// no half-built track list survives a kError.
int32_t MidiStrConverter::Init(const char* name) {
  Cleanup();
  FastFile* archive = GetMainArchive();
  entry_ = name ? archive->OpenEntry(name) : nullptr;
  if (!entry_) return kError;
  data_ = archive->GetData(entry_);
  const int32_t size = FastFile::GetSize(entry_);
  // A negative size counts as empty, so every later ReadAt fails and the header check refuses the
  // entry.
  size_ = size > 0 ? static_cast<uint32_t>(size) : 0;

  auto fail = [this] {
    Cleanup();
    return kError;
  };
  uint8_t head[14];
  if (!ReadAt(0, head, 8) || std::memcmp(head, "MThd", 4) != 0) return fail();
  const uint32_t headerLength = Be32(head + 4);
  // The successful 8-byte read guarantees size_ >= 8, so size_ - 8 cannot wrap. A header longer
  // than 6 bytes is accepted, and its extra bytes are skipped through offset below.
  if (headerLength < 6 || headerLength > size_ - 8 || !ReadAt(8, head + 8, 6)) return fail();
  format_ = Be16(head + 8);
  const uint16_t trackCount = Be16(head + 10);
  timeDivision_ = Be16(head + 12);
  if (timeDivision_ == 0) return fail();

  // Chunks follow one another, so each track header is looked for right after the previous track's
  // declared length.
  uint32_t offset = 8 + headerLength;
  for (uint16_t i = 0; i < trackCount; ++i) {
    uint8_t th[8];
    if (!ReadAt(offset, th, 8) || std::memcmp(th, "MTrk", 4) != 0) return fail();
    Track t;
    t.length = Be32(th + 4);
    t.dataStart = offset + 8;
    // The 8-byte header read succeeded, so dataStart <= size_ and this subtraction cannot wrap.
    if (t.length > size_ - t.dataStart) return fail();
    if (!StartTrack(t)) return fail();
    offset = t.dataStart + t.length;
    tracks_.push_back(std::move(t));
  }
  currentTick_ = 0;
  done_ = stuck_ = corrupt_ = pendingValid_ = false;
  return kOk;
}

void MidiStrConverter::Cleanup() {
  if (entry_) FastFile::CloseEntry(entry_);
  entry_ = nullptr;
  data_ = nullptr;
  size_ = 0;
  tracks_.clear();
  pending_ = Event{};
  pendingValid_ = false;
}

bool MidiStrConverter::Rewind() {
  currentTick_ = 0;
  for (Track& t : tracks_)
    if (!StartTrack(t)) return false;
  return true;
}

// Called only when the buffer is empty. It returns false at the end of the track's data. For
// example, a 2,500-byte track is read as 1,024, then 1,024, then 452 bytes.
bool MidiStrConverter::Refill(Track& t) {
  if (t.diskLeft == 0) return false;
  const uint32_t n = std::min(t.diskLeft, kReadSize);
  if (!ReadAt(t.nextRead, t.buffer.data(), n)) return false;
  t.left = n;
  t.pos = 0;
  t.nextRead += n;
  t.diskLeft -= n;
  return true;
}

bool MidiStrConverter::ReadByte(Track& t, uint8_t* b) {
  if (t.left == 0 && !Refill(t)) return false;
  *b = t.buffer[t.pos++];
  --t.left;
  return true;
}

// Seven bits per byte, with the high bit set on every byte but the last. For example, 81 00 gives
// 128 and FF 7F gives 16,383. Four bytes cap the value at 0x0FFFFFFF.
bool MidiStrConverter::ReadVarLen(Track& t, uint32_t* value) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) {
    uint8_t b;
    if (!ReadByte(t, &b)) return false;
    v = v << 7 | (b & 0x7F);
    if (!(b & 0x80)) {
      *value = v;
      return true;
    }
  }
  return false;  // more than four bytes
}

bool MidiStrConverter::ReadBytes(Track& t, std::vector<uint8_t>& out, uint32_t n) {
  out.resize(n);
  for (uint32_t i = 0; i < n; ++i)
    if (!ReadByte(t, &out[i])) return false;
  return true;
}

// Decodes the event at the track's position, then reads the delta time of the following event.
// This keeps nextTick equal to the time of the event that would be read next. A data byte with no
// earlier status, a status byte in a data slot, and any 0xF1–0xFE status other than 0xF7 all
// return false without ending the track; the caller treats that as corrupt.
bool MidiStrConverter::ReadEvent(Track& t, Event& e) {
  if ((t.flags & kTrackEnded) || Remaining(t) == 0) return false;
  auto ended = [&t] {
    t.flags |= kTrackEnded;
    return false;
  };
  e = Event{};
  e.tick = t.nextTick;
  uint8_t b;
  if (!ReadByte(t, &b)) return ended();
  if (b < 0xF0) {
    if (b < 0x80) {
      if (!t.runningStatus) return false;
      e.status = t.runningStatus;
      e.data[0] = b;
    } else {
      t.runningStatus = b;
      e.status = b;
      if (!ReadByte(t, &e.data[0])) return ended();
    }
    // status & 0xE0 == 0xC0 matches 0xC0–0xDF only; for example 0xC3 and 0xD0 take one data byte,
    // while 0x90 and 0xE0 take two.
    const bool one = OneDataByte(e.status);
    if (!one && !ReadByte(t, &e.data[1])) return ended();
    if ((e.data[0] | e.data[1]) & 0x80) return false;  // a status byte where data belongs
    // The length counts the status byte as well as the data bytes.
    e.length = one ? 2 : 3;
  } else if (b == 0xF0 || b == 0xF7 || b == 0xFF) {
    e.status = b;
    if (b == 0xFF && !ReadByte(t, &e.data[0])) return ended();
    uint32_t length;
    if (!ReadVarLen(t, &length)) return ended();
    // A declared system exclusive or meta length longer than what is left of the track is refused
    // before anything is read.
    if (length > Remaining(t)) return ended();
    if (length && !ReadBytes(t, e.payload, length)) return ended();
    e.length = length;
    // Meta type 0x2F ends the track; no delta time follows it, so the block below is skipped.
    if (b == 0xFF && e.data[0] == 0x2F) t.flags |= kTrackEnded;
  } else {
    return false;
  }
  if (!(t.flags & kTrackEnded)) {
    uint32_t delta;
    if (Remaining(t) == 0) {
      t.flags |= kTrackEnded;  // no end-of-track event: the data simply ends
    } else if (!ReadVarLen(t, &delta)) {
      return ended();
    } else {
      t.nextTick += delta;
    }
  }
  return true;
}

// Once currentTick_ has passed the buffer's startTick by more than bufferSpan_ ticks, the first
// call sets timeUp and still writes its event. The next call clears timeUp and returns false,
// which closes the buffer.
bool MidiStrConverter::Put(Event& e, StreamBuffer* b) {
  if (!bufferStarted_) {
    b->startTick = currentTick_;
    bufferStarted_ = true;
  }
  if (currentTick_ - b->startTick > bufferSpan_) {
    if (!b->timeUp) {
      b->timeUp = 1;
    } else {
      b->timeUp = 0;
      return false;
    }
  }
  const bool channel = e.status >= 0x80 && e.status < 0xF0;
  const bool tempo = e.status == 0xFF && e.data[0] == 0x51;
  // Dropped events leave the current tick alone, so that their time is not
  // lost from the next written event's delta.
  if (!channel && !tempo) return true;
  // The 0x51 meta payload is a 3-byte big-endian count of microseconds per quarter note.
  uint32_t t = 0;
  if (tempo) {
    if (e.payload.size() < 3) {
      corrupt_ = true;
      return false;
    }
    t = static_cast<uint32_t>(e.payload[0]) << 16 | e.payload[1] << 8 | e.payload[2];
    if (t == 0) {
      corrupt_ = true;
      return false;
    }
  }
  const int32_t capacity = std::min<int32_t>(b->maxLength, static_cast<int32_t>(b->header.bufferLength));
  // Capacity is the smaller of the conversion limit and the system buffer length; one full
  // kEventSize record must still fit.
  if (capacity - b->bytesRecorded < static_cast<int32_t>(plat::midi::kEventSize)) return false;
  // The delta counts from the last written event, because dropped events leave currentTick_
  // unchanged.
  const uint32_t delta = e.tick - currentTick_;
  currentTick_ = e.tick;
  uint32_t word;
  if (channel) {
    word = e.status | e.data[0] << 8 | e.data[1] << 16;
    // Controller 7 events are marked with the callback flag.
    if ((e.status & 0xF0) == 0xB0 && e.data[0] == 7) word |= plat::midi::kEventCallback;
  } else {
    // Scaled by 100/tempoScale_: a scale of 200 halves the microseconds per beat, so playback runs
    // twice as fast. The result is capped at 0xFFFFFF, the largest 24-bit value.
    const uint64_t scaled = std::min<uint64_t>(static_cast<uint64_t>(t) * 100 / tempoScale_, 0xFFFFFF);
    word = static_cast<uint32_t>(scaled) | plat::midi::kEventTempo;
    tempo_ = t;
    // The number of ticks in 60 ms at the file's unscaled tempo; for example, division 480 and
    // tempo 500000 give 480*60000/500000 = 57 ticks.
    bufferSpan_ = static_cast<uint32_t>(static_cast<uint64_t>(timeDivision_) * 60000 / t);
  }
  plat::midi::WriteStreamEvent(b->header.data + b->bytesRecorded, delta, word);
  b->bytesRecorded += plat::midi::kEventSize;
  return true;
}

// Refills one buffer from its start. It returns kOk when the buffer is full, its time is up or the
// music has just ended. Later calls return kDone unless looping is set; with looping, the tracks
// are rewound and conversion goes on from tick 0. Bad data returns kCorrupt once and kStuck
// afterwards, until kResetFlag is passed.
int32_t MidiStrConverter::ConvertToBuffer(uint32_t flags, StreamBuffer* b, bool looping) {
  if (!b || !b->header.data) return kError;
  b->bytesRecorded = 0;
  bufferStarted_ = false;
  // The reset clears error and pending state but leaves the track positions where they are.
  if (flags & kResetFlag) {
    done_ = stuck_ = corrupt_ = pendingValid_ = false;
    pending_ = Event{};
  }
  if (done_) {
    if (!looping) return kDone;
    if (!Rewind()) {
      stuck_ = true;
      return kCorrupt;
    }
    done_ = false;
  }
  if (stuck_) return kStuck;
  // The held-back event goes first so that event order is kept. If it still does not fit, the call
  // returns kOk, leaving the buffer as it is.
  if (pendingValid_) {
    if (!Put(pending_, b)) {
      if (!corrupt_) return kOk;
      stuck_ = true;
      return kCorrupt;
    }
    pendingValid_ = false;
  }
  // A strict comparison, so on equal ticks the track earliest in the file wins.
  for (;;) {
    Track* next = nullptr;
    for (Track& t : tracks_)
      if (!(t.flags & kTrackEnded) && (!next || t.nextTick < next->nextTick)) next = &t;
    if (!next) {
      done_ = true;
      return kOk;
    }
    Event e;
    if (!ReadEvent(*next, e)) {
      stuck_ = true;
      return kCorrupt;
    }
    // End-of-track events write nothing.
    if (e.status == 0xFF && e.data[0] == 0x2F) continue;
    if (!Put(e, b)) {
      if (corrupt_) {
        stuck_ = true;
        return kCorrupt;
      }
      // The whole event is kept, payload included, and written first on the next call.
      pending_ = std::move(e);
      pendingValid_ = true;
      return kOk;
    }
  }
}
