// The activation command line handed to resume: "resume.exe /" followed by the
// items of the suspended processes joined by ";", each the process id with,
// when the sample measured it, ":" and its share of the processors, then the
// fields of its window ("resume.exe /1234:9700:tReport:+1:n;5678:0"; see
// base/contract.h).
#pragma once

#include <windows.h>

#include <cstddef>

#include "ql/cpu_share.h"
#include "ql/heap_array.h"
#include "ql/process_window.h"

namespace ql {

// The text of a command line with no process listed.
inline constexpr wchar_t kCommandLinePrefix[] = L"resume.exe /";
// Where the list argument starts: at the "/" of the prefix.
inline constexpr std::size_t kListOffset = sizeof(kCommandLinePrefix) / sizeof(wchar_t) - 2;
// CreateProcessW takes at most this many characters, terminating null included.
inline constexpr std::size_t kCreateProcessLimit = 32767;

// Starts in a MAX_PATH buffer and moves to a larger one once a number would
// not fit there, so a busy machine's whole sweep reaches resume.
class ActivationCommandLine {
 public:
  ActivationCommandLine();
  ActivationCommandLine(const ActivationCommandLine&) = delete;
  ActivationCommandLine& operator=(const ActivationCommandLine&) = delete;

  // Makes room before the sweep for that many processes with their shares, so
  // that listing them needs no allocation; false when memory runs out (the
  // sweep may still go on: PrepareFor makes room one by one).
  bool Reserve(std::size_t processes);
  // Makes room for the item (with its separator), moving to the larger buffer
  // when needed; returns false when it would pass the CreateProcessW limit or
  // memory runs out. Asked before a process is suspended, so none is left unlisted.
  // A share outside 0 to quellon::kShareScale (kNoShare) lists the id alone;
  // a window (may be null) adds its fields when they still fit, else the item
  // goes without them.
  bool PrepareFor(DWORD processId, int share = kNoShare, const ProcessWindow* window = nullptr);
  // Lists the process, with what PrepareFor made room for; returns false,
  // changing nothing, when PrepareFor was not asked or said no.
  bool Append(DWORD processId, int share = kNoShare, const ProcessWindow* window = nullptr);

  // The null-terminated text; writable, as CreateProcessW wants it.
  wchar_t* Text() { return InFixedBuffer() ? fixed_ : large_.Data(); }
  const wchar_t* Text() const { return InFixedBuffer() ? fixed_ : large_.begin(); }
  std::size_t Length() const { return length_; }
  // The list argument alone ("/1234:9700;5678:0"), as the pipe carries it.
  const wchar_t* ListText() const { return Text() + kListOffset; }
  std::size_t ListLength() const { return length_ - kListOffset; }
  // True while the text is still in the first, MAX_PATH buffer.
  bool InFixedBuffer() const { return large_.Capacity() == 0; }
  const HeapArray<DWORD>& ListedProcesses() const { return listed_; }

 private:
  wchar_t fixed_[MAX_PATH];
  HeapArray<wchar_t> large_;
  std::size_t length_ = 0;
  HeapArray<DWORD> listed_;
};

// Writes the decimal digits of value into digits (at least 11 characters); returns their count.
std::size_t FormatProcessId(DWORD value, wchar_t* digits);

// Writes the window's fields, each with its leading ":", into text (null: only
// counts); returns their length. The title goes as UTF-8 with every byte that
// is not plain (base/contract.h) escaped; a lone surrogate becomes U+FFFD.
std::size_t FormatWindowFields(const ProcessWindow& window, wchar_t* text);

}  // namespace ql
