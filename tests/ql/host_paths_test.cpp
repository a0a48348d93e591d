// The paths QL derives from its module path.
#include "ql/host_paths.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

namespace {

TEST(HostPaths, DerivesQuotedAutorunCommandAndFolderPaths) {
  ql::BuildHostPaths(L"C:\\Program Files\\Quellon\\QL.exe");
  EXPECT_STREQ(ql::AutorunCommand, L"\"C:\\Program Files\\Quellon\\QL.exe\" /splash");
  EXPECT_STREQ(ql::ResumePath, L"C:\\Program Files\\Quellon\\RESUME.EXE");
  EXPECT_STREQ(ql::HelpTopicPath, L"C:\\Program Files\\Quellon\\quellon.chm::/quellon.htm");
}

// The folder keeps its closing backslash, so a file name can follow it directly; a path that ends
// in one, such as C:\a\, comes back whole.
TEST(HostPaths, FolderEndsAtTheLastBackslashFromTheSecondCharacterOn) {
  struct {
    const wchar_t* modulePath;
    const wchar_t* folder;
  } cases[] = {
      {L"C:\\QL.exe", L"C:\\"}, {L"\\\\server\\share\\QL.exe", L"\\\\server\\share\\"},
      {L"\\QL.exe", L""},  // the first character is not searched
      {L"QL.exe", L""},         {L"C:\\a\\", L"C:\\a\\"},
  };
  for (const auto& c : cases) {
    wchar_t folder[MAX_PATH];
    // The fill leaves no terminator in the buffer, so the two empty results pass only if
    // HostFolderOf writes one itself.
    std::wmemset(folder, L'#', MAX_PATH);
    ql::HostFolderOf(c.modulePath, folder);
    EXPECT_STREQ(folder, c.folder) << c.modulePath;
  }
}

TEST(HostPaths, LongestModulePathIsCutShortWithinTheBuffers) {
  // 3 + 249 + 7 characters make 259, the longest text that fits a buffer of 260 with its
  // terminator.
  std::wstring path = L"C:\\" + std::wstring(MAX_PATH - 11, L'd') + L"\\QL.exe";
  ASSERT_EQ(path.size(), static_cast<size_t>(MAX_PATH - 1));
  ql::BuildHostPaths(path.c_str());
  // Whole, each text would pass 259: the folder's 253 characters and the 10 of RESUME.EXE already
  // make 263.
  for (const wchar_t* text : {ql::AutorunCommand, ql::ResumePath, ql::HelpTopicPath}) {
    EXPECT_EQ(std::wcslen(text), static_cast<size_t>(MAX_PATH - 1));
  }
  EXPECT_EQ(std::wstring(ql::AutorunCommand).substr(0, 4), L"\"C:\\");
}

}  // namespace
