#include "store/mok_fs_string_list.h"

#include <algorithm>

namespace {

unsigned char FoldUpper(char c) {
  auto b = static_cast<unsigned char>(c);
  return b >= 'a' && b <= 'z' ? static_cast<unsigned char>(b - ('a' - 'A')) : b;
}

}  // namespace

int TMokFsStringList::CompareAsciiCaseInsensitive(const std::string& a, const std::string& b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const int difference = FoldUpper(a[i]) - FoldUpper(b[i]);
    if (difference != 0) return difference;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

int TMokFsStringList::IndexOf(const std::string& text) const {
  if (Sorted()) {
    int index = -1;
    return Find(text, index) ? index : -1;
  }
  for (int i = 0; i < Count(); ++i)
    if (CompareStrings(Get(i), text) == 0) return i;
  return -1;
}
