#pragma once
// A report-style list view. In owner-data mode (LVS_OWNERDATA, chosen when the
// window is created; switching later creates the window anew) it holds only an
// item count and asks OnData for each item it draws. Otherwise it holds items
// of its own (caption and image).

#include <windows.h>

// commctrl.h needs windows.h first.
#include <commctrl.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/string_list.h"
#include "ui/controls/win_control.h"

class TImageList;
class TListView;

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

struct TListColumnArgs {
  std::string caption{};
  int width = 50;  // design units
  TAlignment alignment = taLeftJustify;
};

// One item as the OnData handler fills it: caption, sub-items (the texts of the
// columns after the first) and image index.
class TListItem {
 public:
  int Index() const { return index_; }
  std::string Caption;
  TStringList SubItems;
  int ImageIndex = -1;

 private:
  friend class TListView;
  int index_ = -1;
};

using TLVOwnerDataEvent = std::function<void(TObject* sender, TListItem& item)>;
using TLVOwnerDataHintEvent = std::function<void(TObject* sender, int startIndex, int endIndex)>;
using TLVColumnClickEvent = std::function<void(TObject* sender, int columnIndex)>;
// A key pressed while the list has the focus (the virtual-key code).
using TLVKeyDownEvent = std::function<void(TObject* sender, WORD key)>;

// Colours one item is drawn in; a colour left empty keeps the list's own. A bold
// item is drawn in the list's font made bold.
struct TListItemLook {
  std::optional<TColor> textColor;
  std::optional<TColor> backgroundColor;
  bool bold = false;
};
// Asked before item `itemIndex` is drawn; it must only read (no I/O: painting waits for it).
using TLVCustomDrawItemEvent = std::function<void(TObject* sender, int itemIndex, TListItemLook& look)>;

struct TListViewArgs {
  TControlArgs control{};
  std::vector<TListColumnArgs> columns{};
  bool ownerData = false;
  bool multiSelect = false;
  bool rowSelect = false;
  bool showSelectionAlways = true;  // the selection stays visible without the focus
  bool showColumnHeaders = true;
  bool border = false;
  bool tabStop = true;
};

class TListView : public TWinControl {
 public:
  TListView(TComponent* owner, const TListViewArgs& args);
  ~TListView() override;
  QUELLON_CLASS_INFO(TListView, TWinControl)

  bool OwnerData() const { return args_.ownerData; }
  // Owner-data mode can only be chosen at window creation: a change creates the window anew.
  void SetOwnerData(bool ownerData);
  void SetMultiSelect(bool multiSelect);
  void SetRowSelect(bool rowSelect);

  // Columns.
  int ColumnCount() const { return static_cast<int>(args_.columns.size()); }
  const TListColumnArgs& Column(int index) const { return args_.columns.at(static_cast<size_t>(index)); }
  void AddColumn(const TListColumnArgs& column);
  void DeleteColumn(int index);
  void SetColumnCaption(int index, const std::string& caption);

  // Image lists (not owned; the list view forgets one that is destroyed).
  void SetSmallImages(TImageList* images);
  void SetLargeImages(TImageList* images);
  TImageList* SmallImages() const { return smallImages_; }

  // Items.
  int ItemCount() const;
  // Owner data: the number of items (the window is told only when it changes).
  void SetItemCount(int count);
  // Own items: appends one; returns its index, or -1.
  int AddItem(const std::string& caption, int imageIndex = -1);
  void ClearItems();
  std::string ItemCaption(int index) const;
  int ItemImage(int index) const;
  void SetItemImage(int index, int imageIndex);
  // Redraws one item now.
  void UpdateItem(int index);
  // Marks items first to last for the next paint; nothing is drawn now.
  void InvalidateItems(int first, int last);
  // Owner data: an empty item object for index `index`, to be filled by OnData's handler.
  TListItem& Item(int index);

  // Selection and scrolling.
  bool IsSelected(int index) const;
  void SetSelected(int index, bool selected);
  void ClearSelection();
  // Clears the selection, the focus mark and the selection anchor of every item.
  void ClearSelectionAndFocus();
  // The first selected item, or -1.
  int Selected() const;
  // The next item after `start` (-1: from the start) that has all of `states`
  // (LVNI_SELECTED, ...) searching in any direction, or -1.
  int GetNextItem(int start, UINT states) const;
  int TopIndex() const;
  void MakeVisible(int index, bool partialOk);
  // Scrolls by pixels (LVM_SCROLL).
  void Scroll(int dx, int dy);

  TLVOwnerDataEvent OnData;
  TLVOwnerDataHintEvent OnDataHint;
  TLVColumnClickEvent OnColumnClick;
  TLVKeyDownEvent OnKeyDown;
  // Unset: every item is drawn by the list alone.
  TLVCustomDrawItemEvent OnCustomDrawItem;
  // After each paint of the items (only while OnCustomDrawItem is set); it must only read.
  TNotifyEvent OnAfterPaint;

 protected:
  bool OnReflectedNotify(NMHDR* header, LRESULT& result) override;
  void Notification(TComponent* component, TOperation operation) override;
  void ColorChanged() override;
  void FontChanged() override;
  void ChangeScale(int fromDpi) override;

 private:
  void CreateListWindow();
  void InsertColumnWindow(int index, const TListColumnArgs& column, const TDpiScale& scale);
  void FillDisplayInfo(NMLVDISPINFOW& info);
  LRESULT CustomDraw(NMLVCUSTOMDRAW& draw);

  TListViewArgs args_;
  TImageList* smallImages_ = nullptr;
  TImageList* largeImages_ = nullptr;
  TFontHandle boldFont_;      // the list's font made bold, for bold items
  TListItem item_;            // the item handed to OnData
  std::wstring displayText_;  // text handed back to the window
};
