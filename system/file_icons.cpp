#include "system/file_icons.h"

#include <shellapi.h>

#include "base/ascii_text.h"
#include "base/file_name.h"
#include "base/unique_handle.h"
#include "base/utf8_text.h"
#include "system/folders.h"
#include "system/fs_redir.h"
#include "system/processes.h"

namespace {

// The value stored under `key`, or false when the index has none.
bool Lookup(const TStringList& index, const std::string& key, int& value) {
  int at = 0;
  if (!index.Find(key, at)) return false;
  value = static_cast<int>(index.Objects(at));
  return true;
}

void Store(TStringList& index, const std::string& key, int value) {
  int at = 0;
  if (!index.Find(key, at)) index.AddObject(key, value);
}

}  // namespace

TMokFileIcons::TMokFileIcons(HIMAGELIST images) : Images(images) { LoadFallbackIcons(); }

int TMokFileIcons::IconSize() const {
  int width = 0, height = 0;
  ImageList_GetIconSize(Images, &width, &height);
  return width > 0 ? width : 16;
}

namespace {

// The file's icon drawn for exactly `size` pixels (24 for a small icon at 144
// dpi), where the shell has the call (XP SP1 and later): shell32 is loaded with
// the program, from the system folder.
HICON ExtractIconOfSize(const std::string& path, int size) {
  using TSHDefExtractIconW = HRESULT(WINAPI*)(LPCWSTR, int, UINT, HICON*, HICON*, UINT);
  static const auto extract = reinterpret_cast<TSHDefExtractIconW>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"shell32.dll"), "SHDefExtractIconW")));
  if (!extract) return nullptr;
  HICON icon = nullptr;
  if (extract(WidenUtf8(path).c_str(), 0, 0, &icon, nullptr, static_cast<UINT>(size)) != S_OK) return nullptr;
  return icon;
}

}  // namespace

TIconHandle TMokFileIcons::ReadFileIcon(const std::string& path) {
  ++IconReads;
  if (!FileExists(path)) return TIconHandle();
  // Only the picture the list shows, read from the file itself: the shell's
  // file-information call would build its image lists at every size first.
  const int size = IconSize();
  if (HICON exact = ExtractIconOfSize(path, size)) return TIconHandle(exact);
  HICON icon = nullptr;
  const bool small = size < 32;
  if (ExtractIconExW(WidenUtf8(path).c_str(), 0, small ? nullptr : &icon, small ? &icon : nullptr, 1) > 0 && icon)
    return TIconHandle(icon);
  // A file without an icon of its own shows the generic program picture.
  return GenericProgramIcon();
}

TIconHandle TMokFileIcons::GenericProgramIcon() const {
  const int size = IconSize();
  // IDI_APPLICATION, shared by the system: the list takes a copy of its own.
  const auto shared =
      static_cast<HICON>(LoadImageW(nullptr, MAKEINTRESOURCEW(32512), IMAGE_ICON, size, size, LR_SHARED));
  return TIconHandle(shared ? CopyIcon(shared) : nullptr);
}

void TMokFileIcons::LoadFallbackIcons() {
  SharedRedirDisable();
  std::string path = GetSystemFolder() + "\\csrss.exe";
  // The same picture twice: one index for unreadable files, one for unmatched names.
  for (int* field : {&UnreadableIcon, &UnmatchedIcon}) {
    TIconHandle icon = ReadFileIcon(path);
    if (icon) *field = ImageList_ReplaceIcon(Images, -1, icon.Get());
  }
  SharedRedirRevert();
}

void TMokFileIcons::ReadAgainAtListSize() {
  SharedRedirDisable();
  const std::string fallback = GetSystemFolder() + "\\csrss.exe";
  for (int index : {UnreadableIcon, UnmatchedIcon})
    if (TIconHandle icon = ReadFileIcon(fallback)) ImageList_ReplaceIcon(Images, index, icon.Get());
  SharedRedirRevert();
  for (int i = 0; i < FileIndex.Count(); ++i) {
    // A file that cannot be read now keeps the picture it had, drawn at the new size.
    if (TIconHandle icon = ReadFileIcon(FileIndex[i]))
      ImageList_ReplaceIcon(Images, static_cast<int>(FileIndex.Objects(i)), icon.Get());
  }
}

int TMokFileIcons::IconForFile(const std::string& path) {
  std::string key = LowerAscii(path);
  int index = -1;
  if (Lookup(FileIndex, key, index)) return index;

  TIconHandle icon = ReadFileIcon(path);
  // Not cached: a file that can be read later is asked for again.
  if (!icon) return UnreadableIcon;
  index = ImageList_ReplaceIcon(Images, -1, icon.Get());
  FileIndex.AddObject(key, index);
  return index;
}

std::string TMokFileIcons::FirstProcessNamed(const std::string& name) {
  TStringList processes;
  ++ProcessListings;
  ListProcesses(true, false, processes);
  // The whole file name: "con.exe" is not "falcon.exe", nor a folder on its path.
  for (int i = 0; i < processes.Count(); ++i)
    if (ExtractFileName(LowerAscii(processes[i])) == name) return processes[i];
  return {};
}

int TMokFileIcons::IconForProcessPath(const std::string& path) {
  std::string key = LowerAscii(path);
  int index = -1;
  if (Lookup(PathIndex, key, index)) return index;

  if (key.find('\\') != std::string::npos) {
    index = IconForFile(key);
    if (index != -1) Store(PathIndex, key, index);
    return index;
  }

  const std::string name = ExtractFileName(key);
  // A drive-relative key whose file name was asked for before needs no listing.
  if (!Lookup(PathIndex, name, index)) {
    std::string found = FirstProcessNamed(name);
    // No process matches: no shell query for an empty path, the fallback directly.
    index = found.empty() ? UnmatchedIcon : IconForFile(found);
    if (index == UnreadableIcon) index = UnmatchedIcon;
  }
  if (index != -1) {
    Store(PathIndex, name, index);
    Store(PathIndex, key, index);
  }
  return index;
}
