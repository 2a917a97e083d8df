#pragma once
#include "core/PacketBufferPool.h"
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_set>

// A node of an unbalanced binary search tree that owns its children and its
// value (deleted through valueDeleter).
template <class K, class V>
class BinarySearchTree {
 public:
  using ValueDeleter = void (*)(V);
  static constexpr int kExact = 1;  // a key equal to the one searched
  static constexpr int kAbove = 2;  // else the smallest key above it
  static constexpr int kBelow = 4;  // else the largest key below it

  BinarySearchTree(K key, V value, ValueDeleter deleter) : valueDeleter(deleter), value(value), key(key) {}
  virtual ~BinarySearchTree() {
    delete left;
    delete right;
    if (valueDeleter) valueDeleter(value);
  }
  BinarySearchTree(const BinarySearchTree&) = delete;
  BinarySearchTree& operator=(const BinarySearchTree&) = delete;

  // Hangs a new node where the walk from this node falls off; an existing
  // key is not inserted twice (false).
  bool Insert(K k, V v) {
    BinarySearchTree* node = this;
    for (;;) {
      if (k == node->key) return false;
      BinarySearchTree*& child = k < node->key ? node->left : node->right;
      if (!child) {
        child = new BinarySearchTree(k, v, valueDeleter);
        return true;
      }
      node = child;
    }
  }

  // The node answering k under the mode bits, or null.
  BinarySearchTree* Search(K k, int mode) {
    if (k == key && (mode & kExact)) return this;
    BinarySearchTree* child = k < key ? left : right;
    if (child) {
      if (BinarySearchTree* found = child->Search(k, mode)) return found;
    }
    if ((mode & kAbove) && key > k) return this;
    if ((mode & kBelow) && key < k) return this;
    return nullptr;
  }

  ValueDeleter valueDeleter;
  BinarySearchTree* left = nullptr;
  BinarySearchTree* right = nullptr;
  V value;
  K key;
};

// A stack of pointers growing by 1024 entries; itemDeleter releases the
// entries still held when the stack goes.
template <class T>
class PointerStack {
 public:
  using ItemDeleter = void (*)(T*);
  static constexpr int32_t kGrowth = 1024;

  explicit PointerStack(ItemDeleter deleter);
  virtual ~PointerStack();
  PointerStack(const PointerStack&) = delete;
  PointerStack& operator=(const PointerStack&) = delete;

  void Push(T* item);
  T* Pop();  // null when empty
  int32_t Count() const { return count_; }
  int32_t Capacity() const { return capacity_; }

 private:
  int32_t capacity_ = 0;
  int32_t count_ = 0;
  T** data_ = nullptr;
  ItemDeleter itemDeleter_;
};

class StringPoolBTree : public BinarySearchTree<unsigned int, PointerStack<char>*> {
 public:
  using BinarySearchTree::BinarySearchTree;
};

// Pooled byte buffers for packet bytes. A buffer carries an 8-byte header
// {magic, size class} before the caller's bytes and 4 spare bytes after its
// size class, so a buffer of n bytes has room for a NUL behind byte n - 1.
// Buffers of the 13 power-of-two classes 16..65536 go back to their class's
// free list and are handed out again last in, first out; larger ones are
// released at once.
class StringPool : public PacketBufferPool {
 public:
  static constexpr uint32_t kMagic = 0x2983AF3B;      // handed out
  static constexpr uint32_t kFreeMagic = 0x2983AF3C;  // resting in the pool
  static constexpr size_t kHeaderSize = 8;
  static constexpr size_t kSpare = 4;
  static constexpr unsigned int kLargestClass = 65536;

  StringPool();
  ~StringPool() override;
  StringPool(const StringPool&) = delete;
  StringPool& operator=(const StringPool&) = delete;

  // A buffer of at least n bytes. Throws a Win32Error when the memory cannot
  // be had or n is too large to describe.
  char* Alloc(size_t n);
  // Gives a buffer back. False, and nothing done, for a pointer this pool
  // did not hand out or that was already given back.
  bool Free(void* buffer);

  uint8_t* TakeBuffer(size_t n) override { return reinterpret_cast<uint8_t*>(Alloc(n)); }
  void GiveBack(uint8_t* buffer) override { Free(buffer); }

  void Lock() { lock_.lock(); }
  void Unlock() { lock_.unlock(); }

  // For tests: the size class a buffer was made for, and the free-list
  // depth and capacity of a class (-1 when there is no such class).
  static uint32_t SizeClassOf(const void* buffer);
  int32_t PooledCount(unsigned int sizeClass);
  int32_t StackCapacity(unsigned int sizeClass);

 private:
  std::mutex lock_;
  StringPoolBTree* root_ = nullptr;
  // Buffers handed out and not yet given back: Free never reads the header
  // of a pointer that is not one of them.
  std::unordered_set<const void*> outstanding_;
};
