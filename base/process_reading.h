// One reading of every process from the system-wide process query
// (NtQuerySystemInformation with SystemProcessInformation): ids, creation
// times, CPU times, memory counters and image names in one call, with no
// handle per process, so it also covers processes that refuse to be opened.
// QL samples CPU use with two readings before its sweep; resume takes one for
// the figures of its rows. Built without exceptions: a failure is a result.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

// The figures of one process in a reading. Times are in 100 ns units.
struct TProcessFigures {
  DWORD processId = 0;
  DWORD sessionId = 0;             // the Terminal Services session the process runs in
  std::uint64_t creationTime = 0;  // FILETIME value; 0 for the system's own entries
  std::uint64_t kernelTime = 0;
  std::uint64_t userTime = 0;
  std::uint64_t workingSetSize = 0;  // bytes: the working set (resume's "VM size" column)
  std::uint64_t pagefileUsage = 0;   // bytes: the private commit (resume's "Mem usage" column)
  std::uint64_t privateBytes = 0;    // bytes: the process's own memory (resume's memory suspect)
  // The image name as the system reports it (no path), not null-terminated; may be empty.
  const wchar_t* imageName = nullptr;
  std::size_t imageNameLength = 0;

  std::uint64_t CpuTime() const { return kernelTime + userTime; }
};

// NtQuerySystemInformation's signature; Take binds it from ntdll.dll unless given one.
using TSystemQueryEntry = LONG(NTAPI*)(ULONG informationClass, PVOID information, ULONG length,
                                       PULONG returnLength);

// Owns the buffer of one reading. Move-only.
class TProcessReading {
 public:
  TProcessReading() = default;
  ~TProcessReading();
  TProcessReading(const TProcessReading&) = delete;
  TProcessReading& operator=(const TProcessReading&) = delete;
  TProcessReading(TProcessReading&& other) noexcept;
  TProcessReading& operator=(TProcessReading&& other) noexcept;

  // Takes a reading, replacing the one held; false (and empty) when the query
  // is missing or fails, memory runs out, or the fault point "process-query" says so.
  bool Take(TSystemQueryEntry query = nullptr);
  bool Taken() const { return buffer_ != nullptr; }
  // When the reading was taken: a monotonic time in 100 ns units (for the
  // length of a sample between two readings).
  std::uint64_t TakenAt() const { return takenAt_; }
  std::size_t Count() const { return count_; }

  // Calls visit(const TProcessFigures&) for every process of the reading, in
  // the order the system reports them.
  template <typename Visit>
  void ForEach(Visit&& visit) const {
    for (const unsigned char* entry = buffer_; entry != nullptr; entry = NextEntry(entry)) {
      visit(FiguresAt(entry));
    }
  }

  // The figures of processId with this creation time (0: any); false when the
  // reading has no such process.
  bool Find(DWORD processId, std::uint64_t creationTime, TProcessFigures& figures) const;

 private:
  static const unsigned char* NextEntry(const unsigned char* entry);
  static TProcessFigures FiguresAt(const unsigned char* entry);
  void Free();

  unsigned char* buffer_ = nullptr;  // HeapAlloc'ed, or null
  std::size_t count_ = 0;
  std::uint64_t takenAt_ = 0;
};
