/*
 * Ties a control object to a Win32 window and keeps bounds, layout, painting and focus in step
 * between the two. Messages enter through OwnClassProc or SubclassProc, pass GuardedDispatch and
 * Dispatch, and reach WndProc; what it leaves goes to DefaultHandler. Size changes come back as
 * WM_WINDOWPOSCHANGED, which stores the new bounds and runs Realign over controls_. The aligning_
 * flag keeps Realign from running inside itself or in the middle of a rescale. handle_ is null
 * before CreateHandle and after the window is gone, so the window calls depend on it.
 */
#include "ui/controls/win_control.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "base/utf8_text.h"
#include "base/fault_point.h"
#include "ui/application.h"
#include "ui/controls/window_creation_error.h"
#include "ui/screen.h"

namespace {

constexpr wchar_t kOwnClassName[] = L"QuellonWindow";
constexpr UINT_PTR kSubclassId = 0x51454C;  // any fixed value: one subclass per window

ATOM OwnClassAtom(WNDPROC procedure) {
  // The static is initialised once: the first call registers the class with its procedure, and
  // later calls return the same atom and ignore their argument.
  static const ATOM atom = [procedure] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kOwnClassName;
    return RegisterClassExW(&windowClass);
  }();
  return atom;
}

// Each child window takes the next number as its control id; top-level windows leave the counter
// alone.
int nextControlId = 100;

// GetWindowSubclass is exported by ordinal only on some systems, and the x86_64
// import library lacks it: bind it once at run time.
BOOL FindSubclassData(HWND window, SUBCLASSPROC procedure, UINT_PTR id, DWORD_PTR* refData) {
  using GetWindowSubclassFn = BOOL(WINAPI*)(HWND, SUBCLASSPROC, UINT_PTR, DWORD_PTR*);
  // If the lookup fails the pointer stays null and the function returns FALSE, so FromHandle then
  // finds no object for a system control.
  static const auto getWindowSubclass = reinterpret_cast<GetWindowSubclassFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"comctl32.dll"), MAKEINTRESOURCEA(411))));
  return getWindowSubclass && getWindowSubclass(window, procedure, id, refData);
}

}  // namespace

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
  // One DestroyWindow takes the child windows along; then the child controls go
  // (their owners are told by ~TComponent), with no window left to lay out.
  DestroyHandle();
  while (!controls_.empty()) controls_.back()->Free();
}

// The layer's own class receives `this` as the creation parameter and is bound during WM_NCCREATE.
// A system class is created first and subclassed afterwards, so messages sent during its creation
// do not reach WndProc.
void TWinControl::CreateHandle(const TCreateParams& params) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  DWORD style = params.style;
  HMENU id = nullptr;
  if (style & WS_CHILD) {
    style |= WS_CLIPSIBLINGS;
    id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(nextControlId++));
  }
  const TBounds& b = params.bounds;
  // Set before the window is created, because messages arrive inside CreateWindowExW and
  // DefaultHandler picks its path by this flag.
  ownClass_ = params.className == nullptr;
  // The throw comes before any window exists, so there is nothing to undo.
  if (FaultAt("create-window")) throw EWindowCreationError(ERROR_NOT_ENOUGH_MEMORY);
  if (ownClass_) {
    OwnClassAtom(&OwnClassProc);
    HWND created =
        CreateWindowExW(params.exStyle, kOwnClassName, L"", style, b.left, b.top, b.width, b.height,
                        params.parent, id, instance, this);  // WM_NCCREATE stores `this` and the handle
    if (!created) {
      // Read at once, before another API call can replace the thread's last error.
      const DWORD error = GetLastError();
      handle_ = nullptr;  // WM_NCCREATE may have stored it before the creation failed
      throw EWindowCreationError(error);
    }
  } else {
    handle_ = CreateWindowExW(params.exStyle, params.className, L"", style, b.left, b.top, b.width, b.height,
                              params.parent, id, instance, nullptr);
    if (!handle_) throw EWindowCreationError(GetLastError());
    SetWindowSubclass(handle_, &SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
  }
  // A system control was not yet subclassed while it was created, so its bounds are recorded here
  // and not from a message.
  StoreBounds(b);
  // A font chosen before the window existed is applied now.
  if (handle_ && fontHandle_)
    SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(fontHandle_.Get()), FALSE);
}

// Clears handle_ and unbinds the object before DestroyWindow, so the cleanup in Dispatch does not
// run for this window. A second call finds handle_ null and returns.
void TWinControl::DestroyHandle() {
  if (!handle_) return;
  HWND window = std::exchange(handle_, nullptr);
  // No message of the destruction reaches this object any more.
  if (ownClass_)
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  else
    RemoveWindowSubclass(window, &SubclassProc, kSubclassId);
  // Child windows go here too. Their objects are still bound, so each one clears its own handle_
  // when its WM_NCDESTROY reaches Dispatch.
  DestroyWindow(window);
}

// Own-class windows carry the object pointer in GWLP_USERDATA, system controls carry it as
// reference data under SubclassProc and kSubclassId. The result is also null for a window that has
// already been unbound.
TWinControl* TWinControl::FromHandle(HWND window) {
  if (!window) return nullptr;
  if (GetClassLongPtrW(window, GCW_ATOM) == OwnClassAtom(&OwnClassProc)) {
    // Class atoms are shared between processes: the pointer is only ours in our process.
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != GetCurrentProcessId()) return nullptr;
    return reinterpret_cast<TWinControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  }
  DWORD_PTR refData = 0;
  if (FindSubclassData(window, &SubclassProc, kSubclassId, &refData))
    return reinterpret_cast<TWinControl*>(refData);
  return nullptr;
}

// GWLP_USERDATA is zero until WM_NCCREATE, so earlier messages such as WM_GETMINMAXINFO get the
// default handling, as do those that arrive after the unbinding.
LRESULT CALLBACK TWinControl::OwnClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<TWinControl*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    // CreateWindowExW has not returned yet, but the handlers of this and the following creation
    // messages already need handle_.
    self->handle_ = window;
  }
  auto* self = reinterpret_cast<TWinControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  return self->GuardedDispatch(message, wParam, lParam);
}

LRESULT CALLBACK TWinControl::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                           DWORD_PTR refData) {
  auto* self = reinterpret_cast<TWinControl*>(refData);
  // Once DestroyHandle has cleared handle_, a message that still carries the old pointer goes
  // straight down the subclass chain.
  if (!self || self->handle_ != window) return DefSubclassProc(window, message, wParam, lParam);
  return self->GuardedDispatch(message, wParam, lParam);
}

// No exception may unwind through user32's frames: the application keeps it and
// raises it again in its own loop. The message counts as handled (0), which also
// fails a window creation whose WM_NCCREATE faulted.
LRESULT TWinControl::GuardedDispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  try {
    return Dispatch(message, wParam, lParam);
  } catch (...) {
    if (Application) Application->HandleException(std::current_exception());
    return 0;
  }
}

// Takes WM_NCDESTROY, the last message of a window, before WndProc, so overrides of WndProc do not
// see it.
LRESULT TWinControl::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCDESTROY) {
    // The window goes without DestroyHandle (e.g. with a parent window of other code).
    HWND window = handle_;
    // DefaultHandler uses handle_, so it has to run before the unbinding and the clearing below.
    LRESULT result = DefaultHandler(message, wParam, lParam);
    if (ownClass_)
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    else
      RemoveWindowSubclass(window, &SubclassProc, kSubclassId);
    handle_ = nullptr;
    return result;
  }
  return WndProc(message, wParam, lParam);
}

// For a system control the rest of the subclass chain ends in the control's own procedure, which
// gives it its normal behaviour.
LRESULT TWinControl::DefaultHandler(UINT message, WPARAM wParam, LPARAM lParam) {
  if (ownClass_) return DefWindowProcW(handle_, message, wParam, lParam);
  return DefSubclassProc(handle_, message, wParam, lParam);
}

// Works in two stages. The first switch serves both kinds of window; a message that breaks out of
// it goes to the default handling for a system control, while an own-class window goes on to the
// second switch for its background, painting and frame.
LRESULT TWinControl::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      // lParam is the sending control's window; it is null for menus and accelerators, and
      // FromHandle then returns null. The test against `this` keeps a message from being reflected
      // to the window that is handling it.
      if (TWinControl* child = FromHandle(reinterpret_cast<HWND>(lParam)); child && child != this)
        if (child->OnReflectedCommand(HIWORD(wParam))) return 0;
      break;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      if (TWinControl* child = FromHandle(header->hwndFrom); child && child != this) {
        LRESULT result = 0;
        if (child->OnReflectedNotify(header, result)) return result;
      }
      break;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
      if (TWinControl* child = FromHandle(reinterpret_cast<HWND>(lParam)); child && child != this)
        if (HBRUSH brush = child->CtlColor(reinterpret_cast<HDC>(wParam)))
          return reinterpret_cast<LRESULT>(brush);
      break;
    case WM_SETFOCUS: {
      // The control takes the focus first, so a handler may pass it on.
      LRESULT result = DefaultHandler(message, wParam, lParam);
      if (OnEnter) OnEnter(this);
      return result;
    }
    case WM_SETCURSOR:
      if (Screen && Screen->Cursor() == crHourGlass) {
        ::SetCursor(LoadCursorA(nullptr, IDC_WAIT));
        // TRUE ends the cursor handling, so the class cursor does not replace the wait cursor.
        return TRUE;
      }
      break;
    case WM_WINDOWPOSCHANGED: {
      // For an own-class window DefWindowProcW sends WM_SIZE and WM_MOVE from here, so those are
      // done before the bounds are stored.
      LRESULT result = DefaultHandler(message, wParam, lParam);
      auto* position = reinterpret_cast<WINDOWPOS*>(lParam);
      // The flags name what did not change. A pure move updates the bounds but needs no layout,
      // since children are placed relative to the client area.
      if (!(position->flags & SWP_NOMOVE) || !(position->flags & SWP_NOSIZE)) SyncBoundsFromWindow();
      if (!(position->flags & SWP_NOSIZE)) Realign();
      return result;
    }
    default:
      break;
  }
  if (!ownClass_) return DefaultHandler(message, wParam, lParam);
  switch (message) {
    case WM_ERASEBKGND: {
      RECT client;
      GetClientRect(handle_, &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, brush_.Get());
      // A nonzero answer tells Windows that the background is already erased.
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // BeginPaint validates the update region; without it WM_PAINT would keep coming.
      HDC dc = BeginPaint(handle_, &paint);
      PaintWindow(dc, paint.rcPaint);
      EndPaint(handle_, &paint);
      return 0;
    }
    case WM_NCCALCSIZE: {
      LRESULT result = DefaultHandler(message, wParam, lParam);
      // wParam tells what lParam points to: a full NCCALCSIZE_PARAMS or a single RECT. After the
      // default handling either one holds the client area.
      RECT* area =
          wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
      // Each side moves in by the border: with 4 pixels, an area 200 wide becomes 192.
      if (borderIsFrame_) InflateRect(area, -BorderPixels(), -BorderPixels());
      // A window smaller than its frame gives an empty area, not a negative one: 0 to 6 with a
      // border of 4 becomes 4 to 2, and then 4 to 4.
      if (area->right < area->left) area->right = area->left;
      if (area->bottom < area->top) area->bottom = area->top;
      return result;
    }
    case WM_NCPAINT: {
      LRESULT result = DefaultHandler(message, wParam, lParam);
      PaintBorder();
      return result;
    }
    default:
      return DefaultHandler(message, wParam, lParam);
  }
}

bool TWinControl::OnReflectedCommand(WORD) { return false; }

bool TWinControl::OnReflectedNotify(NMHDR*, LRESULT&) { return false; }

HBRUSH TWinControl::CtlColor(HDC) { return nullptr; }

// Draws the visible graphic children in controls_ order, so later ones cover earlier ones.
// Windowed children paint themselves, and WM_ERASEBKGND fills the background.
void TWinControl::PaintWindow(HDC dc, const RECT& area) {
  for (TControl* control : controls_) {
    auto* graphic = dynamic_cast<TGraphicControl*>(control);
    if (!graphic || !graphic->Visible()) continue;
    RECT bounds{graphic->Left(), graphic->Top(), graphic->Left() + graphic->Width(),
                graphic->Top() + graphic->Height()};
    RECT overlap;
    if (!IntersectRect(&overlap, &bounds, &area)) continue;
    // Saving and restoring keeps one child's clipping and selected objects from reaching the next.
    // The origin is not moved, so Paint draws in this window's client coordinates.
    int saved = SaveDC(dc);
    IntersectClipRect(dc, bounds.left, bounds.top, bounds.right, bounds.bottom);
    graphic->Paint(dc);
    RestoreDC(dc, saved);
  }
}

void TWinControl::PaintBorder() {
  const int border = BorderPixels();
  if (!borderIsFrame_ || border <= 0 || !handle_) return;
  RECT window;
  GetWindowRect(handle_, &window);
  RECT client;
  GetClientRect(handle_, &client);
  // Converts the client area to screen and then to window coordinates, which GetWindowDC uses.
  // With the window at 100,100 and the client area at 108,130 the result starts at 8,30, and a
  // border of 4 makes the frame start at 4,26.
  MapWindowPoints(handle_, nullptr, reinterpret_cast<POINT*>(&client), 2);
  OffsetRect(&client, -window.left, -window.top);
  RECT frame = client;
  InflateRect(&frame, border, border);
  HDC dc = GetWindowDC(handle_);
  // Cuts the client area out, so the fill touches only the ring around it.
  ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
  FillRect(dc, &frame, brush_.Get());
  ReleaseDC(handle_, dc);
}

void TWinControl::FontChanged() {
  fontHandle_ = CreateFontFromSpec(Font(), Scale());
  // Without a window the font waits in fontHandle_ until CreateHandle sends it.
  if (handle_) SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(fontHandle_.Get()), TRUE);
}

// A system colour is resolved here, so the brush keeps the value it had at this call.
void TWinControl::ColorChanged() { brush_.Reset(CreateSolidBrush(ColorToRGB(Color()))); }

void TWinControl::InsertControl(TControl* control) {
  controls_.push_back(control);
  control->parent_ = this;
  // The margins are measured before any layout, and Realign uses them for right and bottom
  // anchors. In a client area 300 wide, a child at 200 with width 80 gets a right margin of 20.
  control->rightMargin_ = ClientWidth() - (control->Left() + control->Width());
  control->bottomMargin_ = ClientHeight() - (control->Top() + control->Height());
  if (auto* windowed = dynamic_cast<TWinControl*>(control); windowed && windowed->handle_) {
    if (GetParent(windowed->handle_) != handle_) ::SetParent(windowed->handle_, handle_);
    // The new child stands last in controls_, so its window becomes the last in tab order.
    ApplyZOrder();
  }
  Realign();
  Invalidate();
}

// Only unlinks the control; the object and its window are not destroyed here.
void TWinControl::RemoveControl(TControl* control) {
  std::erase(controls_, control);
  control->parent_ = nullptr;
  if (!Destroying()) {
    Realign();
    Invalidate();
  }
}

// The windows' z-order follows the children's order, which makes it the tab order.
void TWinControl::ApplyZOrder() {
  // The first window goes to the top and each later one directly behind its predecessor.
  HWND previous = HWND_TOP;
  for (TControl* control : controls_) {
    auto* windowed = dynamic_cast<TWinControl*>(control);
    if (!windowed || !windowed->handle_) continue;
    SetWindowPos(windowed->handle_, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    previous = windowed->handle_;
  }
}

int TWinControl::TabOrder() const {
  if (!Parent()) return -1;
  int order = 0;
  for (TControl* control : Parent()->controls_) {
    if (control == this) return order;
    // Graphic siblings share the list but do not count: in graphic, A, graphic, B the order of B
    // is 1.
    if (dynamic_cast<TWinControl*>(control)) ++order;
  }
  return -1;
}

void TWinControl::SetTabOrder(int order) {
  TWinControl* parent = Parent();
  if (!parent || order < 0) return;
  auto& siblings = parent->controls_;
  // Taken out first, so the count below covers only the other siblings.
  std::erase(siblings, static_cast<TControl*>(this));
  auto place = siblings.begin();
  for (int seen = 0; place != siblings.end(); ++place) {
    if (!dynamic_cast<TWinControl*>(*place)) continue;
    // Stops at the windowed sibling now holding the wanted place. Moving A to 1 in A, B, C leaves
    // B, C and inserts before C, giving B, A, C. An order beyond the last sibling puts the control
    // at the end.
    if (seen++ == order) break;
  }
  siblings.insert(place, this);
  parent->ApplyZOrder();
}

bool TWinControl::TabStop() const {
  return handle_ && (GetWindowLongPtrW(handle_, GWL_STYLE) & WS_TABSTOP) != 0;
}

// The window style is the only store for this setting, so a call without a window has no effect.
void TWinControl::SetTabStop(bool tabStop) {
  if (!handle_) return;
  LONG_PTR style = GetWindowLongPtrW(handle_, GWL_STYLE);
  style = tabStop ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
  SetWindowLongPtrW(handle_, GWL_STYLE, style);
}

void TWinControl::SetBorderWidth(int width) {
  borderWidth_ = width;
  FrameChanged();
}

int TWinControl::BorderPixels() const { return Scale().Pixels(borderWidth_); }

void TWinControl::FrameChanged() {
  // SWP_FRAMECHANGED makes Windows send WM_NCCALCSIZE although size and position stay. A border
  // inside the client area does not show up there, so Realign follows.
  if (handle_)
    SetWindowPos(handle_, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  Realign();
}

void TWinControl::ChangeScale(int fromDpi) {
  // The window takes its new size before its children are rescaled: no
  // re-layout may run in between, with the children still at the old DPI.
  aligning_ = true;
  TControl::ChangeScale(fromDpi);
  aligning_ = false;
  if (!borderIsFrame_) FrameChanged();
  RescaleChildren(fromDpi);
}

// Layout is held back until the children have the new scale, and then runs once.
void TWinControl::RescaleChildren(int fromDpi) {
  aligning_ = true;
  // Walks a copy, so the loop stays valid if a child's rescaling changes controls_.
  for (TControl* control : std::vector<TControl*>(controls_)) control->ChangeScale(fromDpi);
  aligning_ = false;
  Realign();
  Invalidate();
}

int TWinControl::ClientWidth() const {
  RECT client{};
  if (handle_) GetClientRect(handle_, &client);
  // The client rectangle starts at 0,0, so its right edge is the width; without a window it is 0.
  return client.right;
}

int TWinControl::ClientHeight() const {
  RECT client{};
  if (handle_) GetClientRect(handle_, &client);
  return client.bottom;
}

void TWinControl::SetClientSize(int width, int height) {
  if (!handle_) return;
  RECT window;
  RECT client;
  GetWindowRect(handle_, &window);
  GetClientRect(handle_, &client);
  // The frame is the outer size less the client size: 216 outside and 200 inside make 16, so a
  // request for 300 sets the window to 316.
  int frameWidth = (window.right - window.left) - client.right;
  int frameHeight = (window.bottom - window.top) - client.bottom;
  SetBounds(Left(), Top(), width + frameWidth, height + frameHeight);
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
  TControl::SetBounds(left, top, width, height);
  // The WM_WINDOWPOSCHANGED that follows stores the size the window really took, which Windows may
  // have limited.
  if (handle_) SetWindowPos(handle_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWinControl::SyncBoundsFromWindow() {
  RECT window;
  GetWindowRect(handle_, &window);
  // GetParent can also return the owner of a top-level window, hence the WS_CHILD test: only child
  // windows are converted to the parent's client coordinates.
  if (HWND parent = GetParent(handle_); parent && (GetWindowLongPtrW(handle_, GWL_STYLE) & WS_CHILD))
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&window), 2);
  StoreBounds({window.left, window.top, window.right - window.left, window.bottom - window.top});
}

// Aligned children cut slices off `rest`, in the order top, bottom, left, right, and alClient
// takes what remains. With no border and a client area of 300 by 200, a top child 30 high and a
// left child 50 wide leave 250 by 170 at 50,30.
void TWinControl::Realign() {
  if (!handle_ || aligning_) return;
  aligning_ = true;
  RECT rest{0, 0, ClientWidth(), ClientHeight()};
  if (!borderIsFrame_) InflateRect(&rest, -BorderPixels(), -BorderPixels());
  for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
    for (TControl* c : std::vector<TControl*>(controls_)) {
      if (!c->Visible() || c->Align() != align) continue;
      int width = rest.right - rest.left;
      int height = rest.bottom - rest.top;
      switch (align) {
        case alTop:
          c->SetBounds(rest.left, rest.top, width, c->Height());
          // Height is read again after SetBounds, so the rest shrinks by what the control really
          // took.
          rest.top += c->Height();
          break;
        case alBottom:
          c->SetBounds(rest.left, rest.bottom - c->Height(), width, c->Height());
          rest.bottom -= c->Height();
          break;
        case alLeft:
          c->SetBounds(rest.left, rest.top, c->Width(), height);
          rest.left += c->Width();
          break;
        case alRight:
          c->SetBounds(rest.right - c->Width(), rest.top, c->Width(), height);
          rest.right -= c->Width();
          break;
        default:
          // The slices can exceed the space: 100 pixels with 70 taken at the top and 50 at the
          // bottom leave -20, which is passed as 0.
          c->SetBounds(rest.left, rest.top, std::max(width, 0), std::max(height, 0));
          break;
      }
    }
  }
  for (TControl* c : controls_) {
    if (c->Align() != alNone) continue;
    TBounds b = c->Bounds();
    int right = c->rightMargin_;
    int bottom = c->bottomMargin_;
    // Both side anchors stretch the child, the right one alone moves it. With left 200, width 80
    // and margin 20, a client area grown to 400 gives width 180 or left 300.
    if (c->Anchors() & akRight) {
      if (c->Anchors() & akLeft)
        b.width = ClientWidth() - right - b.left;
      else
        b.left = ClientWidth() - right - b.width;
    }
    if (c->Anchors() & akBottom) {
      if (c->Anchors() & akTop)
        b.height = ClientHeight() - bottom - b.top;
      else
        b.top = ClientHeight() - bottom - b.height;
    }
    const TBounds& now = c->Bounds();
    // Children already in place are left alone, which avoids needless window moves.
    if (b.left != now.left || b.top != now.top || b.width != now.width || b.height != now.height)
      c->SetBounds(b.left, b.top, b.width, b.height);
  }
  aligning_ = false;
}

void TWinControl::SetVisible(bool visible) {
  TControl::SetVisible(visible);
  // SW_SHOWNA shows the window without activating it.
  if (handle_) ShowWindow(handle_, visible ? SW_SHOWNA : SW_HIDE);
}

void TWinControl::SetEnabled(bool enabled) {
  TControl::SetEnabled(enabled);
  if (handle_) EnableWindow(handle_, enabled);
}

void TWinControl::SetText(const std::string& text) {
  TControl::SetText(text);
  if (handle_) SetWindowTextW(handle_, WidenUtf8(text).c_str());
}

void TWinControl::Invalidate() {
  // Only marks the client area; painting waits for the next WM_PAINT, which Update can bring
  // forward.
  if (handle_) InvalidateRect(handle_, nullptr, TRUE);
}

void TWinControl::Update() {
  if (handle_) UpdateWindow(handle_);
}

// Changes the window order but not controls_, so TabOrder stays the same and the next ApplyZOrder
// puts the list's order back.
void TWinControl::BringToFront() {
  if (handle_) SetWindowPos(handle_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TWinControl::SendToBack() {
  if (handle_) SetWindowPos(handle_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TWinControl::SetFocus() {
  if (handle_) ::SetFocus(handle_);
}

// True only for this very window; focus in a child window does not count.
bool TWinControl::Focused() const { return handle_ && GetFocus() == handle_; }
