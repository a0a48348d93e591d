/*
 * Checks the expansion of a leading %SystemRoot% inside the caller's buffer, and then the finding
 * and loading of the system's help control. The expansion tests pass in their own Windows folder,
 * so they do not depend on the machine. The last test does: it needs a help control installed and
 * really loads it.
 */
#include "base/help_control.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HelpControl, ExpandsOnlyALeadingSystemRoot) {
  const std::wstring windows = L"C:\\WINDOWS";
  struct Case {
    std::wstring in;
    std::wstring out;
  } cases[] = {
      {L"%SystemRoot%\\System32\\hhctrl.ocx", windows + L"\\System32\\hhctrl.ocx"},
      {L"%SYSTEMROOT%\\x", windows + L"\\x"},
      {L"%systemroot%", windows},
      {L"%sYsTeMrOoT%x", windows + L"x"},
      {L"%SystemRoot", L"%SystemRoot"},
      {L"%SystemRoo%\\x", L"%SystemRoo%\\x"},
      {L"%windir%\\System32\\hhctrl.ocx", L"%windir%\\System32\\hhctrl.ocx"},
      {L"x%SystemRoot%", L"x%SystemRoot%"},
      {L"C:\\%SystemRoot%", L"C:\\%SystemRoot%"},
      {L"", L""},
  };
  for (const Case& c : cases) {
    wchar_t path[MAX_PATH + 1] = {};
    // copy writes no terminator; the zeroed buffer, one longer than the limit, supplies it.
    c.in.copy(path, MAX_PATH);
    // A path with nothing to expand also counts as success; false is for a result that does not
    // fit.
    EXPECT_TRUE(ExpandSystemRootPrefix(path, MAX_PATH + 1, windows.c_str()));
    EXPECT_EQ(std::wstring(path), c.out) << std::string(c.in.begin(), c.in.end());
  }
}

TEST(HelpControl, AnExpansionThatDoesNotFitLeavesThePath) {
  const std::wstring folder(20, L'w');
  wchar_t path[32] = L"%SystemRoot%\\hhctrl.ocx";  // 12 + 11 characters
  // 20 + 11 + the terminator fill 32 exactly; one character less does not fit.
  EXPECT_FALSE(ExpandSystemRootPrefix(path, 31, folder.c_str()));
  EXPECT_EQ(std::wstring(path), L"%SystemRoot%\\hhctrl.ocx");
  EXPECT_TRUE(ExpandSystemRootPrefix(path, 32, folder.c_str()));
  EXPECT_EQ(std::wstring(path), folder + L"\\hhctrl.ocx");
}

TEST(HelpControl, LoadsTheSystemsControlByItsFullPath) {
  wchar_t path[MAX_PATH + 1] = {};
  ASSERT_TRUE(FindHelpControl(path));
  std::wstring found = path;
  // A backslash and "hhctrl.ocx" make 11 characters, so a longer path names a folder too.
  ASSERT_GT(found.size(), 11u);
  EXPECT_NE(found.find(L'\\'), std::wstring::npos);
  HMODULE library = LoadHelpControlLibrary();
  ASSERT_NE(library, nullptr);
  wchar_t loaded[MAX_PATH + 1] = {};
  GetModuleFileNameW(library, loaded, MAX_PATH);
  // Windows paths ignore letter case, and the loader may report another spelling.
  EXPECT_EQ(_wcsicmp(loaded, path), 0);
  FreeLibrary(library);
}

}  // namespace
