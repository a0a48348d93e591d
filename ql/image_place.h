// Whether a process's image lies right inside the Windows system folder, read
// from its image path: the sweep's answer to "is this svchost.exe the real
// one". Only string comparisons, no file is opened: on 64-bit Windows a 32-bit
// QL reads the path of a 64-bit process as "C:\Windows\System32\...", the
// native folder, which is what GetSystemDirectoryW also names there, and a
// 32-bit process's image as "...\SysWOW64\...", the folder
// GetSystemWow64DirectoryW names; file-system redirection plays no part.
#pragma once

#include <windows.h>

#include <cstddef>

#include "ql/handles.h"
#include "ql/sweep_rules.h"

namespace ql {

// True when path names a file right inside folder: the folder, one backslash
// and a name with no further backslash, A..Z compared case-blind. A trailing
// backslash of the folder is ignored.
bool IsFileRightInside(const wchar_t* path, std::size_t pathLength, const wchar_t* folder,
                       std::size_t folderLength);

using TQueryDosDevice = DWORD(WINAPI*)(LPCWSTR deviceName, LPWSTR targetPath, DWORD max);

// The device form of a drive-letter path ("C:\Windows" gives
// "\Device\HarddiskVolume2\Windows"), the form the image file name has before
// Vista; its length, or 0 (out untouched) when the path has no drive letter,
// the device cannot be read or the result does not fit.
std::size_t DeviceFormOf(const wchar_t* path, wchar_t* out, std::size_t capacity,
                         TQueryDosDevice queryDosDevice = ::QueryDosDeviceW);

// How the image paths are read: the full image name (Vista and later, with the
// limited query right), or the image file name in device form (psapi).
enum class ImagePathForm { kWin32, kDevice };

// The sweep's ImagePlaceQuery. Made before the first suspension: it reads the
// system folders and binds its calls then, so asking a place allocates
// nothing and loads nothing.
class SystemFolderPlaces final : public ImagePlaceQuery {
 public:
  // The Win32 form where Windows has the full image name, else the device form.
  SystemFolderPlaces();
  explicit SystemFolderPlaces(ImagePathForm form);
  SystemFolderPlaces(const SystemFolderPlaces&) = delete;
  SystemFolderPlaces& operator=(const SystemFolderPlaces&) = delete;

  // kUnreadable when the process cannot be opened or queried, or no system
  // folder could be read; kElsewhere also for a path too long for any file
  // right inside a system folder.
  ImagePlace PlaceOf(DWORD processId) override;

  ImagePathForm Form() const { return form_; }
  std::size_t FolderCount() const { return folderCount_; }
  const wchar_t* Folder(std::size_t index) const { return folders_[index]; }

 private:
  using TQueryFullImageName = BOOL(WINAPI*)(HANDLE process, DWORD flags, LPWSTR name, PDWORD size);
  using TGetImageFileName = DWORD(WINAPI*)(HANDLE process, LPWSTR name, DWORD size);
  static constexpr std::size_t kFolderCapacity = 2 * MAX_PATH;

  void AddFolder(const wchar_t* win32Folder);
  bool ReadImagePath(HANDLE process, wchar_t* path, DWORD capacity, DWORD& length, bool& tooLong) const;

  ImagePathForm form_;
  TQueryFullImageName queryFullImageName_ = nullptr;
  UniqueModule psapi_;
  TGetImageFileName getImageFileName_ = nullptr;
  wchar_t folders_[2][kFolderCapacity] = {};
  std::size_t folderLengths_[2] = {};
  std::size_t folderCount_ = 0;
};

}  // namespace ql
