// The list binding with a real owner-data list view under Wine: header clicks
// through the list view's own notifications, item display, selection, filter
// and the messages the list receives on a refresh.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "store/db_mutex.h"
#include "store/mok_db_view.h"
#include "store/progress.h"
#include "tests/ui/message_sequence.h"
#include "tests/ui/ui_test_support.h"
#include "ui/application.h"
#include "ui/controls/form.h"
#include "ui/controls/list_view.h"

namespace {

TFormArgs BoundFormArgs() {
  TFormArgs args;
  args.name = "BoundForm";
  args.caption = "Bound list";
  args.bounds = {20, 20, 480, 200};
  args.borderStyle = bsSingle;
  return args;
}

TListViewArgs BoundListArgs() {
  TListViewArgs args;
  args.control.name = "ListBound";
  args.control.bounds = {0, 0, 480, 200};
  args.control.align = alClient;
  args.columns = {{"Name", 120, taLeftJustify},
                  {"Key", 80, taLeftJustify},
                  {"Size", 80, taRightJustify},
                  {"Note", 150, taLeftJustify}};
  args.ownerData = true;
  args.border = true;
  return args;
}

// A form with a list bound to a store of records (name, key, size, note).
class BoundForm : public TForm {
 public:
  explicit BoundForm(TComponent* owner) : TForm(owner, BoundFormArgs()) {
    List = new TListView(this, BoundListArgs());
    Data = new TMokDb(this);
    View = new TMokDbView(this);
    View->SetListView(List);
    View->SetData(Data);
  }
  void Add(const std::vector<std::string>& values) {
    TStringList record;
    for (const auto& v : values) record.Add(v);
    View->AddRecord(record);
  }
  TListView* List;
  TMokDb* Data;
  TMokDbView* View;
};

std::string ItemText(TListView* list, int item, int column) {
  // Asking the window for the text makes it send LVN_GETDISPINFO, as drawing does.
  wchar_t buffer[128] = L"";
  LVITEMW request{};
  request.iSubItem = column;
  request.pszText = buffer;
  request.cchTextMax = 128;
  SendMessageW(list->Handle(), LVM_GETITEMTEXTW, static_cast<WPARAM>(item),
               reinterpret_cast<LPARAM>(&request));
  char narrow[128] = "";
  WideCharToMultiByte(CP_ACP, 0, buffer, -1, narrow, sizeof(narrow), nullptr, nullptr);
  return narrow;
}

// A click on a column header, as the mouse gives it: the header tells the
// list view, which sends its own LVN_COLUMNCLICK to its parent.
void ClickHeader(TListView* list, int column) {
  HWND header = ListView_GetHeader(list->Handle());
  RECT r;
  Header_GetItemRect(header, column, &r);
  LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(header, WM_LBUTTONUP, 0, at);
}

std::vector<int> ShownRecords(TMokDbView* view) {
  std::vector<int> records;
  for (int i = 0; i < view->RecordCount(); ++i) records.push_back(view->RecordOfItem(i));
  return records;
}

std::vector<int> SelectedItems(TListView* list) {
  std::vector<int> items;
  for (int i = list->GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list->GetNextItem(i, LVNI_SELECTED))
    items.push_back(i);
  return items;
}

class DbViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = new BoundForm(Application);
    form->Show();
    PumpMessages();
  }
  void TearDown() override {
    if (form) form->Free();
  }
  void AddNumbered(int count) {
    for (int i = 0; i < count; ++i) {
      char key[16];
      char size[16];
      snprintf(key, sizeof(key), "%08X", 0xAB00 + i * 7);
      snprintf(size, sizeof(size), "%06d", 1000 - i);  // fixed width, so text order is number order
      form->Add({"item" + std::to_string(i), key, size, i % 2 ? "odd" : "even"});
    }
    form->View->UpdateView(true, false);
  }
  DbMutexLifetime mutex;
  BoundForm* form = nullptr;
};

TEST_F(DbViewTest, HeaderClicksSortAscendingThenDescendingThenAnotherColumnAscending) {
  form->Add({"r0", "b", "3", "x"});
  form->Add({"r1", "A", "1", "z"});
  form->Add({"r2", "c", "2", "y"});
  form->View->UpdateView(true, false);
  ASSERT_EQ(form->List->ItemCount(), 3);
  EXPECT_EQ(ItemText(form->List, 0, 0), "r0");  // unsorted: item i is record i

  struct Step {
    int column;
    bool ascending;
    std::vector<int> records;
    std::vector<std::string> shownKeys;
  };
  const Step steps[] = {{1, true, {1, 0, 2}, {"A", "b", "c"}},
                        {1, false, {2, 0, 1}, {"c", "b", "A"}},
                        {3, true, {0, 2, 1}, {"b", "c", "A"}}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.column);
    ClickHeader(form->List, step.column);
    EXPECT_EQ(form->View->SortColumn(), step.column);
    EXPECT_EQ(form->View->SortAscending(), step.ascending);
    EXPECT_EQ(ShownRecords(form->View), step.records);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ItemText(form->List, i, 1), step.shownKeys[static_cast<size_t>(i)]);
  }
  EXPECT_EQ(form->View->RecordOfItem(0), 0);
}

TEST_F(DbViewTest, DescendingIsTheExactReverseOfAscendingWithEqualTexts) {
  const char* keys[] = {"b", "B", "a", "b", "A", "c", "B"};
  for (int i = 0; i < 7; ++i) form->Add({"r" + std::to_string(i), keys[i], "", ""});
  form->View->SortBy(1, true);
  std::vector<int> ascending = ShownRecords(form->View);
  form->View->SortBy(1, false);
  std::vector<int> descending = ShownRecords(form->View);
  ASSERT_EQ(descending.size(), ascending.size());
  EXPECT_TRUE(std::equal(ascending.begin(), ascending.end(), descending.rbegin()));
}

TEST_F(DbViewTest, SelectionSurvivesAResort) {
  AddNumbered(12);
  form->View->SortBy(2, true);  // sizes ascending: record 11 first
  const int item = 4;
  const int record = form->View->RecordOfItem(item);
  form->List->SetSelected(item, true);
  ClickHeader(form->List, 0);  // names: a different order
  const std::vector<int> selected = SelectedItems(form->List);
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_EQ(form->View->RecordOfItem(selected[0]), record);
  EXPECT_NE(selected[0], item);
  EXPECT_EQ(form->View->SelectedRecord(), record);
}

TEST_F(DbViewTest, SelectedRecordsComeInItemOrderWhateverIsScrolledIntoView) {
  AddNumbered(40);
  form->View->SortBy(2, true);  // item i shows record 39 - i
  form->List->SetSelected(0, true);
  form->List->SetSelected(7, true);
  RECT itemRect;
  ListView_GetItemRect(form->List->Handle(), 0, &itemRect, LVIR_BOUNDS);
  form->List->Scroll(0, 5 * (itemRect.bottom - itemRect.top));
  ASSERT_EQ(form->List->TopIndex(), 5);
  std::vector<int> records;
  form->View->GetSelectedRecords(records);
  EXPECT_EQ(records, (std::vector<int>{39, 32}));
  records.clear();
  form->List->ClearSelection();
  form->View->GetSelectedRecords(records);
  EXPECT_TRUE(records.empty());
}

TEST_F(DbViewTest, OnShowItemFillsTheItemAlone) {
  AddNumbered(3);
  std::vector<int> asked;
  form->View->OnShowItem = [&](TObject* sender, TListItem& item, TMokDbView* view, int recordIndex) {
    EXPECT_EQ(sender, form->List);
    EXPECT_EQ(view, form->View);
    EXPECT_EQ(item.SubItems.Count(), 0);
    asked.push_back(recordIndex);
    item.Caption = "shown " + std::to_string(recordIndex);
    item.SubItems.Add("sub");
  };
  form->View->SortBy(2, true);
  EXPECT_EQ(ItemText(form->List, 0, 0), "shown 2");
  EXPECT_EQ(ItemText(form->List, 0, 1), "sub");
  EXPECT_EQ(ItemText(form->List, 0, 2), "");
  EXPECT_NE(std::find(asked.begin(), asked.end(), 2), asked.end());
}

TEST_F(DbViewTest, RefreshWithoutChangeNeitherRepaintsNorScrolls) {
  AddNumbered(30);
  form->View->SortBy(2, false);
  PumpMessages();
  UpdateWindow(form->List->Handle());
  MessageRecorder recorder(form->List->Handle());
  form->View->UpdateView(false, true);
  UpdateWindow(form->List->Handle());
  PumpMessages();
  EXPECT_FALSE(recorder.Received(LVM_SCROLL));
  EXPECT_FALSE(recorder.Received(WM_PAINT));
  EXPECT_FALSE(GetUpdateRect(form->List->Handle(), nullptr, FALSE));

  // After a change the same call rebuilds the order, repaints and scrolls to the end.
  form->Add({"newest", "00000000", "002000", "n"});
  recorder.Clear();
  form->View->UpdateView(false, true);
  EXPECT_TRUE(recorder.Received(LVM_SCROLL));
  EXPECT_TRUE(recorder.Received(WM_PAINT));
  EXPECT_EQ(form->View->RecordOfItem(0), 30);  // the largest size sorts first
  EXPECT_GT(form->List->TopIndex(), 0);
}

TEST_F(DbViewTest, DeleteRecordsPacksAndTheSortIndexFollows) {
  AddNumbered(10);
  form->View->SortBy(0, true);
  form->View->DeleteRecords({0, 3, 9});
  form->View->UpdateView(true, true);
  EXPECT_EQ(form->View->RecordCount(), 7);
  EXPECT_EQ(form->List->ItemCount(), 7);
  std::vector<std::string> names;
  for (int i = 0; i < 7; ++i) names.push_back(ItemText(form->List, i, 0));
  EXPECT_EQ(names, (std::vector<std::string>{"item1", "item2", "item4", "item5", "item6", "item7", "item8"}));
  form->View->ClearAll();
  EXPECT_EQ(form->List->ItemCount(), 0);
  form->Add({"x", "y", "z", "w"});
  form->Add({"a", "b", "c", "d"});
  form->View->UpdateView(true, false);
  EXPECT_EQ(ShownRecords(form->View), (std::vector<int>{0, 1}));  // unsorted after ClearAll
}

TEST_F(DbViewTest, DeletingRecordsLeavesNoRowMarkedForTheRecordsThatMoveUp) {
  // An owner-data list keeps its marks by index: items 1 and 2 selected, 2 focused
  // and the anchor of a Shift+click, with rows below them that take their places.
  AddNumbered(6);
  form->List->SetSelected(1, true);
  form->List->SetSelected(2, true);
  ListView_SetItemState(form->List->Handle(), 2, LVIS_FOCUSED, LVIS_FOCUSED);
  ListView_SetSelectionMark(form->List->Handle(), 2);
  std::vector<int> records;
  form->View->GetSelectedRecords(records);
  ASSERT_EQ(records, (std::vector<int>{1, 2}));
  form->View->DeleteRecords(records);
  form->View->UpdateView(true, true);
  ASSERT_EQ(form->List->ItemCount(), 4);
  EXPECT_EQ(ItemText(form->List, 1, 0), "item3");  // moved up into a deleted row's place
  EXPECT_EQ(SelectedItems(form->List), std::vector<int>{});
  EXPECT_EQ(form->List->GetNextItem(-1, LVNI_FOCUSED), -1);
  EXPECT_EQ(ListView_GetSelectionMark(form->List->Handle()), -1);
  records.clear();
  form->View->GetSelectedRecords(records);
  EXPECT_TRUE(records.empty());
}

TEST_F(DbViewTest, SortWhileBusyShowsTheMessageAndSortsNothing) {
  AddNumbered(5);
  form->View->SetRunning(true);
  static std::string text;
  static std::string caption;
  text.clear();
  caption.clear();
  // The message box is modal: a timer inside its loop reads it and presses OK.
  UINT_PTR timer = SetTimer(nullptr, 0, 200, [](HWND, UINT, UINT_PTR, DWORD) {
    HWND box = FindWindowA("#32770", "Please wait ...");
    if (!box) return;
    char buffer[128] = "";
    GetDlgItemTextA(box, 0xFFFF, buffer, sizeof(buffer));
    text = buffer;
    GetWindowTextA(box, buffer, sizeof(buffer));
    caption = buffer;
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
  ClickHeader(form->List, 1);
  KillTimer(nullptr, timer);
  EXPECT_EQ(text, "Cannot sort while busy");
  EXPECT_EQ(caption, "Please wait ...");
  EXPECT_EQ(form->View->SortColumn(), -1);
  form->View->SortBy(1, true);  // silently refused
  EXPECT_EQ(form->View->SortColumn(), -1);
  EXPECT_EQ(form->View->RecordOfItem(3), 3);
}

TEST_F(DbViewTest, FilterKeepsMatchingRecordsAndShowsTheProgressWindow) {
  AddNumbered(20);  // keys 0000AB00 + 7i: "ab" appears in every key; "ab1c" only in i = 4
  struct Shown {
    bool shown = false;
    std::string caption;
  };
  static Shown progress;
  progress = {};
  static HWND progressWindow = CreateProgressForm()->Handle();
  HHOOK hook = SetWindowsHookExW(
      WH_CALLWNDPROC,
      [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
        auto* message = reinterpret_cast<CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && message->hwnd == progressWindow && message->message == WM_SHOWWINDOW &&
            message->wParam) {
          progress.shown = true;
          char buffer[64] = "";
          GetWindowTextA(progressWindow, buffer, sizeof(buffer));
          progress.caption = buffer;
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
      },
      nullptr, GetCurrentThreadId());
  form->Add({"other", "00001234", "000001", "zz"});
  form->View->UpdateView(true, false);
  form->View->SetFilter("0xAB");
  EXPECT_TRUE(progress.shown);
  EXPECT_EQ(form->View->Filter(), "AB");
  EXPECT_EQ(form->View->RecordCount(), 20);  // every record but "other"
  progress = {};
  form->View->SetFilter("0xAB1C");
  EXPECT_TRUE(progress.shown);
  EXPECT_EQ(progress.caption, "Filtering data");
  EXPECT_FALSE(IsWindowVisible(progressWindow));  // hidden again when done
  EXPECT_EQ(form->View->Filter(), "AB1C");
  ASSERT_EQ(form->View->RecordCount(), 1);
  EXPECT_EQ(ItemText(form->List, 0, 0), "item4");
  // While filtered the binding shows a store of its own holding the match only;
  // the bound store keeps every record.
  ASSERT_NE(form->View->Data(), nullptr);
  EXPECT_NE(form->View->Data(), form->Data);
  EXPECT_EQ(form->View->Data()->RecordCount(), 1);
  EXPECT_EQ(form->Data->RecordCount(), 21);

  progress = {};
  form->View->SetFilter("AB1C");  // the same filter: nothing happens
  EXPECT_FALSE(progress.shown);
  form->View->SetFilter("0X1C");  // only a lower-case "0x" is dropped
  EXPECT_EQ(form->View->Filter(), "0X1C");
  EXPECT_EQ(form->View->RecordCount(), 0);
  form->View->SetFilter("EVEN");  // letters in any case
  EXPECT_EQ(form->View->RecordCount(), 10);
  form->View->SetFilter("");
  EXPECT_EQ(form->View->Data(), form->Data);
  EXPECT_EQ(form->View->RecordCount(), 21);
  UnhookWindowsHookEx(hook);
}

TEST_F(DbViewTest, ABindingForgetsTheListViewAndTheStoreThatGo) {
  AddNumbered(3);
  form->List->Free();
  EXPECT_EQ(form->View->ListView(), nullptr);
  form->View->UpdateView(true, true);  // nothing left to refresh
  form->Data->Free();
  EXPECT_EQ(form->View->Data(), nullptr);
  EXPECT_EQ(form->View->RecordCount(), 0);
  TStringList values;
  values.Add("v");
  EXPECT_EQ(form->View->AddRecord(values), -1);
}

using Entries = std::vector<std::string>;

Entries operator+(Entries first, const Entries& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// One line, so that a failure shows both whole sequences.
std::string Joined(const Entries& entries) {
  std::string text;
  for (const std::string& entry : entries) text += (text.empty() ? "" : ", ") + entry;
  return text;
}

// The list view painting rows first..last of the four columns: one cache hint
// for the rows, then each cell asked for once.
Entries Paint(int first, int last) {
  Entries entries{"paint", "cache-hint " + std::to_string(first) + "-" + std::to_string(last)};
  for (int row = first; row <= last; ++row)
    for (int column = 0; column < 4; ++column)
      entries.push_back("dispinfo " + std::to_string(row) + "." + std::to_string(column));
  return entries;
}

// What the binding and its list view say to each other, step by step, as a
// whole sequence: an extra round trip (a second item count, a second paint, an
// item asked for twice) or a missing redraw shows as a difference. Each case
// starts from a fresh form with three records shown and nothing pending; the
// messages the step leaves are handled inside the recording, so a refresh that
// invalidates shows as the one paint it causes.
TEST(DbViewSequenceTest, LoadSortDeleteAndRedrawTalkToTheListAsExpected) {
  DbMutexLifetime mutex;
  using Step = std::function<void(BoundForm&)>;
  const Step loadThree = [](BoundForm& f) {
    f.Add({"r0", "b", "3", "x"});
    f.Add({"r1", "A", "1", "z"});
    f.Add({"r2", "c", "2", "y"});
  };
  const Step showThree = [&](BoundForm& f) {
    loadThree(f);
    f.View->UpdateView(true, false);
  };
  struct Case {
    const char* name;
    Step prepare;  // not recorded
    Step step;     // recorded
    std::vector<std::string> expected;
  };
  const Step showThreeOneSelected = [&](BoundForm& f) {
    showThree(f);
    f.List->SetSelected(0, true);
  };
  const Case cases[] = {
      {"load: the count, then one paint that asks for each shown cell once", loadThree,
       [](BoundForm& f) { f.View->UpdateView(true, false); }, Entries{"count 3"} + Paint(0, 2)},
      {"a refresh without change and without repaint says nothing", showThree,
       [](BoundForm& f) { f.View->UpdateView(false, false); }, {}},
      {"a repaint without change: the same count is not sent again", showThree,
       [](BoundForm& f) { f.View->UpdateView(true, false); }, Paint(0, 2)},
      {"sort: one paint of the new order", showThree, [](BoundForm& f) { f.View->SortBy(1, true); },
       Paint(0, 2)},
      {"a header click sorts through the list's own notification", showThree,
       [](BoundForm& f) { ClickHeader(f.List, 2); }, Entries{"column-click 2"} + Paint(0, 2)},
      // Record 0 (item 0) moves to item 1: its row is brought into view, the old
      // mark cleared and repainted, the new one set and repainted.
      // The new order is painted once, when the selection is brought into view.
      {"sort keeps the selected record selected", showThreeOneSelected,
       [](BoundForm& f) { f.View->SortBy(1, true); },
       Entries{"ensure-visible 1", "dispinfo 1.0", "scroll 0,-25", "state all 0/2", "changed all"} + Paint(0, 2) +
           Entries{"state 1 2/2", "changed 1"} + Paint(1, 1)},
      {"delete: marks cleared, the smaller count, one paint", showThreeOneSelected,
       [](BoundForm& f) {
         f.View->DeleteRecords({1});
         f.View->UpdateView(true, false);
       },
       Entries{"state all 0/3", "changed all", "selection-mark all", "count 2"} + Paint(0, 1)},
      {"an added record with scroll to end: count, the scroll, then one paint", showThree,
       [](BoundForm& f) {
         f.Add({"r3", "d", "4", "w"});
         f.View->UpdateView(false, true);
       },
       Entries{"count 4", "scroll 0,65535"} + Paint(0, 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* form = new BoundForm(Application);
    form->Show();
    c.prepare(*form);
    PumpMessages();
    UpdateWindow(form->List->Handle());
    {
      MessageSequence sequence(form->List->Handle());
      c.step(*form);
      PumpMessages();
      EXPECT_EQ(Joined(sequence.Entries()), Joined(c.expected));
    }
    form->Free();
    PumpMessages();
  }
}

TEST(DbViewAloneTest, ANewBindingHasNothing) {
  TMokDbView view(nullptr);
  EXPECT_EQ(view.RecordCount(), 0);
  EXPECT_EQ(view.FieldCount(), 0);
  EXPECT_EQ(view.SortColumn(), -1);
  EXPECT_TRUE(view.SortAscending());
  view.UpdateView(true, true);
  EXPECT_FALSE(view.Changed());
}

}  // namespace
