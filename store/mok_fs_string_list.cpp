/*
 * Lookup uses the same folded comparison the list sorts by, so a sorted list can go through Find
 * and an unsorted one is scanned.
 */
#include "store/mok_fs_string_list.h"

#include "base/ascii_text.h"

int TMokFsStringList::CompareAsciiCaseInsensitive(const std::string& a, const std::string& b) {
  return CompareAsciiFolded(a, b, AsciiUpperChar<char>);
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
