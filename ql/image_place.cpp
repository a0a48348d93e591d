/*
 * Tells whether a running process's program file lies directly in a Windows system folder. The
 * constructor settles on one form of path, Win32 or device, and stores the folders in that form;
 * PlaceOf then reads a process's image path in the same form and compares the texts. Both sides
 * must share the form, because the comparison knows nothing of drives or devices.
 */
#include "ql/image_place.h"

#include <cwchar>

#include "base/ascii_text.h"
#include "base/process_identity.h"
#include "base/system_library.h"

namespace ql {

namespace {

// A path this long cannot be a system folder, a backslash and a short name.
constexpr DWORD kImagePathCapacity = 1024;

template <typename Entry>
Entry Bound(HMODULE module, const char* name) {
  // Null for a missing module as well as a missing export, so callers need to test only the
  // pointer.
  if (module == nullptr) return nullptr;
  return reinterpret_cast<Entry>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

using TSystemWow64Directory = UINT(WINAPI*)(LPWSTR buffer, UINT size);

}  // namespace

// Compares text only, without touching the disk. With the folder C:\Windows\System32 (19
// characters), c:\windows\system32\a.exe matches, while C:\Windows\System32\drivers\a.sys fails at
// its later backslash.
bool IsFileRightInside(const wchar_t* path, std::size_t pathLength, const wchar_t* folder,
                       std::size_t folderLength) {
  if (folderLength > 0 && folder[folderLength - 1] == L'\\') --folderLength;
  // The 2 stands for the separating backslash and at least one character of file name; the length
  // test also keeps the reads of path within its bounds.
  if (folderLength == 0 || pathLength < folderLength + 2 || path[folderLength] != L'\\') return false;
  for (std::size_t i = 0; i < folderLength; ++i) {
    if (AsciiLowerChar(path[i]) != AsciiLowerChar(folder[i])) return false;
  }
  for (std::size_t i = folderLength + 1; i < pathLength; ++i) {
    if (path[i] == L'\\') return false;
  }
  return true;
}

// Replaces the drive letter with its device name: if C: names \Device\HarddiskVolume2, C:\Windows
// becomes \Device\HarddiskVolume2\Windows. Returns the length without the terminator, or 0 with
// out left untouched when the path has no drive letter, the query fails or the result does not
// fit.
std::size_t DeviceFormOf(const wchar_t* path, wchar_t* out, std::size_t capacity,
                         TQueryDosDevice queryDosDevice) {
  if (path[0] == L'\0' || path[1] != L':') return 0;
  const wchar_t drive[] = {path[0], L':', L'\0'};
  wchar_t device[MAX_PATH];
  const DWORD written = queryDosDevice(drive, device, MAX_PATH);
  if (written == 0 || written > MAX_PATH) return 0;
  // The answer is a list of texts; the first is the device the letter names.
  const std::size_t deviceLength = ::wcsnlen(device, written);
  // An empty name is no use, and a length equal to written means that no terminator was found.
  if (deviceLength == 0 || deviceLength == written) return 0;
  const std::size_t restLength = std::wcslen(path + 2);
  if (deviceLength + restLength + 1 > capacity) return 0;
  std::wmemcpy(out, device, deviceLength);
  std::wmemcpy(out + deviceLength, path + 2, restLength + 1);
  return deviceLength + restLength;
}

// Picks the Win32 form where kernel32 exports the call that gives it, and the device form
// otherwise.
SystemFolderPlaces::SystemFolderPlaces()
    : SystemFolderPlaces(Bound<TQueryFullImageName>(::GetModuleHandleW(L"kernel32.dll"),
                                                    "QueryFullProcessImageNameW") != nullptr
                             ? ImagePathForm::kWin32
                             : ImagePathForm::kDevice) {}

SystemFolderPlaces::SystemFolderPlaces(ImagePathForm form) : form_(form) {
  HMODULE kernel32 = ::GetModuleHandleW(L"kernel32.dll");
  wchar_t system[MAX_PATH];
  const UINT systemLength = ::GetSystemDirectoryW(system, MAX_PATH);
  // A result of MAX_PATH or more is the size needed, with no path written. Leaving here keeps
  // folderCount_ at 0, and PlaceOf then answers kUnreadable.
  if (systemLength == 0 || systemLength >= MAX_PATH) return;
  if (form_ == ImagePathForm::kWin32) {
    queryFullImageName_ = Bound<TQueryFullImageName>(kernel32, "QueryFullProcessImageNameW");
  } else {
    // Held as a member because getImageFileName_ points into this library and must not outlive it.
    psapi_ = UniqueModule(LoadSystemLibrary(L"psapi.dll"));
    getImageFileName_ = Bound<TGetImageFileName>(psapi_.Get(), "GetProcessImageFileNameW");
  }
  AddFolder(system);
  // 32-bit programs on 64-bit Windows live in SysWOW64; 32-bit Windows has none.
  if (auto wow64Directory = Bound<TSystemWow64Directory>(kernel32, "GetSystemWow64DirectoryW")) {
    wchar_t wow64[MAX_PATH];
    const UINT wow64Length = wow64Directory(wow64, MAX_PATH);
    if (wow64Length != 0 && wow64Length < MAX_PATH) AddFolder(wow64);
  }
}

// Writes into the next free slot but counts it only on success, so a folder that could not be
// converted leaves no entry for PlaceOf to compare.
void SystemFolderPlaces::AddFolder(const wchar_t* win32Folder) {
  wchar_t* folder = folders_[folderCount_];
  std::size_t length = 0;
  if (form_ == ImagePathForm::kWin32) {
    length = std::wcslen(win32Folder);
    std::wmemcpy(folder, win32Folder, length + 1);
  } else {
    length = DeviceFormOf(win32Folder, folder, kFolderCapacity);
  }
  if (length == 0) return;
  folderLengths_[folderCount_++] = length;
}

bool SystemFolderPlaces::ReadImagePath(HANDLE process, wchar_t* path, DWORD capacity, DWORD& length,
                                       bool& tooLong) const {
  tooLong = false;
  if (form_ == ImagePathForm::kWin32) {
    if (queryFullImageName_ == nullptr) return false;
    // Goes in as the buffer's size and comes back as the number of characters written, without the
    // terminator.
    length = capacity;
    if (queryFullImageName_(process, 0, path, &length)) return true;
  } else {
    if (getImageFileName_ == nullptr) return false;
    length = getImageFileName_(process, path, capacity);
    // A name that filled the whole buffer may have been cut short.
    if (length >= capacity - 1) tooLong = true;
    if (length != 0) return true;
  }
  // Reached only when the call above gave no path; nothing may come between, or the last error
  // could be overwritten.
  tooLong = ::GetLastError() == ERROR_INSUFFICIENT_BUFFER;
  return false;
}

// Answers kUnreadable when there is no folder to compare with, or the process cannot be opened or
// its path read, so callers can tell "not known" from kElsewhere.
ImagePlace SystemFolderPlaces::PlaceOf(DWORD processId) {
  if (folderCount_ == 0) return ImagePlace::kUnreadable;
  // The limited right is all Vista and later ask; XP knows only the full one.
  UniqueHandle process(::OpenProcess(kQueryLimitedInformation, FALSE, processId));
  if (!process) process = UniqueHandle(::OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, processId));
  if (!process) return ImagePlace::kUnreadable;
  wchar_t path[kImagePathCapacity];
  DWORD length = 0;
  bool tooLong = false;
  const bool read = ReadImagePath(process.Get(), path, kImagePathCapacity, length, tooLong);
  // Tested before read, since an overlong path can come with either result: a device name that
  // filled the buffer counts as read, a Win32 path that did not fit as failed.
  if (tooLong) return ImagePlace::kElsewhere;
  if (!read) return ImagePlace::kUnreadable;
  for (std::size_t i = 0; i < folderCount_; ++i) {
    if (IsFileRightInside(path, length, folders_[i], folderLengths_[i])) return ImagePlace::kSystemFolder;
  }
  return ImagePlace::kElsewhere;
}

}  // namespace ql
