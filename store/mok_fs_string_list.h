#pragma once
// TMokFsStringList: a string list whose comparison ignores ASCII letter case
// (a-z fold to A-Z, so '_' and '[' sort after every letter). The list binding
// sorts with it.

#include <string>

#include "core/string_list.h"

class TMokFsStringList : public TStringList {
 public:
  QUELLON_CLASS_INFO(TMokFsStringList, TStringList)

  // Negative, 0 or positive: bytes compared as unsigned values after folding
  // a-z to A-Z; a text that is a prefix of the other is smaller.
  static int CompareAsciiCaseInsensitive(const std::string& a, const std::string& b);

  // First item that compares equal to `text` (binary search when sorted), or -1.
  int IndexOf(const std::string& text) const override;

 protected:
  int CompareStrings(const std::string& a, const std::string& b) const override {
    return CompareAsciiCaseInsensitive(a, b);
  }
};
