/*
 * Binds three version.dll functions at run time and hands them out as one shared table, whose
 * Complete tells whether all the pointers can be called.
 */
#include "system/version_calls.h"

#include "system/entry_points.h"

namespace {

constexpr char kVersionLibrary[] = "version.dll";

// Fn is deduced from the field, so each signature is written only in TVersionCalls.
template <typename Fn>
void Bind(Fn& entry, const char* name) {
  entry = BindEntry<Fn>(kVersionLibrary, name);
}

TVersionCalls BindVersionCalls() {
  TVersionCalls calls;
  Bind(calls.getFileVersionInfoSizeW, "GetFileVersionInfoSizeW");
  Bind(calls.getFileVersionInfoW, "GetFileVersionInfoW");
  Bind(calls.verQueryValueW, "VerQueryValueW");
  return calls;
}

}  // namespace

bool TVersionCalls::Complete() const {
  return getFileVersionInfoSizeW != nullptr && getFileVersionInfoW != nullptr && verQueryValueW != nullptr;
}

const TVersionCalls& VersionCalls() {
  // Initialised once even when threads race here; a failed binding is kept too and not tried
  // again.
  static const TVersionCalls calls = BindVersionCalls();
  return calls;
}
