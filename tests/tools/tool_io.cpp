/*
 * Input and output helpers for the test programs: arguments, environment and standard input come
 * in as wide text, files go out as bytes. WriteTextFile opens and closes its file on each call,
 * while TBeatFile keeps one handle and rewrites the same place.
 */
#include "tool_io.h"

#include <shellapi.h>

#include <cwchar>

namespace tools {

std::vector<std::wstring> Arguments() {
  std::vector<std::wstring> result;
  int count = 0;
  LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (arguments == nullptr) return result;
  for (int i = 1; i < count; ++i) result.emplace_back(arguments[i]);
  ::LocalFree(arguments);
  return result;
}

std::wstring Environment(const wchar_t* name, const std::wstring& fallback) {
  wchar_t value[32768];
  DWORD length = ::GetEnvironmentVariableW(name, value, 32768);
  // On success the length excludes the terminator; a value that does not fit returns the size
  // needed instead. A variable set to nothing also yields the fallback.
  if (length == 0 || length >= 32768) return fallback;
  return std::wstring(value, length);
}

std::string Utf8(const std::wstring& text) {
  // WideCharToMultiByte treats a length of 0 as an error.
  if (text.empty()) return {};
  int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                    nullptr, nullptr);
  std::string result(static_cast<size_t>(bytes), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), bytes, nullptr,
                        nullptr);
  return result;
}

bool WriteTextFile(const std::wstring& path, const std::wstring& text, bool replace) {
  // With FILE_APPEND_DATA alone, each write lands at the current end of the file, even when
  // several processes write to it.
  HANDLE file = ::CreateFileW(path.c_str(), replace ? GENERIC_WRITE : FILE_APPEND_DATA,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              replace ? CREATE_ALWAYS : OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  std::string bytes = Utf8(text);
  DWORD written = 0;
  BOOL ok = ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  ::CloseHandle(file);
  return ok && written == bytes.size();
}

// Base 0 lets the prefix choose: "0x1F" and "31" both give 31. Parsing stops at the first
// character that does not fit, so "120:5" gives 120.
unsigned long long ParseNumber(const std::wstring& text) { return std::wcstoull(text.c_str(), nullptr, 0); }

TBeatFile::TBeatFile(const std::wstring& path)
    : file_(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)) {}

TBeatFile::~TBeatFile() {
  if (Open()) ::CloseHandle(file_);
}

void TBeatFile::Write(const char* line, int length) {
  if (!Open() || length <= 0) return;
  // The zero offset sends each write to the start of the file; without it the beats would follow
  // one another.
  OVERLAPPED atStart = {};
  DWORD written = 0;
  ::WriteFile(file_, line, static_cast<DWORD>(length), &written, &atStart);
}

}  // namespace tools

namespace tools {

std::wstring HandedList() {
  HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  std::wstring list;
  for (;;) {
    // Reads single bytes so that nothing after the line end is taken from the pipe. If input ends
    // early, the part already read is dropped.
    char c = 0;
    DWORD read = 0;
    if (!::ReadFile(input, &c, 1, &read, nullptr) || read == 0) return L"none";
    if (c == '\n') return list;
    list += static_cast<wchar_t>(static_cast<unsigned char>(c));
  }
}

// The handed list can be read only once, since reading consumes the input. Otherwise the result
// keeps its slash: "resume.exe /12;34" gives "/12;34", and a line without a slash gives an empty
// text.
std::wstring ListOfStart(const std::wstring& commandLine) {
  const std::wstring follows = L" /-";
  if (commandLine.size() >= follows.size() &&
      commandLine.compare(commandLine.size() - follows.size(), follows.size(), follows) == 0) {
    return HandedList();
  }
  const size_t slash = commandLine.find(L'/');
  return slash == std::wstring::npos ? std::wstring() : commandLine.substr(slash);
}

}  // namespace tools
