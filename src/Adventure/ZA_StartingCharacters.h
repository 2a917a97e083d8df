#pragma once
#include "Adventure/ZA_HumanData.h"
#include "core/LObject.h"

// The starting character file of the adventure ("human1.txt"), read once:
// every new game creates its humans from these records, and the archive
// does not change while the program runs. A server makes it when none
// exists; one made before the server (a harness that makes many servers)
// serves them all.
class ZA_StartingCharacters : public Singleton<ZA_StartingCharacters> {
 public:
  static constexpr const char* kArchiveEntry = "human1.txt";

  // Reads the entry of the adventure archive; empty when it cannot.
  ZA_StartingCharacters();

  const ZA_HumanDataList& List() const { return list_; }

 private:
  ZA_HumanDataList list_;
};
