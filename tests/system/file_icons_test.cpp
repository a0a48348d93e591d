#include "system/file_icons.h"

#include <gtest/gtest.h>

#include "system/folders.h"
#include "system/processes.h"
#include "test_support.h"

namespace {

// Committed memory of this process outside its loaded images: what a reader of
// icons allocates (heaps, bitmaps, sections).
SIZE_T CommittedOutsideImages() {
  SIZE_T committed = 0;
  MEMORY_BASIC_INFORMATION region;
  for (auto* at = static_cast<char*>(nullptr); VirtualQuery(at, &region, sizeof region) == sizeof region;
       at = static_cast<char*>(region.BaseAddress) + region.RegionSize) {
    if (region.State == MEM_COMMIT && region.Type != MEM_IMAGE) committed += region.RegionSize;
  }
  return committed;
}

class FileIcons : public ::testing::Test {
 protected:
  void SetUp() override {
    images = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 8);
    ASSERT_NE(images, nullptr);
    // Wine has no csrss.exe; a copy of an image with an icon stands in for it.
    csrss = GetSystemFolder() + "\\csrss.exe";
    if (!FileExists(csrss)) {
      CopyFileOrFail(GetSystemFolder() + "\\notepad.exe", csrss);
      placedCsrss = true;
    }
  }
  void TearDown() override {
    if (placedCsrss) DeleteFileA(csrss.c_str());
    ImageList_Destroy(images);
  }
  int ImageCount() const { return ImageList_GetImageCount(images); }

  HIMAGELIST images = nullptr;
  std::string csrss;
  bool placedCsrss = false;
  TScratchFolder folder;
};

TEST_F(FileIcons, FallbacksAreTheSamePictureTwice) {
  TMokFileIcons icons(images);
  EXPECT_EQ(icons.UnreadableIcon, 0);
  EXPECT_EQ(icons.UnmatchedIcon, 1);
  EXPECT_EQ(ImageCount(), 2);
}

TEST_F(FileIcons, UnreadableFallbackStaysZero) {
  if (placedCsrss) DeleteFileA(csrss.c_str());
  if (FileExists(csrss)) GTEST_SKIP() << "this system has its own csrss.exe";
  placedCsrss = false;
  TMokFileIcons icons(images);
  EXPECT_EQ(icons.UnreadableIcon, 0);
  EXPECT_EQ(icons.UnmatchedIcon, 0);
  EXPECT_EQ(ImageCount(), 0);
}

TEST_F(FileIcons, OnePictureForOnePathInAnyLetterCase) {
  TMokFileIcons icons(images);
  std::string notepad = GetSystemFolder() + "\\notepad.exe";
  int index = icons.IconForProcessPath(notepad);
  EXPECT_EQ(index, 2);
  int queries = icons.IconReads;
  EXPECT_EQ(icons.IconForProcessPath(LowerAscii(notepad)), index);
  std::string upper = notepad;
  for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(icons.IconForProcessPath(upper), index);
  EXPECT_EQ(icons.IconForFile(upper), index);
  EXPECT_EQ(icons.IconReads, queries);
  EXPECT_EQ(ImageCount(), 3);
  EXPECT_EQ(icons.ProcessListings, 0);
}

TEST_F(FileIcons, ProcessesOfOneImageShareOnePicture) {
  std::string image = folder.File("QlIconHelper.exe");
  CopyFileOrFail(HelperProgramPath(), image);
  TStartedProcess one(image), two(image);
  ASSERT_TRUE(one.Started() && two.Started());
  TStringList list;
  ASSERT_TRUE(ListProcesses(false, true, list));
  std::vector<std::string> paths;
  for (int i = 0; i < list.Count(); ++i) {
    DWORD id = static_cast<DWORD>(list.Objects(i));
    if (id == one.Id() || id == two.Id()) paths.push_back(list[i]);
  }
  ASSERT_EQ(paths.size(), 2u);
  TMokFileIcons icons(images);
  int first = icons.IconForProcessPath(paths[0]);
  EXPECT_GE(first, 2);
  EXPECT_EQ(icons.IconForProcessPath(paths[1]), first);
  EXPECT_EQ(ImageCount(), 3);
}

TEST_F(FileIcons, MissingFileGetsTheUnreadableIconOnce) {
  TMokFileIcons icons(images);
  std::string missing = folder.File("gone.exe");
  EXPECT_EQ(icons.IconForFile(missing), icons.UnreadableIcon);  // not cached here
  int queries = icons.IconReads;
  EXPECT_EQ(icons.IconForFile(missing), icons.UnreadableIcon);
  EXPECT_EQ(icons.IconReads, queries + 1);

  EXPECT_EQ(icons.IconForProcessPath(missing), icons.UnreadableIcon);
  queries = icons.IconReads;
  EXPECT_EQ(icons.IconForProcessPath(LowerAscii(missing)), icons.UnreadableIcon);  // cached under the path
  EXPECT_EQ(icons.IconReads, queries);
  EXPECT_EQ(ImageCount(), 2);
}

TEST_F(FileIcons, BareNameFoundThroughOneListing) {
  std::string image = folder.File("QlBareIcon.exe");
  CopyFileOrFail(HelperProgramPath(), image);
  TStartedProcess helper(image);
  ASSERT_TRUE(helper.Started());
  TMokFileIcons icons(images);
  int index = icons.IconForProcessPath("QLBAREICON.EXE");
  EXPECT_GE(index, 2);
  EXPECT_EQ(icons.ProcessListings, 1);
  // The file's own icon: the same index for its full path, without asking the shell again.
  int queries = icons.IconReads;
  EXPECT_EQ(icons.IconForFile(image), index);
  EXPECT_EQ(icons.IconForProcessPath("qlbareicon.exe"), index);
  EXPECT_EQ(icons.ProcessListings, 1);
  EXPECT_EQ(icons.IconReads, queries);
}

// A bare name stands for a whole file name: a process whose file name merely
// ends in it, or whose folder bears it, is another program.
TEST_F(FileIcons, BareNameMatchesOnlyAWholeFileName) {
  const std::string image = folder.Folder("qlfoldername.exe") + "\\QlWholeName.exe";
  CopyFileOrFail(HelperProgramPath(), image);
  TStartedProcess helper(image);
  ASSERT_TRUE(helper.Started());
  TMokFileIcons icons(images);
  const int reads = icons.IconReads;
  for (const char* part : {"name.exe", "qlwholename", "qlfoldername.exe"})
    EXPECT_EQ(icons.IconForProcessPath(part), icons.UnmatchedIcon) << part;
  EXPECT_EQ(icons.IconReads, reads);  // nothing matched, so no file was read
  EXPECT_GE(icons.IconForProcessPath("QLWHOLENAME.EXE"), 2);
}

// A path outside the code page reaches the file: its own icon, not the fallback.
TEST_F(FileIcons, APathOutsideTheCodePageGetsTheFilesIcon) {
  const std::string image =
      folder.Folder("\xD0\x98\xD0\xBA\xCE\xBF\xCE\xBD \xE5\x9B\xBE") + "\\\xE8\xAE\xB0\xE4\xBA\x8B.exe";
  CopyFileOrFail(GetSystemFolder() + "\\notepad.exe", image);
  TMokFileIcons icons(images);
  const int index = icons.IconForProcessPath(image);
  EXPECT_GE(index, 2);
  EXPECT_EQ(icons.IconForFile(image), index);
}

TEST_F(FileIcons, UnmatchedBareNameIsCached) {
  TMokFileIcons icons(images);
  int queries = icons.IconReads;
  EXPECT_EQ(icons.IconForProcessPath("ql-no-such-process.exe"), icons.UnmatchedIcon);
  EXPECT_EQ(icons.IconReads, queries);  // no shell query for an empty path
  EXPECT_EQ(icons.IconForProcessPath("QL-NO-SUCH-PROCESS.EXE"), icons.UnmatchedIcon);
  EXPECT_EQ(icons.ProcessListings, 1);
  // A drive-relative name is cached under its file name and under itself.
  EXPECT_EQ(icons.IconForProcessPath("c:ql-no-such-process.exe"), icons.UnmatchedIcon);
  EXPECT_EQ(icons.ProcessListings, 1);
}

TEST_F(FileIcons, KeysCompareByteForByte) {
  // The platform's word sort ignores hyphens; a path cache must not.
  std::string hyphen = folder.File("co-op.exe");
  std::string plain = folder.File("coop.exe");
  CopyFileOrFail(GetSystemFolder() + "\\notepad.exe", plain);
  TMokFileIcons icons(images);
  EXPECT_EQ(icons.IconForProcessPath(hyphen), icons.UnreadableIcon);
  EXPECT_GE(icons.IconForProcessPath(plain), 2);
}

TEST_F(FileIcons, ImageListThatRefusesIcons) {
  TMokFileIcons icons(nullptr);  // no image list: every add gives -1
  EXPECT_EQ(icons.UnreadableIcon, -1);
  int index = icons.IconForProcessPath(GetSystemFolder() + "\\notepad.exe");
  EXPECT_EQ(index, -1);
  EXPECT_EQ(icons.PathIndex.Count(), 0);  // -1 is not cached for a path
  EXPECT_EQ(icons.FileIndex.Count(), 1);
}

TEST_F(FileIcons, AFileWithoutAnIconShowsTheGenericProgramPicture) {
  // An empty file: it exists, but holds no icon.
  TSnapshotHandle file(CreateFileA(folder.File("QlNoIcon.exe").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0,
                                 nullptr));
  ASSERT_NE(file.Get(), INVALID_HANDLE_VALUE);
  file.Reset();
  TMokFileIcons icons(images);
  const int index = icons.IconForProcessPath(folder.File("QlNoIcon.exe"));
  EXPECT_GE(index, 2);  // a picture of its own, not the unreadable fallback
  const int reads = icons.IconReads;
  EXPECT_EQ(icons.IconForFile(folder.File("qlnoicon.exe")), index);  // cached: the file exists
  EXPECT_EQ(icons.IconReads, reads);
  EXPECT_EQ(ImageCount(), 3);
}

// Only the small picture is read: asking the shell for a file's icon makes it
// build its image lists at every size first (measured under Wine: 10 MB
// committed and 4 MB resident for the first icon; the file's own small icon: 8 KB).
TEST_F(FileIcons, ReadingIconsBuildsNoImageListsOfEverySize) {
  const std::string files[] = {GetSystemFolder() + "\\notepad.exe", GetSystemFolder() + "\\winecfg.exe",
                               GetSystemFolder() + "\\cmd.exe"};
  TMokFileIcons icons(images);
  const SIZE_T before = CommittedOutsideImages();
  for (const auto& file : files) EXPECT_GE(icons.IconForFile(file), 2) << file;
  EXPECT_LT(CommittedOutsideImages(), before + (SIZE_T{1} << 20));
  EXPECT_EQ(ImageCount(), 5);
}

}  // namespace
