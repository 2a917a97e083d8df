/*
 * Pools byte buffers by size class. Each buffer has a header in front holding a mark and its size.
 * Alloc takes a buffer of the smallest fitting class from that class's PointerStack, or makes a
 * new one. Free checks the set of handed-out buffers and the header mark before pushing the buffer
 * back onto its class stack. A mutex guards Alloc, Free and the count queries.
 */
#include "core/StringPool.h"

#include <cerrno>
#include <cstring>
#include <new>

#include "core/Error.h"
#include "core/memoryman.h"

template <class T>
PointerStack<T>::PointerStack(ItemDeleter deleter) : itemDeleter_(deleter) {
  data_ = static_cast<T**>(MemoryMan::AllocClear(kGrowth * sizeof(T*)));
  capacity_ = kGrowth;
}

template <class T>
PointerStack<T>::~PointerStack() {
  // Items still on the stack go to the deleter; with no deleter they are left alone.
  if (itemDeleter_)
    for (int32_t i = 0; i < count_; ++i) itemDeleter_(data_[i]);
  MemoryMan::Free(data_);
}

template <class T>
void PointerStack<T>::Push(T* item) {
  if (count_ == capacity_) {
    // Grows by kGrowth slots at a time; Resize keeps the pointers already stored.
    data_ = static_cast<T**>(MemoryMan::Resize(data_, (static_cast<size_t>(capacity_) + kGrowth) * sizeof(T*)));
    capacity_ += kGrowth;
  }
  data_[count_++] = item;
}

template <class T>
T* PointerStack<T>::Pop() {
  return count_ > 0 ? data_[--count_] : nullptr;
}

template class PointerStack<char>;

namespace {
// The order keeps the tree three levels deep below the root.
constexpr unsigned int kClassOrder[] = {1024, 128, 16384, 32, 256, 4096, 32768, 16, 64, 512, 2048, 8192, 65536};

// The caller's pointer sits kHeaderSize bytes past the start of the block; the mark is at offset 0
// and the size at offset 4.
uint8_t* HeaderOf(const void* buffer) { return static_cast<uint8_t*>(const_cast<void*>(buffer)) - StringPool::kHeaderSize; }

uint32_t ReadU32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
void WriteU32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, sizeof v); }

void ReleaseBuffer(char* buffer) { MemoryMan::Free(HeaderOf(buffer)); }
void DeleteStack(PointerStack<char>* stack) { delete stack; }

char* NewBuffer(size_t size) {
  // Rejects sizes whose block, with header and spare bytes, would pass 32 bits.
  if (size > UINT32_MAX - StringPool::kHeaderSize - StringPool::kSpare) {
    errno = ENOMEM;
    throw new Win32Error("alloc ptr ");
  }
  auto* block = static_cast<uint8_t*>(MemoryMan::Alloc(size + StringPool::kHeaderSize + StringPool::kSpare));
  WriteU32(block, StringPool::kMagic);
  WriteU32(block + 4, static_cast<uint32_t>(size));
  return reinterpret_cast<char*>(block + StringPool::kHeaderSize);
}
}  // namespace

StringPool::StringPool() {
  for (unsigned int size : kClassOrder) {
    // Each class gets its own stack; when the stack goes, its buffers are freed header and all.
    auto* stack = new PointerStack<char>(&ReleaseBuffer);
    if (!root_)
      root_ = new StringPoolBTree(size, stack, &DeleteStack);
    else
      root_->Insert(size, stack);
  }
}

StringPool::~StringPool() { delete root_; }

char* StringPool::Alloc(size_t n) {
  std::lock_guard<std::mutex> g(lock_);
  char* buffer = nullptr;
  // E.g. n 100 finds class 128, the smallest class at or above it.
  auto* node = n <= kLargestClass
                   ? root_->Search(static_cast<unsigned int>(n), StringPoolBTree::kExact | StringPoolBTree::kAbove)
                   : nullptr;
  if (!node) {
    buffer = NewBuffer(n);  // never pooled
  } else if ((buffer = node->value->Pop())) {
    // Restores the live mark that Free replaced with kFreeMagic.
    WriteU32(HeaderOf(buffer), kMagic);
  } else {
    // A fresh buffer gets the class size rather than n, so that Free finds its class exactly and
    // pools it.
    buffer = NewBuffer(node->key);
  }
  outstanding_.insert(buffer);
  return buffer;
}

bool StringPool::Free(void* buffer) {
  std::lock_guard<std::mutex> g(lock_);
  // Only buffers handed out by this pool and not yet given back pass; a second Free of the same
  // buffer returns false.
  if (!buffer || !outstanding_.count(buffer)) return false;
  uint8_t* header = HeaderOf(buffer);
  if (ReadU32(header) != kMagic) return false;
  outstanding_.erase(buffer);
  uint32_t size = ReadU32(header + 4);
  // A size that matches no class finds no node, and the whole block goes back to memory.
  auto* node = root_->Search(size, StringPoolBTree::kExact);
  if (!node) {
    MemoryMan::Free(header);
    return true;
  }
  WriteU32(header, kFreeMagic);
  node->value->Push(static_cast<char*>(buffer));
  return true;
}

// Reads the header with no lock and no check, so buffer must be one this pool handed out.
uint32_t StringPool::SizeClassOf(const void* buffer) { return ReadU32(HeaderOf(buffer) + 4); }

// Returns -1 when sizeClass is not one of the classes.
int32_t StringPool::PooledCount(unsigned int sizeClass) {
  std::lock_guard<std::mutex> g(lock_);
  auto* node = root_->Search(sizeClass, StringPoolBTree::kExact);
  return node ? node->value->Count() : -1;
}

int32_t StringPool::StackCapacity(unsigned int sizeClass) {
  std::lock_guard<std::mutex> g(lock_);
  auto* node = root_->Search(sizeClass, StringPoolBTree::kExact);
  return node ? node->value->Capacity() : -1;
}
