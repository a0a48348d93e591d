#pragma once
// The application object: owner of the forms, the run loop and the message pump.

#include <windows.h>

#include <exception>
#include <functional>
#include <string>
#include <utility>

#include "core/component.h"

class TCustomForm;

class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;
  QUELLON_CLASS_INFO(TApplication, TComponent)

  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& title) { title_ = title; }

  // Creates a form owned by the application; the first one becomes the main
  // form before its OnCreate runs (so a close during OnCreate ends the application).
  // `args` follow the owner into the form's constructor.
  template <typename Form, typename... Args>
  Form* CreateForm(Args&&... args) {
    Form* form = new Form(this, std::forward<Args>(args)...);
    AdoptForm(form);
    return form;
  }
  TCustomForm* MainForm() const { return mainForm_; }

  // Dispatches messages until Terminate (the main form's close); returns at
  // once when that happened already. It does not show the main form.
  void Run();
  // Handles every pending message, then returns.
  void ProcessMessages();
  void Terminate();
  bool Terminated() const { return terminated_; }

  // The fault boundary. A window procedure hands every exception of a handler
  // here instead of letting it cross user32: the first one is kept, OnException
  // is told, the run ends, and the loops (Run, ProcessMessages) raise it again
  // once control is back in code of this program, so it unwinds only C++ frames
  // up to the program's own catch.
  void HandleException(std::exception_ptr fault);
  bool FaultPending() const { return static_cast<bool>(fault_); }
  // Raises the kept fault, if any; it stays kept, so every outer loop raises it too.
  void RaisePendingFault() const;
  // Forgets a kept fault and the end of the run (a program, or a test, that starts a new run).
  void ResetRun();
  // Told once per fault, before the run ends; must not throw.
  std::function<void(std::exception_ptr fault)> OnException;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void AdoptForm(TCustomForm* form);
  // Hands a message for a form's window to the form's dialog manager, which
  // handles Tab and access keys and dispatches the rest; false when no form holds it.
  bool DispatchDialogMessage(MSG& message);
  // The one dispatch step of both loops: the dialog manager or the window
  // procedure takes the message, then a fault a handler left is raised here.
  void HandleMessage(MSG& message);

  std::string title_;
  TCustomForm* mainForm_ = nullptr;
  bool terminated_ = false;
  std::exception_ptr fault_;
};

// The one application object of the program.
extern TApplication* Application;
