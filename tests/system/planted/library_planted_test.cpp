// The libraries bound at run time with copies named uxtheme.dll, version.dll and
// psapi.dll planted beside the program, and the DLL overrides set so that Wine
// would take a native copy (n,b): a bare-name load picks each planted file up;
// the system's binding must not. (Wine's own user32 and comctl32 load some of
// these by name themselves, so only the binding functions can be shown here,
// not a whole program: the release check reads the programs' imports.)

#include <gtest/gtest.h>
#include <windows.h>

#include <cstddef>
#include <iterator>
#include <string>

#include "base/system_library.h"
#include "system/entry_points.h"
#include "system/version_calls.h"

namespace {

struct TPlantedCase {
  const wchar_t* library;
  const char* narrowLibrary;
  const char* entry;  // an export of the system's library
};

const TPlantedCase kPlanted[] = {
    {L"uxtheme.dll", "uxtheme.dll", "SetWindowTheme"},
    {L"version.dll", "version.dll", "GetFileVersionInfoSizeA"},
    {L"psapi.dll", "psapi.dll", "GetProcessMemoryInfo"},
};

std::wstring ModulePath(HMODULE module) {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(module, path, MAX_PATH);
  return path;
}

std::wstring SystemPath(const wchar_t* library) {
  wchar_t folder[MAX_PATH] = {};
  GetSystemDirectoryW(folder, MAX_PATH);
  return std::wstring(folder) + L"\\" + library;
}

HMODULE ModuleOf(const void* entry) {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     static_cast<LPCWSTR>(entry), &module);
  return module;
}

bool SamePath(const std::wstring& a, const std::wstring& b) { return lstrcmpiW(a.c_str(), b.c_str()) == 0; }

// The planted copies are loaded by their bare names first (which shows that a
// load without a full path reaches them: without that the test would prove
// nothing; all before any system copy, which may bring others along) and held
// while the system's binding runs, which must still take the system folder's.
TEST(LibraryPlanted, TheBindingTakesTheSystemFoldersCopyWhileThePlantedOneIsLoaded) {
  HMODULE bare[std::size(kPlanted)] = {};
  for (std::size_t i = 0; i < std::size(kPlanted); ++i) {
    bare[i] = LoadLibraryW(kPlanted[i].library);
    ASSERT_NE(bare[i], nullptr) << kPlanted[i].narrowLibrary;
    ASSERT_NE(GetProcAddress(bare[i], "PlantedMarker"), nullptr) << ModulePath(bare[i]).c_str();
  }
  for (std::size_t i = 0; i < std::size(kPlanted); ++i) {
    const TPlantedCase& planted = kPlanted[i];
    SCOPED_TRACE(planted.narrowLibrary);
    HMODULE loaded = LoadSystemLibrary(planted.library);
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(loaded, bare[i]);
    EXPECT_NE(GetProcAddress(loaded, planted.entry), nullptr);
    EXPECT_TRUE(SamePath(ModulePath(loaded), SystemPath(planted.library))) << ModulePath(loaded).c_str();

    FARPROC entry = ResolveEntry(planted.narrowLibrary, planted.entry);
    ASSERT_NE(entry, nullptr);
    HMODULE owner = ModuleOf(reinterpret_cast<void*>(entry));
    EXPECT_NE(owner, bare[i]);
    EXPECT_TRUE(SamePath(ModulePath(owner), SystemPath(planted.library))) << ModulePath(owner).c_str();
    FreeLibrary(loaded);
  }
  for (HMODULE module : bare) FreeLibrary(module);
}

TEST(LibraryPlanted, TheVersionCallsAreTheSystemFoldersVersionDll) {
  const TVersionCalls& calls = VersionCalls();
  ASSERT_TRUE(calls.Complete());
  for (const void* entry : {reinterpret_cast<void*>(calls.getFileVersionInfoSizeW),
                            reinterpret_cast<void*>(calls.verQueryValueW)}) {
    EXPECT_TRUE(SamePath(ModulePath(ModuleOf(entry)), SystemPath(L"version.dll")))
        << ModulePath(ModuleOf(entry)).c_str();
  }
}

}  // namespace
