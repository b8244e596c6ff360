#ifndef TALVERO_CORE_BASE_HEAP_LIST_H
#define TALVERO_CORE_BASE_HEAP_LIST_H

// A growable list of plain values on the heap that reports running out of
// memory instead of throwing: what a function handler, a solver or a file
// reader holds for as long as one call, where a failed allocation has to
// become "#MEMORY!" or error 8 and leave everything as it was.

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <type_traits>

// Tests make the heap run dry for these lists and the other scratch room
// of one call (the numerical kernels' matrices): a gate that refuses an
// allocation of so many bytes.
using ScratchAllocationGate = bool (*)(size_t bytes);
void SetScratchAllocationGateForTesting(ScratchAllocationGate gate);
// False when the gate refuses; true without one.
bool ScratchAllocationAllowed(size_t bytes);

template <class T>
class HeapList {
  static_assert(std::is_trivially_copyable<T>::value, "the list moves its values as bytes");

 public:
  HeapList() = default;
  ~HeapList() { std::free(items_); }
  HeapList(const HeapList&) = delete;
  HeapList& operator=(const HeapList&) = delete;

  // False, with the list unchanged, when memory runs out.
  bool Append(const T& value) {
    if (count_ == capacity_ && !Grow(count_ + 1)) return false;
    items_[count_++] = value;
    return true;
  }
  bool Append(const T* values, size_t count) {
    if (count == 0) return true;
    if (count_ + count > capacity_ && !Grow(count_ + count)) return false;
    std::memcpy(items_ + count_, values, count * sizeof(T));
    count_ += count;
    return true;
  }
  // The list made count values long, every one of them value.
  bool Fill(size_t count, const T& value) {
    if (count > capacity_ && !Grow(count)) return false;
    for (size_t i = 0; i < count; ++i) items_[i] = value;
    count_ = count;
    return true;
  }
  void Clear() { count_ = 0; }

  size_t Size() const { return count_; }
  bool Empty() const { return count_ == 0; }
  T* Data() { return items_; }
  const T* Data() const { return items_; }
  T& operator[](size_t i) { return items_[i]; }
  const T& operator[](size_t i) const { return items_[i]; }
  T* begin() { return items_; }
  T* end() { return items_ + count_; }
  const T* begin() const { return items_; }
  const T* end() const { return items_ + count_; }

 private:
  // Doubles the room (at least to needed) so that appending stays linear.
  bool Grow(size_t needed) {
    size_t grown = capacity_ < 8 ? 8 : capacity_ * 2;
    if (grown < needed) grown = needed;
    if (grown > size_t(-1) / sizeof(T) || !ScratchAllocationAllowed(grown * sizeof(T))) return false;
    void* moved = std::realloc(items_, grown * sizeof(T));
    if (!moved) return false;
    items_ = static_cast<T*>(moved);
    capacity_ = grown;
    return true;
  }

  T* items_ = nullptr;
  size_t count_ = 0;
  size_t capacity_ = 0;
};

#endif
