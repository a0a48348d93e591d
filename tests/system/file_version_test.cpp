#include "system/file_version.h"

#include <gtest/gtest.h>

#include "system/folders.h"
#include "test_support.h"

namespace {

TEST(FileVersion, TakesTheFirstTranslationListed) {
  TFileVersionStrings strings;
  ASSERT_TRUE(ReadFileVersionStrings(HelperProgramPath(), strings));
  EXPECT_EQ(strings.productName, "Helferprodukt");
  EXPECT_EQ(strings.companyName, "Helfer GmbH");
  EXPECT_EQ(strings.fileDescription, "Prozesshelfer");
}

TEST(FileVersion, ReadsWinesOwnImages) {
  TFileVersionStrings strings;
  ASSERT_TRUE(ReadFileVersionStrings(GetSystemFolder() + "\\comctl32.dll", strings));
  EXPECT_EQ(strings.productName, "Wine");
  EXPECT_EQ(strings.companyName, "Microsoft Corporation");
  EXPECT_EQ(strings.fileDescription, "Wine Common Controls");
}

TEST(FileVersion, FailsWithoutVersionInformation) {
  TScratchFolder folder;
  std::string plain = folder.File("plain.txt");
  HANDLE file = CreateFileA(plain.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, MAX_PATH);  // the test program has no version resource

  for (const std::string& path :
       {std::string(self), plain, folder.File("missing.exe"), std::string("notepad"), std::string(""),
        std::string("System Idle Process"), folder.Path()}) {
    TFileVersionStrings strings{"keep", "keep", ";;"};
    EXPECT_FALSE(ReadFileVersionStrings(path, strings)) << path;
    EXPECT_EQ(strings.productName, "keep") << path;
    EXPECT_EQ(strings.fileDescription, ";;") << path;
  }
}

}  // namespace
