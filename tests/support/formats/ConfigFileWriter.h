#pragma once
#include <string>

// Writes the configuration file ("Adv.cfg") line by line as the program
// saves it: version, connection, fonts, the four dial entries, chat mode,
// ground animation, the effect and music levels, the three game settings
// and the free word. The defaults are the lines a first start of the Korean
// edition writes: its dial table, and the levels its sound players start
// with (no effects, the music at 3 of 10).
namespace qvfmt {

struct ConfigFileLines {
  int version = 8960;
  int port = 5;
  int speed = 57600;
  int keyboard = 0;
  int tel = 1;
  int hanFont = 0;
  int engFont = 0;
  std::string dialNames[4] = {"미르덴", "소르벤", "펠란", "테바린"};
  std::string dialNumbers[4] = {"01410", "01420", "01430", "01430"};
  int chatMode = 0;
  int groundAnimation = 1;
  int soundVolume = 0;
  int musicVolume = 3;
  int skillSpellSelectByToggle = 0;
  int groupAnswer = 0;
  int scrollLevel = 0;
  std::string freeWord;
};

// The file's text, CR LF line ends.
std::string BuildConfigFile(const ConfigFileLines& lines);

// The sample data set's file: a first start's lines with the effects and
// the music clearly audible, so that a new player hears the game.
constexpr const char* kSampleConfigName = "Adv.cfg";
constexpr int kSampleSoundVolume = 8;
constexpr int kSampleMusicVolume = 6;
std::string SampleConfigFile();

}  // namespace qvfmt
