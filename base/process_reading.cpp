#include "base/process_reading.h"

#include <cstddef>
#include <utility>

#include "base/fault_point.h"

namespace {

// The system's record of one process (SYSTEM_PROCESS_INFORMATION) up to the
// fields read here; its thread records follow it in the buffer. The layout is
// the same from Windows XP on; the fields between the thread count and the
// creation time were reserved before Vista.
struct TNativeUnicodeText {
  USHORT length;  // bytes
  USHORT maximumLength;
  PWSTR buffer;
};

struct TNativeProcessRecord {
  ULONG nextEntryOffset;  // bytes to the next record; 0 for the last
  ULONG numberOfThreads;
  LARGE_INTEGER workingSetPrivateSize;
  ULONG hardFaultCount;
  ULONG numberOfThreadsHighWatermark;
  ULONGLONG cycleTime;
  LARGE_INTEGER createTime;
  LARGE_INTEGER userTime;
  LARGE_INTEGER kernelTime;
  TNativeUnicodeText imageName;
  LONG basePriority;
  HANDLE uniqueProcessId;
  HANDLE inheritedFromUniqueProcessId;
  ULONG handleCount;
  ULONG sessionId;
  ULONG_PTR uniqueProcessKey;
  SIZE_T peakVirtualSize;
  SIZE_T virtualSize;
  ULONG pageFaultCount;
  SIZE_T peakWorkingSetSize;
  SIZE_T workingSetSize;
  SIZE_T quotaPeakPagedPoolUsage;
  SIZE_T quotaPagedPoolUsage;
  SIZE_T quotaPeakNonPagedPoolUsage;
  SIZE_T quotaNonPagedPoolUsage;
  SIZE_T pagefileUsage;
  SIZE_T peakPagefileUsage;
  SIZE_T privatePageCount;  // bytes, despite its name
};

// The offsets the reading relies on, as the system lays them out.
#if defined(_WIN64)
static_assert(offsetof(TNativeProcessRecord, createTime) == 32);
static_assert(offsetof(TNativeProcessRecord, imageName) == 56);
static_assert(offsetof(TNativeProcessRecord, uniqueProcessId) == 80);
static_assert(offsetof(TNativeProcessRecord, sessionId) == 100);
static_assert(offsetof(TNativeProcessRecord, workingSetSize) == 144);
static_assert(offsetof(TNativeProcessRecord, pagefileUsage) == 184);
static_assert(offsetof(TNativeProcessRecord, privatePageCount) == 200);
#else
static_assert(offsetof(TNativeProcessRecord, createTime) == 32);
static_assert(offsetof(TNativeProcessRecord, imageName) == 56);
static_assert(offsetof(TNativeProcessRecord, uniqueProcessId) == 68);
static_assert(offsetof(TNativeProcessRecord, sessionId) == 80);
static_assert(offsetof(TNativeProcessRecord, workingSetSize) == 104);
static_assert(offsetof(TNativeProcessRecord, pagefileUsage) == 124);
static_assert(offsetof(TNativeProcessRecord, privatePageCount) == 132);
#endif

constexpr ULONG kSystemProcessInformation = 5;
constexpr LONG kStatusInfoLengthMismatch = static_cast<LONG>(0xC0000004);
constexpr LONG kStatusBufferTooSmall = static_cast<LONG>(0xC0000023);

// Room for a few hundred processes with a dozen threads each on the first try.
constexpr std::size_t kFirstBufferBytes = 512 * 1024;
// Processes start between the call that tells the size and the next one: ask
// for this much more than told, and give up after this many tries.
constexpr std::size_t kGrowthSlackBytes = 64 * 1024;
constexpr int kQueryAttempts = 6;
// The query takes a ULONG length.
constexpr std::size_t kLargestBufferBytes = 0x7FFFFFFF;

// Bound at every reading: two cheap look-ups, and no guarded static.
TSystemQueryEntry BoundQuery() {
  HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  if (ntdll == nullptr) return nullptr;
  return reinterpret_cast<TSystemQueryEntry>(
      reinterpret_cast<void*>(::GetProcAddress(ntdll, "NtQuerySystemInformation")));
}

// A monotonic time in 100 ns units.
std::uint64_t MonotonicNow() {
  LARGE_INTEGER counter = {};
  LARGE_INTEGER frequency = {};
  if (!::QueryPerformanceCounter(&counter) || !::QueryPerformanceFrequency(&frequency) ||
      frequency.QuadPart <= 0) {
    // GetTickCount64 would keep the programs from starting on XP. The counter
    // never fails from XP on; should it, a wrap of the tick count between the
    // two readings of a sample only makes that sample's shares come out as 0.
    return static_cast<std::uint64_t>(::GetTickCount()) * 10000;
  }
  const auto ticks = static_cast<std::uint64_t>(counter.QuadPart);
  const auto perSecond = static_cast<std::uint64_t>(frequency.QuadPart);
  // Split so that the multiplication cannot overflow.
  return ticks / perSecond * 10000000 + ticks % perSecond * 10000000 / perSecond;
}

std::uint64_t Unsigned(const LARGE_INTEGER& value) {
  return value.QuadPart < 0 ? 0 : static_cast<std::uint64_t>(value.QuadPart);
}

const TNativeProcessRecord& RecordAt(const unsigned char* entry) {
  return *reinterpret_cast<const TNativeProcessRecord*>(entry);
}

}  // namespace

TProcessReading::~TProcessReading() { Free(); }

TProcessReading::TProcessReading(TProcessReading&& other) noexcept
    : buffer_(std::exchange(other.buffer_, nullptr)),
      count_(std::exchange(other.count_, 0)),
      takenAt_(std::exchange(other.takenAt_, 0)) {}

TProcessReading& TProcessReading::operator=(TProcessReading&& other) noexcept {
  if (this != &other) {
    Free();
    buffer_ = std::exchange(other.buffer_, nullptr);
    count_ = std::exchange(other.count_, 0);
    takenAt_ = std::exchange(other.takenAt_, 0);
  }
  return *this;
}

void TProcessReading::Free() {
  if (buffer_ != nullptr) ::HeapFree(::GetProcessHeap(), 0, buffer_);
  buffer_ = nullptr;
  count_ = 0;
  takenAt_ = 0;
}

bool TProcessReading::Take(TSystemQueryEntry query) {
  Free();
  if (FaultAt("process-query")) return false;
  if (query == nullptr) query = BoundQuery();
  if (query == nullptr) return false;

  HANDLE heap = ::GetProcessHeap();
  std::size_t size = kFirstBufferBytes;
  for (int attempt = 0; attempt < kQueryAttempts; ++attempt) {
    auto* buffer = static_cast<unsigned char*>(::HeapAlloc(heap, 0, size));
    if (buffer == nullptr) return false;
    ULONG needed = 0;
    const std::uint64_t before = MonotonicNow();
    const LONG status = query(kSystemProcessInformation, buffer, static_cast<ULONG>(size), &needed);
    const std::uint64_t after = MonotonicNow();
    if (status >= 0) {
      buffer_ = buffer;
      // The system took its picture somewhere within the call.
      takenAt_ = before + (after - before) / 2;
      for (const unsigned char* entry = buffer_; entry != nullptr; entry = NextEntry(entry)) ++count_;
      return true;
    }
    ::HeapFree(heap, 0, buffer);
    if (status != kStatusInfoLengthMismatch && status != kStatusBufferTooSmall) return false;
    // Some systems report no size; then double.
    if (needed > size) {
      if (needed > kLargestBufferBytes - kGrowthSlackBytes) return false;
      size = needed + kGrowthSlackBytes;
    } else {
      if (size > kLargestBufferBytes / 2) return false;
      size *= 2;
    }
  }
  return false;
}

bool TProcessReading::Find(DWORD processId, std::uint64_t creationTime, TProcessFigures& figures) const {
  for (const unsigned char* entry = buffer_; entry != nullptr; entry = NextEntry(entry)) {
    const TNativeProcessRecord& record = RecordAt(entry);
    if (static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(record.uniqueProcessId)) != processId) continue;
    if (creationTime != 0 && Unsigned(record.createTime) != creationTime) continue;
    figures = FiguresAt(entry);
    return true;
  }
  return false;
}

const unsigned char* TProcessReading::NextEntry(const unsigned char* entry) {
  const ULONG offset = RecordAt(entry).nextEntryOffset;
  return offset == 0 ? nullptr : entry + offset;
}

TProcessFigures TProcessReading::FiguresAt(const unsigned char* entry) {
  const TNativeProcessRecord& record = RecordAt(entry);
  TProcessFigures figures;
  figures.processId = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(record.uniqueProcessId));
  figures.sessionId = record.sessionId;
  figures.creationTime = Unsigned(record.createTime);
  figures.kernelTime = Unsigned(record.kernelTime);
  figures.userTime = Unsigned(record.userTime);
  figures.workingSetSize = record.workingSetSize;
  figures.pagefileUsage = record.pagefileUsage;
  // Wine leaves the private page count of every process at 0, while its
  // pagefile usage holds the anonymous memory the process has made its own:
  // for a process that is what "private" means, so that stands in for it.
  figures.privateBytes = record.privatePageCount != 0 ? record.privatePageCount : record.pagefileUsage;
  if (record.imageName.buffer != nullptr && record.imageName.length != 0) {
    figures.imageName = record.imageName.buffer;
    figures.imageNameLength = record.imageName.length / sizeof(wchar_t);
  }
  return figures;
}
