#include "ui/application.h"

#include <commctrl.h>

#include "core/component_root.h"
#include "ui/controls/form.h"
#include "ui/screen.h"

TApplication::TApplication() : TComponent(nullptr) {
  INITCOMMONCONTROLSEX classes{};
  classes.dwSize = sizeof(classes);
  classes.dwICC = ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS;
  InitCommonControlsEx(&classes);
  SetApplicationComponent(this);
}

TApplication::~TApplication() {
  DestroyComponents();
  SetApplicationComponent(nullptr);
}

void TApplication::AdoptForm(TCustomForm* form) {
  if (!mainForm_) mainForm_ = form;
  form->DoCreate();
}

void TApplication::Notification(TComponent* component, TOperation operation) {
  if (operation == TOperation::Remove && component == mainForm_) mainForm_ = nullptr;
}

bool TApplication::DispatchDialogMessage(MSG& message) {
  HWND root = GetAncestor(message.hwnd, GA_ROOT);
  if (!dynamic_cast<TCustomForm*>(TWinControl::FromHandle(root))) return false;
  return IsDialogMessageW(root, &message) != FALSE;
}

void TApplication::HandleMessage(MSG& message) {
  if (!DispatchDialogMessage(message)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  RaisePendingFault();
}

void TApplication::Run() {
  MSG message;
  RaisePendingFault();
  while (!terminated_) {
    if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
      terminated_ = true;
      break;
    }
    HandleMessage(message);
  }
}

void TApplication::ProcessMessages() {
  MSG message;
  RaisePendingFault();
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      terminated_ = true;
      return;
    }
    HandleMessage(message);
  }
}

void TApplication::HandleException(std::exception_ptr fault) {
  if (fault_ || !fault) return;  // the first fault is the cause; later ones are its echoes
  fault_ = fault;
  if (OnException) {
    try {
      OnException(fault);
    } catch (...) {
      // The hook's own failure must not cross the window procedure either.
    }
  }
  Terminate();
}

void TApplication::RaisePendingFault() const {
  if (fault_) std::rethrow_exception(fault_);
}

void TApplication::ResetRun() {
  fault_ = nullptr;
  terminated_ = false;
  // A quit message left by an earlier run would end the new one at once.
  MSG message;
  while (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
}

void TApplication::Terminate() {
  if (terminated_) return;
  terminated_ = true;
  PostQuitMessage(0);
}

// One translation unit for both objects: the screen object outlives the
// application object (the forms still ask it for the cursor while they go).
namespace {
TScreen screenObject;
TApplication applicationObject;
}  // namespace

TScreen* Screen = &screenObject;
TApplication* Application = &applicationObject;
