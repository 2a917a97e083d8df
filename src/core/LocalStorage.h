#pragma once
#include <cstdint>
#include <map>
#include <string>

// Serves the files of one folder by name, the way an archive serves its
// entries: the folder is listed once, and a file is read whole the first
// time it is asked for and kept until the storage goes.
class LocalStorage {
 public:
  // folder: a system path inside the program's folder.
  explicit LocalStorage(const char* folder);
  virtual ~LocalStorage();
  LocalStorage(const LocalStorage&) = delete;
  LocalStorage& operator=(const LocalStorage&) = delete;

  // The contents of the named file (ASCII case ignored) and its size; null
  // without touching size when no file has the name, null with the size
  // when the file is empty or cannot be read.
  const uint8_t* Load(const char* name, uint32_t* size);
  size_t Count() const { return entries_.size(); }

 private:
  struct Entry {
    uint32_t size = 0;
    uint8_t* data = nullptr;
  };
  std::map<std::string, Entry> entries_;
  std::string folder_;
};
