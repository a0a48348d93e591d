#pragma once
// TZeroPages: a block of memory that the system hands out already zeroed
// (VirtualAlloc on Windows, an anonymous mapping elsewhere). Pages that are never
// written cost nothing resident, which is what a large, sparsely used table wants
// on a machine that is already short of memory.

#include <cstddef>

class TZeroPages {
 public:
  // Takes `bytes` of zeroed memory; throws std::bad_alloc when the system refuses
  // (or when a test build fails the "store-table" fault point).
  explicit TZeroPages(std::size_t bytes);
  ~TZeroPages();
  TZeroPages(TZeroPages&& other) noexcept;
  TZeroPages& operator=(TZeroPages&& other) noexcept;
  TZeroPages(const TZeroPages&) = delete;
  TZeroPages& operator=(const TZeroPages&) = delete;

  void* Data() const { return data_; }
  std::size_t Size() const { return size_; }

 private:
  void Release() noexcept;

  void* data_ = nullptr;
  std::size_t size_ = 0;
};
