// The restricted library search with copies named uxtheme.dll, version.dll and
// psapi.dll planted beside the program and the overrides that make Wine prefer
// a native copy: before it a bare-name load takes the planted file, after it
// the system folder's. A program of its own, as the restriction holds for the
// rest of the process.

#include <gtest/gtest.h>
#include <windows.h>

#include "base/system_library.h"

namespace {

const wchar_t* const kPlanted[] = {L"uxtheme.dll", L"version.dll", L"psapi.dll"};

bool IsPlanted(HMODULE module) { return GetProcAddress(module, "PlantedMarker") != nullptr; }

TEST(DllSearchPlanted, AfterTheRestrictionABareNameLoadNoLongerReachesTheProgramsFolder) {
  // Loaded and freed again: a module still loaded would be found by its name alone.
  for (const wchar_t* library : kPlanted) {
    HMODULE bare = LoadLibraryW(library);
    ASSERT_NE(bare, nullptr);
    ASSERT_TRUE(IsPlanted(bare));
    FreeLibrary(bare);
  }
  ASSERT_TRUE(RestrictDllSearchToSystemFolder());
  for (const wchar_t* library : kPlanted) {
    HMODULE bare = LoadLibraryW(library);
    ASSERT_NE(bare, nullptr);
    EXPECT_FALSE(IsPlanted(bare));
    FreeLibrary(bare);
  }
}

}  // namespace
