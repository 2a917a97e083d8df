#include "screens/Config.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "core/Edition.h"
#include "core/FastFile.h"
#include "core/KeyboardMan.h"
#include "core/Seams.h"
#include "link/PartnerBackend.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/HostLookup.h"
#include "platform/Path.h"
#include "screens/EditionSettings.h"
#include "screens/FormatScanner.h"
#include "screens/RegionalProfile.h"
#include "screens/VolumeControl.h"

const ClassInfo Config::classInfo{nullptr, &LObject::classInfo};

namespace {
VolumeControl* g_volumeControl = nullptr;
Config::PartnerSetUp g_partnerSetUp = nullptr;

int ClampVolume(int level) { return std::clamp(level, VolumeControl::kMinLevel, VolumeControl::kMaxLevel); }

// A dial text is written between double quotes and read up to the next
// one: a quote inside it would cut it there and put every later entry out
// of step, so quotes are not written.
std::string Quoted(const char* text) {
  std::string out = "\"";
  for (const char* p = text; *p; ++p)
    if (*p != '"') out += *p;
  out += '"';
  return out;
}

void CopyAddress(uint8_t to[4], const uint8_t from[4]) { std::copy(from, from + 4, to); }
}  // namespace

const char* Config::FileNameForEdition() { return ProfileOpens("usa.nfo") ? "Harrowen.cfg" : "Adv.cfg"; }

Config::Config(const char* name) {
  editionKnown = 0;
  CopyText(fileName, name ? name : "");
  portOffset = 0;
  statusByte = 0;
  groundAnimation = 1;
  chatMode = 0;
  StoreEdition(SelectRegionalProfile());
  skillSpellSelectByToggle = 0;
  groupAnswer = 0;
  scrollLevel = 0;
  lookupSaved = 0;
  serverList.Load();
  if (!Load()) {
    const std::string aside = KeepBadFileAside();
    SetDefaults();
    // A file that cannot be replaced stays where it was.
    if (!Save() && !aside.empty()) plat::RenameFile(aside, plat::PathForWrite(fileName));
  }
  RunServerSetUp();
}

Config::~Config() = default;

void Config::StoreEdition(int8_t code) {
  edition = code;
  editionKnown = 1;
  SetEditionCode(code);
  plat::SetActiveCodePage(code == 13 ? plat::kCodePageJapanese : plat::kCodePageKorean);
}

int8_t Config::GetIsp() {
  if (!editionKnown) StoreEdition(SelectRegionalProfile());
  return edition;
}

void Config::SetVolumeControl(VolumeControl* control) { g_volumeControl = control; }
VolumeControl* Config::GetVolumeControl() { return g_volumeControl; }
void Config::SetPartnerSetUp(PartnerSetUp setUp) { g_partnerSetUp = setUp; }

int Config::GetSoundVolume() const {
  return g_volumeControl ? ClampVolume(g_volumeControl->GetSoundVolume()) : soundVolume_;
}
int Config::GetMusicVolume() const {
  return g_volumeControl ? ClampVolume(g_volumeControl->GetMusicVolume()) : musicVolume_;
}
void Config::SetSoundVolume(int level) {
  soundVolume_ = ClampVolume(level);
  if (g_volumeControl) g_volumeControl->SetSoundVolume(soundVolume_);
}
void Config::SetMusicVolume(int level) {
  musicVolume_ = ClampVolume(level);
  if (g_volumeControl) g_volumeControl->SetMusicVolume(musicVolume_);
}

// The keyboard manager knows the two-set (0) and the three-set (1) layout;
// any other number in the file means the three-set one.
void Config::SetKeyboardLayout(int32_t value) {
  keyboardLayout = value != 0 ? 1 : 0;
  if (KeyboardMan* km = KeyboardMan::Instance()) km->SetLayout(keyboardLayout);
}

int32_t Config::CurrentKeyboardLayout() const {
  if (KeyboardMan* km = KeyboardMan::Instance()) return km->GetLayout();
  return keyboardLayout;
}

bool Config::Load() {
  auto path = plat::FindFile(fileName);
  std::vector<uint8_t> bytes;
  if (!path || !plat::ReadWholeFile(*path, bytes)) return false;
  FormatScanner in(FormatScanner::TextMode(bytes));

  int32_t version = 0;
  if (!in.Scan("Version: %d\n", &version)) {
    // A file without a version line is read from its start as the oldest form.
    in.Rewind();
    version = kOldestVersion;
  }
  selectedDial = 0;
  if (version < kOldestVersion) return false;

  int32_t v = 0;
  if (!in.Scan("Port: %d\n", &v)) return false;
  connectionPort = static_cast<int8_t>(v);
  if (!in.Scan("Speed: %d\n", &v)) return false;
  lineSpeed = static_cast<uint32_t>(v);
  if (!in.Scan("KeyBoard: %d\n", &v)) return false;
  SetKeyboardLayout(v);
  if (!in.Scan("Tel: %d\n", &v)) return false;
  // An entry number outside the table selects the first entry.
  selectedDial = (v >= 1 && v <= kDialEntryCount) ? static_cast<int8_t>(v - 1) : 0;
  if (!in.Scan("HanFont: %d\n", &v)) return false;
  hanFont = static_cast<uint32_t>(v);
  if (!in.Scan("EngFont: %d\n", &v)) return false;
  engFont = static_cast<uint32_t>(v);

  for (int i = 0; i < kDialEntryCount; ++i) {
    std::string name, number;
    if (!in.SkipPast('"') || !in.ReadUntil('"', name)) return false;
    if (!in.SkipPast('"') || !in.ReadUntil('"', number)) return false;
    CopyText(dialNames[i], name);
    CopyText(dialNumbers[i], number);
  }

  if (!in.Scan("\nChatting Mode : %d\n", &v)) {
    chatMode = 0;
    return false;
  }
  chatMode = static_cast<uint8_t>(v);
  if (!in.Scan("\ndoGroundAnimation : %d\n", &v)) return false;
  groundAnimation = static_cast<uint8_t>(v);
  if (!in.Scan("\nSound Volume : %d\n", &v)) return false;
  SetSoundVolume(v);
  if (!in.Scan("\nMusic Volume : %d\n", &v)) return false;
  SetMusicVolume(v);

  if (version >= kToggleVersion) {
    skillSpellSelectByToggle = 0;
    if (!in.Scan("\nSkillSpellSelectByToggle : %d\n", &v)) return false;
    skillSpellSelectByToggle = static_cast<uint8_t>(v);
  }
  if (version >= kGroupAnswerVersion) {
    groupAnswer = 0;
    if (!in.Scan("GroupAnswer : %d\n", &v)) return false;
    groupAnswer = static_cast<uint8_t>(v);
  }
  if (version >= kScrollLevelVersion) {
    scrollLevel = 0;
    if (!in.Scan("ScrollLevel : %d\n", &v)) return false;
    scrollLevel = static_cast<uint32_t>(v);
  }
  // The program always starts in the normal chat mode.
  chatMode = 0;

  std::string word;
  if (in.ReadWord(word, kFreeWordSize - 1)) CopyText(freeWord, word);
  else freeWord[0] = '\0';
  return true;
}

std::string Config::FileText() const {
  char line[512];
  std::string out;
  auto add = [&](const char* format, long long value) {
    std::snprintf(line, sizeof line, format, value);
    out += line;
    out += "\r\n";
  };
  add("Version: %lld", kVersion);
  add("Port: %lld", connectionPort);
  add("Speed: %lld", static_cast<int32_t>(lineSpeed));
  add("KeyBoard: %lld", CurrentKeyboardLayout());
  add("Tel: %lld", selectedDial + 1);
  add("HanFont: %lld", static_cast<int32_t>(hanFont));
  add("EngFont: %lld", static_cast<int32_t>(engFont));
  for (int i = 0; i < kDialEntryCount; ++i)
    out += "Tel" + std::to_string(i + 1) + ": " + Quoted(dialNames[i]) + "," + Quoted(dialNumbers[i]) + "\r\n";
  add("Chatting Mode : %lld", chatMode);
  add("doGroundAnimation : %lld", groundAnimation);
  add("Sound Volume : %lld", GetSoundVolume());
  add("Music Volume : %lld", GetMusicVolume());
  add("SkillSpellSelectByToggle : %lld", skillSpellSelectByToggle);
  add("GroupAnswer : %lld", groupAnswer);
  add("ScrollLevel : %lld", static_cast<int32_t>(scrollLevel));
  if (freeWord[0]) {
    out += freeWord;
    out += "\r\n";
  }
  return out;
}

bool Config::Save() {
  std::string path = plat::PathForWrite(fileName);
  std::string text = FileText();
  if (!path.empty() && plat::AtomicWriteFile(path, text.data(), text.size(), plat::FileAccess::OwnerOnly))
    return true;
  // The program goes on with the settings in memory; the player is told
  // once that they will not last.
  if (!unsavedWarned_) {
    unsavedWarned_ = true;
    std::fprintf(stderr, "warning: the settings cannot be saved to %s; changes last until the program ends\n",
                 fileName);
  }
  return false;
}

std::string Config::KeepBadFileAside() {
  // Moved, never copied: the file may be huge, or a FIFO that a read would
  // wait on.
  auto path = plat::FindFile(fileName);
  // A folder in the file's place stays: saving then fails and says so.
  std::error_code error;
  if (!path || std::filesystem::is_directory(*path, error)) return {};
  std::string aside = plat::PathForWrite(std::string(fileName) + ".bad");
  if (aside.empty() || !plat::RenameFile(*path, aside)) return {};
  return aside;
}

void Config::SetDefaults() {
  const EditionSettings& s = GetEditionSettings();
  connectionPort = kNetworkPort;
  lineSpeed = kDefaultLineSpeed;
  SetKeyboardLayout(0);
  portOffset = 0;
  selectedDial = 0;
  hanFont = 0;
  engFont = 0;
  serverPort = s.defaultPort;
  if (edition == 1 || edition == 15) {
    CopyAddress(serverAddress, s.englishAddress);
    static const char* const kNumbers[kDialEntryCount] = {"1", "2", "3", "4"};
    for (int i = 0; i < kDialEntryCount; ++i) {
      CopyText(dialNames[i], "Ombrel");
      CopyText(dialNumbers[i], kNumbers[i]);
    }
  } else {
    CopyAddress(serverAddress, s.defaultAddress);
    // Names of the dial-up PC networks.
    static const char* const kNames[kDialEntryCount] = {"미르덴", "소르벤", "펠란", "테바린"};
    for (int i = 0; i < kDialEntryCount; ++i) {
      CopyText(dialNames[i], kNames[i]);
      CopyText(dialNumbers[i], s.accessNumbers[std::min(i, 2)]);
    }
  }
}

void Config::RunServerSetUp() {
  switch (edition) {
    case 0:
      if (!UseBuiltInServer()) UseSelectedServer();
      break;
    case 1: SetUpUsaServer(); break;
    case 12: SetDirectNetworkMode(); break;
    case 13: SetUpJapanServer(); break;
    case 14: SetUpTaiwanServer(); break;
    case 15: SetUpSingaporeServer(); break;
    case 2: case 3: case 4: case 6: case 7: case 8: case 9: case 10: case 11:
      if (g_partnerSetUp) g_partnerSetUp(*this, edition);
      break;
    default: break;  // 5 and codes outside the table have no set-up
  }
}

// The built-in server of this build; false when the build names none (an
// all-zero default address), and the edition's fallback applies.
bool Config::UseBuiltInServer() {
  const EditionSettings& s = GetEditionSettings();
  const uint8_t* a = s.defaultAddress;
  if ((a[0] | a[1] | a[2] | a[3]) == 0) return false;
  CopyAddress(serverAddress, a);
  serverPort = s.defaultPort;
  networkFlag = 1;
  returnFlag = 0;
  return true;
}

void Config::UseSelectedServer() {
  const ServerEntry* e = serverList.Selected();
  if (!e) return;
  for (int i = 0; i < 4; ++i) serverAddress[i] = static_cast<uint8_t>(e->address >> (24 - 8 * i));
  serverPort = static_cast<uint16_t>(e->port);
}

void Config::SetNetworkEndpoint() {
  networkFlag = 1;
  connectionPort = kNetworkPort;
  returnFlag = 0;
}

void Config::SetUpUsaServer() {
  if (!UseBuiltInServer() && !ReadLookupFile()) {
    CopyAddress(serverAddress, GetEditionSettings().englishAddress);
    serverPort = GetEditionSettings().defaultPort;
  }
  SetNetworkEndpoint();
}

void Config::SetUpSingaporeServer() {
  if (!UseBuiltInServer()) {
    CopyAddress(serverAddress, GetEditionSettings().singaporeAddress);
    serverPort = GetEditionSettings().defaultPort;
  }
  SetNetworkEndpoint();
}

void Config::SetUpJapanServer() {
  if (!UseBuiltInServer()) {
    CopyAddress(serverAddress, GetEditionSettings().japaneseAddress);
    serverPort = GetEditionSettings().japanesePort;
  }
  SetNetworkEndpoint();
}

void Config::SetUpTaiwanServer() {
  if (!UseBuiltInServer() && !ReadLookupFile()) ResolveTaiwanProfile();
  // The link writes the lookup file again once it has connected.
  lookupSaved = 0;
  SetNetworkEndpoint();
}

void Config::SetDirectNetworkMode() {
  returnFlag = 0;
  networkFlag = 1;
  connectionPort = static_cast<int8_t>(static_cast<uint8_t>(connectionPort) | 0x80);
}

// "iplookup.tbl": the address as one signed number whose little-endian bytes
// are the address in network order, then the port. True when the file
// opens; numbers that do not scan or a port out of range are not taken.
bool Config::ReadLookupFile() {
  auto path = plat::FindFile("iplookup.tbl");
  std::vector<uint8_t> bytes;
  if (!path || !plat::ReadWholeFile(*path, bytes)) return false;
  FormatScanner in(FormatScanner::TextMode(bytes));
  int32_t address = 0, port = 0;
  if (!in.Scan("%d\n", &address)) return true;
  const uint32_t a = static_cast<uint32_t>(address);
  for (int i = 0; i < 4; ++i) serverAddress[i] = static_cast<uint8_t>(a >> (8 * i));
  if (in.Scan("%d\n", &port) && port >= 0 && port <= 0xFFFF) serverPort = static_cast<uint16_t>(port);
  return true;
}

// The Taiwanese profile names the server: a host name and a port.
void Config::ResolveTaiwanProfile() {
  FastFile* national = GetNationalArchive();
  uint32_t size = 0;
  const uint8_t* data = national ? national->FindEntryData("taiwan.nfo", &size) : nullptr;
  if (!data) return;
  FormatScanner in(FormatScanner::TextMode(std::vector<uint8_t>(data, data + size)));
  std::string host, port;
  if (!in.ReadWord(host, kTextSize - 1)) return;
  uint8_t address[4];
  if (plat::LookupHostIPv4(host, address)) CopyAddress(serverAddress, address);
  int32_t p = 0;
  if (in.Scan("%d", &p) && p >= 0 && p <= 0xFFFF) serverPort = static_cast<uint16_t>(p);
}

QV_SEAM("Config.VolumeControl", [] { return g_volumeControl != nullptr; });
QV_SEAM("Config.PartnerSetUp", [] { return g_partnerSetUp != nullptr; });
