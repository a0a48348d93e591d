/*
 * Takes a control from its creation arguments to a placed, styled child, then through moves,
 * restyling and DPI changes. ApplyArgs finds the parent, converts the design units at its scale
 * and only then attaches the control. Changes that affect docking ask the parent to Realign.
 * Invalidate and Update do nothing in TControl; TGraphicControl directs them to its parent's
 * window.
 */
#include "ui/controls/control.h"

#include "ui/controls/win_control.h"

namespace {
const TDpiScale DesignScale;
}

TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl() {
  if (parent_) parent_->RemoveControl(this);
}

TControlArgs Docked(const char* name, const char* parent, TAlign align, TBounds bounds, int tabOrder) {
  TControlArgs args;
  args.name = name;
  // A std::string cannot be built from a null pointer; the empty name makes ResolveParent fall
  // back to the owner.
  args.parentName = parent ? parent : "";
  args.align = align;
  args.bounds = bounds;
  args.tabOrder = tabOrder;
  return args;
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  if (parent_) parent_->RemoveControl(this);
  if (parent) parent->InsertControl(this);
}

void TControl::ApplyArgs(const TControlArgs& args) {
  SetName(args.name);
  TWinControl* parent = ResolveParent(args);
  // Written straight to the fields, because the setters would notify before the parent, and with
  // it the scale, is known.
  visible_ = args.visible;
  enabled_ = args.enabled;
  align_ = args.align;
  anchors_ = args.anchors;
  if (args.font)
    font_ = *args.font;
  else if (parent)
    font_ = parent->Font();
  if (args.color)
    color_ = *args.color;
  else if (parent)
    color_ = parent->Color();
  // Scale() would still answer with the design scale here, since parent_ is set only by SetParent
  // below. At 144 dpi a designed width of 100 becomes 150 pixels.
  const TDpiScale& scale = parent ? parent->Scale() : DesignScale;
  const TBounds& design = args.bounds;
  SetBounds(scale.Pixels(design.left), scale.Pixels(design.top), scale.Pixels(design.width),
            scale.Pixels(design.height));
  SetParent(parent);
  // With the parent known: the font is made at its scale.
  FontChanged();
  ColorChanged();
  // Runs inside the concrete constructor, when the TWinControl part is already built, so the cast
  // finds it.
  if (auto* self = dynamic_cast<TWinControl*>(this)) {
    if (args.tabOrder >= 0) self->SetTabOrder(args.tabOrder);
    self->SetEnabled(args.enabled);
    self->SetVisible(args.visible);
  }
}

TWinControl* TControl::ResolveParent(const TControlArgs& args) const {
  if (args.parent || !Owner()) return args.parent;
  // A name that is not found, or that belongs to a component without a window, gives null; there
  // is no second fallback to the owner.
  if (!args.parentName.empty()) return dynamic_cast<TWinControl*>(Owner()->FindComponent(args.parentName));
  return dynamic_cast<TWinControl*>(Owner());
}

void TControl::SetBounds(int left, int top, int width, int height) {
  // Invalidated before and after the change, so that both the old and the new place are repainted.
  if (parent_ && visible_) parent_->Invalidate();
  bounds_ = {left, top, width, height};
  if (parent_) {
    // In a parent 400 wide, a control at 300 with width 80 keeps a right margin of 20.
    rightMargin_ = parent_->ClientWidth() - (left + width);
    bottomMargin_ = parent_->ClientHeight() - (top + height);
    parent_->Invalidate();
    if (align_ != alNone && !parent_->aligning_) parent_->Realign();
  }
}

const TDpiScale& TControl::Scale() const { return parent_ ? parent_->Scale() : DesignScale; }

void TControl::ChangeScale(int fromDpi) {
  const TDpiScale& scale = Scale();
  const auto rescale = [&scale, fromDpi](int pixels) { return scale.FromDpi(pixels, fromDpi); };
  const TBounds old = bounds_;
  // Saved now, because SetBounds overwrites both margins.
  const int right = rightMargin_;
  const int bottom = bottomMargin_;
  SetBounds(rescale(old.left), rescale(old.top), rescale(old.width), rescale(old.height));
  // SetBounds measured the distances against a parent that may not have its new size yet.
  rightMargin_ = rescale(right);
  bottomMargin_ = rescale(bottom);
  FontChanged();
  Invalidate();
}

void TControl::SetAlign(TAlign align) {
  if (align == align_) return;
  align_ = align;
  if (parent_) parent_->Realign();
}

void TControl::SetAnchors(TAnchors anchors) { anchors_ = anchors; }

void TControl::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  if (parent_) {
    parent_->Realign();
    parent_->Invalidate();
  }
}

void TControl::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Invalidate();
}

void TControl::SetText(const std::string& text) {
  text_ = text;
  Invalidate();
}

void TControl::SetFont(const TFontSpec& font) {
  font_ = font;
  FontChanged();
  Invalidate();
}

void TControl::SetColor(TColor color) {
  color_ = color;
  ColorChanged();
  Invalidate();
}

void TControl::Invalidate() {}

void TControl::Repaint() {
  Invalidate();
  Update();
}

void TControl::Update() {}

void TControl::BringToFront() {
  if (!parent_) return;
  // The end of the list is the front and its start the back.
  auto& siblings = parent_->controls_;
  std::erase(siblings, this);
  siblings.push_back(this);
  parent_->Invalidate();
}

void TControl::SendToBack() {
  if (!parent_) return;
  auto& siblings = parent_->controls_;
  std::erase(siblings, this);
  siblings.insert(siblings.begin(), this);
  parent_->Invalidate();
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TGraphicControl::Invalidate() {
  // A null window handle would make InvalidateRect redraw every window on the desktop.
  if (!Parent() || !Parent()->HandleAllocated()) return;
  RECT area{Left(), Top(), Left() + Width(), Top() + Height()};
  InvalidateRect(Parent()->Handle(), &area, TRUE);
}

void TGraphicControl::Update() {
  if (Parent()) Parent()->Update();
}
