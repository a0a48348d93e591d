/*
 * Words the question about ending critical processes and puts it to the user, turning the answer
 * into a plain yes or no.
 */
#include "resume/critical_question.h"

#include "base/utf8_text.h"
#include "ui/application.h"

std::string EndCriticalQuestion(const std::vector<std::string>& names) {
  std::string named;
  for (const auto& name : names) {
    if (!named.empty()) named += ", ";
    named += name;
  }
  // Only a count of one takes the singular; an empty list would get the plural text with no name
  // before it.
  if (names.size() == 1)
    return named +
           " is a critical part of Windows. Ending it stops Windows at once, and all unsaved work in every "
           "program is lost. End it anyway?";
  return named +
         " are critical parts of Windows. Ending them stops Windows at once, and all unsaved work in every "
         "program is lost. End them anyway?";
}

// MessageBoxW returns 0 when it fails, which is not IDYES and so counts as a No.
bool AskInMessageBox(HWND owner, const std::string& question) {
  const UINT style = MB_YESNO | MB_DEFBUTTON2 | MB_ICONWARNING | MB_TOPMOST;
  // The question names processes, whose names may lie outside the code page.
  return MessageBoxW(owner, WidenUtf8(question).c_str(), WidenUtf8(Application->Title()).c_str(), style) == IDYES;
}
