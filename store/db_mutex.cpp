#include "store/db_mutex.h"

#include <atomic>

namespace {
std::atomic<unsigned long> acquisitions{0};
void CountAcquisition() { acquisitions.fetch_add(1, std::memory_order_relaxed); }
}  // namespace

unsigned long DbMutexAcquisitions() { return acquisitions.load(std::memory_order_relaxed); }

#ifdef _WIN32
#include <windows.h>

namespace {

// The process-wide mutex handle; closed at the latest when the program ends.
struct DbMutexHandle {
  HANDLE handle = nullptr;
  ~DbMutexHandle() {
    if (handle) CloseHandle(handle);
  }
};
DbMutexHandle dbMutex;

}  // namespace

bool CreateDbMutex() {
  // Unnamed: a guessable name would let another program take the lock and
  // freeze the emergency window.
  if (!dbMutex.handle) dbMutex.handle = CreateMutexA(nullptr, FALSE, nullptr);
  return dbMutex.handle != nullptr;
}

void CloseDbMutex() {
  if (!dbMutex.handle) return;
  CloseHandle(dbMutex.handle);
  dbMutex.handle = nullptr;
}

bool DbMutexCreated() { return dbMutex.handle != nullptr; }

void LockDbMutex() {
  // WAIT_ABANDONED also hands over ownership; without a mutex there is nothing to wait for.
  if (!dbMutex.handle) return;
  WaitForSingleObject(dbMutex.handle, INFINITE);
  CountAcquisition();
}

void UnlockDbMutex() {
  if (dbMutex.handle) ReleaseMutex(dbMutex.handle);
}

#else
#include <mutex>

namespace {

std::recursive_mutex dbMutex;
std::atomic<bool> dbMutexCreated{false};
// Levels this thread holds: an unlock without a matching lock (taken before the
// mutex existed) is ignored, as ReleaseMutex refuses it on Windows.
thread_local int heldLevels = 0;

}  // namespace

bool CreateDbMutex() {
  dbMutexCreated = true;
  return true;
}

void CloseDbMutex() { dbMutexCreated = false; }

bool DbMutexCreated() { return dbMutexCreated; }

void LockDbMutex() {
  if (!dbMutexCreated) return;
  dbMutex.lock();
  ++heldLevels;
  CountAcquisition();
}

void UnlockDbMutex() {
  if (heldLevels == 0) return;
  --heldLevels;
  dbMutex.unlock();
}

#endif
