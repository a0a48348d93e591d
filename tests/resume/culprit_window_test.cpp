// The emergency window shows the culprit: the "CPU now" column with QL's
// shares, the table sorted by them, the busiest row marked (never selected),
// the suspect line; a plain list sorted by CPU time from the system-wide
// reading. Real victims, the real list view, under Wine.

#include <windows.h>
// commctrl.h needs windows.h first.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "base/contract.h"
#include "base/process_reading.h"
#include "columns.h"
#include "list_items.h"
#include "policy_values.h"
#include "resume/pid_list.h"
#include "resume/suspend_form.h"
#include "resume/suspended_table.h"
#include "resume_start.h"
#include "system/file_icons.h"
#include "system/settings.h"
#include "ui/application.h"
#include "ui/controls/button.h"
#include "ui/controls/list_view.h"
#include "ui/controls/memo.h"
#include "ui/controls/panel.h"
#include "ui/graphics/high_contrast.h"
#include "units_environment.h"
#include "victims.h"

namespace {

std::string Item(DWORD pid, const char* share) {
  return std::to_string(pid) + (share ? std::string(":") + share : "");
}

std::string ListOf(const std::vector<std::string>& items) {
  std::string list = "/";
  for (size_t i = 0; i < items.size(); ++i) list += (i ? ";" : "") + items[i];
  return list;
}

// The column's texts from the first row down.
std::vector<std::string> ColumnTexts(TListView* list, int column) {
  std::vector<std::string> texts;
  for (int i = 0; i < ItemCount(list); ++i) texts.push_back(ItemText(list, i, column));
  return texts;
}

std::vector<std::string> Pids(const std::vector<const TVictim*>& victims) {
  std::vector<std::string> pids;
  for (const auto* victim : victims) pids.push_back(std::to_string(victim->Pid()));
  return pids;
}

// A header click as the list reports it to its parent.
void ClickHeader(TListView* list, int column) {
  NMLISTVIEW click{};
  click.hdr.hwndFrom = list->Handle();
  click.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(list->Handle()));
  click.hdr.code = LVN_COLUMNCLICK;
  click.iItem = -1;
  click.iSubItem = column;
  SendMessageW(GetParent(list->Handle()), WM_NOTIFY, click.hdr.idFrom, reinterpret_cast<LPARAM>(&click));
}

// The colour behind the end of an item's first column, as it was painted.
COLORREF BackgroundOf(TListView* list, int item) {
  RedrawWindow(list->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  RECT rect{};
  ListView_GetItemRect(list->Handle(), item, &rect, LVIR_LABEL);
  HDC dc = GetDC(list->Handle());
  const COLORREF pixel = GetPixel(dc, rect.right - 3, (rect.top + rect.bottom) / 2);
  ReleaseDC(list->Handle(), dc);
  return pixel;
}

std::string TextOf(HWND window) {
  char text[2048] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// CPU time (100 ns) of a process from the system-wide reading; 0 when not found.
std::uint64_t CpuTimeOf(DWORD pid) {
  TProcessReading reading;
  TProcessFigures figures;
  return reading.Take() && reading.Find(pid, 0, figures) ? figures.CpuTime() : 0;
}

// How the list draws one item: a custom-draw request as the list sends it to
// its parent, into a memory DC; the colours and the font weight it leaves.
struct TDrawnItem {
  COLORREF text;
  COLORREF background;
  LONG weight;
};
TDrawnItem DrawnItem(TListView* list, int item) {
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  NMLVCUSTOMDRAW draw{};
  draw.nmcd.hdr.hwndFrom = list->Handle();
  draw.nmcd.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(list->Handle()));
  draw.nmcd.hdr.code = NM_CUSTOMDRAW;
  draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
  draw.nmcd.hdc = dc;
  draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(item);
  draw.clrText = CLR_DEFAULT;
  draw.clrTextBk = CLR_DEFAULT;
  SendMessageW(GetParent(list->Handle()), WM_NOTIFY, draw.nmcd.hdr.idFrom, reinterpret_cast<LPARAM>(&draw));
  LOGFONTW font{};
  GetObjectW(GetCurrentObject(dc, OBJ_FONT), sizeof font, &font);
  DeleteDC(dc);
  return {draw.clrText, draw.clrTextBk, font.lfWeight};
}

// The user's high-contrast setting. Where the system does not keep it (Wine 8
// answers SPI_SETHIGHCONTRAST without changing what SPI_GETHIGHCONTRAST reports)
// a stand-in gives the system's answer; the window is told as Windows tells it.
bool standInHighContrast = false;
bool StandInHighContrast() { return standInHighContrast; }
void SwitchHighContrast(HWND window, bool on) {
  HIGHCONTRASTW setting{};
  setting.cbSize = sizeof(setting);
  setting.dwFlags = on ? HCF_HIGHCONTRASTON : 0;
  SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof(setting), &setting, 0);
  if (HighContrastOn() != on) {
    standInHighContrast = on;
    SetHighContrastQuery(StandInHighContrast);
  }
  SendMessageW(window, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
  SendMessageW(window, WM_SYSCOLORCHANGE, 0, 0);
}

class CulpritWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    OpenSettings(HKEY_CURRENT_USER, quellon::kSettingsKeyPath);
    EveryProcessCountsAsListed();  // the victims start after this test program
  }
  void TearDown() override {
    if (form_) form_->Free();
    SetHighContrastQuery(nullptr);
    CloseSettings();
  }
  TSuspendForm* Create(const std::string& argument) {
    form_ = Application->CreateForm<TSuspendForm>(ParseProcessList(argument));
    return form_;
  }

  TPolicyValuesGuard values_;
  TSuspendForm* form_ = nullptr;
};

TEST_F(CulpritWindowTest, SharesSortTheTableMarkTheBusiestRowAndNameTheSuspects) {
  TVictim alpha("victim_alpha.exe"), beta("victim_beta.exe"), gamma("victim_gamma.exe"),
      plain("victim_plain.exe");
  for (auto* victim : {&alpha, &beta, &gamma, &plain}) ASSERT_TRUE(victim->Suspend());
  // Neither the list's order nor its reverse is the order by share; 9 % and
  // 10 % sort wrongly as text.
  TSuspendForm* form = Create(ListOf({Item(alpha.Pid(), "900"), Item(beta.Pid(), "1000"),
                                      Item(gamma.Pid(), "10000"), Item(plain.Pid(), "0")}));
  ASSERT_EQ(form->Phase(), TWindowPhase::Shown);
  TListView* list = form->ListViewSuspended;
  ASSERT_EQ(ItemCount(list), 4);

  char caption[64] = {};
  LVCOLUMNA column{};
  column.mask = LVCF_TEXT | LVCF_FMT;
  column.pszText = caption;
  column.cchTextMax = sizeof caption;
  ASSERT_TRUE(SendMessageA(list->Handle(), LVM_GETCOLUMNA, FieldCpuNow, reinterpret_cast<LPARAM>(&column)));
  EXPECT_STREQ(caption, "CPU now");
  EXPECT_EQ(FieldCpuNow, 1);  // right after "Process"
  EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_RIGHT);

  EXPECT_EQ(ColumnTexts(list, FieldCpuNow), (std::vector<std::string>{"100 %", "10 %", "9 %", "0 %"}));
  EXPECT_EQ(ColumnTexts(list, FieldPid), Pids({&gamma, &beta, &alpha, &plain}));

  // The busiest row is marked in a colour of its own and not selected.
  EXPECT_EQ(BackgroundOf(list, 0), ColorToRGB(MarkedRowColor));
  for (int item : {1, 2, 3}) EXPECT_EQ(BackgroundOf(list, item), ColorToRGB(WindowColor)) << item;
  EXPECT_EQ(ListView_GetSelectedCount(list->Handle()), 0u);
  form->ButtonTerminate->PerformClick();  // acts on what the user picked: nothing
  EXPECT_EQ(ItemCount(list), 4);

  // The suspect line: a read-only control's own text, shown.
  EXPECT_TRUE(GetWindowLongPtrA(form->PanelSuspects->Handle(), GWL_STYLE) & WS_VISIBLE);
  EXPECT_TRUE(GetWindowLongPtrA(form->MemoSuspects->Handle(), GWL_STYLE) & ES_READONLY);
  const std::string line = TextOf(form->MemoSuspects->Handle());
  EXPECT_TRUE(
      std::regex_match(line, std::regex(R"(victim_gamma\.exe was using 100 % of the processors when Quellon )"
                                        R"(stopped everything\.)")))
      << line;  // no victim holds a tenth of the machine's memory: none is named for it

  // A header click sorts by the share numerically, both ways; the mark stays with its process.
  ClickHeader(list, FieldCpuNow);
  EXPECT_EQ(ColumnTexts(list, FieldCpuNow), (std::vector<std::string>{"0 %", "9 %", "10 %", "100 %"}));
  EXPECT_EQ(BackgroundOf(list, 3), ColorToRGB(MarkedRowColor));
  EXPECT_EQ(BackgroundOf(list, 0), ColorToRGB(WindowColor));
  ClickHeader(list, FieldCpuNow);
  EXPECT_EQ(ColumnTexts(list, FieldCpuNow), (std::vector<std::string>{"100 %", "10 %", "9 %", "0 %"}));
}

TEST_F(CulpritWindowTest, ARowWithoutAFigureSortsBelowZeroPercent) {
  TVictim alpha("victim_alpha.exe"), beta("victim_beta.exe");
  for (auto* victim : {&alpha, &beta}) ASSERT_TRUE(victim->Suspend());
  // alpha's figure is damaged: it is kept without one.
  TSuspendForm* form = Create(ListOf({Item(alpha.Pid(), "x1"), Item(beta.Pid(), "0")}));
  TListView* list = form->ListViewSuspended;
  EXPECT_EQ(ColumnTexts(list, FieldCpuNow), (std::vector<std::string>{"0 %", ""}));
  EXPECT_EQ(ColumnTexts(list, FieldPid), Pids({&beta, &alpha}));
  EXPECT_EQ(BackgroundOf(list, 0), ColorToRGB(MarkedRowColor));
  EXPECT_EQ(TextOf(form->MemoSuspects->Handle()).rfind("No listed process was busy", 0), 0u);
}

TEST_F(CulpritWindowTest, AWindowThatWasNotRespondingComesFirstAndIsNamed) {
  TVictim busy("victim_alpha.exe"), hung("victim_beta.exe"), shown("victim_gamma.exe"),
      none("victim_plain.exe");
  for (auto* victim : {&busy, &hung, &shown, &none}) ASSERT_TRUE(victim->Suspend());
  TSuspendForm* form = Create(ListOf({Item(busy.Pid(), "9700"), Item(hung.Pid(), "0:tQuarterly%20report:n"),
                                      Item(shown.Pid(), "100:tInbox:+2"), Item(none.Pid(), "50")}));
  TListView* list = form->ListViewSuspended;
  ASSERT_EQ(ItemCount(list), 4);
  EXPECT_EQ(ColumnTexts(list, FieldPid), Pids({&hung, &busy, &shown, &none}));
  EXPECT_EQ(ColumnTexts(list, FieldWindow),
            (std::vector<std::string>{"Quarterly report (Not Responding)", "", "Inbox (+2)", ""}));
  EXPECT_EQ(BackgroundOf(list, 0), ColorToRGB(MarkedRowColor));
  EXPECT_EQ(
      TextOf(form->MemoSuspects->Handle()),
      "victim_beta.exe was not responding: its window \"Quarterly report\" had not answered for at least 5 "
      "seconds. victim_alpha.exe was using 97 % of the processors when Quellon stopped everything.");
}

TEST_F(CulpritWindowTest, APlainListSortsByCpuTimeFromTheSystemWideReading) {
  TVictim idle("victim_alpha.exe"), spinner("victim_beta.exe", true), plain("victim_plain.exe");
  // The spinner's own CPU time passes 1.5 s (GetProcessTimes would read about 0 under Wine).
  const DWORD start = GetTickCount();
  while (CpuTimeOf(spinner.Pid()) < 15000000 && GetTickCount() - start < 60000) Sleep(100);
  ASSERT_GE(CpuTimeOf(spinner.Pid()), 15000000u);
  for (auto* victim : {&idle, &spinner, &plain}) ASSERT_TRUE(victim->Suspend());

  TSuspendForm* form = Create(PidList({idle.Pid(), spinner.Pid(), plain.Pid()}));
  TListView* list = form->ListViewSuspended;
  ASSERT_EQ(ItemCount(list), 3);
  EXPECT_EQ(ItemText(list, 0, FieldPid), std::to_string(spinner.Pid()));
  const std::string cpu = ItemText(list, 0, FieldCpuTime);
  EXPECT_TRUE(std::regex_match(cpu, std::regex(R"(\d\d:\d\d:\d\d)"))) << cpu;
  EXPECT_NE(cpu, "00:00:00");
  // No figures came: no share, no mark, no suspect line.
  EXPECT_EQ(ColumnTexts(list, FieldCpuNow), (std::vector<std::string>{"", "", ""}));
  for (int item : {0, 1, 2}) EXPECT_EQ(BackgroundOf(list, item), ColorToRGB(WindowColor)) << item;
  EXPECT_FALSE(GetWindowLongPtrA(form->PanelSuspects->Handle(), GWL_STYLE) & WS_VISIBLE);
  EXPECT_EQ(TextOf(form->MemoSuspects->Handle()), "");
}

TEST_F(CulpritWindowTest, HighContrastUsesTheSystemColoursAndMarksTheBusiestRowBold) {
  TVictim alpha("victim_alpha.exe"), beta("victim_beta.exe");
  for (auto* victim : {&alpha, &beta}) ASSERT_TRUE(victim->Suspend());
  TSuspendForm* form = Create(ListOf({Item(alpha.Pid(), "9000"), Item(beta.Pid(), "100")}));
  TListView* list = form->ListViewSuspended;
  ASSERT_EQ(ItemCount(list), 2);
  HWND listWindow = list->Handle();
  // The own colours first: the marked row by its background, the list all bold.
  EXPECT_EQ(DrawnItem(list, 0).background, ColorToRGB(MarkedRowColor));
  EXPECT_EQ(DrawnItem(list, 0).weight, FW_NORMAL);  // the list's own bold font draws it
  EXPECT_EQ(ListView_GetBkColor(listWindow), ColorToRGB(WindowColor));

  SwitchHighContrast(form->Handle(), true);
  const COLORREF window = GetSysColor(COLOR_WINDOW), text = GetSysColor(COLOR_WINDOWTEXT);
  EXPECT_EQ(ListView_GetBkColor(listWindow), window);
  EXPECT_EQ(ListView_GetTextBkColor(listWindow), window);
  EXPECT_EQ(ListView_GetTextColor(listWindow), text);
  EXPECT_EQ(ColorToRGB(form->Color()), window);
  EXPECT_EQ(ColorToRGB(form->PanelMemo->Color()), window);
  EXPECT_EQ(ColorToRGB(form->PanelButtons->Color()), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(ColorToRGB(form->MemoSuspend->Font().color), text);
  EXPECT_EQ(ColorToRGB(form->MemoSuspects->Font().color), text);
  EXPECT_FALSE(list->Font().bold);
  // The marked row: bold, in the highlight colour, on the window's background.
  const TDrawnItem marked = DrawnItem(list, 0), plain = DrawnItem(list, 1);
  EXPECT_EQ(marked.weight, FW_BOLD);
  EXPECT_EQ(marked.text, GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(marked.background, static_cast<COLORREF>(CLR_DEFAULT));
  EXPECT_EQ(plain.weight, FW_NORMAL);
  EXPECT_EQ(BackgroundOf(list, 0), window);
  EXPECT_EQ(BackgroundOf(list, 1), window);
  // Selected, the marked row keeps the selection's colours and its bold font.
  list->SetSelected(0, true);
  EXPECT_EQ(DrawnItem(list, 0).text, static_cast<COLORREF>(CLR_DEFAULT));
  EXPECT_EQ(DrawnItem(list, 0).weight, FW_BOLD);
  list->SetSelected(0, false);

  SwitchHighContrast(form->Handle(), false);
  EXPECT_EQ(ListView_GetBkColor(listWindow), ColorToRGB(WindowColor));
  EXPECT_EQ(DrawnItem(list, 0).background, ColorToRGB(MarkedRowColor));
  EXPECT_EQ(DrawnItem(list, 0).weight, FW_NORMAL);
  EXPECT_TRUE(list->Font().bold);
  EXPECT_EQ(BackgroundOf(list, 0), ColorToRGB(MarkedRowColor));
}

// Icons are found while the table loads; painting reads no file and lists no process.
TEST_F(CulpritWindowTest, PaintingRowsDoesNoIconLookups) {
  TVictim alpha("victim_alpha.exe"), plain("victim_plain.exe");
  for (auto* victim : {&alpha, &plain}) ASSERT_TRUE(victim->Suspend());
  TSuspendForm* form = Create(PidList({alpha.Pid(), plain.Pid()}));
  TListView* list = form->ListViewSuspended;
  ASSERT_EQ(ItemCount(list), 2);
  const int reads = form->FileIcons->IconReads;
  const int listings = form->FileIcons->ProcessListings;
  EXPECT_GT(reads, 0);

  RedrawWindow(list->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  ClickHeader(list, FieldProcess);
  RedrawWindow(list->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  for (int item : {0, 1}) {
    LVITEMA lvi{};
    lvi.mask = LVIF_IMAGE;
    lvi.iItem = item;
    SendMessageA(list->Handle(), LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&lvi));
    EXPECT_GE(lvi.iImage, 0) << item;
  }
  EXPECT_EQ(form->FileIcons->IconReads, reads);
  EXPECT_EQ(form->FileIcons->ProcessListings, listings);
}

const auto* const unitsEnvironment = testing::AddGlobalTestEnvironment(new ResumeUnitsEnvironment);

}  // namespace
