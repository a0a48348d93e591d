#pragma once
// A list of texts, each with an integer object value: what resume uses of a
// framework string list (add, objects, sort with an overridable comparison,
// exchange, update bracketing, a sorted flag with binary-search look-up).

#include <cstdint>
#include <string>
#include <vector>

#include "core/component.h"

class TStringList : public TObject {
 public:
  TStringList() = default;
  ~TStringList() override = default;
  TStringList(const TStringList&) = default;
  TStringList& operator=(const TStringList&) = default;

  QUELLON_CLASS_INFO(TStringList, TObject)

  int Count() const { return static_cast<int>(items_.size()); }
  // Appends (unsorted) or inserts at the sorted place (sorted); returns the index.
  int Add(const std::string& text);
  int AddObject(const std::string& text, std::intptr_t object);
  // Inserts at `index` (0..Count); not allowed on a sorted list.
  void Insert(int index, const std::string& text, std::intptr_t object = 0);
  void Delete(int index);
  void Clear();

  const std::string& Get(int index) const;
  const std::string& operator[](int index) const { return Get(index); }
  void Put(int index, const std::string& text);
  std::intptr_t Objects(int index) const;
  void SetObject(int index, std::intptr_t object);

  void Exchange(int index1, int index2);
  // Sorts with CompareStrings (not stable: equal texts end in any order).
  virtual void Sort();
  bool Sorted() const { return sorted_; }
  // Switching to sorted sorts the list at once.
  void SetSorted(bool sorted);

  // Bracket a batch of changes; the counter only tells observers a batch runs.
  void BeginUpdate() { ++updateCount_; }
  void EndUpdate() { if (updateCount_ > 0) --updateCount_; }
  int UpdateCount() const { return updateCount_; }

  // First index whose text compares equal to `text`, or -1: binary search when
  // sorted, linear search from index 0 otherwise.
  virtual int IndexOf(const std::string& text) const;
  // Binary search of a sorted list: true when found; `index` is the match or
  // the place where `text` would be inserted.
  bool Find(const std::string& text, int& index) const;

  // The default comparison of UTF-8 texts: case-insensitive, as the platform
  // compares text (CompareStringW with NORM_IGNORECASE on Windows, ASCII folding elsewhere).
  static int CompareText(const std::string& a, const std::string& b);

 protected:
  virtual int CompareStrings(const std::string& a, const std::string& b) const {
    return CompareText(a, b);
  }

 private:
  struct Item {
    std::string text;
    std::intptr_t object = 0;
  };
  void CheckIndex(int index) const;

  std::vector<Item> items_;
  bool sorted_ = false;
  int updateCount_ = 0;
};
