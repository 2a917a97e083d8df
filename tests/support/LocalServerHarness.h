#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Adventure/LocalServer.h"
#include "Adventure/LocalSocket.h"
#include "Adventure/script/ZA_Script.h"
#include "core/EventMan.h"
#include "support/PacketCapture.h"
#include "support/ScopedArchive.h"
#include "support/ScriptedRandom.h"
#include "support/TempDir.h"
#include "support/WorldTime.h"
#include "support/formats/ArchiveWriter.h"

// The in-process server as the running program has it, on the fake clock:
// an event dispatcher with the client's packet factory, the event manager
// with a real LocalSocket, the adventure archive built from entries, the
// real script engine, recording client hooks and a scripted random source.
// What reaches the client is recorded by an input handler: packets in
// `received` (parsed and checked as PacketCapture does), raw text in `texts`.
// Packets go in through the link as the client sends them; nothing happens
// outside Pump. What the server writes (the save file) lands in a temporary
// program folder, unless the test has chosen a folder of its own.
class LocalServerHarness {
 public:
  struct Options {
    // The adventure archive; SampleEntries() when empty.
    std::vector<qvfmt::ArchiveEntry> archive;
    // Added to "ia.dat" beside the static tile flags (the wall pictures of a
    // test that draws).
    std::vector<qvfmt::ArchiveEntry> iaEntries;
    // The static tile flags "SOTP.DAT"; the sample set's when empty.
    std::vector<uint8_t> staticTileFlags;
    // The link starts in packet mode, as the start screen leaves it.
    bool packetMode = true;
    // Fades end at once through the hooks (recorded); when false they stay
    // until FinishFades.
    bool instantFades = true;
    // The rules and the data tables are read once, before the first server,
    // and outlive every server the harness makes, which then reads none of
    // them; the scripts a server compiled are handed to the next one, as a
    // new game finds them compiled: for the fuzz entries, whose every input
    // gets a new server.
    bool keepTables = false;

    // Adds the script "<name>.txt" to the archive, behind the sample set's
    // entries when the archive is still empty.
    Options& AddScript(const std::string& name, const std::string& text);
  };

  LocalServerHarness();
  explicit LocalServerHarness(Options options);
  ~LocalServerHarness();
  LocalServerHarness(const LocalServerHarness&) = delete;
  LocalServerHarness& operator=(const LocalServerHarness&) = delete;

  // "adv.dat" of the sample data set, with its scripts.
  static std::vector<qvfmt::ArchiveEntry> SampleEntries();
  // The sample set with one more script, "<name>.txt".
  static Options WithScript(const std::string& name, const std::string& text);

  // The start screens' road into the adventure: the start label, then the
  // client's 0x05 and one pass.
  void Start(const char* label);
  // A new game of the sample adventure as the player meets it: "START",
  // then EndTheIntro.
  void StartNewGame();
  // The sample's new game begun (its view request sent): the intro it
  // opens first, ended by the client at once (with no story screen open
  // the script goes on by itself), and the story after it, whose first
  // tick has brought the player onto the start map when this returns.
  void EndTheIntro();
  // The id of the registered human or monster of that name; 0 when none.
  static uint32_t IdOf(const char* name);

  // A client packet as hex bytes ("11 02"), sent through the link.
  void Send(const std::string& hex);
  void SendBytes(const std::vector<uint8_t>& bytes);
  void Pump(uint32_t ms = 0) { time.Pump(ms); }
  // Ends every fade the hooks hold, in the order they began.
  void FinishFades();
  // What the server tells the client when it ends a session for damage
  // goes to told, in order.
  void RecordDamage(std::vector<std::string>* told);
  // The server goes with its world, and what the client was told and the
  // hooks' state go with it: the harness as it was before its first server.
  // The archives, the dispatcher and the link stay.
  void DropServer();
  // After DropServer: a new server with the hooks of the first, on the clock
  // as a new harness starts it, so that it begins as a fresh harness's does.
  void NewServer();
  bool HasServer() const { return server_ != nullptr; }

  LocalServer& Server() { return *server_; }
  LocalSocket& Link() { return *link_; }
  EventMan& Events() { return *events_; }
  // The received packets as hex, and cleared.
  std::vector<std::string> TakeHexes();
  std::vector<int> Opcodes() const { return received.Opcodes(); }

  WorldTime time;
  ScriptedRandom random;
  PacketCapture received{PacketCapture::NotInstalled{}};
  std::vector<std::string> texts;
  // "fadeIn(4)", "fadeOut(5)", "gameOver", "gameOverScreen(0,gameover.pcx,0,1234)",
  // "story(intro,1234)", "showPanel(1,4,0)", "flashPanel(3)", "flashBottom(0)",
  // "highlightRequested", "selfLook"
  std::vector<std::string> hookCalls;
  // What the recording screens answer: whether a story or closing screen
  // opens, and the panel's and the map view's state.
  bool screensOpen = true;
  bool inventoryExpanded = false;
  bool groupHighlightShown = false;
  bool groupHighlightRequested = false;
  // While false nothing that reaches the client is recorded: for a start
  // that is alike every time, whose packets nobody reads.
  bool recording = true;

 private:
  class Recorder;
  struct Tables;

  Options options_;
  std::unique_ptr<TempDir> folder_;
  std::string oldFolder_;
  std::unique_ptr<qvtest::ScopedArchive> adv_;
  std::unique_ptr<qvtest::ScopedArchive> ia_;
  std::unique_ptr<EventMan> events_;
  LocalSocket* link_ = nullptr;
  std::unique_ptr<Recorder> recorder_;
  std::unique_ptr<Tables> tables_;
  std::map<std::string, ZA_Script_Manager::Loaded> scripts_;
  ClientHooks hooks_;
  std::string clientPlayerName_;
  std::unique_ptr<LocalServer> server_;
  std::vector<std::pair<TimerHandler*, uint32_t>> heldFades_;
  // The value the last story screen would send back when it ends.
  uint32_t storyReply_ = 0;
  uint8_t savedDirectSend_ = 0;
};
