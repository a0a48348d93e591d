#pragma once
// Forms: top-level windows that own their controls. Close asks OnClose what to
// do; closing the application's main form ends the application's run loop.
// A form holds the scale of its monitor's DPI, which every control inside reads
// to turn its design units into pixels, and lays itself out again when
// Windows moves it to another DPI (WM_DPICHANGED).

#include <functional>
#include <string>

#include "ui/controls/win_control.h"

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsToolWindow };
enum TWindowState { wsNormal, wsMaximized };
enum TFormStyle { fsNormal, fsStayOnTop };
enum TPosition { poDesigned, poScreenCenter };
// What Close does after OnClose: nothing (the close is refused) or hide the form.
enum TCloseAction { caNone, caHide };

using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;
// The session is ending (logging off, restarting, shutting down): `ending` is
// false when the end was cancelled after all.
using TEndSessionEvent = std::function<void(TObject* sender, bool ending)>;

// The form resource's window settings.
struct TFormArgs {
  std::string name{};
  std::string caption{};
  TBounds
      bounds{};  // left and top on the screen (pixels); width and height of the client area (design units)
  TFormBorderStyle borderStyle = bsSizeable;
  bool systemMenu = true;  // the border icons; false: none
  TWindowState windowState = wsNormal;
  TFormStyle formStyle = fsNormal;
  TPosition position = poDesigned;
  int borderWidth = 0;
  TColor color = clBtnFace;
  TFontSpec font{};
};

class TCustomForm : public TWinControl {
 public:
  // Creates the (hidden) window; controls follow, then TApplication::CreateForm
  // or the creator calls DoCreate.
  TCustomForm(TComponent* owner, const TFormArgs& args);
  ~TCustomForm() override;

  QUELLON_CLASS_INFO(TCustomForm, TWinControl)

  // Shows the form (centred first under poScreenCenter, maximised under wsMaximized)
  // and activates it.
  void Show();
  void Hide() { SetVisible(false); }
  void SetVisible(bool visible) override;
  // Close request: OnClose decides (caHide by default); the main form's close
  // also terminates the application (and is not hidden by Close itself).
  void Close();
  // True from a Close that was not refused until the form is shown again.
  bool Closed() const { return closed_; }

  TFormStyle FormStyle() const { return formStyle_; }
  void SetFormStyle(TFormStyle style);
  TWindowState WindowState() const { return windowState_; }
  void SetWindowState(TWindowState state);
  void BringToFront() override;
  // True while the form is the active window.
  bool Active() const;

  // The scale of the DPI of the form's monitor, read by every control of the form.
  const TDpiScale& Scale() const override { return scale_; }

  void SetClientWidth(int width) { SetClientSize(width, ClientHeight()); }
  void SetClientHeight(int height) { SetClientSize(ClientWidth(), height); }

  // Raises OnCreate once; the application's CreateForm calls it after construction.
  void DoCreate();
  // Raises OnDestroy once, while the derived form still exists.
  void BeforeDestruction() override;

  TNotifyEvent OnCreate;
  TNotifyEvent OnActivate;
  TCloseEvent OnClose;
  TNotifyEvent OnDestroy;
  // The system's colours or a system setting (such as high contrast) changed.
  TNotifyEvent OnSystemColorsChange;
  // The form and its controls have been laid out at a new DPI (Scale()).
  TNotifyEvent OnScaleChange;
  // A form never holds the end of a session up (it answers the query with
  // yes); this is told whether the session really ends. Once it has returned
  // with `ending` true, Windows may end the process at any moment.
  TEndSessionEvent OnEndSession;

 protected:
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void RestoreFocus();
  // Lays the form out at `dpi`; `suggested`: the window rectangle Windows proposes for it.
  void ApplyDpi(int dpi, const RECT* suggested);

  TDpiScale scale_;
  HWND lastFocus_ = nullptr;
  TFormStyle formStyle_ = fsNormal;
  TWindowState windowState_ = wsNormal;
  TPosition position_ = poDesigned;
  bool created_ = false;
  bool destroyed_ = false;
  bool closed_ = false;
};

class TForm : public TCustomForm {
 public:
  using TCustomForm::TCustomForm;
  QUELLON_CLASS_INFO(TForm, TCustomForm)
};
