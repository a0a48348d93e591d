/*
 * Carries a top-level window through hidden creation, showing, activation, rescaling, closing and
 * teardown. WndProc turns window messages into events and into calls of Close, ApplyDpi and
 * RestoreFocus, and leaves the rest to TWinControl. The children read scale_ through their
 * parents, so it changes before anything is measured again. Close does not destroy the form: it
 * hides it or, for the main form, ends the run loop.
 */
#include "ui/controls/form.h"

#include "base/window_dpi.h"
#include "ui/application.h"
#include "ui/controls/image_list.h"
#include "ui/screen.h"

namespace {

DWORD StyleFor(const TFormArgs& args) {
  // Without WS_VISIBLE the window starts hidden. WS_CLIPCHILDREN keeps the form's own painting off
  // its child windows.
  DWORD style = WS_CLIPCHILDREN;
  switch (args.borderStyle) {
    case bsNone:
      style |= WS_POPUP;
      break;
    case bsToolWindow:
    case bsSingle:
      style |= WS_POPUP | WS_CAPTION;
      break;
    case bsSizeable:
      // WS_OVERLAPPEDWINDOW includes the system menu; it is taken out so that args.systemMenu
      // alone decides.
      style |= WS_OVERLAPPEDWINDOW & ~WS_SYSMENU;
      break;
  }
  if (args.systemMenu) style |= WS_SYSMENU;
  return style;
}

DWORD ExStyleFor(const TFormArgs& args) {
  DWORD exStyle = WS_EX_CONTROLPARENT;
  if (args.borderStyle == bsToolWindow) exStyle |= WS_EX_TOOLWINDOW;
  if (args.formStyle == fsStayOnTop) exStyle |= WS_EX_TOPMOST;
  return exStyle;
}

BOOL CALLBACK PassSysColorChange(HWND child, LPARAM) {
  // EnumChildWindows also visits nested children, and it would stop at the first FALSE.
  SendMessageW(child, WM_SYSCOLORCHANGE, 0, 0);
  return TRUE;
}

}  // namespace

TCustomForm::TCustomForm(TComponent* owner, const TFormArgs& args)
    : TWinControl(owner),
      formStyle_(args.formStyle),
      windowState_(args.windowState),
      position_(args.position) {
  SetName(args.name);
  // No window exists yet, so this only clears the flag, which starts as true.
  SetVisible(false);
  SetFont(args.font);
  SetColor(args.color);
  SetBorderAsFrame();
  SetBorderWidth(args.borderWidth);
  DWORD style = StyleFor(args);
  DWORD exStyle = ExStyleFor(args);
  // The border lies inside the client area: a width of 300 with a border of 5 asks for 310.
  // AdjustWindowRectEx then adds the frame and moves left and top below zero, hence the
  // differences taken below.
  RECT frame{0, 0, args.bounds.width + 2 * args.borderWidth, args.bounds.height + 2 * args.borderWidth};
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  CreateHandle(
      {.style = style,
       .exStyle = exStyle,
       .bounds = {args.bounds.left, args.bounds.top, frame.right - frame.left, frame.bottom - frame.top}});
  SetText(args.caption);
  // The window exists on its monitor now: its client area takes the designed size at that DPI.
  scale_ = TDpiScale(DpiOfWindow(Handle()));
  // At 96 dpi the window already has its designed size; at 144 a client width of 300 becomes 450.
  if (scale_.Dpi() != kDesignDpi) {
    FrameChanged();
    FontChanged();
    SetClientSize(scale_.Pixels(args.bounds.width), scale_.Pixels(args.bounds.height));
  }
}

void TCustomForm::ApplyDpi(int dpi, const RECT* suggested) {
  // Kept because scale_ is replaced next, while RescaleChildren still needs the DPI the current
  // pixel sizes were made for.
  const int fromDpi = scale_.Dpi();
  scale_ = TDpiScale(dpi);
  if (scale_.Dpi() == fromDpi) return;
  // The pictures first: the lists that show them measure their rows by them.
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* images = dynamic_cast<TImageList*>(Components(i))) images->ChangeScale(scale_);
  FontChanged();
  FrameChanged();
  if (suggested)
    SetBounds(suggested->left, suggested->top, suggested->right - suggested->left,
              suggested->bottom - suggested->top);
  RescaleChildren(fromDpi);
  if (OnScaleChange) OnScaleChange(this);
}

TCustomForm::~TCustomForm() {
  // The window tree goes in one call; then the owned components, while the
  // form's own state still exists.
  DestroyHandle();
  DestroyComponents();
}

void TCustomForm::DoCreate() {
  if (created_) return;
  // Set before the event, so a handler that leads back here does not raise it twice.
  created_ = true;
  if (OnCreate) OnCreate(this);
}

void TCustomForm::BeforeDestruction() {
  if (destroyed_) return;
  destroyed_ = true;
  if (OnDestroy) OnDestroy(this);
}

void TCustomForm::Show() {
  // Centres again on each Show, even after the user moved the form: on a 1920 wide screen a form
  // of 800 gets left 560.
  if (position_ == poScreenCenter && Screen)
    SetBounds((Screen->Width() - Width()) / 2, (Screen->Height() - Height()) / 2, Width(), Height());
  SetVisible(true);
  BringToFront();
}

void TCustomForm::SetVisible(bool visible) {
  if (visible) closed_ = false;
  TControl::SetVisible(visible);
  if (!Handle()) return;
  if (!visible)
    ShowWindow(Handle(), SW_HIDE);
  else
    ShowWindow(Handle(), windowState_ == wsMaximized ? SW_SHOWMAXIMIZED : SW_SHOW);
}

void TCustomForm::Close() {
  TCloseAction action = caHide;
  if (OnClose) OnClose(this, action);
  if (action == caNone) return;
  // Survives the Hide below, since SetVisible clears it only when showing.
  closed_ = true;
  if (Application && Application->MainForm() == this)
    Application->Terminate();
  else
    Hide();
}

void TCustomForm::SetFormStyle(TFormStyle style) {
  formStyle_ = style;
  if (Handle())
    SetWindowPos(Handle(), style == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TCustomForm::SetWindowState(TWindowState state) {
  windowState_ = state;
  // ShowWindow would reveal a hidden form, so then the state is only stored and SetVisible applies
  // it later.
  if (Handle() && Visible()) ShowWindow(Handle(), state == wsMaximized ? SW_MAXIMIZE : SW_RESTORE);
}

void TCustomForm::BringToFront() {
  // SWP_NOACTIVATE is left out on purpose of activation: Show relies on this call to make the form
  // active.
  if (Handle()) SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// The keyboard focus goes back to the control that had it, else to the first
// control in tab order (not to the form itself, where keys would do nothing).
void TCustomForm::RestoreFocus() {
  if (!Handle() || IsIconic(Handle())) return;
  HWND focus = GetFocus();
  if (focus && IsChild(Handle(), focus)) return;
  // The remembered window may be gone, or its handle reused elsewhere, so it must still exist and
  // still lie inside this form.
  HWND target = lastFocus_ && IsWindow(lastFocus_) && IsChild(Handle(), lastFocus_)
                    ? lastFocus_
                    : GetNextDlgTabItem(Handle(), nullptr, FALSE);
  ::SetFocus(target ? target : Handle());
}

// GetActiveWindow answers for the calling thread, so ask on the form's own thread.
bool TCustomForm::Active() const { return Handle() && GetActiveWindow() == Handle(); }

LRESULT TCustomForm::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      Close();
      // The default handling would destroy the window, even when OnClose refused.
      return 0;
    case WM_DPICHANGED:
      ApplyDpi(HIWORD(wParam), reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
      // Common controls hear of new system colours only from their top-level window.
      if (message == WM_SYSCOLORCHANGE) EnumChildWindows(Handle(), &PassSysColorChange, 0);
      if (OnSystemColorsChange) OnSystemColorsChange(this);
      break;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      if (OnEndSession) OnEndSession(this, wParam != FALSE);
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        // Only a focus inside the form is remembered; otherwise the earlier one stays.
        if (HWND focus = GetFocus(); focus && IsChild(Handle(), focus)) lastFocus_ = focus;
        break;
      }
      if (OnActivate) OnActivate(this);
      RestoreFocus();
      // Not passed on, because the default handling of WM_ACTIVATE would move the focus to the
      // form itself and undo RestoreFocus.
      return 0;
    default:
      break;
  }
  return TWinControl::WndProc(message, wParam, lParam);
}
