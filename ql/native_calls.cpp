/*
 * Looks up two ntdll exports at run time and keeps them in globals, which stay null until
 * BindNativeCalls has run.
 */
#include "ql/native_calls.h"

namespace ql {

TNtProcessCall NtSuspendProcess = nullptr;
TNtProcessCall NtResumeProcess = nullptr;

namespace {
TNtProcessCall BindCall(HMODULE ntdll, const char* name) {
  // The ntdll exports are called through their documented-by-use signature.
  return reinterpret_cast<TNtProcessCall>(reinterpret_cast<void*>(::GetProcAddress(ntdll, name)));
}
}  // namespace

bool BindNativeCalls() {
  HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  if (ntdll == nullptr) return false;
  NtSuspendProcess = BindCall(ntdll, "NtSuspendProcess");
  NtResumeProcess = BindCall(ntdll, "NtResumeProcess");
  // One pointer may be set even when this returns false.
  return NtSuspendProcess != nullptr && NtResumeProcess != nullptr;
}

}  // namespace ql
