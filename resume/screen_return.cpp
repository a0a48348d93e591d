/*
 * Remembers the process that started this one and, at the close, decides from its state whether to
 * switch the screen. WatchStarter stores a handle in starter_ and sets watching_; GiveBack reads
 * both and then works through the desktop calls in calls_, which SystemScreenCalls fills with the
 * Win32 functions defined here. GiveBack stops at the first condition that speaks against
 * switching, so the switch itself comes last.
 */
#include "resume/screen_return.h"

#include <cstdint>

#include "base/ascii_text.h"
#include "base/fault_point.h"
#include "base/process_identity.h"
#include "resume/process_system.h"
#include "system/entry_points.h"

namespace {

constexpr char kUserDesktopName[] = "Default";

// PROCESS_BASIC_INFORMATION of NtQueryInformationProcess (information class 0).
struct TBasicProcessInformation {
  LONG exitStatus;
  void* pebBaseAddress;
  ULONG_PTR affinityMask;
  LONG basePriority;
  ULONG_PTR uniqueProcessId;
  ULONG_PTR parentProcessId;
};
using TNtQueryInformationProcess = LONG(NTAPI*)(HANDLE, ULONG, PVOID, ULONG, PULONG);

bool DesktopName(HDESK desktop, std::string& name) {
  char buffer[256] = {};
  DWORD needed = 0;
  // A null handle or a name too long for the buffer gives false and leaves `name` as it was.
  if (desktop == nullptr || !GetUserObjectInformationA(desktop, UOI_NAME, buffer, sizeof buffer, &needed))
    return false;
  name = buffer;
  return true;
}

bool SystemInputDesktopName(std::string& name) {
  if (FaultAt("input-desktop")) return false;
  TDesktopHandle input(OpenInputDesktop(0, FALSE, DESKTOP_READOBJECTS));
  return DesktopName(input.Get(), name);
}

bool SystemThreadDesktopName(std::string& name) {
  // The thread's own desktop handle is not to be closed.
  return DesktopName(GetThreadDesktop(GetCurrentThreadId()), name);
}

bool SystemSwitchToUserDesktop() {
  FaultAt("switch-to-user-desktop");  // a test build logs the switch Wine cannot show
  TDesktopHandle user(OpenDesktopA(kUserDesktopName, 0, FALSE, DESKTOP_SWITCHDESKTOP));
  return user && SwitchDesktop(user.Get()) != 0;
}

}  // namespace

TScreenCalls SystemScreenCalls() {
  return {SystemInputDesktopName, SystemThreadDesktopName, SystemSwitchToUserDesktop};
}

void TScreenReturn::WatchStarter() {
  const auto query = BindEntry<TNtQueryInformationProcess>("ntdll.dll", "NtQueryInformationProcess");
  TBasicProcessInformation information{};
  if (query == nullptr ||
      query(GetCurrentProcess(), 0, &information, sizeof information, nullptr) != 0) {
    // A failed query counts as a starter that has gone: watching begins with a null handle, so
    // GiveBack may still switch.
    WatchStarter(TKernelHandle());
    return;
  }
  const auto parentId = static_cast<DWORD>(information.parentProcessId);
  TKernelHandle parent(OpenProcess(SYNCHRONIZE | kQueryLimitedInformation, FALSE, parentId));
  // Second try with the wider query right, for systems that do not know the limited one.
  // SYNCHRONIZE is needed for the wait in GiveBack, the query right for the creation time.
  if (!parent) parent.Reset(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, parentId));
  if (parent && ProcessCreationTime(parent.Get()) >= ProcessCreationTime(GetCurrentProcess())) parent.Reset();
  WatchStarter(std::move(parent));
}

void TScreenReturn::WatchStarter(TKernelHandle starter) {
  starter_ = std::move(starter);
  watching_ = true;
}

bool TScreenReturn::GiveBack() noexcept {
  if (!watching_) return false;
  // A starter that still runs switches back itself when resume has ended.
  if (starter_ && WaitForSingleObject(starter_.Get(), 0) == WAIT_TIMEOUT) return false;
  std::string own;
  // A thread already on "Default" has nothing to give back.
  if (!calls_.threadDesktopName(own) || SameTextAscii(own, kUserDesktopName)) return false;
  std::string input;
  // The user has moved to another desktop (a log-on screen, say): leave it.
  if (calls_.inputDesktopName(input) && !SameTextAscii(input, own)) return false;
  return calls_.switchToUserDesktop();
}
