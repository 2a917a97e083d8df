// The names and descriptions of the eight emoticons, read from the message
// table on first use: "name;description", split at the first ';' that is
// a character of its own.
#include <cstring>
#include <string_view>

#include "core/Language.h"
#include "platform/CodePage.h"
#include "world/HumanPane.h"

namespace {

struct HumanEmoticonTexts {
  bool loaded = false;
  char names[HumanPane::kEmoticons][HumanPane::kEmoticonTextBytes] = {};
  char descriptions[HumanPane::kEmoticons][HumanPane::kEmoticonTextBytes] = {};
};

HumanEmoticonTexts& HumanEmoticons() {
  static HumanEmoticonTexts texts;
  return texts;
}

// Copies at most 31 bytes, never half a character, and ends the text.
void HumanEmoticonCopy(std::string_view text, char* out) {
  const std::string_view cut = plat::CutText(text, HumanPane::kEmoticonTextBytes - 1);
  std::memcpy(out, cut.data(), cut.size());
  out[cut.size()] = '\0';
}

}  // namespace

void HumanPane::SplitEmoticonMessage(const char* message, char* name, char* description) {
  const std::string_view text = message ? std::string_view(message) : std::string_view();
  size_t i = 0;
  while (i < text.size() && text[i] != ';') i += plat::IsDoubleByteAt(text, i) ? 2 : 1;
  if (i >= text.size()) {
    HumanEmoticonCopy(text, name);
    HumanEmoticonCopy(text, description);
    return;
  }
  HumanEmoticonCopy(text.substr(0, i), name);
  HumanEmoticonCopy(text.substr(i + 1), description);
}

void HumanPane::ReloadEmoticonTexts() {
  HumanEmoticonTexts& t = HumanEmoticons();
  for (int32_t i = 0; i < kEmoticons; ++i)
    SplitEmoticonMessage(Language::GetMessage(kFirstEmoticonMessage + i), t.names[i], t.descriptions[i]);
  t.loaded = true;
}

const char* HumanPane::GetEmoticonText(int32_t index, bool description) {
  HumanEmoticonTexts& t = HumanEmoticons();
  if (!t.loaded) ReloadEmoticonTexts();
  if (index < 0 || index >= kEmoticons) index = 0;
  return description ? t.descriptions[index] : t.names[index];
}
