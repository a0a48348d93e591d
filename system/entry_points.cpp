#include "system/entry_points.h"

#include <cstddef>
#include <vector>

#include "base/system_library.h"
#include "base/unique_handle.h"

namespace {

TEntryResolver installedResolver = nullptr;

// Libraries loaded for optional entry points stay loaded for the process's life,
// as the bound pointers must stay valid; they are freed at exit.
std::vector<TModule>& LoadedLibraries() {
  static std::vector<TModule> libraries;
  return libraries;
}

}  // namespace

FARPROC SystemEntryResolver(const char* module, const char* name) {
  // Module names are plain ASCII.
  wchar_t wideModule[MAX_PATH + 1] = {};
  for (std::size_t i = 0; module[i] != '\0'; ++i) {
    if (i == MAX_PATH) return nullptr;
    wideModule[i] = static_cast<unsigned char>(module[i]);
  }
  wchar_t path[MAX_PATH + 1] = {};
  if (!SystemLibraryPath(wideModule, path)) return nullptr;
  // Only the system folder's copy counts, also when a module of that name was
  // loaded from elsewhere before.
  HMODULE handle = GetModuleHandleW(path);
  if (handle == nullptr) {
    TModule loaded(LoadLibraryByFullPath(path));
    if (!loaded) return nullptr;
    handle = loaded.Get();
    LoadedLibraries().push_back(std::move(loaded));
  }
  return GetProcAddress(handle, name);
}

TEntryResolver SetEntryResolver(TEntryResolver resolver) {
  TEntryResolver previous = installedResolver != nullptr ? installedResolver : SystemEntryResolver;
  installedResolver = resolver;
  return previous;
}

FARPROC ResolveEntry(const char* module, const char* name) {
  return installedResolver != nullptr ? installedResolver(module, name) : SystemEntryResolver(module, name);
}
