#pragma once
// TWinControl: a control with a window of its own. One window procedure serves
// every such window and finds the object from the HWND (GWLP_USERDATA for the
// layer's own window class, the subclass reference data for system controls).
// A parent reflects WM_COMMAND, WM_NOTIFY and WM_CTLCOLOR* to the child's
// object, so each control handles its own notifications.

#include <windows.h>

#include <string>
#include <vector>

#include "base/unique_handle.h"
#include "ui/controls/control.h"

// How a window is created: the class (null: the layer's own class), styles and
// the initial rectangle (relative to the parent's client area for child windows).
struct TCreateParams {
  const wchar_t* className = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  TBounds bounds{};
  HWND parent = nullptr;
};

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;

  QUELLON_CLASS_INFO(TWinControl, TControl)

  // The control's window; it exists from the control's construction on.
  HWND Handle() const { return handle_; }
  bool HandleAllocated() const { return handle_ != nullptr; }
  // The control whose window `window` is, or null for windows of other code.
  static TWinControl* FromHandle(HWND window);

  // Child controls in tab order (windowed) / creation order (graphic).
  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int index) const { return controls_.at(static_cast<size_t>(index)); }

  // Position among the windowed siblings for Tab / Shift+Tab (0 = first).
  int TabOrder() const;
  void SetTabOrder(int order);
  bool TabStop() const;
  void SetTabStop(bool tabStop);

  // Width of the frame that keeps aligned children off the edge: padding inside
  // the client area, or (forms) a frame outside it; in design units.
  int BorderWidth() const { return borderWidth_; }
  // The same in pixels at the control's scale.
  int BorderPixels() const;
  void SetBorderWidth(int width);

  // Size of the client area.
  int ClientWidth() const;
  int ClientHeight() const;
  void SetClientSize(int width, int height);

  void SetBounds(int left, int top, int width, int height) override;
  void SetVisible(bool visible) override;
  void SetEnabled(bool enabled) override;
  void SetText(const std::string& text) override;
  void Invalidate() override;
  void Update() override;
  void BringToFront() override;
  void SendToBack() override;

  void SetFocus();
  bool Focused() const;

  // The window and then every child, laid out again at the new scale.
  void ChangeScale(int fromDpi) override;

  // Lays the children out again: aligned ones first, then anchors.
  void Realign();

  // Raised when the control receives the keyboard focus.
  TNotifyEvent OnEnter;

 protected:
  // Creates the window; concrete controls call it in their constructor. Raises
  // EWindowCreationError when the window cannot be created.
  void CreateHandle(const TCreateParams& params);
  // Destroys the window now (the children's windows go with it).
  void DestroyHandle();

  // The control's message handling; DefaultHandler is the window's own.
  virtual LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT DefaultHandler(UINT message, WPARAM wParam, LPARAM lParam);

  // WM_COMMAND and WM_NOTIFY that the parent reflects to the control that sent
  // them. Return true when handled (`result` is then the answer).
  virtual bool OnReflectedCommand(WORD code);
  virtual bool OnReflectedNotify(NMHDR* header, LRESULT& result);
  // Brush for WM_CTLCOLOR*; null: the default colours.
  virtual HBRUSH CtlColor(HDC dc);

  HFONT FontHandle() const { return fontHandle_.Get(); }
  HBRUSH BackgroundBrush() const { return brush_.Get(); }
  void FontChanged() override;
  void ColorChanged() override;

  // Every child laid out again after the scale changed from `fromDpi`, then the alignment.
  void RescaleChildren(int fromDpi);
  // The frame (BorderWidth) is measured again and the children aligned.
  void FrameChanged();

  // Forms draw BorderWidth as a frame outside the client area.
  void SetBorderAsFrame() { borderIsFrame_ = true; }

  // Paints the background and the graphic children (own window class only).
  void PaintWindow(HDC dc, const RECT& area);

 private:
  friend class TControl;
  static LRESULT CALLBACK OwnClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                       DWORD_PTR refData);
  LRESULT GuardedDispatch(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  void ApplyZOrder();
  void SyncBoundsFromWindow();
  void PaintBorder();

  HWND handle_ = nullptr;
  bool ownClass_ = false;
  std::vector<TControl*> controls_;
  int borderWidth_ = 0;
  bool borderIsFrame_ = false;
  bool aligning_ = false;
  TFontHandle fontHandle_;
  TBrushHandle brush_;
};
