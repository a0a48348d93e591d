// Small helpers shared by the Windows test tools: arguments, environment and
// file output (the tools never write to standard handles, see README.md).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace tools {

// The program's arguments after its own name.
std::vector<std::wstring> Arguments();

// The environment variable's value, or fallback when it is not set.
std::wstring Environment(const wchar_t* name, const std::wstring& fallback = L"");

// The list QL hands a resume started as "resume.exe /-" through its standard
// input, up to the end mark ("/1234:9700;5678:0"); "none" when the input ends
// (or fails) before it.
std::wstring HandedList();
// The command line's list, or the handed one when the command line ends with " /-".
std::wstring ListOfStart(const std::wstring& commandLine);

// UTF-8 form of a wide text.
std::string Utf8(const std::wstring& text);

// Appends (or with replace, writes anew) the text as UTF-8; returns false on failure.
bool WriteTextFile(const std::wstring& path, const std::wstring& text, bool replace);

// Parses a decimal or 0x-prefixed hexadecimal number; 0 when it is none.
unsigned long long ParseNumber(const std::wstring& text);

// A victim's beat file: created empty once, then each beat is written over its
// start and the file is never truncated again. Beats of a fixed width leave a
// whole line there whenever the victim is suspended, so a reader on the other
// side never sees the file empty or half long.
class TBeatFile {
 public:
  explicit TBeatFile(const std::wstring& path);
  ~TBeatFile();
  TBeatFile(const TBeatFile&) = delete;
  TBeatFile& operator=(const TBeatFile&) = delete;

  bool Open() const { return file_ != INVALID_HANDLE_VALUE; }
  void Write(const char* line, int length);

 private:
  HANDLE file_;
};

}  // namespace tools
