// What QL and resume agree on, written once: the names both use (settings key
// and values, kernel objects, the desktop), the activation command line and
// resume's exit statuses. Both programs include this header; neither keeps a
// copy of its own.
#pragma once

namespace quellon {

// ---- Settings key (HKEY_CURRENT_USER) and its values. Each value has one writer.
// Narrow for resume (8-bit text), wide for QL (UTF-16): the same ASCII names.
#define QUELLON_SETTINGS_KEY "Software\\Corvanti Sp\\Quellon"
inline constexpr char kSettingsKeyPath[] = QUELLON_SETTINGS_KEY;
inline constexpr wchar_t kSettingsKeyPathW[] = L"" QUELLON_SETTINGS_KEY;
#undef QUELLON_SETTINGS_KEY

// QL's information window, for a second QL's show request (writer: QL).
inline constexpr wchar_t kHostWindowValueW[] = L"HWND";
// 1: the hotkey is Alt+Ctrl+Home (writer: the user).
inline constexpr wchar_t kNoWinKeyValueW[] = L"DoNotRequireWinKey";
// The crash guard: 1 while the shell policies are locked down (writer: resume).
inline constexpr char kRestoreGuardValue[] = "NeedRestoreShellOptions";
inline constexpr wchar_t kRestoreGuardValueW[] = L"NeedRestoreShellOptions";
// resume's window handle as decimal text (writer: resume).
inline constexpr char kResumeWindowValue[] = "Handle";

// ---- Named kernel objects and the private desktop.
inline constexpr wchar_t kHostMutexNameW[] = L"QuellonMutex";
#define QUELLON_RESUME_MUTEX "QuellonGuiMutex"
// Held by the running resume (QL looks for it before it restores the shell).
inline constexpr char kResumeMutexName[] = QUELLON_RESUME_MUTEX;
inline constexpr wchar_t kResumeMutexNameW[] = L"" QUELLON_RESUME_MUTEX;
#undef QUELLON_RESUME_MUTEX
inline constexpr wchar_t kPrivateDesktopNameW[] = L"QuellonDesktop";

// ---- The activation command line: "resume.exe /" followed by the items of the
// suspended processes joined by ";". An item is the decimal process id,
// optionally followed by ":" and the process's share of all processors during
// QL's sample in hundredths of a percent (0 to 10000): "resume.exe /1234:9700;5678:0".
// A plain "resume.exe /1234;5678" carries no figures. "/restore" as the first
// argument only puts the shell policies back.
//
// After the share an item may carry what QL saw of the process's windows on the
// user's desktop while it sampled, before anything was suspended; each such
// field follows its own ":" and starts with a letter that names it:
//   "t" + the title of the process's main window, its UTF-8 bytes written as they
//       are when IsPlainTitleByte says so and as "%" and two upper-case hex
//       digits otherwise ("tQuarterly%20report"); an empty title is "t" alone;
//   "+" + decimal digits: how many more visible top-level windows it has;
//   "n": Windows judged one of its windows hung (not responding).
// "resume.exe /1234:9700:tQuarterly%20report:+2:n;5678:0". A field that is
// damaged or unknown is ignored; the id, the share and the other fields stand.
inline constexpr char kListPrefix = '/';
inline constexpr char kItemSeparator = ';';
inline constexpr char kShareSeparator = ':';
inline constexpr int kShareScale = 10000;  // a share of kShareScale is every processor, all the time
inline constexpr char kFieldSeparator = ':';
inline constexpr char kTitleField = 't';
inline constexpr char kMoreWindowsField = '+';
inline constexpr char kNotRespondingField = 'n';
inline constexpr char kTitleEscape = '%';
// The bytes of a title that stand for themselves on the line: none of them is a
// separator, a blank, a quote or the escape.
constexpr bool IsPlainTitleByte(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}
inline constexpr char kRestoreSwitch[] = "/restore";

// ---- The list handed over later: "resume.exe /-" starts resume before the
// sweep, and QL writes the list into an anonymous pipe whose read end is
// resume's standard input (the one handle resume inherits). The pipe carries
// the very text of the command line's list argument ("/1234:9700;5678:0", or
// "/" for none), then kListEnd; a pipe that ends before kListEnd carried no list.
#define QUELLON_LIST_FOLLOWS "/-"
inline constexpr char kListFollowsArgument[] = QUELLON_LIST_FOLLOWS;
inline constexpr wchar_t kListFollowsArgumentW[] = L"" QUELLON_LIST_FOLLOWS;
#undef QUELLON_LIST_FOLLOWS
inline constexpr char kListEnd = '\n';
// The longest list a pipe carries, kListEnd included: as long as a command line.
inline constexpr unsigned kLongestHandedList = 32767;

// ---- resume's exit status, read by QL. 0 and the small numbers are what an
// outside end (TerminateProcess, a crash handler, a killed process) is likely to
// leave, so none of them means anything here: every status resume writes on
// purpose carries the mark 0x514C5200 ("QLR\0"), and QL treats any other exit
// code as "resume did not take care of its list".
enum TResumeExitStatus : unsigned long {
  // Every given process was ended by the user or woken (or there was nothing to do).
  ResumeDone = 0x514C5200,
  // Another resume holds kResumeMutexName; this one touched no process.
  ResumeSecondInstance = 0x514C5201,
  // The window could not be created; the safe closing woke the list.
  ResumeNoWindow = 0x514C5202,
  // A fault reached resume's boundary; the safe closing woke the list and put the shell back.
  ResumeFault = 0x514C5203,
  // Some given processes could not be woken, or could not be found to be woken.
  ResumeProcessesLeft = 0x514C5204,
  // Started with kListFollowsArgument, it got no whole list; it touched no process.
  ResumeNoList = 0x514C5205,
};

// QL's own value for "resume could not be started"; no status of resume uses it.
inline constexpr unsigned long kResumeNotStarted = 0x514C52FF;

}  // namespace quellon
