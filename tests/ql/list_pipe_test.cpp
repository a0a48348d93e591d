// The list handed to a resume started before the sweep: a real pipe and a real
// child under Wine (wintool.exe reads what came and tries its starter's event).
#include "ql/list_pipe.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "base/contract.h"
#include "base/fault_point.h"
#include "ql/desktop_start.h"
#include "victims.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  std::string all = text.str();
  std::string lines;
  for (char c : all)
    if (c != '\r') lines += c;
  return lines;
}

// An inheritable, signalled event: a child that inherited it could reset it.
struct InheritableEvent {
  HANDLE handle;
  InheritableEvent() {
    SECURITY_ATTRIBUTES attributes = {sizeof(attributes), nullptr, TRUE};
    handle = CreateEventW(&attributes, TRUE, TRUE, nullptr);
  }
  ~InheritableEvent() { CloseHandle(handle); }
  bool StillSet() const { return WaitForSingleObject(handle, 0) == WAIT_OBJECT_0; }
};

// Starts wintool.exe "handed" with the pipe's read end, hands it `list` and
// returns what the child wrote.
std::string HandToChild(const wchar_t* list, const InheritableEvent& event, bool& handed) {
  const std::string out = TestFolder() + "handed.txt";
  DeleteFileA(out.c_str());
  const std::string tool = TestFolder() + "wintool.exe";
  std::wstring toolW(tool.begin(), tool.end());
  std::wstring outW(out.begin(), out.end());
  std::wstring commandLine = L"wintool.exe handed " +
                             std::to_wstring(reinterpret_cast<std::uintptr_t>(event.handle)) + L" \"" + outW + L"\"";
  ql::ListPipe pipe;
  handed = false;
  if (!pipe.Open()) return "no pipe";
  ql::StartedProcess child;
  if (!ql::StartOnDesktopWithInput(toolW.c_str(), commandLine.data(), nullptr, pipe.ReadEnd(), child))
    return "not started";
  pipe.CloseReadEnd();
  handed = pipe.Hand(list, wcslen(list));
  if (WaitForSingleObject(child.process.Get(), 60000) != WAIT_OBJECT_0) return "child did not end";
  return ReadAll(out);
}

class ListPipeTest : public testing::Test {
 protected:
  void TearDown() override { faultPointHandler = nullptr; }
};

TEST_F(ListPipeTest, TheChildGetsTheListAndInheritsNothingElse) {
  InheritableEvent event;
  bool handed = false;
  EXPECT_EQ(HandToChild(L"/1234:9700;5678:0", event, handed), "list=/1234:9700;5678:0\nevent=absent\n");
  EXPECT_TRUE(handed);
  EXPECT_TRUE(event.StillSet());
}

// Windows before Vista has no handle list: the list still comes, by inheritance.
TEST_F(ListPipeTest, WithoutAHandleListTheListStillComes) {
  faultPointHandler = [](const char* point) { return std::string(point) == "handle-list"; };
  InheritableEvent event;
  bool handed = false;
  const std::string got = HandToChild(L"/42", event, handed);
  EXPECT_EQ(got.substr(0, got.find('\n')), "list=/42");
  EXPECT_TRUE(handed);
}

TEST_F(ListPipeTest, HandingTheLongestListWaitsForNoReader) {
  std::wstring list = L"/";
  while (list.size() + 1 < quellon::kLongestHandedList) list += L"7";
  ql::ListPipe pipe;
  ASSERT_TRUE(pipe.Open());
  struct Call {
    ql::ListPipe* pipe;
    const std::wstring* list;
    bool handed;
  } call{&pipe, &list, false};
  HANDLE thread = CreateThread(
      nullptr, 0,
      [](void* data) -> DWORD {
        auto* c = static_cast<Call*>(data);
        c->handed = c->pipe->Hand(c->list->c_str(), c->list->size());
        return 0;
      },
      &call, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  // Nobody reads meanwhile: a write that waited for a reader would never end.
  ASSERT_EQ(WaitForSingleObject(thread, 30000), WAIT_OBJECT_0);
  CloseHandle(thread);
  EXPECT_TRUE(call.handed);
  // And all of it is there, with the end mark.
  DWORD waiting = 0;
  ASSERT_TRUE(PeekNamedPipe(pipe.ReadEnd(), nullptr, 0, nullptr, &waiting, nullptr));
  EXPECT_EQ(waiting, list.size() + 1);
}

TEST_F(ListPipeTest, AListThatCannotGoWholeIsNotHanded) {
  struct Case {
    const char* what;
    std::wstring list;
    bool readerGone;
    const char* fault;
  } cases[] = {
      {"the reader has gone", L"/42", true, ""},
      {"the write fails", L"/42", false, "list-write"},
      {"a character outside ASCII", L"/4\u00B22", false, ""},
      {"an end mark inside the list", L"/42\n/666", false, ""},
      {"longer than a list can be", L"/" + std::wstring(quellon::kLongestHandedList, L'7'), false, ""},
  };
  static const char* fault = "";
  for (const auto& c : cases) {
    fault = c.fault;
    faultPointHandler = [](const char* point) { return std::string(point) == fault; };
    ql::ListPipe pipe;
    ASSERT_TRUE(pipe.Open());
    if (c.readerGone) pipe.CloseReadEnd();
    EXPECT_FALSE(pipe.Hand(c.list.c_str(), c.list.size())) << c.what;
    // The write end is closed all the same: a reader sees that no list comes.
    if (!c.readerGone) {
      char bytes[8];
      DWORD read = 0;
      while (ReadFile(pipe.ReadEnd(), bytes, sizeof bytes, &read, nullptr) && read > 0) {
      }
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BROKEN_PIPE)) << c.what;
    }
  }
}

TEST_F(ListPipeTest, APipeThatCannotBeMadeGivesNoReadEnd) {
  faultPointHandler = [](const char* point) { return std::string(point) == "list-pipe"; };
  ql::ListPipe pipe;
  EXPECT_FALSE(pipe.Open());
  EXPECT_EQ(pipe.ReadEnd(), nullptr);
}

}  // namespace
