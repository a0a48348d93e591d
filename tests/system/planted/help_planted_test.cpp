// The help loader with a file named hhctrl.ocx planted beside the program, and
// the DLL overrides set so that Wine would take a native copy (n,b): a bare-name
// load picks the planted file up; the loader must not.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "system/help_loader.h"

namespace {

std::string ModulePath(HMODULE module) {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(module, path, sizeof path);
  return path;
}

TEST(HelpLoaderPlanted, LoadsTheSystemControlNotTheFileBesideTheProgram) {
  HMODULE bare = LoadLibraryA("hhctrl.ocx");
  ASSERT_NE(bare, nullptr);
  // Without this the test would prove nothing: the planted file must be reachable.
  ASSERT_NE(GetProcAddress(bare, "PlantedMarker"), nullptr) << ModulePath(bare);
  FreeLibrary(bare);
  ASSERT_EQ(GetModuleHandleA("hhctrl.ocx"), nullptr);

  LoadHelpControl();
  HMODULE loaded = HelpControlHandle();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(GetProcAddress(loaded, "PlantedMarker"), nullptr) << ModulePath(loaded);
  EXPECT_NE(HtmlHelpWEntry(), nullptr);
  EXPECT_EQ(lstrcmpiA(ModulePath(loaded).c_str(), FindHelpControlPath().c_str()), 0) << ModulePath(loaded);
  UnloadHelpControl();
}

}  // namespace
