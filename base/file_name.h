#pragma once
// The file-name part of a path text, by the one rule both the table and the
// icon cache use.

#include <string>

// The text after the last "\" or ":" of `path`; all of it when there is none.
inline std::string ExtractFileName(const std::string& path) {
  const auto separator = path.find_last_of("\\:");
  return separator == std::string::npos ? path : path.substr(separator + 1);
}
