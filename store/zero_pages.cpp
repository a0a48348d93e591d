/*
 * Owns one block of pages taken straight from the system: the constructor takes it or throws, a
 * move hands it over and leaves the source empty, and Release gives it back.
 */
#include "store/zero_pages.h"

#include <new>
#include <utility>

#include "base/fault_point.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#endif

namespace {

void* TakeZeroPages(std::size_t bytes) {
#ifdef _WIN32
  return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
#else
  void* data = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  // mmap reports failure as MAP_FAILED, not null; turning it into null gives the constructor one
  // test for both systems.
  return data == MAP_FAILED ? nullptr : data;
#endif
}

void GiveBackPages(void* data, [[maybe_unused]] std::size_t bytes) {
#ifdef _WIN32
  // MEM_RELEASE demands a size of 0 and frees the whole reservation, so only munmap needs the byte
  // count.
  VirtualFree(data, 0, MEM_RELEASE);
#else
  munmap(data, bytes);
#endif
}

}  // namespace

TZeroPages::TZeroPages(std::size_t bytes) {
  if (FaultAt("store-table")) throw std::bad_alloc();
  data_ = TakeZeroPages(bytes);
  if (data_ == nullptr) throw std::bad_alloc();
  size_ = bytes;
}

TZeroPages::~TZeroPages() { Release(); }

TZeroPages::TZeroPages(TZeroPages&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

TZeroPages& TZeroPages::operator=(TZeroPages&& other) noexcept {
  if (this != &other) {
    Release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

void TZeroPages::Release() noexcept {
  if (data_ != nullptr) GiveBackPages(data_, size_);
  data_ = nullptr;
  size_ = 0;
}
