#include "ql/road_beep.h"

#include <windows.h>

#include "base/fault_point.h"
#include "ql/handles.h"

namespace ql {

namespace {

// The last beep's thread; only the road's thread touches it.
UniqueHandle BeepThread;

DWORD WINAPI Sound(void*) {
  FaultAt("beep");
  ::Beep(444, 500);
  return 0;
}

}  // namespace

void BeepOffTheRoad() {
  if (BeepThread && ::WaitForSingleObject(BeepThread.Get(), 0) == WAIT_TIMEOUT) return;
  BeepThread.Reset(::CreateThread(nullptr, 0, Sound, nullptr, 0, nullptr));
}

}  // namespace ql
