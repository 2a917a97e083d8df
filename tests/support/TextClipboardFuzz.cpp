// Feeds one input to the private-block reader and the candidate-block
// parser and checks what each accepts: bounded texts that end on a
// character, style blocks that pass their own rules and survive a round
// trip, at most 20 candidates of at most 127 bytes.
#include "support/TextClipboardFuzz.h"

#include <string_view>
#include <vector>

#include "panes/IMECandidatePane.h"
#include "panes/TextEditScrap.h"
#include "platform/CodePage.h"

std::string FuzzTextClipboardBlock(const uint8_t* data, size_t size) {
  TextEditScrap scrap;
  if (!ReadTextClipboardBlock(data, size, &scrap)) {
    if (!scrap.IsEmpty()) return "a refused block left a scrap";
  } else {
    const std::vector<uint8_t>& text = scrap.Text();
    if (text.size() + 8 > size || text.size() > TextEditScrap::kMaxScrapText) return "text longer than allowed";
    const std::string_view t(reinterpret_cast<const char*>(text.data()), text.size());
    if (plat::CutText(t, t.size()).size() != t.size()) return "text ends inside a character";
    const uint32_t declared = data[0] | data[1] << 8 | data[2] << 16 | static_cast<uint32_t>(data[3]) << 24;
    if (!IsValidStyleScrap(scrap.Styles().data(), scrap.Styles().size(), declared))
      return "accepted styles break the rules";
    const std::vector<uint8_t> again = BuildTextClipboardBlock(scrap);
    TextEditScrap back;
    if (text.size() == declared && (!ReadTextClipboardBlock(again.data(), again.size(), &back) ||
                                    back.Text() != text || back.Styles() != scrap.Styles()))
      return "round trip differs";
  }
  IMECandidatePage page;
  if (ParseIMECandidateBlock(data, size, &page)) {
    if (page.candidates.size() > static_cast<size_t>(IMECandidatePane::kSlots)) return "too many candidates";
    for (const std::string& c : page.candidates)
      if (c.size() > IMECandidatePane::kSlotText) return "candidate too long";
  } else if (!page.candidates.empty()) {
    return "a refused candidate block left candidates";
  }
  return "";
}
