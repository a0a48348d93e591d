#pragma once
// The one question End process asks: ending a process that Windows marks
// critical stops Windows at once, so it is ended only on an explicit Yes.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// The question naming the critical processes (at least one name), one
// sentence for one process and for several.
std::string EndCriticalQuestion(const std::vector<std::string>& names);

// Asks `question` on the window's desktop; true only for Yes.
using TCriticalAsker = std::function<bool(HWND owner, const std::string& question)>;

// The message box owned by `owner`, topmost, with No as the default button.
bool AskInMessageBox(HWND owner, const std::string& question);
