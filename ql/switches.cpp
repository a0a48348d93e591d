#include "ql/switches.h"

namespace ql {

bool SplashMode = false;
bool AutoRun = true;
bool NoWinKey = false;

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// True when text starts with the lower-case switch, ASCII case ignored.
bool StartsWithSwitch(const char* text, const char* lowerSwitch) {
  for (; *lowerSwitch != '\0'; ++text, ++lowerSwitch) {
    if (LowerAscii(*text) != *lowerSwitch) return false;  // also stops at the end of text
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
