#pragma once
// The application object: owner of the forms, the run loop and the message pump.

#include <windows.h>

#include <string>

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
  template <typename Form>
  Form* CreateForm() {
    Form* form = new Form(this);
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

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void AdoptForm(TCustomForm* form);
  // Hands a message for a form's window to the form's dialog manager, which
  // handles Tab and access keys and dispatches the rest; false when no form holds it.
  bool DispatchDialogMessage(MSG& message);

  std::string title_;
  TCustomForm* mainForm_ = nullptr;
  bool terminated_ = false;
};

// The one application object of the program.
extern TApplication* Application;
