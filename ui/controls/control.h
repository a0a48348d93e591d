#pragma once
// TControl: what every visual control has (parent, bounds, alignment, anchors,
// visibility, caption, font, colour, OnClick). TGraphicControl: a control
// without a window of its own, painted by its parent (labels, images, bevels).

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "base/dpi_scale.h"
#include "core/component.h"
#include "ui/graphics/color.h"
#include "ui/graphics/font.h"

class TWinControl;

using TNotifyEvent = std::function<void(TObject* sender)>;

// Where a control sits in its parent: alNone keeps its bounds; the others dock
// it to an edge of what the siblings before it left over (alClient takes the rest).
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// Edges of the parent that an unaligned control keeps its distance to.
enum TAnchorKind : unsigned { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TAnchors = unsigned;

// Bounds in pixels; the creation arguments give them in 96-dpi design units.
struct TBounds {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// The creation arguments every control takes (a row of a form resource).
struct TControlArgs {
  std::string name{};
  TWinControl* parent = nullptr;  // null: `parentName` in the owner, else the owner itself
  std::string parentName{};
  TBounds bounds{};  // design units, laid out at the parent's scale
  TAlign align = alNone;
  TAnchors anchors = akLeft | akTop;
  bool visible = true;
  bool enabled = true;
  std::optional<TFontSpec> font{};  // none: the parent's font
  std::optional<TColor> color{};    // none: the parent's colour
  int tabOrder = -1;                // windowed controls: -1 appends to the parent's tab order
};

// The arguments of a control named `name` inside the owner's control `parent`
// (null: the owner itself), aligned by `align` with its designed bounds.
TControlArgs Docked(const char* name, const char* parent, TAlign align, TBounds bounds, int tabOrder = -1);

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;

  QUELLON_CLASS_INFO(TControl, TComponent)

  TWinControl* Parent() const { return parent_; }
  // Moves the control into `parent`'s children (null: out of every parent).
  virtual void SetParent(TWinControl* parent);

  int Left() const { return bounds_.left; }
  int Top() const { return bounds_.top; }
  int Width() const { return bounds_.width; }
  int Height() const { return bounds_.height; }
  const TBounds& Bounds() const { return bounds_; }
  // Position in the parent's client area (forms: on the screen) and size, in pixels.
  virtual void SetBounds(int left, int top, int width, int height);
  void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
  void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
  void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
  void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }

  TAlign Align() const { return align_; }
  void SetAlign(TAlign align);
  TAnchors Anchors() const { return anchors_; }
  void SetAnchors(TAnchors anchors);

  bool Visible() const { return visible_; }
  virtual void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }

  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool enabled);

  const std::string& Caption() const { return text_; }
  void SetCaption(const std::string& caption) { SetText(caption); }
  virtual std::string Text() const { return text_; }
  virtual void SetText(const std::string& text);

  // The scale the control's design units are drawn at: its form's, read up the
  // parents (96 dpi for a control outside any form).
  virtual const TDpiScale& Scale() const;
  // Lays the control out again after its form moved from `fromDpi` to Scale():
  // bounds, anchor distances and font.
  virtual void ChangeScale(int fromDpi);

  const TFontSpec& Font() const { return font_; }
  virtual void SetFont(const TFontSpec& font);
  TColor Color() const { return color_; }
  virtual void SetColor(TColor color);

  // Marks the control for repainting / repaints it now / paints what is pending.
  virtual void Invalidate();
  void Repaint();
  virtual void Update();

  // Top / bottom of the z-order among its siblings (forms: among the windows).
  virtual void BringToFront();
  virtual void SendToBack();

  TNotifyEvent OnClick;

 protected:
  // Applies the common creation arguments; concrete controls call it last in
  // their constructor, once their window (if any) exists.
  void ApplyArgs(const TControlArgs& args);
  // The parent the arguments name: `parent`, else `parentName` in the owner, else the owner.
  TWinControl* ResolveParent(const TControlArgs& args) const;
  virtual void Click();
  // Stores new bounds without moving anything (the window already moved).
  void StoreBounds(const TBounds& bounds) { bounds_ = bounds; }
  virtual void FontChanged() {}
  virtual void ColorChanged() {}

 private:
  friend class TWinControl;
  TWinControl* parent_ = nullptr;
  TBounds bounds_;
  TAlign align_ = alNone;
  TAnchors anchors_ = akLeft | akTop;
  int rightMargin_ = 0;   // distance to the parent's right edge, kept under akRight
  int bottomMargin_ = 0;  // the same for akBottom
  bool visible_ = true;
  bool enabled_ = true;
  std::string text_;
  TFontSpec font_;
  TColor color_ = clBtnFace;
};

// A control without a window: its parent paints it inside its own WM_PAINT.
class TGraphicControl : public TControl {
 public:
  using TControl::TControl;
  QUELLON_CLASS_INFO(TGraphicControl, TControl)

  void Invalidate() override;
  void Update() override;
  // Paints the control on `dc`, whose origin is its parent's client origin.
  virtual void Paint(HDC dc) = 0;
};
