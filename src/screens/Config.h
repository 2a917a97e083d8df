#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/LObject.h"
#include "screens/ServerList.h"

class PartnerComponent;
class VolumeControl;
struct PartnerLaunch;

// The program's settings: the edition (from the profiles present), the
// player's settings (from the versioned configuration file) and the server
// endpoint and connection mode of the edition. Built once at start-up and
// again when a lost connection starts over; the dialogs change fields and
// call Save.
//
// The file is lines of a key, a colon and a value, CR LF on disk. It is
// never lost: it is written atomically, readable only by its owner (the
// last line may be an automatic log-in text), and a file that does not load
// is kept beside it as "<name>.bad" before the defaults replace it.
class Config : public LObject, public Singleton<Config> {
  DECLARE_CLASSINFO()

 public:
  static constexpr int32_t kVersion = 0x2300;        // written
  static constexpr int32_t kOldestVersion = 0x1000;  // a file without a version line
  static constexpr int32_t kToggleVersion = 0x2000;
  static constexpr int32_t kGroupAnswerVersion = 0x2100;
  static constexpr int32_t kScrollLevelVersion = 0x2300;
  static constexpr int kDialEntryCount = 4;
  static constexpr size_t kFileNameSize = 128;
  static constexpr size_t kDialTextSize = 64;
  static constexpr size_t kTextSize = 128;
  static constexpr size_t kFreeWordSize = 256;
  static constexpr size_t kLaunchLineSize = 256;
  static constexpr size_t kPartnerWordSize = 16;
  static constexpr int8_t kNetworkPort = 5;
  static constexpr uint32_t kDefaultLineSpeed = 57600;
  static constexpr int kDefaultVolume = 10;

  // The file of this edition: "Harrowen.cfg" when "usa.nfo" opens, else
  // "Adv.cfg". Start-up and the reconnect both take it from here.
  static const char* FileNameForEdition();

  explicit Config(const char* fileName);
  ~Config() override;
  static Config* Instance() { return GetInstance(); }

  // The edition code, worked out from the profiles on first use.
  int8_t GetIsp();

  // False when the file is missing, does not match its lines or is older
  // than the oldest known version.
  bool Load();
  // Writes the current values; false (nothing changed on disk) when the file
  // cannot be written.
  bool Save();
  void SetDefaults();

  // The server set-ups of the editions.
  bool UseBuiltInServer();
  void SetUpUsaServer();
  void SetUpSingaporeServer();
  void SetUpJapanServer();
  void SetUpTaiwanServer();
  void SetDirectNetworkMode();
  void UseSelectedServer();

  // The partner editions' launch set-ups (PartnerSetUp.cpp).
  void SetUpPellan(const PartnerLaunch& launch);
  void SetUpDunmar(const PartnerLaunch& launch);
  void SetUpSorvex(const PartnerLaunch& launch);
  void SetUpTravin(const PartnerLaunch& launch);
  void SetUpPyrell(const PartnerLaunch& launch);
  void SetUpHaldrix(const PartnerLaunch& launch);
  void SetUpArvel(const PartnerLaunch& launch);
  // The Arvel set-up from a launcher file instead of the session library;
  // the edition switch does not choose it.
  void SetUpArvelFromFile(const PartnerLaunch& launch);
  void SetUpKestrin(const PartnerLaunch& launch);
  void SetUpZelvane(const PartnerLaunch& launch);

  // The sound manager's volumes; null detaches it.
  static void SetVolumeControl(VolumeControl* control);
  static VolumeControl* GetVolumeControl();
  int GetSoundVolume() const;
  int GetMusicVolume() const;
  void SetSoundVolume(int level);
  void SetMusicVolume(int level);

  // The launch set-up of the partner editions (codes 2 to 11 but 5); none by
  // default, in which case those editions keep what loading left.
  using PartnerSetUp = void (*)(Config& config, int8_t edition);
  static void SetPartnerSetUp(PartnerSetUp setUp);

  // The file's text for the current values, as Save writes it.
  std::string FileText() const;

  char fileName[kFileNameSize] = {};
  uint8_t editionKnown = 0;
  int8_t edition = 0;
  int8_t connectionPort = 0;  // 1-4 serial COM1-COM4, 5 network
  uint32_t lineSpeed = 0;
  char dialNames[kDialEntryCount][kDialTextSize] = {};
  char dialNumbers[kDialEntryCount][kDialTextSize] = {};
  int8_t selectedDial = 0;  // 0-based; the file holds it 1-based
  uint8_t serverAddress[4] = {};  // network order
  char serverHost[kTextSize] = {};
  char sessionText1[kTextSize] = {};
  char sessionText2[kTextSize] = {};
  void* partnerLibrary = nullptr;
  uint16_t serverPort = 0;
  uint16_t portOffset = 0;
  uint8_t networkFlag = 0;
  uint8_t returnFlag = 0;
  uint32_t hanFont = 0;
  uint32_t engFont = 0;
  uint8_t statusByte = 0;
  uint8_t groundAnimation = 1;
  uint8_t chatMode = 0;
  char freeWord[kFreeWordSize] = {};  // the automatic log-in text: never log it
  uint8_t skillSpellSelectByToggle = 0;
  uint8_t groupAnswer = 0;
  uint32_t scrollLevel = 0;
  uint8_t lookupSaved = 0;
  ServerList serverList;
  char forwardedLaunchLine[kLaunchLineSize] = {};
  char partnerWords[4][kPartnerWordSize] = {};
  // The Zelvane edition's component, kept for the link's log-in.
  std::shared_ptr<PartnerComponent> zelvane;
  // The keyboard layout of the file (0 two-set, 1 three-set) while no
  // keyboard manager holds it.
  int32_t keyboardLayout = 0;

 private:
  void StoreEdition(int8_t code);
  void RunServerSetUp();
  bool ReadLookupFile();
  void ResolveTaiwanProfile();
  // The path the file that did not load was moved to; empty when none was.
  std::string KeepBadFileAside();
  void SetKeyboardLayout(int32_t value);
  int32_t CurrentKeyboardLayout() const;
  void SetNetworkEndpoint();

  bool unsavedWarned_ = false;  // the warning of a failed save is given once
  int soundVolume_ = kDefaultVolume;  // used while no volume control is attached
  int musicVolume_ = kDefaultVolume;
};
