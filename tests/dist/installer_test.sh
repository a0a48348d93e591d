#!/usr/bin/env bash
# The installer (dist/quellon.nsi, built here with the amd64-unicode stubs over
# this x86_64 build) installs and uninstalls silently under wine64:
#   install:   files in Program Files\Quellon, Start menu folder, uninstall
#              entry, log-on task (definition and registration), QL started:
#              it writes its Run value and stores its window in the settings key
#   reinstall: over the running QL, which is ended and started anew
#   uninstall: ends QL, puts back shell policies a crashed emergency window
#              left on (RESUME.EXE /restore), removes files, Start menu folder,
#              task, Run value, settings key and uninstall entry
# Wine 8's task scheduler keeps a task's registration info and settings but
# drops its triggers, principal and actions, so the task's log-on trigger,
# user, run level and command are checked in the definition the installer
# generated; that Windows runs the task at log-on Wine cannot show.
# Arguments: harness folder, program folder, host probe.
set -uo pipefail
harness=$1
bin=$2
PROBE=$3
src=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck disable=SC1091
. "$src/tests/harness/scenario.sh"
# shellcheck disable=SC1091
. "$src/tests/dist/common.sh"

scenario_begin "$harness" dist_installer
# No desktop entries in the Linux user's home for the Start menu shortcuts.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
work=$harness/scenarios/dist_installer.files
rm -rf "$work"
mkdir -p "$work"

echo "== building the installer (amd64-unicode) over $bin"
"$src/dist/stage-release" "$bin" "$work/stage" x86_64-w64-mingw32-strip || abort "release folder"
"$src/dist/build-installer" amd64 "$work/stage" "$work/quellon-test-setup.exe" || abort "makensis"

drive_c=$WINEPREFIX/drive_c
app="$drive_c/Program Files/Quellon"
app_win='C:\Program Files\Quellon'
menu="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Quellon"
task_file=$drive_c/windows/system32/tasks/Quellon
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
settings_key='HKCU\Software\Corvanti Sp\Quellon'
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quellon'

# reg_query OUTFILE KEY [ARGS...]: reg.exe's answer in OUTFILE; fails when absent.
reg_query() {
  local out=$1; shift
  "$WINE" reg query "$@" >"$out" 2>&1 </dev/null
}
run_value_written() {
  reg_query "$work/run.txt" "$run_key" /v Quellon &&
    grep -aqF "\"$app_win\\QL.exe\" /splash" "$work/run.txt"
}
host_window_stored() { reg_query "$work/hwnd.txt" "$settings_key" /v HWND; }
host_running() { host_probe "$work/host.txt" host; }
host_gone() { ! host_probe "$work/host.txt" host; }
install() {
  timeout 300 "$WINE" "$work/quellon-test-setup.exe" /S >"$work/setup-$1.log" 2>&1 </dev/null ||
    abort "the installer failed ($1)"
}
utf16_text() { iconv -f UTF-16 -t UTF-8 "$1" | tr -d '\r'; }

check_installed() { # phase name
  local f
  for f in QL.exe RESUME.EXE quellon.chm README.txt LICENSE.txt uninstall.exe quellon-task.xml; do
    [ -s "$app/$f" ] || abort "$1: $app/$f missing"
  done
  cmp -s "$app/QL.exe" "$work/stage/QL.exe" || abort "$1: the installed QL.exe differs from the release's"
  for f in "Quellon.lnk" "Quellon Help.lnk" "Uninstall Quellon.lnk"; do
    [ -s "$menu/$f" ] || abort "$1: Start menu entry $f missing"
  done
  reg_query "$work/uninst.txt" "$uninstall_key" /v UninstallString || abort "$1: no uninstall entry"
  [ -s "$task_file" ] || abort "$1: the log-on task was not registered ($task_file)"
  grep -aq 'Starts the Quellon emergency task manager at log-on' "$task_file" ||
    abort "$1: the registered task is not the installer's"
  wait_until 30 host_running || abort "$1: QL is not running after the install"
  wait_until 30 run_value_written || abort "$1: QL wrote no Run value: $(cat "$work/run.txt")"
  wait_until 30 host_window_stored || abort "$1: QL stored no HWND in the settings key"
  echo "ok ($1): files, Start menu, uninstall entry, task, QL running, Run value, settings key"
}

echo "== install (silent)"
install first
check_installed install
read -r _ first_pid <"$work/host.txt"

def=$(utf16_text "$app/quellon-task.xml")
user=$("$WINE" cmd /c 'echo %USERDOMAIN%\%USERNAME%' 2>/dev/null </dev/null | tr -d '\r')
for want in "<LogonTrigger>" "<UserId>$user</UserId>" "<RunLevel>HighestAvailable</RunLevel>" \
  "<LogonType>InteractiveToken</LogonType>" "<Command>\"$app_win\\QL.exe\"</Command>" \
  "<Arguments>/splash</Arguments>" "<ExecutionTimeLimit>PT0S</ExecutionTimeLimit>"; do
  grep -qF "$want" <<<"$def" || abort "task definition lacks $want"
done
xmllint --noout <(utf16_text "$app/quellon-task.xml" | sed 's/encoding="UTF-16"//') ||
  abort "task definition is not well-formed XML"
echo "ok: task definition: log-on trigger and principal $user, highest run level, QL.exe /splash"

echo "== reinstall over the running QL"
install second
check_installed reinstall
read -r _ second_pid <"$work/host.txt"
[ "$first_pid" != "$second_pid" ] || abort "reinstall: the first QL (pid $first_pid) was not replaced"
echo "ok: the running QL was ended and started anew"

echo "== uninstall (silent) after a crash of the emergency window"
# What a crashed emergency window leaves: the task manager policy on, the
# user's own value (0) saved and the guard set.
"$WINE" reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Policies\System' /v DisableTaskMgr \
  /t REG_DWORD /d 1 /f >/dev/null 2>&1 </dev/null
"$WINE" reg add "$settings_key" /v DisableTaskMgr /t REG_DWORD /d 0 /f >/dev/null 2>&1 </dev/null
"$WINE" reg add "$settings_key" /v NeedRestoreShellOptions /t REG_DWORD /d 1 /f >/dev/null 2>&1 </dev/null
timeout 120 "$WINE" "$app/uninstall.exe" /S >"$work/uninstall.log" 2>&1 </dev/null ||
  abort "the uninstaller failed"
uninstalled() { [ ! -e "$app" ]; }
wait_until 90 uninstalled || abort "uninstall: $app still there: $(ls "$app")"
wait_until 20 host_gone || abort "uninstall: QL still running"
[ ! -e "$menu" ] || abort "uninstall: Start menu folder left: $(ls "$menu")"
[ ! -e "$task_file" ] || abort "uninstall: log-on task still registered"
reg_query "$work/r.txt" "$run_key" /v Quellon && abort "uninstall: Run value left"
reg_query "$work/r.txt" "$settings_key" && abort "uninstall: settings key left"
reg_query "$work/r.txt" "$uninstall_key" && abort "uninstall: uninstall entry left"
reg_query "$work/r.txt" 'HKCU\Software\Microsoft\Windows\CurrentVersion\Policies\System' /v DisableTaskMgr ||
  abort "uninstall: the task manager policy value vanished"
grep -aqE 'DisableTaskMgr[[:space:]]+REG_DWORD[[:space:]]+0x0\b' "$work/r.txt" ||
  abort "uninstall: the task manager policy was not restored: $(cat "$work/r.txt")"
echo "ok: QL ended; files, Start menu, task, Run value, settings key, uninstall entry gone; policy restored"
echo "PASS"
