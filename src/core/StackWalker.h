#pragma once
#include <cstddef>
#include <cstdint>

// A snapshot of a thread's call stack: its return addresses, innermost
// first.
struct StackContext {
  static constexpr int32_t kMaxFrames = 64;
  const void* frames[kMaxFrames] = {};
  int32_t count = 0;

  // The calling thread's stack, without the caller's own `skip` frames.
  static StackContext Capture(int32_t skip = 0);
};

// Walks a stack snapshot one text line per frame.
class StackWalker {
 public:
  // Option bits: what each frame line holds.
  static constexpr uint32_t kAddress = 1;     // "%04X:%08X" segment and address
  static constexpr uint32_t kParameters = 2;  // not available on this platform
  static constexpr uint32_t kModule = 4;      // " " and the module's file name
  static constexpr uint32_t kSymbol = 8;      // " name()+n byte(s)"
  static constexpr uint32_t kLines = 16;      // adds nothing

  // The calling thread's stack.
  explicit StackWalker(uint32_t options);
  StackWalker(const StackContext& context, uint32_t options);
  virtual ~StackWalker() = default;

  // Each writes the frame's line into out (size bytes, cut to fit) and
  // returns true; false and an empty out when there is no further frame.
  bool FirstFrame(char* out, size_t size);
  bool NextFrame(char* out, size_t size);

  // The file name (without folder) of the module holding address; its
  // length, or 0 when the system gives no name.
  static size_t ModuleName(const void* address, char* out, size_t size);

 private:
  StackContext context_;
  int32_t next_ = 0;
  uint32_t options_;
};
