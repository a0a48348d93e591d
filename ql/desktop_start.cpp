#include "ql/desktop_start.h"

#include "base/fault_point.h"
#include "ql/text_buffer.h"

namespace ql {

namespace {

using TInitializeAttributeList = BOOL(WINAPI*)(LPPROC_THREAD_ATTRIBUTE_LIST, DWORD, DWORD, PSIZE_T);
using TUpdateAttribute = BOOL(WINAPI*)(LPPROC_THREAD_ATTRIBUTE_LIST, DWORD, DWORD_PTR, PVOID, SIZE_T, PVOID,
                                       PSIZE_T);
using TDeleteAttributeList = VOID(WINAPI*)(LPPROC_THREAD_ATTRIBUTE_LIST);

template <typename Call>
Call KernelCall(const char* name) {
  HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
  return kernel == nullptr ? nullptr
                           : reinterpret_cast<Call>(reinterpret_cast<void*>(::GetProcAddress(kernel, name)));
}

// A process attribute list holding one handle list: what the child inherits,
// and nothing else. Vista and later; empty (Ready false) where Windows has none.
class InheritedHandleList {
 public:
  explicit InheritedHandleList(HANDLE* handle) {
    const auto initialize = KernelCall<TInitializeAttributeList>("InitializeProcThreadAttributeList");
    const auto update = KernelCall<TUpdateAttribute>("UpdateProcThreadAttribute");
    remove_ = KernelCall<TDeleteAttributeList>("DeleteProcThreadAttributeList");
    if (FaultAt("handle-list") || initialize == nullptr || update == nullptr || remove_ == nullptr) return;
    SIZE_T size = 0;
    initialize(nullptr, 1, 0, &size);
    if (size == 0 || size > sizeof(storage_)) return;
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_);
    if (!initialize(list, 1, 0, &size)) return;
    list_ = list;
    if (!update(list_, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handle, sizeof(HANDLE), nullptr, nullptr)) {
      remove_(list_);
      list_ = nullptr;
    }
  }
  ~InheritedHandleList() {
    if (list_ != nullptr) remove_(list_);
  }
  InheritedHandleList(const InheritedHandleList&) = delete;
  InheritedHandleList& operator=(const InheritedHandleList&) = delete;

  bool Ready() const { return list_ != nullptr; }
  LPPROC_THREAD_ATTRIBUTE_LIST Get() const { return list_; }

 private:
  // One attribute takes a few dozen bytes; no allocation on the road.
  alignas(void*) unsigned char storage_[256] = {};
  LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
  TDeleteAttributeList remove_ = nullptr;
};

// Without a handle list every inheritable handle of QL goes to the child. QL
// makes none of its own inheritable; its standard handles may have come so
// from whoever started it, and are not the child's business.
void KeepStandardHandlesHome() {
  for (DWORD which : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
    HANDLE handle = ::GetStdHandle(which);
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) ::SetHandleInformation(handle, HANDLE_FLAG_INHERIT, 0);
  }
}

bool Start(const wchar_t* application, wchar_t* commandLine, const wchar_t* desktopName, HANDLE input,
           StartedProcess& started) {
  // STARTUPINFOW takes a writable name.
  wchar_t desktop[MAX_PATH] = {};
  if (desktopName != nullptr && !CopyText(desktop, MAX_PATH, desktopName)) return false;
  STARTUPINFOEXW startup = {};
  startup.StartupInfo.cb = sizeof(startup.StartupInfo);
  startup.StartupInfo.lpDesktop = desktop[0] != L'\0' ? desktop : nullptr;
  PROCESS_INFORMATION created = {};
  BOOL made = FALSE;
  if (input == nullptr) {
    made = ::CreateProcessW(application, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                            &startup.StartupInfo, &created);
  } else {
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = input;
    HANDLE inherited = input;
    InheritedHandleList handles(&inherited);
    if (handles.Ready()) {
      startup.StartupInfo.cb = sizeof(startup);
      startup.lpAttributeList = handles.Get();
    } else {
      KeepStandardHandlesHome();
    }
    // Inheritable only for this start; the list (or, before Vista, QL's having
    // no other inheritable handle) keeps every other handle home.
    if (!::SetHandleInformation(input, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT)) return false;
    made = ::CreateProcessW(application, commandLine, nullptr, nullptr, TRUE,
                            handles.Ready() ? EXTENDED_STARTUPINFO_PRESENT : 0, nullptr, nullptr,
                            &startup.StartupInfo, &created);
    ::SetHandleInformation(input, HANDLE_FLAG_INHERIT, 0);
  }
  if (!made) return false;
  UniqueHandle thread(created.hThread);
  started.process.Reset(created.hProcess);
  started.processId = created.dwProcessId;
  return true;
}

}  // namespace

bool StartOnDesktop(const wchar_t* application, wchar_t* commandLine, const wchar_t* desktopName,
                    StartedProcess& started) {
  return Start(application, commandLine, desktopName, nullptr, started);
}

bool StartOnDesktopWithInput(const wchar_t* application, wchar_t* commandLine, const wchar_t* desktopName,
                             HANDLE input, StartedProcess& started) {
  return input != nullptr && Start(application, commandLine, desktopName, input, started);
}

}  // namespace ql
