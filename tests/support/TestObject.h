#pragma once
#include <functional>
#include <string>

#include "Adventure/ZA_Object.h"
#include "packet/pck_writer.h"

// A plain world object with settable name, picture and direction; it can
// hide (write no draw record), counts its OnLeaveMap calls and runs an
// optional hook when destroyed.
class TestObject : public ZA_Object {
 public:
  explicit TestObject(uint32_t id, std::string name = "thing") : ZA_Object(id), name(std::move(name)) {}
  ~TestObject() override {
    if (onDestroy) onDestroy(this);
  }

  const char* GetName() const override { return name.c_str(); }
  const char* GetDisplayName() const override { return name.c_str(); }
  uint32_t GetSpriteNumber() const override { return sprite; }
  uint8_t GetDirection() const override { return direction; }
  void WriteDrawRecord(pck_writer& record) const override {
    if (!hidden) ZA_Object::WriteDrawRecord(record);
  }
  void OnLeaveMap() override { ++leaveCount; }

  std::string name;
  uint32_t sprite = 0x8001;  // an item picture: 13-byte records
  uint8_t direction = 0;
  bool hidden = false;
  int leaveCount = 0;
  std::function<void(TestObject*)> onDestroy;
};
