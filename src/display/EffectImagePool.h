#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/LObject.h"
#include "core/TimerHandler.h"
#include "display/GrafPort.h"

class FastFile;
class Image;

// The step-to-frame sequences of every effect, read from "Effect.tbl": the
// effect count N, then per effect a run of frame numbers up to the end of
// its line or the number 255. Numbers are kept as bytes.
class EffectFrameTable : public LObject {
  DECLARE_CLASSINFO()

 public:
  static constexpr uint8_t kEnd = 255;

  EffectFrameTable();  // reads "Effect.tbl" of "roh.dat"
  EffectFrameTable(const uint8_t* text, size_t size);
  ~EffectFrameTable() override = default;

  int32_t GetCount() const { return count_; }
  // 255 for a step past the effect's sequence or an effect outside 0..N-1.
  uint8_t GetFrame(int32_t effect, int32_t step) const;

 private:
  void Parse(const uint8_t* text, size_t size);

  int32_t count_ = 0;
  std::vector<uint32_t> offsets_;
  std::vector<uint8_t> area_;  // every sequence, each ended by 255
};

// The decoded frames of one effect and the users that show it.
class EffectImageSession {
 public:
  static constexpr int32_t kMaxUsers = 256;
  enum Kind : int32_t { kNone = 0, kEpf = 1, kEfa = 2 };

  // Finds the effect's file: without a name "Efct%03d" of effect + 1 with
  // "m.efa", "b.efa", ".efa", "m.epf", "b.epf", ".epf"; with one, name +
  // ".efa" and name + ".epf". A null archive is "roh.dat".
  EffectImageSession(int32_t effect, const char* name, FastFile* archive);
  virtual ~EffectImageSession();
  EffectImageSession(const EffectImageSession&) = delete;
  EffectImageSession& operator=(const EffectImageSession&) = delete;

  // 1 when the user was added; 0 when present already or the list is full.
  int32_t AddUser(const void* user);
  int32_t RemoveUser(const void* user);
  bool HasUser(const void* user) const;

  int32_t GetFrameCount() const { return static_cast<int32_t>(frames_.size()); }
  int32_t GetUserCount() const { return static_cast<int32_t>(users_.size()); }
  int64_t GetTotalBytes() const;
  int32_t GetKind() const { return kind_; }
  int32_t GetInterval() const { return interval_; }
  const std::string& GetEntryName() const { return kind_ == kEfa ? efaName_ : epfName_; }

  // Decode on demand; 0 / null when the frame cannot be decoded.
  int32_t GetFrameInfo(int32_t frame, Rect* rect, int32_t* hotX, int32_t* hotY, int32_t* flag);
  Image* GetFrameImage(int32_t frame, int32_t* mode);

  void Touch(uint32_t now) {
    lastUse_ = now;
    used_ = true;
  }
  bool IsUsed() const { return used_; }
  uint32_t GetLastUse() const { return lastUse_; }

 private:
  struct Frame {
    Image* image = nullptr;
    uint8_t* buffer = nullptr;
    Rect rect;
    int32_t hotX = 0, hotY = 0;
    int32_t flags = 0;
    int32_t mode = 0;
    int32_t bytes = 0;
    bool failed = false;
  };
  bool Decode(int32_t frame);

  int32_t effect_;
  FastFile* archive_;
  std::vector<const void*> users_;
  uint32_t lastUse_ = 0;
  bool used_ = false;
  std::vector<Frame> frames_;
  int32_t kind_ = kNone;
  int32_t interval_ = 0;
  std::string epfName_, efaName_;
};

// One session per effect in use; frames are decoded when first asked for.
// Every 30 seconds sessions not asked for (acquired or queried) for more than
// 30 seconds are deleted; the next acquire makes them again.
class EffectImagePool : public TimerHandler, public Singleton<EffectImagePool> {
  DECLARE_CLASSINFO()

 public:
  static constexpr uint32_t kPurgeInterval = 30000;
  static constexpr uint32_t kIdleLimit = 30000;
  static constexpr int32_t kExtraSlots = 10;

  EffectImagePool();  // reads "Effect.tbl" and arms the purge timer
  explicit EffectImagePool(std::unique_ptr<EffectFrameTable> table);
  ~EffectImagePool() override;

  int32_t AcquireSession(int32_t effect, const void* user);
  int32_t ReleaseUser(int32_t effect, const void* user);
  int32_t MapFrame(int32_t effect, int32_t step);
  int32_t GetFrameInfo(int32_t effect, int32_t frame, Rect* rect, int32_t* hotX, int32_t* hotY, int32_t* flag);
  Image* GetFrameImage(int32_t effect, int32_t frame, int32_t* mode);
  int32_t GetFrameInterval(int32_t effect);

  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;
  void PurgeIdle();
  void DeleteAllSessions();

  int32_t GetEffectCount() const { return table_->GetCount(); }
  EffectImageSession* GetSession(int32_t effect) const;
  // Makes a session for an effect under a file name of the map's own.
  EffectImageSession* OpenNamedSession(int32_t effect, const char* name, FastFile* archive);

 private:
  void Init();
  EffectImageSession* Session(int32_t effect, bool touch);

  std::unique_ptr<EffectFrameTable> table_;
  std::vector<std::unique_ptr<EffectImageSession>> sessions_;
};

// Fuzz entry for the frame table text.
bool FuzzEffectTable(const uint8_t* data, size_t size);
