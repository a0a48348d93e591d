/*
 * Checks that the product, company and description strings of a file's version resource arrive as
 * UTF-8, and that a failed read reports false. The tests use the helper program, a Wine library,
 * and paths that hold no version information. The caller passes in the structure to fill, so its
 * earlier contents matter when a read fails.
 */
#include "system/file_version.h"

#include <gtest/gtest.h>

#include "system/folders.h"
#include "test_support.h"

namespace {

// The strings come whole as UTF-8, also those outside the code page, and so
// does a file whose path lies outside it.
TEST(FileVersion, TakesTheFirstTranslationListedWhole) {
  TScratchFolder folder;
  const std::string copy =
      folder.Folder("\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0 \xCE\xA6\xE5\xA4\xB9") + "\\helper.exe";
  CopyFileOrFail(HelperProgramPath(), copy);
  // The same image through two paths: equal strings show that the non-ASCII folder changes
  // nothing.
  for (const std::string& path : {HelperProgramPath(), copy}) {
    TFileVersionStrings strings;
    ASSERT_TRUE(ReadFileVersionStrings(path, strings)) << path;
    EXPECT_EQ(strings.productName, "Helferprodukt \xE5\x8A\xA9\xE6\x89\x8B") << path;
    EXPECT_EQ(strings.companyName, "Helfer GmbH \xCE\xA9") << path;
    EXPECT_EQ(strings.fileDescription, "Prozesshelfer \xD0\x9F\xD0\xBE\xD0\xBC\xD0\xBE\xD1\x89\xD0\xBD\xD0\xB8\xD0\xBA") << path;
  }
}

TEST(FileVersion, ReadsWinesOwnImages) {
  TFileVersionStrings strings;
  ASSERT_TRUE(ReadFileVersionStrings(GetSystemFolder() + "\\comctl32.dll", strings));
  // These texts belong to Wine's build of the library, so the test holds only under Wine.
  EXPECT_EQ(strings.productName, "Wine");
  EXPECT_EQ(strings.companyName, "Microsoft Corporation");
  EXPECT_EQ(strings.fileDescription, "Wine Common Controls");
}

TEST(FileVersion, FailsWithoutVersionInformation) {
  TScratchFolder folder;
  std::string plain = folder.File("plain.txt");
  HANDLE file = CreateFileA(plain.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // Nothing was written, so an empty file remains: it exists but has no resources.
  CloseHandle(file);
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, MAX_PATH);  // the test program has no version resource

  for (const std::string& path :
       {std::string(self), plain, folder.File("missing.exe"), std::string("notepad"), std::string(""),
        std::string("System Idle Process"), folder.Path()}) {
    // Filled beforehand to show that a failed read leaves the product name and description as they
    // were.
    TFileVersionStrings strings{"keep", "keep", ";;"};
    EXPECT_FALSE(ReadFileVersionStrings(path, strings)) << path;
    EXPECT_EQ(strings.productName, "keep") << path;
    EXPECT_EQ(strings.fileDescription, ";;") << path;
  }
}

}  // namespace
