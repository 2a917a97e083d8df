// The particle after a name: the name's last syllable chooses the form.
#include <gtest/gtest.h>

#include <string>

#include "core/KoreanParticle.h"
#include "platform/CodePage.h"

namespace {

TEST(KoreanParticle, TheLastSyllablesFinalConsonantChoosesTheForm) {
  struct Case {
    std::string name;
    bool final;
  };
  const Case cases[] = {
      {"빵", true},
      {"쑥", true},
      {"빨간 물약", true},
      {"밧줄", true},
      {"사과", false},
      {"포도주", false},
      {"Sword", false},
      {"", false},
      {"검★", false},    // a symbol of two bytes
      {"劍", false},     // a Hanja character of two bytes
      {"물약2", false},  // a digit last
      // A lead byte cut off at the end: read from the end, its two last bytes
      // would be the syllable 각 ("\xB0\xA2").
      {"\xB0\xB0\xA2", false},
  };
  for (const Case& c : cases) EXPECT_EQ(korean::EndsInFinalConsonant(c.name), c.final) << plat::ToUtf8(c.name);
}

TEST(KoreanParticle, TheFormatTakesTheFormThatFitsTheName) {
  struct Case {
    std::string format;
    size_t index;
    std::string name;
    std::string fitted;
  };
  const Case cases[] = {
      {"%s를 구입하셨습니다", 0, "빵", "%s을 구입하셨습니다"},
      {"%s를 구입하셨습니다", 0, "사과", "%s를 구입하셨습니다"},
      {"%s를 구입하셨습니다", 0, "Rope", "%s를 구입하셨습니다"},
      {"%s을 외웠습니다", 0, "디베노모", "%s를 외웠습니다"},
      {"%s을 외웠습니다", 0, "", "%s를 외웠습니다"},
      {"%s : %s는 장비할 수 없습니다.", 1, "평민", "%s : %s은 장비할 수 없습니다."},
      {"%s : %s는 장비할 수 없습니다.", 0, "평민", "%s : %s는 장비할 수 없습니다."},
      {"%s : %s는 장비할 수 없습니다.", 2, "평민", "%s : %s는 장비할 수 없습니다."},
      {"%s이 왔다", 0, "사과", "%s가 왔다"},
      {"%s가", 0, "밧줄", "%s이"},
      {"%s과 %s", 0, "포도주", "%s와 %s"},
      {"%d개의 %s를", 0, "쑥", "%d개의 %s을"},  // only "%s" is counted
      {"100%%s를", 0, "빵", "100%%s를"},        // a percent sign, then a letter s
      // Both forms written for the reader, and a word that begins like a particle.
      {"%s(이/가) %s을(를) 겁니다.", 0, "빵", "%s(이/가) %s을(를) 겁니다."},
      {"%s(이/가) %s을(를) 겁니다.", 1, "사과", "%s(이/가) %s을(를) 겁니다."},
      {"%s을/를", 0, "사과", "%s을/를"},
      {"%s이상", 0, "사과", "%s이상"},
      {"이름 없음", 0, "빵", "이름 없음"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(korean::FitParticleAfter(c.format, c.index, c.name), c.fitted)
        << plat::ToUtf8(c.format) << " #" << c.index << " " << plat::ToUtf8(c.name);
}

}  // namespace
