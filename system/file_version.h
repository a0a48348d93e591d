#pragma once
// Reader of an image file's version strings, through the wide calls, as UTF-8.
// Of the language blocks, the first translation the file lists is read, then
// 040904B0, 040904E4 and 04090000.

#include <string>

struct TFileVersionStrings {
  std::string productName;
  std::string companyName;
  std::string fileDescription;
};

// The three strings ("" when the string table lacks one); false (and `strings`
// untouched) when the file has no version information, is missing or is no path.
bool ReadFileVersionStrings(const std::string& path, TFileVersionStrings& strings);
