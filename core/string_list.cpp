#include "core/string_list.h"

#include <algorithm>
#include <stdexcept>

#include "base/ascii_text.h"

#ifdef _WIN32
#include <windows.h>

#include "base/utf8_text.h"
#endif

int TStringList::CompareText(const std::string& a, const std::string& b) {
#ifdef _WIN32
  // The texts are UTF-8: compared as the characters they spell, never as bytes
  // of the system code page (where the second bytes of two different letters
  // can read as one letter in two cases).
  const std::wstring wideA = WidenUtf8(a), wideB = WidenUtf8(b);
  int r = CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, wideA.data(), static_cast<int>(wideA.size()),
                         wideB.data(), static_cast<int>(wideB.size()));
  if (r != 0) return r - CSTR_EQUAL;
#endif
  return CompareAsciiFolded(a, b, AsciiLowerChar<char>);
}

void TStringList::CheckIndex(int index) const {
  if (index < 0 || index >= Count())
    throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
}

int TStringList::Add(const std::string& text) { return AddObject(text, 0); }

int TStringList::AddObject(const std::string& text, std::intptr_t object) {
  int index = Count();
  if (sorted_) Find(text, index);
  items_.insert(items_.begin() + index, Item{text, object});
  return index;
}

void TStringList::Insert(int index, const std::string& text, std::intptr_t object) {
  if (sorted_) throw std::logic_error("Operation not allowed on sorted list");
  if (index < 0 || index > Count())
    throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
  items_.insert(items_.begin() + index, Item{text, object});
}

void TStringList::Delete(int index) {
  CheckIndex(index);
  items_.erase(items_.begin() + index);
}

void TStringList::Clear() { items_.clear(); }

const std::string& TStringList::Get(int index) const {
  CheckIndex(index);
  return items_[static_cast<size_t>(index)].text;
}

void TStringList::Put(int index, const std::string& text) {
  if (sorted_) throw std::logic_error("Operation not allowed on sorted list");
  CheckIndex(index);
  items_[static_cast<size_t>(index)].text = text;
}

std::intptr_t TStringList::Objects(int index) const {
  CheckIndex(index);
  return items_[static_cast<size_t>(index)].object;
}

void TStringList::SetObject(int index, std::intptr_t object) {
  CheckIndex(index);
  items_[static_cast<size_t>(index)].object = object;
}

void TStringList::Exchange(int index1, int index2) {
  CheckIndex(index1);
  CheckIndex(index2);
  std::swap(items_[static_cast<size_t>(index1)], items_[static_cast<size_t>(index2)]);
}

void TStringList::Sort() {
  BeginUpdate();
  std::sort(items_.begin(), items_.end(),
            [this](const Item& a, const Item& b) { return CompareStrings(a.text, b.text) < 0; });
  EndUpdate();
}

void TStringList::SetSorted(bool sorted) {
  if (sorted && !sorted_) Sort();
  sorted_ = sorted;
}

int TStringList::IndexOf(const std::string& text) const {
  if (sorted_) {
    int index = -1;
    return Find(text, index) ? index : -1;
  }
  for (int i = 0; i < Count(); ++i)
    if (CompareStrings(items_[static_cast<size_t>(i)].text, text) == 0) return i;
  return -1;
}

bool TStringList::Find(const std::string& text, int& index) const {
  // Lower bound: the first of several equal texts is the match.
  int low = 0, high = Count();
  while (low < high) {
    int mid = low + (high - low) / 2;
    if (CompareStrings(items_[static_cast<size_t>(mid)].text, text) < 0)
      low = mid + 1;
    else
      high = mid;
  }
  index = low;
  return low < Count() && CompareStrings(items_[static_cast<size_t>(low)].text, text) == 0;
}
