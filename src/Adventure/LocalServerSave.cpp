// The adventure's save file: the running script's name, the script engine's
// global variables and the stored records of the humans. A save is built in
// memory and replaces the old file atomically, so a crash or a failed write
// never leaves a torn file; a load reads and checks the whole file before it
// changes anything, and puts everything back when the engine or the player's
// human refuses its part.
#include <algorithm>
#include <cstring>
#include <string>

#include "Adventure/LocalServer.h"
#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_HumanObjectMan.h"
#include "Adventure/ZA_Storable.h"
#include "Adventure/script/ZA_Script.h"
#include "core/ClientPlayerName.h"
#include "link/LinkLog.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/Path.h"

namespace {

// No save of a few humans comes near this; a larger file is not ours.
constexpr size_t kLocalSaveMaxFileBytes = 64u << 20;
// Room for the snapshot of the player's human taken before a load.
constexpr size_t kLocalSaveSnapshotRoom = 1u << 20;
constexpr const char kSaveNotWrittenText[] = "The game could not be saved; the old save stays.";
// The notice type: the message box and the chat log both show it.
constexpr uint8_t kSaveNotWrittenType = 0;

ZA_HumanObject* LocalSaveFirstHuman() {
  const ZA_HumanObjectMan* humans = ZA_HumanObjectMan::GetInstance();
  ZA_ObjectRegistry::Cursor cursor;
  if (!humans || !humans->GetFirst(cursor)) return nullptr;
  return humans->GetNext(cursor);
}

std::vector<uint8_t> LocalSaveScriptState() {
  std::vector<uint8_t> blob;
  const ZA_Script_Manager* manager = ZA_Script_Manager::GetInstance();
  if (!manager) return blob;
  const int32_t size = manager->GetStateBlob(nullptr);
  if (size <= 0) return blob;
  blob.resize(static_cast<size_t>(size));
  manager->GetStateBlob(blob.data());
  return blob;
}

// What a checked file holds for the load.
struct LocalSaveContents {
  std::string scriptName;
  std::vector<uint8_t> scriptState;
  bool hasPlayer = false;
  std::string playerName;
  std::vector<uint8_t> playerRecord;
};

bool LocalSaveParse(const std::vector<uint8_t>& file, LocalSaveContents& out) {
  ZA_ByteReader in(file.data(), file.size());
  const uint8_t* magic = in.Take(LocalServer::kSaveMagicBytes);
  if (!magic || std::memcmp(magic, LocalServer::kSaveMagic, LocalServer::kSaveMagicBytes) != 0) return false;
  if (in.GetInt32() != LocalServer::kSaveVersion) return false;
  const uint8_t* field = in.Take(LocalServer::kSaveNameField);
  if (!field) return false;
  const size_t nameLength = static_cast<size_t>(std::find(field, field + LocalServer::kSaveNameField, 0) - field);
  out.scriptName = std::string(plat::CutText(std::string_view(reinterpret_cast<const char*>(field), nameLength),
                                             LocalServer::kMaxNameBytes));
  const int32_t n = in.GetInt32();
  if (!in.Ok() || n < 0 || static_cast<size_t>(n) > in.Remaining()) return false;
  const uint8_t* state = in.Take(static_cast<size_t>(n));
  out.scriptState.assign(state, state + n);
  const int32_t h = in.GetInt32();
  if (!in.Ok() || h < 0) return false;
  if (h == 0) return true;
  const int32_t k = in.GetInt32();
  if (!in.Ok() || k < 1 || static_cast<size_t>(k) > LocalServer::kSaveRecordBytes ||
      static_cast<size_t>(k) > in.Remaining())
    return false;
  const uint8_t* record = in.Take(static_cast<size_t>(k));
  const size_t length = record[0];
  if (length >= static_cast<size_t>(k)) return false;
  out.hasPlayer = true;
  out.playerName.assign(reinterpret_cast<const char*>(record + 1), length);
  out.playerRecord.assign(record + 1 + length, record + k);
  return true;
}

}  // namespace

std::optional<std::vector<uint8_t>> LocalServer::BuildSaveImage() const {
  std::vector<uint8_t> image;
  ZA_ByteWriter out(image, kLocalSaveMaxFileBytes);
  out.PutBytes(kSaveMagic, kSaveMagicBytes);
  out.PutI32(kSaveVersion);
  // The name zero-filled behind it, so that two saves of one state agree.
  uint8_t field[kSaveNameField] = {};
  std::memcpy(field, currentScript_.data(), std::min(currentScript_.size(), kMaxNameBytes));
  out.PutBytes(field, sizeof field);
  const std::vector<uint8_t> state = LocalSaveScriptState();
  out.PutI32(static_cast<int32_t>(state.size()));
  out.PutBytes(state.data(), state.size());

  const ZA_HumanObjectMan* humans = ZA_HumanObjectMan::GetInstance();
  out.PutI32(humans ? static_cast<int32_t>(humans->Count()) : 0);
  ZA_ObjectRegistry::Cursor cursor;
  if (humans && humans->GetFirst(cursor)) {
    while (const ZA_HumanObject* human = humans->GetNext(cursor)) {
      uint8_t record[kSaveRecordBytes];
      ZA_ByteWriter head(record, sizeof record);
      head.PutString8(human->GetName() ? human->GetName() : "");
      const std::optional<size_t> body = human->StoreBody(record + head.Size(), sizeof record - head.Size());
      if (!head.Ok() || !body) {
        LinkLog("save: the record of %s does not fit %zu bytes", human->GetName(), kSaveRecordBytes);
        return std::nullopt;
      }
      const size_t k = head.Size() + *body;
      out.PutI32(static_cast<int32_t>(k));
      out.PutBytes(record, k);
    }
  }
  if (!out.Ok()) return std::nullopt;
  return image;
}

void LocalServer::Save(std::string_view path) { WriteSaveImage(path, BuildSaveImage()); }

void LocalServer::WriteSaveImage(std::string_view path, const std::optional<std::vector<uint8_t>>& image) {
  if (WriteSaveFile(path, image)) return;
  // Told twice: as a notice, which stays in the message box and the chat
  // log, and by the client's alert, which a player busy fighting may close
  // before reading it.
  SendMessage(kSaveNotWrittenType, kSaveNotWrittenText);
  if (hooks_.tellFailure) hooks_.tellFailure(kSaveNotWrittenText);
}

bool LocalServer::WriteSaveFile(std::string_view path, const std::optional<std::vector<uint8_t>>& image) {
  bool written = false;
  if (!image) {
    LinkLog("save: not written, the old save stays");
  } else {
    const std::string target = plat::PathForWrite(path);
    const plat::AtomicWrite outcome = target.empty()
                                          ? plat::AtomicWrite::Failed
                                          : plat::AtomicWriteFileOutcome(target, image->data(), image->size(),
                                                                         plat::FileAccess::Shared);
    written = outcome != plat::AtomicWrite::Failed;
    if (!written)
      LinkLog("save: %s cannot be written, the old save stays", std::string(path).c_str());
    else if (outcome == plat::AtomicWrite::Unflushed)
      LinkLog("save: %s is written, but its folder cannot be flushed: a power cut may bring the old save back",
              std::string(path).c_str());
  }
  return written;
}

// The story's save is the state when it asked, written once the hand-out
// it asked in is over, no hand-over is left to run and the player is on the
// story's map: a story that hands over without end, to a script that cannot
// start, or never brings the player in, is ended before its save replaces
// the player's. A session that ends cleanly before then writes it when the
// player is on the story's map (EndSession).
int32_t LocalServer::Save() {
  watch_.HoldSave(BuildSaveImage());
  SettleHandOvers();
  return 0;
}

LocalServer::LoadOutcome LocalServer::LoadSave(std::string_view path) {
  const std::optional<std::string> found = plat::FindFile(path);
  std::vector<uint8_t> file;
  if (!found || !plat::ReadFileUpTo(*found, kLocalSaveMaxFileBytes, file)) return LoadOutcome::kNoSave;
  LocalSaveContents contents;
  if (!LocalSaveParse(file, contents)) return LoadOutcome::kDamaged;

  ZA_Script_Manager* manager = ZA_Script_Manager::GetInstance();
  ZA_HumanObject* player = contents.hasPlayer ? LocalSaveFirstHuman() : nullptr;
  if (!manager || (contents.hasPlayer && !player)) return LoadOutcome::kNoSave;

  // What is put back when a part is refused.
  const std::vector<uint8_t> oldState = LocalSaveScriptState();
  std::vector<uint8_t> oldPlayer;
  if (player) {
    ZA_ByteWriter snapshot(oldPlayer, kLocalSaveSnapshotRoom);
    player->Store(snapshot);
    if (!snapshot.Ok()) return LoadOutcome::kNoSave;
  }

  if (!manager->RestoreStateBlob(contents.scriptState.data(), static_cast<int32_t>(contents.scriptState.size())))
    return LoadOutcome::kDamaged;
  if (player && !player->LoadBody(contents.playerRecord.data(), contents.playerRecord.size())) {
    manager->RestoreStateBlob(oldState.data(), static_cast<int32_t>(oldState.size()));
    player->LoadBody(oldPlayer.data(), oldPlayer.size());
    return LoadOutcome::kDamaged;
  }
  if (contents.hasPlayer) SetClientPlayerName(contents.playerName.c_str());
  SetStartLabel(contents.scriptName.c_str());
  return LoadOutcome::kLoaded;
}
