// The skill-motion table: for each skill row, its motion values and the
// appearances allowed to play it, read once at start-up for the human figures.
#include "core/SkillMotionTable.h"

#include "core/FastFile.h"

SkillMotionRow SkillMotionTable[kSkillMotionRows];

void ParseSkillMotionTable(const char* text, size_t size) {
  // Only complete lines count: the text after the last line feed is not read.
  size_t pos = 0;
  while (pos < size) {
    size_t end = pos;
    while (end < size && text[end] != '\n') ++end;
    if (end >= size) break;
    if (text[pos] != ';') {
      int64_t numbers[4] = {};
      int count = 0;
      SkillMotionRow* row = nullptr;
      size_t i = pos;
      while (i < end) {
        if (text[i] < '0' || text[i] > '9') {
          ++i;
          continue;
        }
        int64_t n = 0;
        while (i < end && text[i] >= '0' && text[i] <= '9') {
          if (n < 100000000) n = n * 10 + (text[i] - '0');
          ++i;
        }
        if (count < 4) {
          numbers[count] = n;
          if (count == 3 && numbers[0] < kSkillMotionRows) {
            row = &SkillMotionTable[numbers[0]];
            *row = SkillMotionRow{};
            row->value1 = static_cast<int32_t>(numbers[1]);
            row->value2 = static_cast<int32_t>(numbers[2]);
            row->value3 = static_cast<int32_t>(numbers[3] + 1);
          }
        } else if (row && n < 512) {
          row->allowed[n] = 1;
        }
        ++count;
      }
    }
    pos = end + 1;
  }
}

void LoadSkillMotionTable() {
  FastFile* main = GetMainArchive();
  if (!main) return;
  FastFileHandle* h = main->OpenEntry("Skill.tbl");
  if (!h) return;
  const char* data = reinterpret_cast<const char*>(main->GetData(h));
  int32_t size = FastFile::GetSize(h);
  if (data && size > 0) ParseSkillMotionTable(data, static_cast<size_t>(size));
  FastFile::CloseEntry(h);
}
