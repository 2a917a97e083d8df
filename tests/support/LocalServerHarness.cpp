/*
 * Runs an in-process server for tests on a fake clock and takes it down in reverse order. The
 * constructor installs the archives, registers a recorder with the clock's dispatcher and builds
 * the event manager with a LocalSocket link. It also makes client hooks that log to hookCalls
 * before a LocalServer takes them. Tests send hex packets through the link and advance time with
 * Pump, while the recorder fills received and texts. DropServer and NewServer replace only the
 * server; with keepTables the data tables and compiled scripts carry over.
 */
#include "support/LocalServerHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "Adventure/ZA_ActionDataTable.h"
#include "Adventure/ZA_AdventureRules.h"
#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_HumanObjectMan.h"
#include "Adventure/ZA_ItemDataTable.h"
#include "Adventure/ZA_MonsterDataTable.h"
#include "Adventure/ZA_MonsterObjectMan.h"
#include "Adventure/ZA_StartingCharacters.h"
#include "core/ClientPlayerName.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventHandlerList.h"
#include "core/FastFile.h"
#include "link/SpecialPacketManager.h"
#include "packet/PacketFactory.h"
#include "platform/Path.h"
#include "platform/Process.h"
#include "support/formats/AdventureSampleData.h"
#include "support/formats/MapFileWriter.h"

// What the client receives: packets into the capture, raw text apart.
class LocalServerHarness::Recorder : public InputHandler {
 public:
  explicit Recorder(LocalServerHarness& h) : h_(h) {}
  bool HandlePacket(Event& e) override {
    // It only observes. Events with no buffer or a non-positive length, and any event while
    // recording is off, are skipped, and it returns false whether it recorded the event or not.
    if (!e.buffer || e.length <= 0 || !h_.recording) return false;
    if (e.isText)
      h_.texts.emplace_back(reinterpret_cast<const char*>(e.buffer), static_cast<size_t>(e.length));
    else
      h_.received.OnServerPacket(e.buffer, static_cast<uint32_t>(e.length));
    return false;
  }
  bool IsVisible() const override { return true; }
  Point GetPositionInParent() const override { return {}; }
  Point GetScreenOrigin() const override { return {}; }

 private:
  LocalServerHarness& h_;
};

// What a server makes only when none exists, in the order it makes them.
struct LocalServerHarness::Tables {
  // Loaded before any server when keepTables is set, so each later server finds them already made.
  Tables() {
    items.LoadFromArchive("bi_item.daz");
    skills.LoadFromArchive(ZA_SkillDataTable::kArchiveEntry);
    spells.LoadFromArchive(ZA_SpellDataTable::kArchiveEntry);
    monsters.LoadFromArchive(ZA_MonsterDataTable::kArchiveEntry);
  }
  // The patterns point into the skill and spell rows.
  ~Tables() { rules.ClearPatterns(); }
  // Members are destroyed in reverse order, so rules outlives the skill and spell tables. Clearing
  // its patterns first keeps it from holding pointers into freed rows.
  ZA_AdventureRules rules;
  ZA_ItemDataTable items;
  ZA_SkillDataTable skills;
  ZA_SpellDataTable spells;
  ZA_MonsterDataTable monsters;
  ZA_StartingCharacters characters;
};

std::vector<qvfmt::ArchiveEntry> LocalServerHarness::SampleEntries() {
  auto bytes = [](const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); };
  return {{"bi_item.daz", adventure_sample::ItemTableBytes()},
          {"bi_mon.daz", adventure_sample::MonsterTableBytes()},
          {"bi_skill.daz", adventure_sample::SkillTableBytes()},
          {"bi_spell.daz", adventure_sample::SpellTableBytes()},
          {"human1.txt", bytes(adventure_sample::HumanText())},
          {"pattern.txt", bytes(adventure_sample::PatternText())},
          {"START.txt", bytes(adventure_sample::StartScriptText())},
          {std::string(adventure_sample::kStoryScriptName) + ".txt", bytes(adventure_sample::StoryScriptText())},
          {std::string(adventure_sample::kSecondScriptName) + ".txt", bytes(adventure_sample::SecondScriptText())},
          {qvfmt::MapEntryName(adventure_sample::kStartMapNumber), adventure_sample::StartMap()},
          {qvfmt::MapEntryName(adventure_sample::kVillageMapNumber), adventure_sample::VillageMap()}};
}

LocalServerHarness::Options& LocalServerHarness::Options::AddScript(const std::string& name, const std::string& text) {
  // An empty archive is filled with the sample set first, so the script is added to it rather than
  // replacing it; a second call appends behind the first.
  if (archive.empty()) archive = SampleEntries();
  archive.push_back({name + ".txt", std::vector<uint8_t>(text.begin(), text.end())});
  return *this;
}

LocalServerHarness::Options LocalServerHarness::WithScript(const std::string& name, const std::string& text) {
  Options options;
  options.AddScript(name, text);
  return options;
}

void LocalServerHarness::Start(const char* label) {
  // The label is set before the client's 0x05 goes out, and the single Pump lets the server handle
  // that packet.
  server_->SetStartLabel(label);
  Send("05");
  Pump();
}

void LocalServerHarness::StartNewGame() {
  Start("START");
  EndTheIntro();
}

void LocalServerHarness::EndTheIntro() {
  // The start script's second tick opens the intro; its end comes from the
  // client, as the story screen sends it.
  Pump(2 * LocalServer::kScriptTickMs);
  // The reply kept by the last playStory hook goes back after opcode 0x96, high byte first: a
  // reply of 1234 (0x000004D2) sends 96 00 00 04 D2. With no movie showing, nothing is sent.
  if (server_->IsMovieShowing())
    SendBytes({0x96, static_cast<uint8_t>(storyReply_ >> 24), static_cast<uint8_t>(storyReply_ >> 16),
               static_cast<uint8_t>(storyReply_ >> 8), static_cast<uint8_t>(storyReply_)});
  // The next tick hands over to the story, whose first lines bring the
  // player in at once.
  Pump(LocalServer::kScriptTickMs);
}

uint32_t LocalServerHarness::IdOf(const char* name) {
  // Humans are searched before monsters, so a name held by both gives the human's id; a missing
  // manager counts as no match.
  if (const ZA_HumanObjectMan* humans = ZA_HumanObjectMan::GetInstance())
    if (const ZA_HumanObject* h = humans->FindByName(name)) return h->GetId();
  if (const ZA_MonsterObjectMan* monsters = ZA_MonsterObjectMan::GetInstance())
    if (const ZA_MonsterObject* m = monsters->FindByName(name)) return m->GetId();
  return 0;
}

LocalServerHarness::LocalServerHarness() : LocalServerHarness(Options{}) {}

LocalServerHarness::LocalServerHarness(Options options) : options_(std::move(options)) {
  if (options_.archive.empty()) options_.archive = SampleEntries();
  // A program folder of "." is the working folder, so a temporary folder takes its place; the
  // destructor restores the old one.
  if (plat::ProgramFolder() == ".") {
    folder_ = std::make_unique<TempDir>();
    oldFolder_ = plat::ProgramFolder();
    plat::SetProgramFolder(folder_->Path());
  }
  adv_ = std::make_unique<qvtest::ScopedArchive>(GetAdvArchive(), options_.archive);
  // The ia entries are moved out of options_, and SOTP.DAT is always appended after them, with the
  // sample flags when none were given.
  std::vector<qvfmt::ArchiveEntry> ia = std::move(options_.iaEntries);
  if (options_.staticTileFlags.empty()) options_.staticTileFlags = adventure_sample::StaticTileFlags();
  ia.push_back({"SOTP.DAT", std::move(options_.staticTileFlags)});
  ia_ = std::make_unique<qvtest::ScopedArchive>(GetIaArchive(), std::move(ia));
  EventDispatcher& d = time.Dispatcher();
  d.SetMainThreadId(plat::CurrentThreadId());
  d.SetPacketFactory(std::make_unique<server_pck_factory>());
  recorder_ = std::make_unique<Recorder>(*this);
  d.AddHandler(recorder_.get(), nullptr, nullptr);

  // The link factory is swapped only while this one EventMan is built, so that it gets a
  // LocalSocket; the previous factory is put back at once.
  EventMan::LinkFactory previous = EventMan::SetLinkFactory(
      [](EventMan& owner) { return LocalSocket::MakeForEventMan(owner, false, 0, 0); });
  events_ = std::make_unique<EventMan>();
  EventMan::SetLinkFactory(std::move(previous));
  link_ = dynamic_cast<LocalSocket*>(Socket::GetLink());
  EXPECT_NE(link_, nullptr);
  if (link_ && options_.packetMode) link_->DoGetRawBytes(false);
  // The profile request goes straight to the server.
  savedDirectSend_ = SpecialPacketManager::GetDirectSend();
  SpecialPacketManager::SetDirectSend(1);

  ClientHooks hooks;
  // Each fade hook logs its name and timer id. It then ends the fade at once by setting the timer
  // to 0, or keeps the pair in heldFades_ for FinishFades.
  auto fade = [this](const char* name) {
    return [this, name](TimerHandler* handler, uint32_t id) {
      hookCalls.push_back(std::string(name) + "(" + std::to_string(id) + ")");
      if (options_.instantFades)
        handler->SetTimer(id, 0);
      else
        heldFades_.emplace_back(handler, id);
    };
  };
  hooks.fadeIn = fade("fadeIn");
  hooks.fadeOut = fade("fadeOut");
  hooks.gameOverTearDown = [this] { hookCalls.push_back("gameOver"); };
  // Both screen hooks answer screensOpen; playStory also keeps its reply so that EndTheIntro can
  // send it back.
  hooks.showGameOver = [this](int32_t kind, const char* picture, int32_t flag, uint32_t reply) {
    hookCalls.push_back("gameOverScreen(" + std::to_string(kind) + "," + picture + "," + std::to_string(flag) + "," +
                        std::to_string(reply) + ")");
    return screensOpen;
  };
  hooks.playStory = [this](const char* story, uint32_t reply) {
    hookCalls.push_back(std::string("story(") + story + "," + std::to_string(reply) + ")");
    storyReply_ = reply;
    return screensOpen;
  };
  hooks.showPanel = [this](int32_t page, int32_t mode, int32_t extra) {
    hookCalls.push_back("showPanel(" + std::to_string(page) + "," + std::to_string(mode) + "," +
                        std::to_string(extra) + ")");
  };
  hooks.isInventoryExpanded = [this] { return inventoryExpanded; };
  hooks.flashPanelButton = [this](int32_t i) { hookCalls.push_back("flashPanel(" + std::to_string(i) + ")"); };
  hooks.flashBottomButton = [this](int32_t i) { hookCalls.push_back("flashBottom(" + std::to_string(i) + ")"); };
  hooks.isGroupHighlightShown = [this] { return groupHighlightShown; };
  hooks.isGroupHighlightRequested = [this] { return groupHighlightRequested; };
  hooks.requestGroupHighlight = [this] {
    hookCalls.push_back("highlightRequested");
    groupHighlightRequested = true;
  };
  // As the side panel does: the one-byte profile request through the link.
  hooks.requestSelfLook = [this] {
    hookCalls.push_back("selfLook");
    Send("2D");
  };
  // A copy is kept for NewServer, because the hooks themselves are moved into the server below.
  hooks_ = hooks;
  clientPlayerName_ = ClientPlayerName();
  if (options_.keepTables) tables_ = std::make_unique<Tables>();
  server_ = std::make_unique<LocalServer>(std::move(hooks));
}

LocalServerHarness::~LocalServerHarness() {
  // The server goes first, then the tables and the event manager. The recorder leaves the
  // dispatcher before it is freed, and the folder is restored before folder_ deletes the temporary
  // one.
  server_.reset();
  tables_.reset();
  events_.reset();
  time.Dispatcher().RemoveHandler(recorder_.get());
  recorder_.reset();
  SpecialPacketManager::SetDirectSend(savedDirectSend_);
  if (folder_) plat::SetProgramFolder(oldFolder_);
}

void LocalServerHarness::RecordDamage(std::vector<std::string>* told) {
  ClientHooks hooks = server_->GetClientHooks();
  hooks.endWithDamage = [told](const char* text) { told->push_back(text); };
  server_->SetClientHooks(hooks);
}

void LocalServerHarness::FinishFades() {
  // The list is swapped out before the loop, so a fade held while these end lands in the emptied
  // heldFades_ and waits for a later call.
  std::vector<std::pair<TimerHandler*, uint32_t>> fades;
  fades.swap(heldFades_);
  for (auto& [handler, id] : fades) handler->SetTimer(id, 0);
}

void LocalServerHarness::DropServer() {
  // With keepTables, the compiled scripts are saved before the server goes. std::map insert keeps
  // the copy already held under a name.
  if (const ZA_Script_Manager* manager = ZA_Script_Manager::GetInstance(); manager && options_.keepTables)
    scripts_.insert(manager->GetLoaded().begin(), manager->GetLoaded().end());
  server_.reset();
  heldFades_.clear();
  received.Clear();
  texts.clear();
  hookCalls.clear();
  groupHighlightRequested = false;
  SetClientPlayerName(clientPlayerName_.c_str());
}

void LocalServerHarness::NewServer() {
  // Timer times are relative, but a world's own records of them are not.
  if (time.Dispatcher().TimerCount() == 0) time.Rewind();
  server_ = std::make_unique<LocalServer>(hooks_);
  // The saved scripts go to the new server's script manager, so that it finds them already
  // compiled.
  if (ZA_Script_Manager* manager = ZA_Script_Manager::GetInstance())
    for (const auto& [name, compiled] : scripts_) manager->AddLoaded(name, compiled);
}

void LocalServerHarness::SendBytes(const std::vector<uint8_t>& bytes) {
  Socket* link = Socket::GetLink();
  ASSERT_NE(link, nullptr);
  link->SendPacket(bytes.data(), static_cast<int16_t>(bytes.size()));
}

void LocalServerHarness::Send(const std::string& hex) {
  std::vector<uint8_t> bytes;
  size_t i = 0;
  // Spaces are skipped and each other pair of characters is read as one hex byte: "11 02" gives
  // 0x11, 0x02. A lone last character is read by itself, and text that strtoul cannot read gives
  // 0.
  while (i < hex.size()) {
    if (hex[i] == ' ') {
      ++i;
      continue;
    }
    bytes.push_back(static_cast<uint8_t>(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16)));
    i += 2;
  }
  SendBytes(bytes);
}

std::vector<std::string> LocalServerHarness::TakeHexes() {
  std::vector<std::string> out = received.Hexes();
  received.Clear();
  return out;
}
