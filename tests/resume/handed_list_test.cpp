// The list QL hands over through resume's standard input: a real anonymous
// pipe under Wine, written as QL writes it or broken as a fault leaves it.
#include "resume/handed_list.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/contract.h"

namespace {

// Owns both ends of one pipe. The null defaults let the destructor skip a handle that was not
// opened, and a test may close the write end early while the read end stays open until the struct
// goes.
struct Pipe {
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  // Room for more than the longest list: the writes never wait for the reader.
  Pipe() { CreatePipe(&read, &write, nullptr, 4 * quellon::kLongestHandedList); }
  ~Pipe() {
    if (read) CloseHandle(read);
    CloseWrite();
  }
  void Write(const std::string& bytes) const {
    DWORD written = 0;
    WriteFile(write, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  }
  // Closing the only write end is what lets the reader meet the end of the pipe once the buffered
  // bytes are taken. Setting the handle to null keeps the destructor from closing it a second
  // time.
  void CloseWrite() {
    if (write) CloseHandle(write);
    write = nullptr;
  }
};

TEST(HandedList, ReadsUpToTheEndMarkAndNothingElse) {
  // With L for kLongestHandedList this is L - 1 digits. The longest case writes 1 + (L - 2) + 1 =
  // L bytes and is accepted; the next writes 1 + (L - 1) + 1 = L + 1 and is refused. The limit
  // therefore counts the slash and the end mark.
  const std::string longest(quellon::kLongestHandedList - 1, '7');
  struct Case {
    const char* what;
    std::vector<std::string> writes;
    bool closeAfter;
    std::optional<std::string> list;
  } cases[] = {
      {"a list with shares", {"/1234:9700;5678:0\n"}, true, "/1234:9700;5678:0"},
      {"the empty list", {"/\n"}, true, "/"},
      {"in pieces", {"/12", "34;56", "78\n"}, true, "/1234;5678"},
      {"the writer stays open after the mark", {"/42\n"}, false, "/42"},
      {"what follows the mark is not taken", {"/42\n/666\n"}, true, "/42"},
      {"the pipe ends before the mark", {"/1234;56"}, true, std::nullopt},
      {"the pipe ends with nothing", {}, true, std::nullopt},
      {"the longest list", {"/" + longest.substr(1) + "\n"}, true, "/" + longest.substr(1)},
      {"one byte longer than a list can be", {"/" + longest + "\n"}, true, std::nullopt},
  };
  for (auto& c : cases) {
    Pipe pipe;
    ASSERT_NE(pipe.read, nullptr);
    for (const auto& bytes : c.writes) pipe.Write(bytes);
    if (c.closeAfter) pipe.CloseWrite();
    // Compared as optionals, so the empty list "/" and no list at all stay different results.
    EXPECT_EQ(ReadHandedList(pipe.read, 2000), c.list) << c.what;
  }
}

TEST(HandedList, AWriterThatNeverWritesIsGivenUpAfterTheWait) {
  Pipe pipe;
  // The pipe still holds its own write end, so no end of pipe can come and only the wait can end
  // the read.
  EXPECT_EQ(ReadHandedList(pipe.read, 100), std::nullopt);
}

TEST(HandedList, OnlyAPipeCarriesAList) {
  EXPECT_EQ(ReadHandedList(nullptr, 100), std::nullopt);
  EXPECT_EQ(ReadHandedList(INVALID_HANDLE_VALUE, 100), std::nullopt);
  // A file holding a list is not QL's hand-over.
  char folder[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, folder);
  const std::string path = std::string(folder) + "quellon-handed-list.txt";
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(file, "/42\n", 4, &written, nullptr);
  // Back to the start, so a reader that accepted files would find the whole list. Left at the end
  // of the file it would find no bytes, and the refusal would prove nothing.
  SetFilePointer(file, 0, nullptr, FILE_BEGIN);
  EXPECT_EQ(ReadHandedList(file, 100), std::nullopt);
  CloseHandle(file);
}

}  // namespace
