#pragma once
// Binding of optional Windows entry points by name at run time. Tests replace
// the resolver to show what Wine cannot: a 32-bit process under WOW64, a
// kernel32 without an entry point, IsWow64Process failing, a token that lacks
// a privilege.

#include <windows.h>

// Finds `name` in the library `module` (e.g. "kernel32", "psapi.dll"); null when missing.
using TEntryResolver = FARPROC (*)(const char* module, const char* name);

// The system's binding: the module of that name in the system folder (an
// already loaded one, else loaded once for the rest of the process), never a
// copy of that name from anywhere else. Null when either is missing.
FARPROC SystemEntryResolver(const char* module, const char* name);

// Installs `resolver` (null restores the system's); returns the previous one.
TEntryResolver SetEntryResolver(TEntryResolver resolver);

// `name` from `module` through the installed resolver; null when missing.
FARPROC ResolveEntry(const char* module, const char* name);

// ResolveEntry cast to the entry's function type `Fn`.
template <typename Fn>
Fn BindEntry(const char* module, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(ResolveEntry(module, name)));
}
