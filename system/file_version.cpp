/*
 * Reads three descriptive texts from a file's version resource. ReadFileVersionStrings loads the
 * resource into one buffer, ChooseBlock picks a string table in it, and StringValue copies each
 * text out as UTF-8. VerQueryValueW hands back pointers into that buffer, so it must stay alive
 * and unchanged until the last text is copied. A resource with none of the tried tables still
 * counts as read.
 */
#include "system/file_version.h"

#include <windows.h>

#include <cwchar>
#include <vector>

#include "base/utf8_text.h"
#include "system/version_calls.h"

namespace {

// The language blocks tried after the file's own first translation.
const wchar_t* const kFallbackBlocks[] = {L"040904B0", L"040904E4", L"04090000"};

// Laid over the bytes of the Translation value, so the order and 16-bit size of the two fields
// must stay as they are.
struct TTranslation {
  WORD language;
  WORD codePage;
};

std::string StringValue(const std::vector<char>& data, const std::wstring& block, const wchar_t* name) {
  std::wstring query = L"\\StringFileInfo\\" + block + L"\\" + name;
  wchar_t* value = nullptr;
  UINT length = 0;
  // A text the table lacks gives an empty string and does not fail the whole read.
  if (!VersionCalls().verQueryValueW(data.data(), query.c_str(), reinterpret_cast<void**>(&value), &length) ||
      value == nullptr)
    return {};
  // The length (in characters) counts the terminator on some systems and not on others.
  return NarrowToUtf8(std::wstring_view(value, wcsnlen(value, length)));
}

bool HasBlock(const std::vector<char>& data, const std::wstring& block) {
  std::wstring query = L"\\StringFileInfo\\" + block;
  void* value = nullptr;
  UINT length = 0;
  return VersionCalls().verQueryValueW(data.data(), query.c_str(), &value, &length) && value != nullptr;
}

// The string table to read: the first translation listed, then the usual English blocks.
std::wstring ChooseBlock(const std::vector<char>& data) {
  TTranslation* translations = nullptr;
  UINT length = 0;
  if (VersionCalls().verQueryValueW(data.data(), L"\\VarFileInfo\\Translation",
                                    reinterpret_cast<void**>(&translations), &length) &&
      translations != nullptr && length >= sizeof(TTranslation)) {
    wchar_t block[16];
    // Language 0x0409 with code page 1200 gives "040904B0"; eight digits and the terminator fit
    // well within the 16 characters.
    std::swprintf(block, std::size(block), L"%04X%04X", translations[0].language, translations[0].codePage);
    // A listed translation need not have a string table, so it is checked before it is chosen.
    if (HasBlock(data, block)) return block;
  }
  for (const wchar_t* block : kFallbackBlocks)
    if (HasBlock(data, block)) return block;
  return {};
}

}  // namespace

bool ReadFileVersionStrings(const std::string& path, TFileVersionStrings& strings) {
  const TVersionCalls& calls = VersionCalls();
  if (path.empty() || !calls.Complete()) return false;
  const std::wstring widePath = WidenUtf8(path);
  DWORD handle = 0;
  DWORD size = calls.getFileVersionInfoSizeW(widePath.c_str(), &handle);
  if (size == 0) return false;
  std::vector<char> data(size);
  if (!calls.getFileVersionInfoW(widePath.c_str(), 0, size, data.data())) return false;
  std::wstring block = ChooseBlock(data);
  // Filled apart and moved out at the end, so the caller's strings stay untouched whenever the
  // function returns false.
  TFileVersionStrings read;
  if (!block.empty()) {
    read.productName = StringValue(data, block, L"ProductName");
    read.companyName = StringValue(data, block, L"CompanyName");
    read.fileDescription = StringValue(data, block, L"FileDescription");
  }
  strings = std::move(read);
  return true;
}
