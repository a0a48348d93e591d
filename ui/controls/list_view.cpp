/*
 * Wraps the Windows list-view control. Settings and columns are kept in args_, so that
 * CreateListWindow can build the window anew from them; items, selection and scroll position live
 * in the window alone. Window calls are skipped while there is no handle. The control's
 * notifications arrive in OnReflectedNotify, which passes them to the event handlers; in
 * owner-data mode FillDisplayInfo answers requests for texts and pictures from the one shared
 * item_.
 */
#include "ui/controls/list_view.h"

#include <utility>

#include "base/utf8_text.h"
#include "ui/controls/image_list.h"

namespace {

int FormatOf(TAlignment alignment) {
  switch (alignment) {
    case taRightJustify:
      return LVCFMT_RIGHT;
    case taCenter:
      return LVCFMT_CENTER;
    default:
      return LVCFMT_LEFT;
  }
}

}  // namespace

TListView::TListView(TComponent* owner, const TListViewArgs& args) : TWinControl(owner), args_(args) {
  CreateListWindow();
  ApplyArgs(args.control);
}

TListView::~TListView() = default;

// Runs from the constructor and again from SetOwnerData. While the list has no parent, parent and
// bounds come from args_; later they come from the control itself, which may have moved since.
void TListView::CreateListWindow() {
  TWinControl* parent = Parent() ? Parent() : ResolveParent(args_.control);
  // LVS_SHAREIMAGELISTS keeps the control from destroying the picture lists along with its window;
  // each TImageList destroys its own.
  DWORD style = WS_CHILD | LVS_REPORT | LVS_SHAREIMAGELISTS;
  if (args_.ownerData) style |= LVS_OWNERDATA;
  if (!args_.multiSelect) style |= LVS_SINGLESEL;
  if (args_.showSelectionAlways) style |= LVS_SHOWSELALWAYS;
  if (!args_.showColumnHeaders) style |= LVS_NOCOLUMNHEADER;
  if (args_.tabStop) style |= WS_TABSTOP;
  TBounds bounds = Parent() ? Bounds() : args_.control.bounds;
  CreateHandle({.className = WC_LISTVIEWW,
                .style = style,
                .exStyle = args_.border ? static_cast<DWORD>(WS_EX_CLIENTEDGE) : 0,
                .bounds = bounds,
                .parent = parent ? parent->Handle() : nullptr});
  if (!Handle()) return;
  SetRowSelect(args_.rowSelect);
  // Before the list joins its parent, the parent's scale is the one it will be drawn at.
  const TDpiScale& scale = Parent() || !parent ? Scale() : parent->Scale();
  for (int i = 0; i < ColumnCount(); ++i) InsertColumnWindow(i, args_.columns[static_cast<size_t>(i)], scale);
  if (smallImages_) ListView_SetImageList(Handle(), smallImages_->Handle(), LVSIL_SMALL);
  if (largeImages_) ListView_SetImageList(Handle(), largeImages_->Handle(), LVSIL_NORMAL);
}

void TListView::SetOwnerData(bool ownerData) {
  if (ownerData == args_.ownerData) return;
  args_.ownerData = ownerData;
  // The window cannot change this mode: make a new one with the same settings.
  int tabOrder = TabOrder();
  // Items, selection and column widths the user dragged go with the old window, since args_ does
  // not hold them; an owner-data list needs its item count set again.
  DestroyHandle();
  CreateListWindow();
  FontChanged();
  ColorChanged();
  SetEnabled(Enabled());
  SetVisible(Visible());
  SetTabOrder(tabOrder);
}

void TListView::SetMultiSelect(bool multiSelect) {
  args_.multiSelect = multiSelect;
  if (!Handle()) return;
  LONG_PTR style = GetWindowLongPtrW(Handle(), GWL_STYLE);
  style = multiSelect ? (style & ~static_cast<LONG_PTR>(LVS_SINGLESEL)) : (style | LVS_SINGLESEL);
  SetWindowLongPtrW(Handle(), GWL_STYLE, style);
}

void TListView::SetRowSelect(bool rowSelect) {
  args_.rowSelect = rowSelect;
  if (Handle())
    ListView_SetExtendedListViewStyleEx(Handle(), LVS_EX_FULLROWSELECT, rowSelect ? LVS_EX_FULLROWSELECT : 0);
}

// The column's width is in design units: 50 becomes 75 pixels at 144 dpi. The scale is a parameter
// because the first build uses the parent's, later calls the list's own.
void TListView::InsertColumnWindow(int index, const TListColumnArgs& column, const TDpiScale& scale) {
  std::wstring caption = WidenUtf8(column.caption);
  LVCOLUMNW info{};
  info.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
  info.fmt = FormatOf(column.alignment);
  info.cx = scale.Pixels(column.width);
  info.pszText = caption.data();
  // Ties the column to its text: column 0 shows the caption, column 2 the second sub-item (see
  // FillDisplayInfo).
  info.iSubItem = index;
  SendMessageW(Handle(), LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&info));
}

void TListView::AddColumn(const TListColumnArgs& column) {
  args_.columns.push_back(column);
  if (Handle()) InsertColumnWindow(ColumnCount() - 1, column, Scale());
}

void TListView::DeleteColumn(int index) {
  if (index < 0 || index >= ColumnCount()) return;
  args_.columns.erase(args_.columns.begin() + index);
  if (Handle()) ListView_DeleteColumn(Handle(), index);
}

void TListView::SetColumnCaption(int index, const std::string& caption) {
  if (index < 0 || index >= ColumnCount()) return;
  args_.columns[static_cast<size_t>(index)].caption = caption;
  if (!Handle()) return;
  std::wstring text = WidenUtf8(caption);
  LVCOLUMNW info{};
  info.mask = LVCF_TEXT;
  info.pszText = text.data();
  SendMessageW(Handle(), LVM_SETCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&info));
}

void TListView::SetSmallImages(TImageList* images) {
  // One list may serve both sizes. Its notification is given up only when the other size does not
  // use it, or its destruction would go unnoticed there.
  if (smallImages_ && smallImages_ != largeImages_) smallImages_->RemoveFreeNotification(this);
  smallImages_ = images;
  if (images) images->FreeNotification(this);
  if (Handle()) ListView_SetImageList(Handle(), images ? images->Handle() : nullptr, LVSIL_SMALL);
}

void TListView::SetLargeImages(TImageList* images) {
  if (largeImages_ && largeImages_ != smallImages_) largeImages_->RemoveFreeNotification(this);
  largeImages_ = images;
  if (images) images->FreeNotification(this);
  if (Handle()) ListView_SetImageList(Handle(), images ? images->Handle() : nullptr, LVSIL_NORMAL);
}

void TListView::Notification(TComponent* component, TOperation operation) {
  TWinControl::Notification(component, operation);
  if (operation != TOperation::Remove) return;
  // Two separate tests, because the same list can stand in both places; each pointer is cleared
  // together with the window's setting.
  if (component == smallImages_) {
    smallImages_ = nullptr;
    if (Handle()) ListView_SetImageList(Handle(), nullptr, LVSIL_SMALL);
  }
  if (component == largeImages_) {
    largeImages_ = nullptr;
    if (Handle()) ListView_SetImageList(Handle(), nullptr, LVSIL_NORMAL);
  }
}

void TListView::ColorChanged() {
  TWinControl::ColorChanged();
  if (!Handle()) return;
  // The first colour fills the area without text, the second lies behind the texts; both are
  // needed for an even background.
  ListView_SetBkColor(Handle(), ColorToRGB(Color()));
  ListView_SetTextBkColor(Handle(), ColorToRGB(Color()));
}

void TListView::FontChanged() {
  TWinControl::FontChanged();
  TFontSpec bold = Font();
  bold.bold = true;
  boldFont_ = CreateFontFromSpec(bold, Scale());
  if (Handle()) ListView_SetTextColor(Handle(), ColorToRGB(Font().color));
}

// A column of 80 pixels at 96 dpi becomes 120 at 144; the design width in args_ is not used here
// and stays as it was.
void TListView::ChangeScale(int fromDpi) {
  TWinControl::ChangeScale(fromDpi);
  if (!Handle()) return;
  // Widths the user dragged keep their share: every column is taken to the new DPI as it is now.
  for (int i = 0; i < ColumnCount(); ++i)
    ListView_SetColumnWidth(Handle(), i, Scale().FromDpi(ListView_GetColumnWidth(Handle(), i), fromDpi));
  // The rows are measured by the pictures when a list is set: set again, at their new size.
  for (auto [images, kind] : {std::pair{smallImages_, LVSIL_SMALL}, std::pair{largeImages_, LVSIL_NORMAL}}) {
    if (!images) continue;
    // A TImageList keeps its handle when its size changes, so the list is taken away first to make
    // the second call a real change.
    ListView_SetImageList(Handle(), nullptr, kind);
    ListView_SetImageList(Handle(), images->Handle(), kind);
  }
}

int TListView::ItemCount() const { return Handle() ? ListView_GetItemCount(Handle()) : 0; }

void TListView::SetItemCount(int count) {
  // The flag keeps the control from repainting everything for a new count. Items whose contents
  // changed need InvalidateItems or UpdateItem.
  if (Handle() && count != ItemCount()) ListView_SetItemCountEx(Handle(), count, LVSICF_NOINVALIDATEALL);
}

int TListView::AddItem(const std::string& caption, int imageIndex) {
  if (!Handle() || args_.ownerData) return -1;
  std::wstring text = WidenUtf8(caption);
  LVITEMW item{};
  item.mask = LVIF_TEXT | LVIF_IMAGE;
  item.iItem = ItemCount();
  item.pszText = text.data();
  item.iImage = imageIndex;
  return static_cast<int>(SendMessageW(Handle(), LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

void TListView::ClearItems() {
  if (Handle()) ListView_DeleteAllItems(Handle());
}

std::string TListView::ItemCaption(int index) const {
  if (!Handle()) return {};
  // Holds 511 characters and the closing null; a longer caption is cut. It starts empty, so a
  // failed request gives an empty string.
  wchar_t buffer[512] = L"";
  LVITEMW item{};
  item.iSubItem = 0;
  item.pszText = buffer;
  item.cchTextMax = static_cast<int>(std::size(buffer));
  SendMessageW(Handle(), LVM_GETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  return NarrowToUtf8(buffer);
}

int TListView::ItemImage(int index) const {
  LVITEMW item{};
  item.mask = LVIF_IMAGE;
  item.iItem = index;
  item.iImage = -1;
  if (!Handle() || !SendMessageW(Handle(), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return -1;
  return item.iImage;
}

void TListView::SetItemImage(int index, int imageIndex) {
  if (!Handle()) return;
  LVITEMW item{};
  item.mask = LVIF_IMAGE;
  item.iItem = index;
  item.iImage = imageIndex;
  SendMessageW(Handle(), LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

void TListView::UpdateItem(int index) {
  if (!Handle()) return;
  ListView_Update(Handle(), index);
  UpdateWindow(Handle());
}

void TListView::InvalidateItems(int first, int last) {
  if (Handle() && first >= 0 && last >= first) ListView_RedrawItems(Handle(), first, last);
}

// The same object serves each request, so the reference describes this item only until the next
// call. The fields are reset so that whatever the handler leaves out stays empty instead of
// showing the previous item's data.
TListItem& TListView::Item(int index) {
  item_.index_ = index;
  item_.Caption.clear();
  item_.SubItems.Clear();
  item_.ImageIndex = -1;
  return item_;
}

bool TListView::IsSelected(int index) const {
  return Handle() && (ListView_GetItemState(Handle(), index, LVIS_SELECTED) & LVIS_SELECTED) != 0;
}

void TListView::SetSelected(int index, bool selected) {
  if (Handle()) ListView_SetItemState(Handle(), index, selected ? LVIS_SELECTED : 0, LVIS_SELECTED);
}

// Index -1 stands for all items in this message.
void TListView::ClearSelection() { SetSelected(-1, false); }

void TListView::ClearSelectionAndFocus() {
  if (!Handle()) return;
  ListView_SetItemState(Handle(), -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  ListView_SetSelectionMark(Handle(), -1);  // the Shift+click anchor is an index too
}

int TListView::Selected() const { return GetNextItem(-1, LVNI_SELECTED); }

int TListView::GetNextItem(int start, UINT states) const {
  return Handle() ? ListView_GetNextItem(Handle(), start, LVNI_ALL | states) : -1;
}

int TListView::TopIndex() const { return Handle() ? ListView_GetTopIndex(Handle()) : 0; }

void TListView::MakeVisible(int index, bool partialOk) {
  if (Handle()) ListView_EnsureVisible(Handle(), index, partialOk);
}

void TListView::Scroll(int dx, int dy) {
  if (Handle()) ListView_Scroll(Handle(), dx, dy);
}

// Returns true when the notification is dealt with and `result` is the answer to it; false leaves
// it to the caller, as with custom drawing while OnCustomDrawItem is unset.
bool TListView::OnReflectedNotify(NMHDR* header, LRESULT& result) {
  result = 0;
  switch (header->code) {
    case LVN_GETDISPINFOW:
      FillDisplayInfo(*reinterpret_cast<NMLVDISPINFOW*>(header));
      return true;
    case LVN_ODCACHEHINT: {
      auto* hint = reinterpret_cast<NMLVCACHEHINT*>(header);
      if (OnDataHint) OnDataHint(this, hint->iFrom, hint->iTo);
      return true;
    }
    case NM_CUSTOMDRAW:
      if (!OnCustomDrawItem) return false;
      result = CustomDraw(*reinterpret_cast<NMLVCUSTOMDRAW*>(header));
      return true;
    case LVN_KEYDOWN:
      if (OnKeyDown) OnKeyDown(this, reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey);
      return true;
    case LVN_COLUMNCLICK:
      if (OnColumnClick) OnColumnClick(this, reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
      return true;
    default:
      return false;
  }
}

// Called in stages during a paint: the answer to the first asks for a call per item and, if
// OnAfterPaint is set, one at the end. OnCustomDrawItem is called untested, as OnReflectedNotify
// comes here only when it is set.
LRESULT TListView::CustomDraw(NMLVCUSTOMDRAW& draw) {
  if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW | (OnAfterPaint ? CDRF_NOTIFYPOSTPAINT : 0);
  if (draw.nmcd.dwDrawStage == CDDS_POSTPAINT) {
    if (OnAfterPaint) OnAfterPaint(this);
    return CDRF_DODEFAULT;
  }
  if (draw.nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return CDRF_DODEFAULT;
  TListItemLook look;
  OnCustomDrawItem(this, static_cast<int>(draw.nmcd.dwItemSpec), look);
  if (!look.textColor && !look.backgroundColor && !look.bold) return CDRF_DODEFAULT;
  if (look.textColor) draw.clrText = ColorToRGB(*look.textColor);
  if (look.backgroundColor) draw.clrTextBk = ColorToRGB(*look.backgroundColor);
  // The control draws with this font after the return, so it has to be a member that outlives the
  // call; CDRF_NEWFONT tells the control that it changed.
  if (look.bold && boldFont_) SelectObject(draw.nmcd.hdc, boldFont_.Get());
  return CDRF_NEWFONT;
}

void TListView::FillDisplayInfo(NMLVDISPINFOW& info) {
  LVITEMW& request = info.item;
  if (!OnData || request.iItem < 0) return;
  TListItem& item = Item(request.iItem);
  OnData(this, item);
  if ((request.mask & LVIF_TEXT) && request.pszText && request.cchTextMax > 0) {
    // Sub-item 0 is the caption, so the others move down by one: iSubItem 3 gives 2, the third
    // entry of SubItems. A column without an entry shows an empty text.
    int sub = request.iSubItem - 1;
    const std::string empty;
    const std::string& text =
        sub < 0 ? item.Caption : (sub < item.SubItems.Count() ? item.SubItems[sub] : empty);
    displayText_ = WidenUtf8(text);
    // cchTextMax counts the closing null: with 260, at most 259 characters are copied and a longer
    // text is cut.
    lstrcpynW(request.pszText, displayText_.c_str(), request.cchTextMax);
  }
  if ((request.mask & LVIF_IMAGE) && request.iSubItem == 0) request.iImage = item.ImageIndex;
}
