// Which window names a process, from what the reader saw of the desktop.
#include "ql/window_choice.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "ql/desktop_windows.h"

namespace {

// Rows fill this by position, so {7, L"Find", 5000, false, true} is an owned window that is not in
// front.
struct Seen {
  DWORD pid;
  const wchar_t* title;
  unsigned long long area;
  bool foreground = false;
  bool owned = false;
  bool hung = false;
};

// The field more counts the process's other windows, without the one named. The defaulted
// comparison covers every field, so a row fails on a wrong count or hung state too.
struct Named {
  DWORD pid;
  std::wstring title;
  unsigned more;
  bool notResponding;
  bool operator==(const Named&) const = default;
};

// Lets a failed comparison print readable values. Each wide character is narrowed to a char, so a
// title outside ASCII prints garbled, though the comparison itself still uses the wide text.
std::ostream& operator<<(std::ostream& out, const Named& named) {
  return out << named.pid << " \"" << std::string(named.title.begin(), named.title.end()) << "\" +"
             << named.more << (named.notResponding ? " hung" : "");
}

// The choice over windows given topmost first.
std::vector<Named> Choose(const std::vector<Seen>& windows) {
  std::vector<ql::SeenWindow> seen;
  for (const auto& w : windows) {
    ql::SeenWindow window;
    window.processId = w.pid;
    window.area = w.area;
    window.foreground = w.foreground;
    window.owned = w.owned;
    window.hung = w.hung;
    // Taken before the push, so the topmost window gets 0 and each lower one a higher number; this
    // is what settles a tie between equal areas.
    window.order = seen.size();
    window.titleLength = std::wcslen(w.title);
    // The extra character is the terminating null. Nothing here checks the length, so a row's
    // title must fit the buffer with it.
    std::wmemcpy(window.title, w.title, window.titleLength + 1);
    seen.push_back(window);
  }
  ql::HeapArray<ql::ProcessWindow> chosen;
  // An ASSERT macro returns without a value, so it cannot be used in a function that returns a
  // vector.
  EXPECT_TRUE(ql::ChooseProcessWindows(seen.data(), seen.size(), chosen));
  std::vector<Named> named;
  for (const auto& window : chosen)
    named.push_back({window.processId, std::wstring(window.title, window.titleLength), window.moreWindows,
                     window.notResponding});
  return named;
}

// The rows pin the ranking: a hung window beats the foreground one, the foreground one beats a
// larger one, a title beats size, then area decides, then the upper place. With Main (900, in
// front) and Report (100, hung), Report is named with one more window and marked as not
// responding.
TEST(WindowChoice, Table) {
  const struct {
    const char* what;
    std::vector<Seen> windows;
    std::vector<Named> expected;
  } cases[] = {
      {"no window", {}, {}},
      {"one window", {{7, L"Editor", 100}}, {{7, L"Editor", 0, false}}},
      {"the largest of several, the others counted",
       {{7, L"Small", 100}, {7, L"Large", 900}, {7, L"Middle", 400}},
       {{7, L"Large", 2, false}}},
      {"the foreground one before a larger one",
       {{7, L"Large", 900}, {7, L"In front", 100, true}},
       {{7, L"In front", 1, false}}},
      {"owned windows are skipped and not counted",
       {{7, L"Find", 5000, false, true}, {7, L"Main", 900}},
       {{7, L"Main", 0, false}}},
      {"an owned window in front names its process",
       {{7, L"Save as", 50, true, true}, {7, L"Main", 900}},
       {{7, L"Save as", 1, false}}},
      {"a process with only owned windows has none to name", {{7, L"Palette", 50, false, true}}, {}},
      {"a titled window before a larger untitled one",
       {{7, L"", 5000}, {7, L"Main", 900}},
       {{7, L"Main", 1, false}}},
      {"an untitled window still names its process", {{7, L"", 5000}}, {{7, L"", 0, false}}},
      {"a hung window before the foreground one",
       {{7, L"Main", 900, true}, {7, L"Report", 100, false, false, true}},
       {{7, L"Report", 1, true}}},
      {"equal windows: the topmost", {{7, L"Upper", 100}, {7, L"Lower", 100}}, {{7, L"Upper", 1, false}}},
      {"each process its own, sorted by id",
       {{9, L"Nine", 100}, {3, L"Three", 100, false, false, true}, {9, L"Nine big", 200}},
       {{3, L"Three", 0, true}, {9, L"Nine big", 1, false}}},
  };
  for (const auto& c : cases) EXPECT_EQ(Choose(c.windows), c.expected) << c.what;
}

TEST(WindowChoice, FindsAProcessByIdAndNoneForAnother) {
  // The ids are given out of order, so the lookup is tried on a result that had to be rearranged:
  // 8, 40, 1000.
  std::vector<ql::SeenWindow> seen(3);
  const DWORD ids[] = {40, 8, 1000};
  for (std::size_t i = 0; i < seen.size(); ++i) {
    seen[i].processId = ids[i];
    seen[i].order = i;
    seen[i].area = 1;
  }
  ql::HeapArray<ql::ProcessWindow> chosen;
  ASSERT_TRUE(ql::ChooseProcessWindows(seen.data(), seen.size(), chosen));
  for (DWORD id : ids) {
    const ql::ProcessWindow* window = ql::FindProcessWindow(chosen, id);
    ASSERT_NE(window, nullptr) << id;
    EXPECT_EQ(window->processId, id);
  }
  // These miss on every side: 0 lies below the smallest id, 9 and 39 at the two edges of the gap
  // between 8 and 40, and 2000 above the largest.
  for (DWORD id : {DWORD{0}, DWORD{9}, DWORD{39}, DWORD{2000}})
    EXPECT_EQ(ql::FindProcessWindow(chosen, id), nullptr) << id;
}

// A window of this process, shown on the test's desktop.
HWND ShowWindowTitled(const wchar_t* title, HWND owner, int width) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"QuellonReaderTest";
  // Later calls fail here because the class already exists; the result is ignored since the first
  // registration still serves.
  RegisterClassW(&windowClass);
  // Without WS_CHILD the owner argument makes an owned top-level window, not a child inside it.
  return CreateWindowExW(0, L"QuellonReaderTest", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, width, 200,
                         owner, nullptr, windowClass.hInstance, nullptr);
}

TEST(DesktopWindows, ReadsThisProcesssWindowsWithoutTheOwnedOnes) {
  ql::HeapArray<ql::ProcessWindow> chosen;
  ASSERT_TRUE(ql::ReadDesktopWindows(chosen));
  EXPECT_EQ(ql::FindProcessWindow(chosen, GetCurrentProcessId()), nullptr);  // none shown yet

  // All three share a height of 200, so their areas rank by width: 900 for the owned one, then
  // 600, then 300.
  HWND main = ShowWindowTitled(L"Quarterly report \u0141\u4e2d", nullptr, 600);
  HWND owned = ShowWindowTitled(L"Find", main, 900);  // larger, but owned
  HWND other = ShowWindowTitled(L"Second", nullptr, 300);
  ASSERT_TRUE(main && owned && other);
  // Each call refills the shared array, so later checks on chosen see the latest reading.
  const auto read = [&] {
    EXPECT_TRUE(ql::ReadDesktopWindows(chosen));
    const ql::ProcessWindow* window = ql::FindProcessWindow(chosen, GetCurrentProcessId());
    return window ? std::wstring(window->title, window->titleLength) + L" +" +
                        std::to_wstring(window->moreWindows)
                  : std::wstring(L"none");
  };
  // In front: named whatever its size; the owned one is not counted.
  SetForegroundWindow(other);
  // Windows may refuse a foreground change, and the expected names below depend on it, so it is
  // confirmed before each reading.
  ASSERT_EQ(GetForegroundWindow(), other);
  EXPECT_EQ(read(), L"Second +1");
  // The owned one in front names the process.
  SetForegroundWindow(owned);
  ASSERT_EQ(GetForegroundWindow(), owned);
  // Both unowned windows count as the others here, hence 2.
  EXPECT_EQ(read(), L"Find +2");
  // A hidden window is not seen.
  ShowWindow(owned, SW_HIDE);
  SetForegroundWindow(main);
  ASSERT_EQ(GetForegroundWindow(), main);
  EXPECT_EQ(read(), L"Quarterly report \u0141\u4e2d +1");
  EXPECT_FALSE(ql::FindProcessWindow(chosen, GetCurrentProcessId())->notResponding);  // this thread answers

  // A title longer than kTitleChars is cut there.
  ShowWindow(other, SW_HIDE);
  // With the other two hidden, no more windows are counted. The 200 characters must exceed
  // kTitleChars for the cut to be exercised.
  SetWindowTextW(main, std::wstring(200, L'x').c_str());
  EXPECT_EQ(read(), std::wstring(ql::kTitleChars, L'x') + L" +0");
  // The owned window goes before main, because destroying an owner also destroys the windows it
  // owns and would leave a stale handle in the list.
  for (HWND w : {owned, other, main}) DestroyWindow(w);
  EXPECT_EQ(read(), L"none");
}

}  // namespace
