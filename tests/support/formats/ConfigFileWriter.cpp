/*
 * Writes each setting as its key text, the decimal value and CR LF, in a fixed order. The four
 * dial entries are written as quoted name and number pairs, and the free word line appears only
 * when it is not empty. The sample file differs from the defaults only in its two volume levels.
 */
#include "support/formats/ConfigFileWriter.h"

namespace qvfmt {

std::string BuildConfigFile(const ConfigFileLines& l) {
  std::string out;
  auto line = [&out](const std::string& key, int value) { out += key + std::to_string(value) + "\r\n"; };
  line("Version: ", l.version);
  line("Port: ", l.port);
  line("Speed: ", l.speed);
  line("KeyBoard: ", l.keyboard);
  line("Tel: ", l.tel);
  line("HanFont: ", l.hanFont);
  line("EngFont: ", l.engFont);
  for (int i = 0; i < 4; ++i)
    out += "Tel" + std::to_string(i + 1) + ": \"" + l.dialNames[i] + "\",\"" + l.dialNumbers[i] + "\"\r\n";
  line("Chatting Mode : ", l.chatMode);
  line("doGroundAnimation : ", l.groundAnimation);
  line("Sound Volume : ", l.soundVolume);
  line("Music Volume : ", l.musicVolume);
  line("SkillSpellSelectByToggle : ", l.skillSpellSelectByToggle);
  line("GroupAnswer : ", l.groupAnswer);
  line("ScrollLevel : ", l.scrollLevel);
  if (!l.freeWord.empty()) out += l.freeWord + "\r\n";
  return out;
}

std::string SampleConfigFile() {
  ConfigFileLines lines;
  lines.soundVolume = kSampleSoundVolume;
  lines.musicVolume = kSampleMusicVolume;
  return BuildConfigFile(lines);
}

}  // namespace qvfmt
