#include "ql/switches.h"

#include "base/ascii_text.h"

namespace ql {

bool SplashMode = false;
bool AutoRun = true;
bool NoWinKey = false;

namespace {

// True when text starts with the lower-case switch, ASCII case ignored.
bool StartsWithSwitch(const char* text, const char* lowerSwitch) {
  for (; *lowerSwitch != '\0'; ++text, ++lowerSwitch) {
    if (AsciiLowerChar(*text) != *lowerSwitch) return false;  // also stops at the end of text
  }
  return true;
}

}  // namespace

void ScanSwitches(const char* commandLine) {
  if (commandLine == nullptr) return;
  for (const char* at = commandLine; *at != '\0'; ++at) {
    if (*at != '/') continue;
    if (StartsWithSwitch(at, "/splash")) SplashMode = true;
    if (StartsWithSwitch(at, "/noautorun")) AutoRun = false;
    if (StartsWithSwitch(at, "/nowinkey")) NoWinKey = true;
  }
}

}  // namespace ql
