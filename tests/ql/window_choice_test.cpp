// Which window names a process, from what the reader saw of the desktop.
#include "ql/window_choice.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

struct Seen {
  DWORD pid;
  const wchar_t* title;
  unsigned long long area;
  bool foreground = false;
  bool owned = false;
  bool hung = false;
};

struct Named {
  DWORD pid;
  std::wstring title;
  unsigned more;
  bool notResponding;
  bool operator==(const Named&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Named& named) {
  return out << named.pid << " \"" << std::string(named.title.begin(), named.title.end()) << "\" +" << named.more
             << (named.notResponding ? " hung" : "");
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
    window.order = seen.size();
    window.titleLength = std::wcslen(w.title);
    std::wmemcpy(window.title, w.title, window.titleLength + 1);
    seen.push_back(window);
  }
  ql::HeapArray<ql::ProcessWindow> chosen;
  EXPECT_TRUE(ql::ChooseProcessWindows(seen.data(), seen.size(), chosen));
  std::vector<Named> named;
  for (const auto& window : chosen)
    named.push_back({window.processId, std::wstring(window.title, window.titleLength), window.moreWindows,
                     window.notResponding});
  return named;
}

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
      {"equal windows: the topmost",
       {{7, L"Upper", 100}, {7, L"Lower", 100}},
       {{7, L"Upper", 1, false}}},
      {"each process its own, sorted by id",
       {{9, L"Nine", 100}, {3, L"Three", 100, false, false, true}, {9, L"Nine big", 200}},
       {{3, L"Three", 0, true}, {9, L"Nine big", 1, false}}},
  };
  for (const auto& c : cases) EXPECT_EQ(Choose(c.windows), c.expected) << c.what;
}

TEST(WindowChoice, FindsAProcessByIdAndNoneForAnother) {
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
  for (DWORD id : {DWORD{0}, DWORD{9}, DWORD{39}, DWORD{2000}}) EXPECT_EQ(ql::FindProcessWindow(chosen, id), nullptr) << id;
}

}  // namespace
