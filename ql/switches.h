// QL's command-line switches "/splash", "/noautorun" and "/nowinkey".
#pragma once

namespace ql {

// "/splash": the information window is shown for a moment at start, then hidden.
extern bool SplashMode;
// Cleared by "/noautorun": the log-on entry is removed instead of written.
extern bool AutoRun;
// "/nowinkey": the hotkey is registered without the Win key.
extern bool NoWinKey;

// Sets the switch variables for every "/" in the narrow command line that
// starts one of the switches (prefix match, ASCII case ignored); other text is ignored.
void ScanSwitches(const char* commandLine);

}  // namespace ql
