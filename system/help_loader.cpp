/*
 * Keeps the HTML Help library and its entry points in one static record, which the entry getters
 * fill on demand and UnloadHelpControl empties. A getter called after an unload loads the library
 * again, so a pointer fetched before the unload must not be used after it.
 */
#include "system/help_loader.h"

#include "base/utf8_text.h"
#include "base/help_control.h"
#include "base/unique_handle.h"

namespace {

struct THelpControl {
  TModule library;
  THtmlHelpA ansiEntry = nullptr;
  THtmlHelpW wideEntry = nullptr;
  THtmlHelpA defaultEntry = nullptr;
};

THelpControl& HelpControl() {
  static THelpControl control;
  return control;
}

}  // namespace

std::string FindHelpControlPath() {
  wchar_t path[MAX_PATH + 1] = {};
  return FindHelpControl(path) ? NarrowToUtf8(path) : std::string();
}

void LoadHelpControl() {
  THelpControl& control = HelpControl();
  // The library handle alone marks the loaded state: an entry that was not found stays null and is
  // not looked up again until an unload.
  if (control.library) return;
  control.library.Reset(LoadHelpControlLibrary());
  if (!control.library) return;
  HMODULE library = control.library.Get();
  control.ansiEntry =
      reinterpret_cast<THtmlHelpA>(reinterpret_cast<void*>(GetProcAddress(library, "HtmlHelpA")));
  control.wideEntry =
      reinterpret_cast<THtmlHelpW>(reinterpret_cast<void*>(GetProcAddress(library, "HtmlHelpW")));
  control.defaultEntry =
      reinterpret_cast<THtmlHelpA>(reinterpret_cast<void*>(GetProcAddress(library, "HtmlHelpA")));
}

void UnloadHelpControl() {
  THelpControl& control = HelpControl();
  if (!control.library) return;
  control.library.Reset();
  // The entries point into the library, so they are cleared together with it.
  control.ansiEntry = nullptr;
  control.wideEntry = nullptr;
  control.defaultEntry = nullptr;
}

HMODULE HelpControlHandle() { return HelpControl().library.Get(); }
THtmlHelpA HtmlHelpAEntry() {
  LoadHelpControl();
  return HelpControl().ansiEntry;
}
THtmlHelpW HtmlHelpWEntry() {
  LoadHelpControl();
  return HelpControl().wideEntry;
}
THtmlHelpA HtmlHelpDefaultEntry() {
  LoadHelpControl();
  return HelpControl().defaultEntry;
}
