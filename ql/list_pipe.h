// The anonymous pipe through which QL hands its sweep's list to a resume it
// started before the sweep ("resume.exe /-"): resume gets the read end as its
// standard input, QL keeps the write end. Unnamed and uninheritable but for
// resume's start, so no other program can open it or put a list of its own there.
#pragma once

#include <windows.h>

#include <cstddef>

#include "ql/handles.h"

namespace ql {

class ListPipe {
 public:
  ListPipe() = default;
  ListPipe(const ListPipe&) = delete;
  ListPipe& operator=(const ListPipe&) = delete;

  // Makes the pipe with room for the longest list, so that handing it over
  // never waits for resume to read; false when it cannot be made.
  bool Open();
  // resume's end, to start it with; null when the pipe is not open.
  HANDLE ReadEnd() const { return read_.Get(); }
  // Drops QL's copy of the read end once resume holds its own (or never will).
  void CloseReadEnd() { read_.Reset(); }

  // Writes `list` (the command line's list argument, "/" and the items, ASCII)
  // and quellon::kListEnd, then closes the write end; false, with the write end
  // closed all the same, when the pipe broke or the text is not ASCII.
  bool Hand(const wchar_t* list, std::size_t length);
  // Closes the write end with no list: resume sees that none will come.
  void Abandon() { write_.Reset(); }

 private:
  bool Write(const char* bytes, DWORD count);

  UniqueHandle read_;
  UniqueHandle write_;
};

}  // namespace ql
