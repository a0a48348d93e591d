#pragma once
// The file icon cache: a process's path (or bare image name) to an index of an
// image list, the file's icon read once per distinct file (only the size the
// list shows), fallback icons for the rest.

#include <windows.h>

// commctrl.h needs windows.h first.
#include <commctrl.h>

#include <string>

#include "base/unique_handle.h"
#include "core/component.h"
#include "core/string_list.h"

// A sorted index over keys that are lowered before they are stored or looked up.
// Keys compare byte by byte: the platform's word sort would let "co-op.exe" match "coop.exe".
class TLoweredKeyIndex : public TStringList {
 public:
  TLoweredKeyIndex() { SetSorted(true); }

 protected:
  int CompareStrings(const std::string& a, const std::string& b) const override { return a.compare(b); }
};

class TMokFileIcons : public TObject {
 public:
  QUELLON_CLASS_INFO(TMokFileIcons, TObject)
  // Keeps `images` (not owned; icons added stay in it) and loads the fallback icons.
  explicit TMokFileIcons(HIMAGELIST images);
  TMokFileIcons(const TMokFileIcons&) = delete;
  TMokFileIcons& operator=(const TMokFileIcons&) = delete;

  // Index for a path or a bare image name (fallbacks included); -1 when the image list
  // refuses the icon. Repeated keys are answered from PathIndex.
  int IconForProcessPath(const std::string& path);
  // Index of a file's icon (cached); the generic program picture for a file
  // without one; UnreadableIcon for a file that cannot be read (not cached); -1
  // when the image list refuses it.
  int IconForFile(const std::string& path);
  // Adds csrss.exe's icon twice: UnreadableIcon and UnmatchedIcon (0 when it cannot be read).
  void LoadFallbackIcons();
  // After the image list took a new size: every icon it holds is read again from
  // its file at that size, in its place (the indices handed out stay valid).
  void ReadAgainAtListSize();

  HIMAGELIST Images = nullptr;
  TLoweredKeyIndex FileIndex;  // lowered full path -> index of its icon
  TLoweredKeyIndex PathIndex;  // lowered path or bare name as asked -> index given
  int UnreadableIcon = 0;
  int UnmatchedIcon = 0;

  // The text of the first listed process whose image file is named `name`
  // (lowered; the whole name after the last "\" or ":"), or "".
  std::string FirstProcessNamed(const std::string& name);

  // How often a file's icon was read and the processes were listed (for diagnostics).
  int IconReads = 0;
  int ProcessListings = 0;
 private:
  // The file's own icon at the image list's size, or the generic program icon
  // when it has none; empty when the file cannot be read.
  TIconHandle ReadFileIcon(const std::string& path);
  TIconHandle GenericProgramIcon() const;
  int IconSize() const;  // the image list's width in pixels
};
