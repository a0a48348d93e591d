// The end-to-end tests' hands and eyes inside Wine. It looks at the emergency
// window on "QuellonDesktop" (rows of its list view, its buttons, its place on
// screen), selects rows, clicks buttons, reads and writes registry values,
// tries a hotkey and wakes processes by image name. Every command writes its
// result to the file named by its first argument (never to a pipe).
//
//   resume_probe wait-window OUT MS       "visible 1 topmost T left top right bottom desktop NAME" once shown
//   resume_probe wait-gone OUT MS         "gone" once the window is hidden or destroyed
//   resume_probe rows OUT                 column captions, then one line per row (texts as UTF-8)
//   resume_probe edits OUT                "edit\tvisible|hidden\ttext" (UTF-8) for each edit control (memo, suspect line)
//   resume_probe item-rect OUT I          "rect L T R B": row I's first column on the screen
//   resume_probe select OUT I [I ...]     selects exactly these rows ("none": clears)
//   resume_probe click OUT CAPTION        BM_CLICK on the button with this caption
//   resume_probe focus OUT                class and text of the window with the focus
//   resume_probe dpi OUT                  "screen <GetDeviceCaps LOGPIXELSY>", then, when the emergency
//                                         window is up, "window <dpi>" and "awareness <n>" (2: per
//                                         monitor) as Windows reports them for it
//   resume_probe sizes OUT                the emergency window's measures in pixels: "row H" (row 0),
//                                         "header H", "button CAPTION H" per button
//   resume_probe hotkey OUT               can Alt+Tab be registered? "registered" / "refused"
//   resume_probe regget OUT PATH NAME     HKCU\PATH NAME as a number, or "missing"
//   resume_probe regset OUT PATH NAME N   writes a REG_DWORD (the key is created)
//   resume_probe regdel OUT PATH NAME     deletes the value
//   resume_probe ntresume OUT IMAGE       NtResumeProcess on every process of that image name
//   resume_probe ntresume-pid OUT PID     NtResumeProcess on that process
//   resume_probe ntsuspend-pid OUT PID    NtSuspendProcess on that process (as another tool would)
//   resume_probe memory OUT IMAGE...      "workingset <KiB> private <KiB> peak <KiB> own <KiB>" of the first
//                                         process of each name, one line each, read one right after the other
//                                         (own: private bytes from the system-wide process reading)
//   resume_probe end-session OUT CLASS    WM_QUERYENDSESSION, then WM_ENDSESSION (TRUE), to the first window of
//                                         that class on the user's desktop: "answered <q> ended", "none"
//   resume_probe created OUT IMAGE        "created <ns since 1970>": when the first process of that name was
//                                         created, from the system-wide reading
//   resume_probe wait-rows OUT MS N       (as a copy the sweep spares, started before the hotkey)
//                                         "shown <ns> rows <ns> count <n>": when the emergency window was first
//                                         seen visible and when its list held N rows (ns since 1970)
//                                         "... answers <ns>": when it then first answered a message, and
//                                         "... details <ns>": when resume noted its details filled (none
//                                         while resume notes no such mark)
//   resume_probe start-direct OUT PROGRAM LIST MS N  starts RESUME.EXE (PROGRAM) on "QuellonDesktop"
//                                         with the list argument LIST (as QL would): "started <ns>" and
//                                         the rest as wait-rows
//   resume_probe start-window OUT PROGRAM MS TITLE  starts PROGRAM (no arguments) on "QuellonDesktop":
//                                         "started <ns> shown <ns>" once a visible window of that title
//                                         prefix is there
//   resume_probe start-on-desktop OUT PROGRAM  starts PROGRAM on "QuellonDesktop": "started <pid>"
//   resume_probe keep-awake OUT SKIP IMAGE...  (run as a copy the sweep spares: a spared name in
//   the system folder)
//                                         wakes every process of these names but the pid SKIP every 2 ms, for
//                                         ever; stands in for Windows, where their work is done by spared
//                                         processes
//   resume_probe terminate OUT IMAGE      ends every process of that image name (exit code 9), as a crash
//   would resume_probe find-window OUT MS TITLE waits for a visible top-level window with this title prefix
//   resume_probe modules OUT IMAGE        "module <name>" for each module of the first process of that name
//   resume_probe priority OUT IMAGE       "class <n> threads <p> [<p> ...]": the priority class of the
//                                         first process of that name and the priority of each of its threads
//   resume_probe watch-exit OUT IMAGE MS  writes "watching", waits (at most MS) for a process of that
//                                         name, holds it and writes "opened <pid>" at once; then, once it
//                                         has ended, its whole exit code "exit 0x<hex>" (the Linux side
//                                         sees one byte). Run as a copy the sweep spares (a spared
//                                         name in the system folder), it can be started before the hotkey
//   resume_probe run OUT MS PROGRAM [ARG...]  starts PROGRAM (a full path) with these arguments and waits
//                                         up to MS: "exit 0x<code>" with the full 32-bit exit code (Wine
//                                         gives Linux only its low byte), or "running"
//   resume_probe phases OUT               one line "<mark> <us>" per phase mark of the emergency window
//                                         (microseconds from resume's start; -1 for a mark not passed)
//   resume_probe end-resume-session OUT   as Windows does when the user logs off: WM_QUERYENDSESSION to
//                                         every top-level window of the emergency window's process on
//                                         "QuellonDesktop" (hidden ones too), "query <windows> yes <n>";
//                                         when all said yes, WM_ENDSESSION (TRUE) to each, in the same
//                                         order: "ended form <1|0>" (the emergency window answered within
//                                         5 s; the others may be gone with their process by then)
//   resume_probe process-tab OUT MS TITLE N  shows the second tab of that window's tab control (a task
//                                         manager's process list) and waits for a list of N rows: "rows <n>"

#include <windows.h>
// commctrl.h, psapi.h and tlhelp32.h need windows.h first.
#include <commctrl.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "base/phase_marks.h"
#include "base/process_reading.h"
#include "base/utf8_text.h"

namespace {

constexpr const char* FormTitlePrefix = "Quellon - ";
std::string output;

void Emit(const std::string& line) { output += line + "\n"; }

void WriteOutput(const char* path) {
  FILE* file = std::fopen(path, "wb");
  if (!file) return;
  std::fwrite(output.data(), 1, output.size(), file);
  std::fclose(file);
}

// Window calls must see the emergency desktop, not the (suspended) default one.
// Tells the first top-level window of that class on the user's desktop
// ("Default") that the session ends, as Windows does: WM_QUERYENDSESSION, then
// WM_ENDSESSION (TRUE). Sent from a thread on "QuellonDesktop": a thread of
// the default desktop would wait for Wine's (swept) explorer.exe there.
// "answered <q> ended", "none" without such a window, "timeout" when it did not answer.
struct TFindClass {
  const char* className;
  HWND found;
};
BOOL CALLBACK FindByClass(HWND window, LPARAM param) {
  auto* wanted = reinterpret_cast<TFindClass*>(param);
  char name[256] = {};
  GetClassNameA(window, name, sizeof name);
  if (std::strcmp(name, wanted->className) != 0) return TRUE;
  wanted->found = window;
  return FALSE;
}
int EndSession(const char* className) {
  HDESK user = OpenDesktopA("Default", 0, FALSE, DESKTOP_READOBJECTS | DESKTOP_ENUMERATE);
  TFindClass find{className, nullptr};
  if (user) {
    EnumDesktopWindows(user, FindByClass, reinterpret_cast<LPARAM>(&find));
    CloseDesktop(user);
  }
  if (find.found == nullptr) return Emit("none"), 1;
  DWORD_PTR query = 0;
  DWORD_PTR ended = 0;
  if (!SendMessageTimeoutA(find.found, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_BLOCK, 5000, &query) ||
      !SendMessageTimeoutA(find.found, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_BLOCK, 5000, &ended)) {
    return Emit("timeout"), 1;
  }
  return Emit("answered " + std::to_string(query) + " ended"), 0;
}

void UseEmergencyDesktop() {
  HDESK desktop = OpenDesktopA("QuellonDesktop", 0, FALSE, GENERIC_ALL);
  if (desktop) SetThreadDesktop(desktop);
}

struct TFindTitle {
  const char* prefix;
  bool visibleOnly;
  HWND found;
};

BOOL CALLBACK FindByTitle(HWND window, LPARAM param) {
  auto* find = reinterpret_cast<TFindTitle*>(param);
  char title[256] = {};
  GetWindowTextA(window, title, sizeof title);
  if (std::strncmp(title, find->prefix, std::strlen(find->prefix)) != 0) return TRUE;
  if (find->visibleOnly && !IsWindowVisible(window)) return TRUE;
  find->found = window;
  return FALSE;
}

HWND FindTopWindow(const char* prefix, bool visibleOnly) {
  TFindTitle find{prefix, visibleOnly, nullptr};
  EnumDesktopWindows(GetThreadDesktop(GetCurrentThreadId()), FindByTitle, reinterpret_cast<LPARAM>(&find));
  return find.found;
}

struct TFindChild {
  const char* className;
  const char* text;  // null: any
  HWND found;
};

BOOL CALLBACK FindChildProc(HWND window, LPARAM param) {
  auto* find = reinterpret_cast<TFindChild*>(param);
  char className[64] = {};
  GetClassNameA(window, className, sizeof className);
  if (lstrcmpiA(className, find->className) != 0) return TRUE;
  if (find->text) {
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    if (std::strcmp(text, find->text) != 0) return TRUE;
  }
  find->found = window;
  return FALSE;
}

HWND FindChild(HWND parent, const char* className, const char* text) {
  TFindChild find{className, text, nullptr};
  EnumChildWindows(parent, FindChildProc, reinterpret_cast<LPARAM>(&find));
  return find.found;
}

// Memory inside the window's process, for list-view messages that carry pointers.
class TRemoteBuffer {
 public:
  TRemoteBuffer(HWND window, SIZE_T size) : size_(size) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (process_)
      address_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  }
  ~TRemoteBuffer() {
    if (address_) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    if (process_) CloseHandle(process_);
  }
  TRemoteBuffer(const TRemoteBuffer&) = delete;
  TRemoteBuffer& operator=(const TRemoteBuffer&) = delete;

  bool Valid() const { return address_ != nullptr; }
  char* At(SIZE_T offset) const { return static_cast<char*>(address_) + offset; }
  bool Write(SIZE_T offset, const void* data, SIZE_T size) const {
    return WriteProcessMemory(process_, At(offset), data, size, nullptr) != 0;
  }
  bool Read(SIZE_T offset, void* data, SIZE_T size) const {
    return ReadProcessMemory(process_, At(offset), data, size, nullptr) != 0;
  }

 private:
  HANDLE process_ = nullptr;
  void* address_ = nullptr;
  SIZE_T size_;
};

constexpr SIZE_T TextOffset = 512;
constexpr int TextSize = 1024;  // characters

// The list's texts are read wide and written as UTF-8, so a name outside the
// code page reads as the window shows it.
std::string RemoteItemText(HWND list, const TRemoteBuffer& buffer, int item, int subItem, int* image) {
  LVITEMW lvi = {};
  lvi.mask = LVIF_TEXT | (image ? LVIF_IMAGE : 0);
  lvi.iItem = item;
  lvi.iSubItem = subItem;
  lvi.pszText = reinterpret_cast<wchar_t*>(buffer.At(TextOffset));
  lvi.cchTextMax = TextSize;
  const wchar_t empty = 0;
  buffer.Write(TextOffset, &empty, sizeof empty);
  buffer.Write(0, &lvi, sizeof lvi);
  SendMessageW(list, image ? LVM_GETITEMW : LVM_GETITEMTEXTW, item, reinterpret_cast<LPARAM>(buffer.At(0)));
  wchar_t text[TextSize + 1] = {};
  buffer.Read(TextOffset, text, TextSize * sizeof(wchar_t));
  if (image) {
    buffer.Read(0, &lvi, sizeof lvi);
    *image = lvi.iImage;
  }
  return NarrowToUtf8(text);
}

HWND FormOrNull() { return FindTopWindow(FormTitlePrefix, false); }

HWND FormList() {
  HWND form = FormOrNull();
  return form ? FindChild(form, WC_LISTVIEWA, nullptr) : nullptr;
}

int Rows() {
  HWND list = FormList();
  if (!list) return Emit("no list view"), 1;
  TRemoteBuffer buffer(list, TextOffset + (TextSize + 1) * sizeof(wchar_t));
  if (!buffer.Valid()) return Emit("no access to the window's process"), 1;
  std::string header = "columns";
  int columns = 0;
  for (;; ++columns) {
    LVCOLUMNW col = {};
    col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    col.pszText = reinterpret_cast<wchar_t*>(buffer.At(TextOffset));
    col.cchTextMax = TextSize;
    buffer.Write(0, &col, sizeof col);
    if (!SendMessageW(list, LVM_GETCOLUMNW, columns, reinterpret_cast<LPARAM>(buffer.At(0)))) break;
    wchar_t text[TextSize + 1] = {};
    buffer.Read(TextOffset, text, TextSize * sizeof(wchar_t));
    buffer.Read(0, &col, sizeof col);
    header += "\t" + NarrowToUtf8(text) + "/" + std::to_string(col.cx) +
              ((col.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT ? "/right" : "/left");
  }
  Emit(header);
  const int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
  Emit("count\t" + std::to_string(count));
  for (int item = 0; item < count; ++item) {
    int image = -1;
    std::string line = "row\t" + RemoteItemText(list, buffer, item, 0, &image);
    for (int sub = 1; sub < columns; ++sub) line += "\t" + RemoteItemText(list, buffer, item, sub, nullptr);
    const auto state = SendMessageA(list, LVM_GETITEMSTATE, item, LVIS_SELECTED);
    line += "\timage=" + std::to_string(image) + ((state & LVIS_SELECTED) ? "\tselected" : "");
    Emit(line);
  }
  return 0;
}

// The phase marks resume noted, asked of its window.
int Phases() {
  HWND form = FormOrNull();
  if (!form) return Emit("no window"), 1;
  const UINT message = RegisterWindowMessageW(kPhaseMarkMessageName);
  for (std::size_t mark = 0; mark < std::size(kPhaseMarkNames); ++mark) {
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(form, message, mark, 0, SMTO_ABORTIFHUNG, 5000, &answer))
      return Emit("no answer"), 1;
    Emit(std::string(kPhaseMarkNames[mark]) + " " + std::to_string(static_cast<long long>(static_cast<LRESULT>(answer))));
  }
  return 0;
}

// Every edit control of the window (the introduction, the suspect line) with
// its own text, in window order: "edit<TAB>visible|hidden<TAB>text".
BOOL CALLBACK EmitEdit(HWND window, LPARAM) {
  char className[64] = {};
  GetClassNameA(window, className, sizeof className);
  if (lstrcmpiA(className, WC_EDITA) != 0) return TRUE;
  wchar_t text[4096] = {};
  SendMessageW(window, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text));
  // Across desktops IsWindowVisible reads FALSE: the style tells.
  const bool visible = (GetWindowLongPtrA(window, GWL_STYLE) & WS_VISIBLE) != 0;
  Emit(std::string("edit\t") + (visible ? "visible" : "hidden") + "\t" + NarrowToUtf8(text));
  return TRUE;
}

int Edits() {
  HWND form = FormOrNull();
  if (!form) return Emit("no window"), 1;
  EnumChildWindows(form, EmitEdit, 0);
  return 0;
}

// The screen rectangle of a row's first column: "rect left top right bottom".
int ItemRect(int item) {
  HWND list = FormList();
  if (!list) return Emit("no list view"), 1;
  TRemoteBuffer buffer(list, sizeof(RECT));
  if (!buffer.Valid()) return Emit("no access to the window's process"), 1;
  RECT rect = {};
  rect.left = LVIR_LABEL;
  buffer.Write(0, &rect, sizeof rect);
  if (!SendMessageA(list, LVM_GETITEMRECT, item, reinterpret_cast<LPARAM>(buffer.At(0))))
    return Emit("no item"), 1;
  buffer.Read(0, &rect, sizeof rect);
  MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&rect), 2);
  return Emit("rect " + std::to_string(rect.left) + " " + std::to_string(rect.top) + " " +
              std::to_string(rect.right) + " " + std::to_string(rect.bottom)),
         0;
}

int Dpi() {
  HDC screen = GetDC(nullptr);
  Emit("screen " + std::to_string(GetDeviceCaps(screen, LOGPIXELSY)));
  ReleaseDC(nullptr, screen);
  using TGetDpiForWindow = UINT(WINAPI*)(HWND);
  const auto getDpiForWindow = reinterpret_cast<TGetDpiForWindow>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "GetDpiForWindow")));
  if (HWND form = FindTopWindow(FormTitlePrefix, true); form && getDpiForWindow)
    Emit("window " + std::to_string(getDpiForWindow(form)));
  using TWindowContext = DPI_AWARENESS_CONTEXT(WINAPI*)(HWND);
  using TAwareness = int(WINAPI*)(DPI_AWARENESS_CONTEXT);
  HMODULE user32 = GetModuleHandleA("user32.dll");
  const auto windowContext = reinterpret_cast<TWindowContext>(
      reinterpret_cast<void*>(GetProcAddress(user32, "GetWindowDpiAwarenessContext")));
  const auto awareness = reinterpret_cast<TAwareness>(
      reinterpret_cast<void*>(GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
  if (HWND form = FindTopWindow(FormTitlePrefix, true); form && windowContext && awareness)
    Emit("awareness " + std::to_string(awareness(windowContext(form))));
  return 0;
}

int Height(HWND window) {
  RECT rect = {};
  GetWindowRect(window, &rect);
  return rect.bottom - rect.top;
}

BOOL CALLBACK EmitButtonHeight(HWND window, LPARAM) {
  char className[64] = {}, text[64] = {};
  GetClassNameA(window, className, sizeof className);
  if (lstrcmpiA(className, "Button") != 0 || !IsWindowVisible(window)) return TRUE;
  GetWindowTextA(window, text, sizeof text);
  Emit(std::string("button ") + text + " " + std::to_string(Height(window)));
  return TRUE;
}

int Sizes() {
  HWND form = FindTopWindow(FormTitlePrefix, true);
  HWND list = FormList();
  if (!form || !list) return Emit("no window"), 1;
  TRemoteBuffer buffer(list, sizeof(RECT));
  if (!buffer.Valid()) return Emit("no access to the window's process"), 1;
  RECT row = {};
  row.left = LVIR_BOUNDS;
  buffer.Write(0, &row, sizeof row);
  if (!SendMessageA(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(buffer.At(0)))) return Emit("no item"), 1;
  buffer.Read(0, &row, sizeof row);
  Emit("row " + std::to_string(row.bottom - row.top));
  Emit("header " + std::to_string(Height(reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0)))));
  EnumChildWindows(form, EmitButtonHeight, 0);
  return 0;
}

int Select(int argc, char** argv) {
  HWND list = FormList();
  if (!list) return Emit("no list view"), 1;
  TRemoteBuffer buffer(list, sizeof(LVITEMA));
  if (!buffer.Valid()) return Emit("no access to the window's process"), 1;
  LVITEMA lvi = {};
  lvi.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  lvi.state = 0;
  buffer.Write(0, &lvi, sizeof lvi);
  SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(buffer.At(0)));
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "none") == 0) continue;
    // An empty or damaged position (a row the caller did not find) must not
    // read as row 0: the click that follows would act on another process.
    char* end = nullptr;
    const long item = std::strtol(argv[i], &end, 10);
    if (end == argv[i] || *end != 0 || item < 0) return Emit(std::string("bad row '") + argv[i] + "'"), 1;
    lvi.stateMask = LVIS_SELECTED;
    lvi.state = LVIS_SELECTED;
    buffer.Write(0, &lvi, sizeof lvi);
    SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(buffer.At(0)));
  }
  Emit("selected " + std::to_string(SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0)));
  return 0;
}

int Click(const char* caption) {
  HWND form = FormOrNull();
  HWND button = form ? FindChild(form, WC_BUTTONA, caption) : nullptr;
  if (!button) return Emit("no button"), 1;
  Emit(std::string("enabled ") + (IsWindowEnabled(button) ? "1" : "0"));
  PostMessageA(button, BM_CLICK, 0, 0);
  return 0;
}

int Focus() {
  HWND form = FormOrNull();
  if (!form) return Emit("no window"), 1;
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(GetWindowThreadProcessId(form, nullptr), &info);
  char className[64] = {}, text[256] = {};
  if (info.hwndFocus) {
    GetClassNameA(info.hwndFocus, className, sizeof className);
    GetWindowTextA(info.hwndFocus, text, sizeof text);
  }
  Emit(std::string("focus\t") + className + "\t" + text);
  return 0;
}

// "visible V topmost T L T R B desktop NAME": NAME is the desktop whose windows were searched
// (this thread's; Wine does not tell another process's thread desktop).
std::string WindowPlace(HWND form) {
  RECT rect = {};
  GetWindowRect(form, &rect);
  const bool topmost = (GetWindowLongPtrA(form, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  char desktop[64] = "?";
  if (HDESK handle = GetThreadDesktop(GetCurrentThreadId()))
    GetUserObjectInformationA(handle, UOI_NAME, desktop, sizeof desktop, nullptr);
  char text[192];
  std::snprintf(text, sizeof text, "visible %d topmost %d %ld %ld %ld %ld desktop %s",
                IsWindowVisible(form) ? 1 : 0, topmost ? 1 : 0, rect.left, rect.top, rect.right, rect.bottom,
                desktop);
  return text;
}

int WaitWindow(DWORD timeout, const char* prefix, bool gone) {
  const DWORD start = GetTickCount();
  for (;;) {
    HWND form = FindTopWindow(prefix, true);
    if (!gone && form) return Emit(WindowPlace(form)), 0;
    if (gone && !form) return Emit("gone"), 0;
    if (GetTickCount() - start > timeout) break;
    Sleep(20);
  }
  return Emit("timeout"), 1;
}

struct ChildSearch {
  const char* className;
  HWND found;
};

BOOL CALLBACK MatchChildClass(HWND child, LPARAM param) {
  auto* search = reinterpret_cast<ChildSearch*>(param);
  char className[64] = {};
  GetClassNameA(child, className, sizeof className);
  if (lstrcmpiA(className, search->className) != 0 || !IsWindowVisible(child)) return TRUE;
  search->found = child;
  return FALSE;
}

// The first visible window of this class among all descendants of `parent`, or null.
HWND VisibleDescendant(HWND parent, const char* className) {
  ChildSearch search{className, nullptr};
  EnumChildWindows(parent, MatchChildClass, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Switches a task manager's tab control to its second tab (the process list) the
// way a click does (TCM_SETCURFOCUS notifies the owner), then waits until a
// visible list view under the window holds at least `minRows` items.
int ShowProcessTab(DWORD timeout, const char* prefix, int minRows) {
  const DWORD start = GetTickCount();
  HWND window = nullptr;
  while (!(window = FindTopWindow(prefix, true)) && GetTickCount() - start <= timeout) Sleep(20);
  if (!window) return Emit("timeout"), 1;
  HWND tabs = VisibleDescendant(window, WC_TABCONTROLA);
  if (!tabs) return Emit("no tabs"), 1;
  SendMessageA(tabs, TCM_SETCURFOCUS, 1, 0);
  for (;;) {
    HWND list = VisibleDescendant(window, WC_LISTVIEWA);
    const int rows = list ? static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)) : 0;
    if (rows >= minRows) return Emit("rows " + std::to_string(rows)), 0;
    if (GetTickCount() - start > timeout) return Emit("timeout rows " + std::to_string(rows)), 1;
    Sleep(50);
  }
}

struct TProcessWindows {
  DWORD pid;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectProcessWindow(HWND window, LPARAM param) {
  auto* windows = reinterpret_cast<TProcessWindows*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid == windows->pid) windows->found.push_back(window);
  return TRUE;
}

int EndResumeSession() {
  HWND form = FormOrNull();
  if (!form) return Emit("no window"), 1;
  TProcessWindows windows{0, {}};
  GetWindowThreadProcessId(form, &windows.pid);
  EnumDesktopWindows(GetThreadDesktop(GetCurrentThreadId()), CollectProcessWindow,
                     reinterpret_cast<LPARAM>(&windows));
  int yes = 0;
  for (HWND window : windows.found) {
    DWORD_PTR result = 0;
    if (SendMessageTimeoutA(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000, &result) &&
        result)
      ++yes;
  }
  Emit("query " + std::to_string(windows.found.size()) + " yes " + std::to_string(yes));
  if (yes != static_cast<int>(windows.found.size())) return 1;
  bool formAnswered = false;
  for (HWND window : windows.found) {
    DWORD_PTR result = 0;
    const bool answered =
        SendMessageTimeoutA(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000, &result) != 0;
    if (window == form) formAnswered = answered;
  }
  return Emit(std::string("ended form ") + (formAnswered ? "1" : "0")), 0;
}

int HotkeyTest() {
  // Alt+Tab can be taken only when nobody else (resume) holds it.
  if (RegisterHotKey(nullptr, 0x4242, MOD_ALT, VK_TAB)) {
    UnregisterHotKey(nullptr, 0x4242);
    return Emit("registered"), 0;
  }
  return Emit("refused " + std::to_string(GetLastError())), 0;
}

int RegGet(const char* path, const char* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
    return Emit("missing"), 0;
  DWORD type = 0, value = 0, size = sizeof value;
  const LONG code = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  if (code != ERROR_SUCCESS) return Emit("missing"), 0;
  if (type != REG_DWORD) return Emit("type " + std::to_string(type)), 0;
  return Emit(std::to_string(value)), 0;
}

int RegSet(const char* path, const char* name, DWORD value) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_WRITE | KEY_WOW64_64KEY, nullptr, &key,
                      nullptr))
    return Emit("failed"), 1;
  const LONG code =
      RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
  return Emit(code ? "failed" : "ok"), code ? 1 : 0;
}

int RegDel(const char* path, const char* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_WRITE | KEY_WOW64_64KEY, &key)) return Emit("ok"), 0;
  RegDeleteValueA(key, name);
  RegCloseKey(key);
  return Emit("ok"), 0;
}

// Calls `act` with a handle (of `access`) to every process of that image name; the count of successes.
template <typename Act>
int ForEachProcessNamed(const char* image, DWORD access, Act act) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  PROCESSENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  int done = 0;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    if (lstrcmpiA(entry.szExeFile, image) != 0) continue;
    HANDLE process = OpenProcess(access, FALSE, entry.th32ProcessID);
    if (!process) continue;
    if (act(process)) ++done;
    CloseHandle(process);
  }
  CloseHandle(snapshot);
  return done;
}

int NtResumeByName(const char* image) {
  using TNtResume = LONG(NTAPI*)(HANDLE);
  auto resume = reinterpret_cast<TNtResume>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtResumeProcess")));
  if (!resume) return Emit("failed"), 1;
  const int resumed =
      ForEachProcessNamed(image, PROCESS_SUSPEND_RESUME, [&](HANDLE p) { return resume(p) >= 0; });
  return Emit("resumed " + std::to_string(resumed)), 0;
}

// NtResumeProcess or NtSuspendProcess (entry) on one process; "<word> 1" on success, else "<word> 0".
int NtCallById(const char* entry, const char* word, DWORD pid) {
  using TNtCall = LONG(NTAPI*)(HANDLE);
  auto call = reinterpret_cast<TNtCall>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), entry)));
  HANDLE process = OpenProcess(PROCESS_SUSPEND_RESUME, FALSE, pid);
  const bool done = call && process && call(process) >= 0;
  if (process) CloseHandle(process);
  return Emit(std::string(word) + (done ? " 1" : " 0")), 0;
}

// The process's own memory from the system-wide reading (its private bytes,
// which Wine reports as the process's own committed memory), in bytes; 0 without one.
std::uint64_t OwnMemoryOf(const char* image) {
  TProcessReading reading;
  if (!reading.Take()) return 0;
  std::uint64_t own = 0;
  reading.ForEach([&](const TProcessFigures& process) {
    if (own != 0 || process.imageNameLength == 0) return;
    char name[MAX_PATH] = {};
    WideCharToMultiByte(CP_ACP, 0, process.imageName, static_cast<int>(process.imageNameLength), name,
                        MAX_PATH - 1, nullptr, nullptr);
    if (lstrcmpiA(name, image) == 0) own = process.privateBytes;
  });
  return own;
}

// One line per image, in the order given and read one right after the other.
int MemoryOf(int count, char** images) {
  int missing = 0;
  for (int i = 0; i < count; ++i) {
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    const int found = ForEachProcessNamed(images[i], PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, [&](HANDLE p) {
      return counters.WorkingSetSize == 0 &&
             GetProcessMemoryInfo(p, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters);
    });
    if (!found) {
      Emit("missing");
      ++missing;
      continue;
    }
    Emit("workingset " + std::to_string(counters.WorkingSetSize >> 10) + " private " +
         std::to_string(counters.PrivateUsage >> 10) + " peak " + std::to_string(counters.PeakWorkingSetSize >> 10) +
         " own " + std::to_string(OwnMemoryOf(images[i]) >> 10));
  }
  return missing == 0 ? 0 : 1;
}

// The creation time of the first process of that name from the system-wide
// reading, as nanoseconds since 1970 (the clock `date +%s%N` reads): "created <ns>", or "missing".
int CreatedAt(const char* image) {
  TProcessReading reading;
  std::uint64_t created = 0;
  if (reading.Take()) {
    reading.ForEach([&](const TProcessFigures& process) {
      if (created != 0 || process.imageNameLength == 0) return;
      char name[MAX_PATH] = {};
      WideCharToMultiByte(CP_ACP, 0, process.imageName, static_cast<int>(process.imageNameLength), name,
                          MAX_PATH - 1, nullptr, nullptr);
      if (lstrcmpiA(name, image) == 0) created = process.creationTime;
    });
  }
  if (created <= 116444736000000000ull) return Emit("missing"), 1;
  return Emit("created " + std::to_string((created - 116444736000000000ull) * 100)), 0;
}

// The system time as nanoseconds since 1970, the clock `date +%s%N` reads on the Linux side.
unsigned long long UnixNanoseconds() {
  using TPreciseTime = VOID(WINAPI*)(LPFILETIME);
  static const auto precise = reinterpret_cast<TPreciseTime>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetSystemTimePreciseAsFileTime")));
  FILETIME now{};
  if (precise) precise(&now); else GetSystemTimeAsFileTime(&now);
  const unsigned long long ticks = (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  return (ticks - 116444736000000000ull) * 100;
}

// Started before the hotkey as a copy the sweep spares (a spared name in the system folder):
// waits for "QuellonDesktop", then for the emergency window to be visible and
// for its list to hold at least `minRows` rows, looking every 2 ms; writes
// "shown <ns> rows <ns> count <n>" (nanoseconds since 1970) or "timeout ...".
// When the process of the window was created, in ns since 1970; 0 when unknown.
unsigned long long CreatedNanoseconds(HWND window) {
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (!process) return 0;
  FILETIME created{}, exited{}, kernel{}, user{};
  const BOOL read = GetProcessTimes(process, &created, &exited, &kernel, &user);
  CloseHandle(process);
  if (!read) return 0;
  const unsigned long long ticks = (static_cast<unsigned long long>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
  return (ticks - 116444736000000000ull) * 100;
}

// Waits (on the current desktop) for the emergency window to show `minRows`
// rows, then for it to answer a message, then for resume's details-filled mark.
int WaitRowsHere(DWORD start, DWORD timeout, int minRows, const std::string& before) {
  unsigned long long shown = 0;
  for (;;) {
    HWND form = FindTopWindow(FormTitlePrefix, false);
    if (form && (GetWindowLongPtrA(form, GWL_STYLE) & WS_VISIBLE) != 0) {
      const unsigned long long now = UnixNanoseconds();
      if (shown == 0) shown = now;
      HWND list = FindChild(form, WC_LISTVIEWA, nullptr);
      const int count = list ? static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)) : 0;
      if (count >= minRows) {
        std::string line = before + "shown " + std::to_string(shown) + " rows " + std::to_string(now) + " count " +
                           std::to_string(count);
        // The first message it takes once every row is there: the window answers input.
        DWORD_PTR answer = 0;
        if (SendMessageTimeoutW(form, WM_NULL, 0, 0, SMTO_BLOCK, 30000, &answer))
          line += " answers " + std::to_string(UnixNanoseconds());
        // The details (version strings, icons) are in once resume notes the mark.
        const UINT message = RegisterWindowMessageW(kPhaseMarkMessageName);
        const unsigned long long created = CreatedNanoseconds(form);
        while (message != 0 && created != 0 && GetTickCount() - start <= timeout) {
          if (!SendMessageTimeoutW(form, message, static_cast<WPARAM>(TPhaseMark::ResumeDetailsFilled), 0,
                                   SMTO_ABORTIFHUNG, 5000, &answer) ||
              answer == 0) {
            break;  // a resume that notes no marks
          }
          const auto us = static_cast<long long>(static_cast<LRESULT>(answer));
          if (us >= 0) {
            line += " details " + std::to_string(created + static_cast<unsigned long long>(us) * 1000);
            break;
          }
          Sleep(5);
        }
        return Emit(line), 0;
      }
    }
    if (GetTickCount() - start > timeout) return Emit(before + "timeout shown " + std::to_string(shown)), 1;
    Sleep(2);
  }
}

int WaitRows(DWORD timeout, int minRows) {
  const DWORD start = GetTickCount();
  HDESK desktop = nullptr;
  while (!(desktop = OpenDesktopA("QuellonDesktop", 0, FALSE, GENERIC_ALL))) {
    if (GetTickCount() - start > timeout) return Emit("timeout desktop"), 1;
    Sleep(2);
  }
  SetThreadDesktop(desktop);
  return WaitRowsHere(start, timeout, minRows, "");
}

// Makes "QuellonDesktop" (opened, or made when it is not there) the thread's desktop.
bool UseOrMakeEmergencyDesktop() {
  HDESK desktop = OpenDesktopA("QuellonDesktop", 0, FALSE, GENERIC_ALL);
  if (!desktop) desktop = CreateDesktopA("QuellonDesktop", nullptr, nullptr, 0, GENERIC_ALL, nullptr);
  return desktop && SetThreadDesktop(desktop);
}

// Starts a program on "QuellonDesktop" with this command line, as QL starts
// resume; the process id, or 0 (and "failed <error>" written) when it did not start.
DWORD StartOnEmergencyDesktop(const char* program, std::string commandLine) {
  char desktop[] = "QuellonDesktop";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.lpDesktop = desktop;
  PROCESS_INFORMATION started{};
  if (!CreateProcessA(program, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
    return Emit("failed " + std::to_string(GetLastError())), 0;
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  return started.dwProcessId;
}

// RESUME.EXE started directly with a list, on "QuellonDesktop", as QL would
// start it: "started <ns>" and what WaitRows says.
int StartDirect(const char* program, const char* list, DWORD timeout, int minRows) {
  const DWORD start = GetTickCount();
  if (!UseOrMakeEmergencyDesktop()) return Emit("failed desktop"), 1;
  const unsigned long long at = UnixNanoseconds();
  if (StartOnEmergencyDesktop(program, std::string("resume.exe ") + list) == 0) return 1;
  return WaitRowsHere(start, timeout, minRows, "started " + std::to_string(at) + " ");
}

// Any window program started directly on "QuellonDesktop" without arguments:
// "started <ns> shown <ns>" once a visible top-level window with this title
// prefix is there (ns since 1970), or "started <ns> timeout".
int StartWindowDirect(const char* program, DWORD timeout, const char* title) {
  const DWORD start = GetTickCount();
  if (!UseOrMakeEmergencyDesktop()) return Emit("failed desktop"), 1;
  const std::string started = "started " + std::to_string(UnixNanoseconds()) + " ";
  if (StartOnEmergencyDesktop(program, std::string("\"") + program + "\"") == 0) return 1;
  while (!FindTopWindow(title, true)) {
    if (GetTickCount() - start > timeout) return Emit(started + "timeout"), 1;
    Sleep(2);
  }
  return Emit(started + "shown " + std::to_string(UnixNanoseconds())), 0;
}

// Starts the program on "QuellonDesktop"; "started <pid>" or "failed <error>".
int StartOnEmergencyDesktopCommand(const char* program) {
  const DWORD pid = StartOnEmergencyDesktop(nullptr, std::string("\"") + program + "\"");
  if (pid == 0) return 1;
  return Emit("started " + std::to_string(pid)), 0;
}

// Handles to every process of these names but `skip`.
std::vector<HANDLE> OpenNamed(DWORD skip, int count, char** images) {
  std::vector<HANDLE> handles;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    if (entry.th32ProcessID == skip) continue;
    for (int i = 0; i < count; ++i) {
      if (lstrcmpiA(entry.szExeFile, images[i]) != 0) continue;
      if (HANDLE process = OpenProcess(PROCESS_SUSPEND_RESUME, FALSE, entry.th32ProcessID))
        handles.push_back(process);
    }
  }
  CloseHandle(snapshot);
  return handles;
}

// Light on the server: the processes are looked up every 200 ms, woken every 2 ms.
[[noreturn]] void KeepAwake(DWORD skip, int count, char** images) {
  using TNtResume = LONG(NTAPI*)(HANDLE);
  auto resume = reinterpret_cast<TNtResume>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtResumeProcess")));
  for (;;) {
    std::vector<HANDLE> handles = OpenNamed(skip, count, images);
    for (int tick = 0; tick < 100; ++tick) {
      for (HANDLE process : handles) resume(process);
      Sleep(2);
    }
    for (HANDLE process : handles) CloseHandle(process);
  }
}

int PriorityOf(const char* image) {
  DWORD processId = 0;
  DWORD priorityClass = 0;
  ForEachProcessNamed(image, PROCESS_QUERY_LIMITED_INFORMATION, [&](HANDLE p) {
    if (processId != 0) return false;
    priorityClass = GetPriorityClass(p);
    processId = GetProcessId(p);
    return true;
  });
  if (processId == 0) return Emit("missing"), 1;
  std::string line = "class " + std::to_string(priorityClass) + " threads";
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  THREADENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID != processId) continue;
    HANDLE thread = OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ThreadID);
    if (!thread) continue;
    line += " " + std::to_string(GetThreadPriority(thread));
    CloseHandle(thread);
  }
  CloseHandle(snapshot);
  return Emit(line), 0;
}

// "exit 0x<8 hex digits>": a whole exit code, of which Wine gives Linux only the low byte.
void EmitExitCode(DWORD code) {
  char text[32];
  std::snprintf(text, sizeof text, "exit 0x%08lX", static_cast<unsigned long>(code));
  Emit(text);
}

int WatchExit(const char* out, const char* image, DWORD ms) {
  Emit("watching");
  WriteOutput(out);
  HANDLE watched = nullptr;
  for (DWORD start = GetTickCount(); !watched && GetTickCount() - start < ms; Sleep(5)) {
    ForEachProcessNamed(image, SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, [&](HANDLE p) {
      if (watched) return false;
      return DuplicateHandle(GetCurrentProcess(), p, GetCurrentProcess(), &watched, 0, FALSE,
                             DUPLICATE_SAME_ACCESS) != 0;
    });
  }
  if (!watched) return Emit("missing"), 1;
  Emit("opened " + std::to_string(GetProcessId(watched)));
  WriteOutput(out);
  WaitForSingleObject(watched, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(watched, &code);
  CloseHandle(watched);
  return EmitExitCode(code), 0;
}

// "module <name>" for each module loaded in the first process of that image
// name, in load order; "missing" when no such process runs.
int ModulesOf(const char* image) {
  DWORD processId = 0;
  ForEachProcessNamed(image, PROCESS_QUERY_LIMITED_INFORMATION, [&](HANDLE p) {
    if (processId == 0) processId = GetProcessId(p);
    return processId != 0;
  });
  if (processId == 0) return Emit("missing"), 1;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, processId);
  if (snapshot == INVALID_HANDLE_VALUE) return Emit("no snapshot " + std::to_string(GetLastError())), 1;
  MODULEENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = Module32First(snapshot, &entry); more; more = Module32Next(snapshot, &entry))
    Emit(std::string("module ") + entry.szModule);
  CloseHandle(snapshot);
  return 0;
}

int TerminateByName(const char* image) {
  const int ended = ForEachProcessNamed(image, PROCESS_TERMINATE | SYNCHRONIZE, [](HANDLE p) {
    return TerminateProcess(p, 9) && WaitForSingleObject(p, 10000) == WAIT_OBJECT_0;
  });
  return Emit("terminated " + std::to_string(ended)), 0;
}

int RunProgram(DWORD ms, int argc, char** argv) {
  std::string commandLine;
  for (int i = 0; i < argc; ++i) commandLine += i ? std::string(" ") + argv[i] : "\"" + std::string(argv[i]) + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &started))
    return Emit("cannot start " + std::to_string(GetLastError())), 1;
  CloseHandle(started.hThread);
  DWORD code = STILL_ACTIVE;
  if (WaitForSingleObject(started.hProcess, ms) == WAIT_OBJECT_0) GetExitCodeProcess(started.hProcess, &code);
  CloseHandle(started.hProcess);
  if (code == STILL_ACTIVE) return Emit("running"), 1;
  return EmitExitCode(code), 0;
}

int Run(int argc, char** argv) {
  const std::string command = argv[1];
  if (command == "run" && argc >= 5) return RunProgram(std::strtoul(argv[3], nullptr, 10), argc - 4, argv + 4);
  if (command == "regget" && argc >= 5) return RegGet(argv[3], argv[4]);
  if (command == "regset" && argc >= 6) return RegSet(argv[3], argv[4], std::strtoul(argv[5], nullptr, 10));
  if (command == "regdel" && argc >= 5) return RegDel(argv[3], argv[4]);
  if (command == "ntresume" && argc >= 4) return NtResumeByName(argv[3]);
  if (command == "ntresume-pid" && argc >= 4)
    return NtCallById("NtResumeProcess", "resumed", std::strtoul(argv[3], nullptr, 10));
  if (command == "ntsuspend-pid" && argc >= 4)
    return NtCallById("NtSuspendProcess", "suspended", std::strtoul(argv[3], nullptr, 10));
  if (command == "memory" && argc >= 4) return MemoryOf(argc - 3, argv + 3);
  if (command == "created" && argc >= 4) return CreatedAt(argv[3]);
  if (command == "wait-rows" && argc >= 5) return WaitRows(std::strtoul(argv[3], nullptr, 10), std::atoi(argv[4]));
  if (command == "start-on-desktop" && argc >= 4) return StartOnEmergencyDesktopCommand(argv[3]);
  if (command == "start-direct" && argc >= 7)
    return StartDirect(argv[3], argv[4], std::strtoul(argv[5], nullptr, 10), std::atoi(argv[6]));
  if (command == "start-window" && argc >= 6)
    return StartWindowDirect(argv[3], std::strtoul(argv[4], nullptr, 10), argv[5]);
  if (command == "keep-awake" && argc >= 5) KeepAwake(std::strtoul(argv[3], nullptr, 10), argc - 4, argv + 4);
  if (command == "terminate" && argc >= 4) return TerminateByName(argv[3]);
  if (command == "priority" && argc >= 4) return PriorityOf(argv[3]);
  if (command == "modules" && argc >= 4) return ModulesOf(argv[3]);
  if (command == "watch-exit" && argc >= 5) return WatchExit(argv[2], argv[3], std::strtoul(argv[4], nullptr, 10));
  UseEmergencyDesktop();
  if (command == "wait-window" && argc >= 4)
    return WaitWindow(std::strtoul(argv[3], nullptr, 10), FormTitlePrefix, false);
  if (command == "wait-gone" && argc >= 4)
    return WaitWindow(std::strtoul(argv[3], nullptr, 10), FormTitlePrefix, true);
  if (command == "find-window" && argc >= 5)
    return WaitWindow(std::strtoul(argv[3], nullptr, 10), argv[4], false);
  if (command == "process-tab" && argc >= 6)
    return ShowProcessTab(std::strtoul(argv[3], nullptr, 10), argv[4], std::atoi(argv[5]));
  if (command == "rows") return Rows();
  if (command == "edits") return Edits();
  if (command == "phases") return Phases();
  if (command == "item-rect" && argc >= 4) return ItemRect(std::atoi(argv[3]));
  if (command == "select") return Select(argc - 3, argv + 3);
  if (command == "click" && argc >= 4) return Click(argv[3]);
  if (command == "focus") return Focus();
  if (command == "dpi") return Dpi();
  if (command == "sizes") return Sizes();
  if (command == "hotkey") return HotkeyTest();
  if (command == "end-session" && argc >= 4) return EndSession(argv[3]);
  if (command == "end-resume-session") return EndResumeSession();
  return Emit("unknown command"), 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  // Measures in the window's own pixels: a probe unaware of DPI would be shown
  // every window of a DPI-aware program scaled back to 96 dpi.
  SetProcessDPIAware();
  const int code = Run(argc, argv);
  WriteOutput(argv[2]);
  return code;
}
