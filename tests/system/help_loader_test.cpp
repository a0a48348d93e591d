#include "system/folders.h"
#include "system/help_loader.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace {

const char kRegistration[] =
    "Software\\Classes\\CLSID\\{adb880a6-d8ff-11cf-9377-00aa003b7a11}\\InprocServer32";

TEST(HelpLoader, LoadsWinesControlOnce) {
  ASSERT_EQ(HelpControlHandle(), nullptr);
  UnloadHelpControl();  // not loaded: nothing happens
  ASSERT_EQ(GetModuleHandleA("hhctrl.ocx"), nullptr);

  LoadHelpControl();
  HMODULE loaded = HelpControlHandle();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(GetModuleHandleA("hhctrl.ocx"), loaded);
  EXPECT_EQ(reinterpret_cast<void*>(HtmlHelpAEntry()),
            reinterpret_cast<void*>(GetProcAddress(loaded, "HtmlHelpA")));
  EXPECT_EQ(reinterpret_cast<void*>(HtmlHelpWEntry()),
            reinterpret_cast<void*>(GetProcAddress(loaded, "HtmlHelpW")));
  EXPECT_EQ(HtmlHelpDefaultEntry(), HtmlHelpAEntry());
  EXPECT_NE(HtmlHelpWEntry(), nullptr);

  LoadHelpControl();
  EXPECT_EQ(HelpControlHandle(), loaded);
  UnloadHelpControl();
  EXPECT_EQ(HelpControlHandle(), nullptr);
  // One unload frees it: the second load took no second reference.
  EXPECT_EQ(GetModuleHandleA("hhctrl.ocx"), nullptr);
}

// Nothing loads the control until help is asked for: the first fetch of an
// entry loads it, later fetches use the same library.
TEST(HelpLoader, TheFirstEntryFetchLoadsTheControl) {
  ASSERT_EQ(HelpControlHandle(), nullptr);
  ASSERT_EQ(GetModuleHandleA("hhctrl.ocx"), nullptr);
  THtmlHelpW wide = HtmlHelpWEntry();
  HMODULE loaded = HelpControlHandle();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(GetModuleHandleA("hhctrl.ocx"), loaded);
  EXPECT_EQ(reinterpret_cast<void*>(wide), reinterpret_cast<void*>(GetProcAddress(loaded, "HtmlHelpW")));
  EXPECT_EQ(reinterpret_cast<void*>(HtmlHelpDefaultEntry()),
            reinterpret_cast<void*>(GetProcAddress(loaded, "HtmlHelpA")));
  EXPECT_EQ(HtmlHelpAEntry(), HtmlHelpDefaultEntry());
  EXPECT_EQ(HelpControlHandle(), loaded);
  UnloadHelpControl();
  EXPECT_EQ(GetModuleHandleA("hhctrl.ocx"), nullptr);
}

// Replaces a registration of the control (the machine's, or the user's own
// classes) while it lives.
class TRegistration {
 public:
  explicit TRegistration(const std::string& value, HKEY root = HKEY_LOCAL_MACHINE) {
    RegCreateKeyExA(root, kRegistration, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                    key_.Put(), nullptr);
    char previous[MAX_PATH + 1] = {};
    DWORD size = MAX_PATH;
    hadPrevious_ = RegQueryValueExA(key_.Get(), nullptr, nullptr, &previousType_,
                                    reinterpret_cast<BYTE*>(previous), &size) == ERROR_SUCCESS;
    previous_.assign(previous, strnlen(previous, size));
    Set(REG_EXPAND_SZ, value);
  }
  ~TRegistration() {
    if (hadPrevious_)
      Set(previousType_, previous_);
    else
      RegDeleteValueA(key_.Get(), nullptr);
  }

 private:
  void Set(DWORD type, const std::string& value) {
    EXPECT_EQ(RegSetValueExA(key_.Get(), nullptr, 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                             static_cast<DWORD>(value.size() + 1)),
              ERROR_SUCCESS);
  }
  TRegKey key_;
  bool hadPrevious_ = false;
  DWORD previousType_ = REG_SZ;
  std::string previous_;
};

TEST(HelpLoader, FindsTheRegisteredControl) {
  std::string path = FindHelpControlPath();
  EXPECT_TRUE(FileExists(path)) << path;
  EXPECT_EQ(LowerAscii(path.substr(path.size() - 11)), "\\hhctrl.ocx");
}

TEST(HelpLoader, RegisteredPathsExpandedOrReplaced) {
  std::string systemPath = GetSystemFolder() + "\\hhctrl.ocx";
  {
    // The letter case shows that the registered text was used, expanded.
    TRegistration registration("%sYsTeMrOoT%\\SYSTEM32\\HHCTRL.OCX");
    EXPECT_EQ(FindHelpControlPath(), GetWindowsFolder() + "\\SYSTEM32\\HHCTRL.OCX");
  }
  {
    TRegistration registration("C:\\no\\such\\folder\\hhctrl.ocx");
    EXPECT_EQ(FindHelpControlPath(), systemPath);
  }
  {
    TRegistration registration("");
    EXPECT_EQ(FindHelpControlPath(), systemPath);
  }
}

// HKEY_CLASSES_ROOT merges the user's own classes over the machine's on
// Windows, and any program of the user may write those: an elevated program
// that took the path from there would load whatever library they name. (Wine 8
// keeps HKEY_CLASSES_ROOT to the machine's classes; here the case shows that
// the user's classes are not read in any other way.)
TEST(HelpLoader, IgnoresAPerUserRegistration) {
  TScratchFolder folder;
  std::string planted = folder.File("hhctrl.ocx");
  CopyFileOrFail(HelperProgramPath(), planted);
  std::string machines = FindHelpControlPath();
  TRegistration registration(planted, HKEY_CURRENT_USER);
  EXPECT_EQ(FindHelpControlPath(), machines);
  LoadHelpControl();
  ASSERT_NE(HelpControlHandle(), nullptr);
  char loaded[MAX_PATH + 1] = {};
  GetModuleFileNameA(HelpControlHandle(), loaded, MAX_PATH);
  EXPECT_NE(LowerAscii(loaded), LowerAscii(planted));
  UnloadHelpControl();
}

}  // namespace
