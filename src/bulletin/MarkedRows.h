#pragma once
// The rows a privileged player has marked in an article list, kept by
// article number so that rows merged in above them do not move the marks
// onto other articles. At most 1,024 marks; more are ignored. Removing a
// mark moves the last one into its place.
#include <cstdint>
#include <vector>

class MarkedRows {
 public:
  static constexpr int32_t kCapacity = 1024;

  // True when the number is marked now (also when it was already); false
  // when the set is full.
  bool Add(int16_t number);
  // True when the number was marked.
  bool Remove(int16_t number);
  void Clear() { numbers_.clear(); }
  bool Contains(int16_t number) const { return IndexOf(number) >= 0; }
  // The position of the number in the set, -1 when absent.
  int32_t IndexOf(int16_t number) const;
  int32_t Count() const { return static_cast<int32_t>(numbers_.size()); }
  // The marked numbers in the set's order.
  const std::vector<int16_t>& Entries() const { return numbers_; }

 private:
  std::vector<int16_t> numbers_;
};
