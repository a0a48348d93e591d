#include "system/file_version.h"

#include <windows.h>

#include <cstdio>
#include <vector>

#include "system/version_calls.h"

namespace {

// The language blocks tried after the file's own first translation.
const char* const kFallbackBlocks[] = {"040904B0", "040904E4", "04090000"};

struct TTranslation {
  WORD language;
  WORD codePage;
};

std::string StringValue(const std::vector<char>& data, const std::string& block, const char* name) {
  std::string query = "\\StringFileInfo\\" + block + "\\" + name;
  char* value = nullptr;
  UINT length = 0;
  if (!VersionCalls().verQueryValueA(data.data(), query.c_str(), reinterpret_cast<void**>(&value), &length) ||
      value == nullptr)
    return {};
  // The length counts the terminator on some systems and not on others.
  return std::string(value, strnlen(value, length));
}

bool HasBlock(const std::vector<char>& data, const std::string& block) {
  std::string query = "\\StringFileInfo\\" + block;
  void* value = nullptr;
  UINT length = 0;
  return VersionCalls().verQueryValueA(data.data(), query.c_str(), &value, &length) && value != nullptr;
}

// The string table to read: the first translation listed, then the usual English blocks.
std::string ChooseBlock(const std::vector<char>& data) {
  TTranslation* translations = nullptr;
  UINT length = 0;
  if (VersionCalls().verQueryValueA(data.data(), "\\VarFileInfo\\Translation",
                                    reinterpret_cast<void**>(&translations), &length) &&
      translations != nullptr && length >= sizeof(TTranslation)) {
    char block[16];
    std::snprintf(block, sizeof block, "%04X%04X", translations[0].language, translations[0].codePage);
    if (HasBlock(data, block)) return block;
  }
  for (const char* block : kFallbackBlocks)
    if (HasBlock(data, block)) return block;
  return {};
}

}  // namespace

bool ReadFileVersionStrings(const std::string& path, TFileVersionStrings& strings) {
  const TVersionCalls& calls = VersionCalls();
  if (path.empty() || !calls.Complete()) return false;
  DWORD handle = 0;
  DWORD size = calls.getFileVersionInfoSizeA(path.c_str(), &handle);
  if (size == 0) return false;
  std::vector<char> data(size);
  if (!calls.getFileVersionInfoA(path.c_str(), 0, size, data.data())) return false;
  std::string block = ChooseBlock(data);
  TFileVersionStrings read;
  if (!block.empty()) {
    read.productName = StringValue(data, block, "ProductName");
    read.companyName = StringValue(data, block, "CompanyName");
    read.fileDescription = StringValue(data, block, "FileDescription");
  }
  strings = std::move(read);
  return true;
}
