#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/LObject.h"

// The table of user-visible messages, fetched by number. "msg.tbl" (from
// the national archive, else a loose file) holds one message per line,
// at most 91; '^' inside a message is a line break. The table is cut into
// messages in place; a message is a pointer into it.
class Language : public LObject, public Singleton<Language> {
  DECLARE_CLASSINFO()

 public:
  static constexpr int kMessageCount = 91;

  Language();
  ~Language() override;

  // Editions 1 and 15 give 1, 13 gives 2, 14 gives 3, any other 0.
  static uint32_t LanguageOfEdition(int edition);
  static void SetLanguage(uint32_t language);
  // Message n of the current language; the empty text for n outside 0..90
  // or past the table's last line. Never null.
  static const char* GetMessage(int n);
  static const char* GetMessageOf(uint32_t language, int n);
  static uint32_t CurrentLanguage() { return currentLanguage_; }
  // 949 for language 0, 932 for language 2, else the earlier value.
  static uint32_t GetCodePage() { return codePage_; }
  static uint32_t GetSystemCodePage();
  static const char* EmptyText() { return ""; }
  // Cuts a text block in place into at most max lines by the table's rules
  // and returns how many were stored in out.
  static int SplitLines(char* block, size_t size, const char** out, int max);

 private:
  static void Split(uint32_t language);

  static inline std::vector<char> textBlock_;
  static inline std::vector<char> fileBlock_;
  static inline const char* messages_[kMessageCount] = {};
  static inline int messageCount_ = 0;
  static inline bool cut_ = false;
  static inline uint32_t currentLanguage_ = 0;
  static inline uint32_t splitLanguage_ = 0;
  static inline uint32_t codePage_ = 0;
};
