// A growable array of plain values on the process heap whose growth reports
// failure as a result: QL is built without exceptions, so no standard
// container may meet a failed allocation on its road.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

namespace ql {

template <typename T>
class HeapArray {
  static_assert(std::is_trivially_copyable_v<T>, "held by bytes");

 public:
  HeapArray() = default;
  HeapArray(const HeapArray&) = delete;
  HeapArray& operator=(const HeapArray&) = delete;
  HeapArray(HeapArray&& other) noexcept
      : items_(std::exchange(other.items_, nullptr)),
        size_(std::exchange(other.size_, 0)),
        capacity_(std::exchange(other.capacity_, 0)) {}
  HeapArray& operator=(HeapArray&& other) noexcept {
    if (this != &other) {
      Free();
      items_ = std::exchange(other.items_, nullptr);
      size_ = std::exchange(other.size_, 0);
      capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
  }
  ~HeapArray() { Free(); }

  // Makes room for at least capacity items; false (nothing changed) when memory runs out.
  bool Reserve(std::size_t capacity) {
    if (capacity <= capacity_) return true;
    if (capacity > static_cast<std::size_t>(-1) / sizeof(T)) return false;
    HANDLE heap = ::GetProcessHeap();
    void* grown = items_ ? ::HeapReAlloc(heap, 0, items_, capacity * sizeof(T))
                         : ::HeapAlloc(heap, 0, capacity * sizeof(T));
    if (grown == nullptr) return false;
    items_ = static_cast<T*>(grown);
    capacity_ = capacity;
    return true;
  }
  // Appends within the reserved room; false (nothing changed) when it is full.
  bool Push(const T& item) {
    if (size_ == capacity_) return false;
    std::memcpy(static_cast<void*>(items_ + size_), &item, sizeof(T));
    ++size_;
    return true;
  }

  std::size_t Size() const { return size_; }
  std::size_t Capacity() const { return capacity_; }
  bool Empty() const { return size_ == 0; }
  T* Data() { return items_; }
  const T* begin() const { return items_; }
  const T* end() const { return items_ + size_; }
  const T& operator[](std::size_t index) const { return items_[index]; }

 private:
  void Free() {
    if (items_ != nullptr) ::HeapFree(::GetProcessHeap(), 0, items_);
    items_ = nullptr;
    size_ = capacity_ = 0;
  }

  T* items_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace ql
