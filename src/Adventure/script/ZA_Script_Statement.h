#pragma once
#include <cstdint>
#include <vector>

#include "Adventure/script/ZA_Script_Misc.h"

// The compiled form of a script: statements grouped into blocks. The tree is
// read-only once translated, so one compiled script can be run by any number
// of executions at once; everything that changes while it runs lives in the
// execution (ZA_Script_Execute). No node owns another: the parse context's
// object list deletes them all together.

class ZA_Script_Context;
class ZA_Script_Execute;
class ZA_Script_Exp;

class ZA_Script_Element : public ZA_Script_object {
  DECLARE_CLASSINFO()

 public:
  void SetPosition(int32_t line, int32_t column) {
    line_ = line;
    column_ = column;
  }
  int32_t GetLine() const { return line_; }
  int32_t GetColumn() const { return column_; }

 private:
  int32_t line_ = 0;
  int32_t column_ = 0;
};

class ZA_Script_Statement : public ZA_Script_Element {
  DECLARE_CLASSINFO()

 public:
  void SetFrame(int32_t frame, bool relative) {
    frame_ = frame;
    relative_ = relative;
  }
  int32_t GetFrame() const { return frame_; }
  bool IsFrameRelative() const { return relative_; }
  void SetRepeat(ZA_Script_Exp* delay, ZA_Script_Exp* count) {
    repeatDelay_ = delay;
    repeatCount_ = count;
  }
  ZA_Script_Exp* GetRepeatDelay() const { return repeatDelay_; }
  ZA_Script_Exp* GetRepeatCount() const { return repeatCount_; }

  // Runs the statement once; script failures are thrown as
  // ZA_SCRIPT_EXCEPTION pointers.
  virtual void Execute(ZA_Script_Context* context, ZA_Script_Execute* execution) {
    (void)context;
    (void)execution;
  }

 private:
  bool relative_ = false;
  int32_t frame_ = 0;
  ZA_Script_Exp* repeatDelay_ = nullptr;
  ZA_Script_Exp* repeatCount_ = nullptr;
};

class ZA_Script_Block : public ZA_Script_Element {
  DECLARE_CLASSINFO()

 public:
  virtual int32_t Add(ZA_Script_Statement* statement) {
    statements_.push_back(statement);
    return 1;
  }
  virtual int32_t GetCount() const { return static_cast<int32_t>(statements_.size()); }
  // The statement at the cursor, advancing it; null at the end.
  ZA_Script_Statement* GetNext(int32_t& cursor) const {
    ZA_Script_Statement* s = GetAt(cursor);
    if (s) ++cursor;
    return s;
  }
  ZA_Script_Statement* GetAt(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= statements_.size()) return nullptr;
    return statements_[static_cast<size_t>(index)];
  }

 private:
  std::vector<ZA_Script_Statement*> statements_;
};

class ZA_Script_ExecutionBlock : public ZA_Script_Block {
  DECLARE_CLASSINFO()

 public:
  int32_t Add(ZA_Script_Statement* statement) override { return ZA_Script_Block::Add(statement); }
};
