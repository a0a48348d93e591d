#include "system/entry_points.h"

#include <string>
#include <vector>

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
  HMODULE handle = GetModuleHandleA(module);
  if (handle == nullptr) {
    TModule loaded(LoadLibraryA(module));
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
