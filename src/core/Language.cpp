/*
 * Loads the message table and hands out its lines by number. The constructor copies "msg.tbl" into
 * textBlock_, from the national archive entry when there is one and otherwise from a loose file.
 * The first message request calls Split, which cuts that block in place with SplitLines. The
 * message pointers point into textBlock_, so the block must not be reassigned or resized once it
 * has been cut. Later calls to Split only record the language and, for languages 0 and 2, the code
 * page.
 */
#include "core/Language.h"

#include "core/FastFile.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/Path.h"

const ClassInfo Language::classInfo{nullptr, &LObject::classInfo};

namespace {
const char* const kTableName = "msg.tbl";
}  // namespace

Language::Language() {
  textBlock_.clear();
  fileBlock_.clear();
  messageCount_ = 0;
  cut_ = false;
  splitLanguage_ = 0;
  for (const char*& m : messages_) m = EmptyText();

  FastFile* national = GetNationalArchive();
  // An archive entry wins and the return skips the loose file, so fileBlock_ stays empty in that
  // case.
  if (FastFileHandle* h = national->OpenEntry(kTableName)) {
    const uint8_t* data = national->GetData(h);
    textBlock_.assign(data, data + FastFile::GetSize(h));
    FastFile::CloseEntry(h);
    return;
  }
  if (auto path = plat::FindFile(kTableName)) {
    std::vector<uint8_t> bytes;
    if (plat::ReadWholeFile(*path, bytes)) {
      fileBlock_.assign(bytes.begin(), bytes.end());
      textBlock_ = fileBlock_;
    }
  }
}

Language::~Language() {
  fileBlock_.clear();
  fileBlock_.shrink_to_fit();
}

uint32_t Language::LanguageOfEdition(int edition) {
  switch (edition) {
    case 1:
    case 15:
      return 1;
    case 13:
      return 2;
    case 14:
      return 3;
    default:
      return 0;
  }
}

int Language::SplitLines(char* block, size_t size, const char** out, int max) {
  if (!block || !out || max <= 0) return 0;
  int count = 0;
  // A start of -1 means no byte above 32 has been seen yet, so spaces and control bytes at a
  // line's start are dropped.
  long start = -1;
  bool lead = false;       // the previous byte of the line was a lead byte
  bool lastTrail = false;  // the previous byte was a trail byte
  for (size_t i = 0; i < size && count < max; ++i) {
    char c = block[i];
    if (c == '\n' || c == '\0') {
      // A line with no printable byte still takes a slot and reads as the empty text, so blank
      // lines keep the numbering. Bytes after the last '\n' or NUL are not stored.
      if (start < 0) start = static_cast<long>(i);
      // A '\r' before the '\n' is cut unless it is the second byte of a two-byte character.
      if (i > 0 && block[i - 1] == '\r' && !lastTrail) block[i - 1] = '\0';
      block[i] = '\0';
      out[count++] = block + start;
      start = -1;
      lead = lastTrail = false;
      continue;
    }
    if (start < 0 && static_cast<unsigned char>(c) > 32) start = static_cast<long>(i);
    if (start >= 0) {
      lastTrail = lead;
      // The byte after a lead byte is a trail byte, never a lead byte itself, so a pair such as
      // lead, lead is read as one character.
      lead = lead ? false : plat::IsLeadByte(c);
    } else {
      lastTrail = false;
    }
  }
  // '^' is a line break, except as the second byte of a character.
  for (int m = 0; m < count; ++m) {
    for (char* p = const_cast<char*>(out[m]); *p; ++p) {
      // The trail byte is skipped, so a '^' inside a character is kept.
      if (plat::IsLeadByte(*p) && p[1] != '\0') {
        ++p;
        continue;
      }
      if (*p == '^') *p = '\n';
    }
  }
  return count;
}

void Language::Split(uint32_t language) {
  currentLanguage_ = language;
  // The cut does not depend on the language, and a second cut would take
  // the line breaks made from '^' for line ends: the table is cut once.
  if (!cut_) {
    for (const char*& m : messages_) m = EmptyText();
    messageCount_ = SplitLines(textBlock_.data(), textBlock_.size(), messages_, kMessageCount);
    cut_ = true;
  }
  splitLanguage_ = language;
  // Any other language leaves the previous code page in place.
  if (language == 0) codePage_ = 949;
  if (language == 2) codePage_ = 932;
}

void Language::SetLanguage(uint32_t language) { Split(language); }

const char* Language::GetMessage(int n) {
  // After the first cut this only updates splitLanguage_ and the code page; the messages stay the
  // same.
  if (!cut_ || currentLanguage_ != splitLanguage_) Split(currentLanguage_);
  if (n < 0 || n >= kMessageCount) return EmptyText();
  return messages_[n];
}

const char* Language::GetMessageOf(uint32_t language, int n) {
  if (!cut_ || language != splitLanguage_) Split(language);
  if (n < 0 || n >= kMessageCount) return EmptyText();
  return messages_[n];
}

uint32_t Language::GetSystemCodePage() {
  // The active code page is asked once and kept for the life of the process.
  static const uint32_t cached = static_cast<uint32_t>(plat::ActiveCodePage());
  return cached;
}
