#!/usr/bin/env bash
# The one installer (dist/quellon.nsi over the i686 and the x86_64 release
# folders; built here with the amd64 stub, as wine64 runs no 32-bit code)
# installs, upgrades and uninstalls silently under wine64, taking the branch
# of the Windows it runs on:
#   upgrade from the i686 build: an install of the i686 programs in
#              "Program Files (x86)\Quellon" with its uninstall entry in the
#              32-bit view is removed (its files only: a user's own file and
#              so the folder stay); the x86_64 programs go into
#              "Program Files\Quellon", with Start menu folder, uninstall entry
#              in the 64-bit view, log-on task for that QL.exe, and QL started
#              from there: it writes its Run value and its window to the
#              settings key
#   reinstall: over the running QL, which is ended and started anew; an i686
#              install without uninstall entry is removed with its folder
#   uninstall: ends QL, puts back shell policies a crashed emergency window
#              left on (RESUME.EXE /restore), removes files, Start menu folder,
#              task, Run value, settings key and uninstall entry
#   i686 branch (built with WINDOWS_KIND=32, as on 32-bit Windows): copies the
#              i686 programs, into the folder given with /D=, a shared folder
#              outside Program Files that holds another program's README.txt
#              and uninstall.exe: the folder gets an access list on which only
#              Administrators and SYSTEM may write (as the installer notes it;
#              none for a folder in Program Files), the other program's files
#              stay as they were,
#              the uninstaller takes another name, and the uninstall removes
#              only the files the install wrote
# Wine 8's task scheduler keeps a task's registration info and settings but
# drops its triggers, principal and actions, so the task's log-on trigger,
# user, run level and command are checked in the definition the installer
# generated; that Windows runs the task at log-on Wine cannot show. Nor can
# the x86 stub's view of the registry and of Program Files be shown here.
# Wine's icacls.exe is a stub that changes nothing, so the installer sets the
# access list through advapi32 itself; Wine reports success but keeps no access
# list on files (it reads back one made from the Unix mode), so the test build
# notes each list it sets and its result (ACCESS_LIST_NOTE); that the
# finish page's start through
# explorer.exe runs QL with the signed-in user's rights, not the installer's,
# Wine (one user, no elevation) cannot show either: only that it starts QL.
# Arguments: harness folder, program folder, host probe, i686 program folder.
set -uo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck disable=SC1091
. "$src/tests/dist/common.sh"
dist_scenario_begin dist_installer "$@"
bin_i686=${4:?i686 program folder}

if [ ! -f "$bin_i686/QL.exe" ] || [ ! -f "$bin_i686/RESUME.EXE" ]; then
  abort "the i686 programs are missing in $bin_i686 (scripts/build win32)"
fi

echo "== building the installer (amd64 stub) over the i686 and the x86_64 programs"
stage32=$work/stage-i686
stage64=$work/stage-x86_64
"$src/dist/stage-release" "$bin_i686" "$stage32" i686-w64-mingw32-strip || abort "i686 release folder"
"$src/dist/stage-release" "$bin" "$stage64" x86_64-w64-mingw32-strip "$stage32/quellon.chm" || abort "x86_64 release folder"
setup=$work/quellon-test-setup.exe
setup32=$work/quellon-test-setup-kind32.exe
note_option="-DACCESS_LIST_NOTE=$(winpath "$work/access-lists.txt")"
"$src/dist/build-installer" amd64 "$stage32" "$stage64" "$setup" "$note_option" || abort "makensis"
"$src/dist/build-installer" amd64 "$stage32" "$stage64" "$setup32" -DWINDOWS_KIND=32 "$note_option" ||
  abort "makensis (WINDOWS_KIND=32)"

drive_c=$WINEPREFIX/drive_c
app="$drive_c/Program Files/Quellon"
app_win='C:\Program Files\Quellon'
old="$drive_c/Program Files (x86)/Quellon"
old_win='C:\Program Files (x86)\Quellon'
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
reg_add() { "$WINE" reg add "$@" /f >/dev/null 2>&1 </dev/null; }
run_value_names() { # folder (Windows form)
  reg_query "$work/run.txt" "$run_key" /v Quellon && grep -aqF "\"$1\\QL.exe\" /splash" "$work/run.txt"
}
host_window_stored() { reg_query "$work/hwnd.txt" "$settings_key" /v HWND; }
host_running() { host_probe "$work/host.txt" host; }
host_gone() { ! host_probe "$work/host.txt" host; }
install() { # phase, installer, installer arguments...
  local phase=$1 exe=$2
  shift 2
  timeout 300 "$WINE" "$exe" /S "$@" >"$work/setup-$phase.log" 2>&1 </dev/null ||
    abort "the installer failed ($phase)"
}
utf16_text() { iconv -f UTF-16 -t UTF-8 "$1" | tr -d '\r'; }
same_programs() { # folder, release folder
  cmp -s "$1/QL.exe" "$2/QL.exe" && cmp -s "$1/RESUME.EXE" "$2/RESUME.EXE"
}
task_command_is() { # folder, folder (Windows form)
  grep -qF "<Command>\"$2\\QL.exe\"</Command>" <<<"$(utf16_text "$1/quellon-task.xml")"
}
# lay_i686_install FOLDER: the files an earlier release's installer left there.
lay_i686_install() {
  mkdir -p "$1"
  cp "$stage32"/* "$1/"
  cp "$stage32/LICENSE.txt" "$1/uninstall.exe"
  cp "$stage32/LICENSE.txt" "$1/quellon-task.xml"
}
no_quellon_file_in() {
  local f
  for f in QL.exe RESUME.EXE quellon.chm README.txt LICENSE.txt uninstall.exe quellon-task.xml; do
    [ ! -e "$1/$f" ] || { echo "    left: $1/$f"; return 1; }
  done
}

# Owner Administrators; full control for Administrators and SYSTEM, read and
# execute for Users; protected from the parent's entries.
guarded='O:BAD:PAI(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;BU)'
# The access lists the installers set, as they note them (ACCESS_LIST_NOTE).
acl_note=$work/access-lists.txt
acl_lines() { tr -d '\r' <"$acl_note" 2>/dev/null; }

check_installed() { # phase name
  local f image
  for f in QL.exe RESUME.EXE quellon.chm README.txt LICENSE.txt uninstall.exe quellon-task.xml; do
    [ -s "$app/$f" ] || abort "$1: $app/$f missing"
  done
  same_programs "$app" "$stage64" || abort "$1: the installed programs are not the x86_64 build's"
  for f in "Quellon.lnk" "Quellon Help.lnk" "Uninstall Quellon.lnk"; do
    [ -s "$menu/$f" ] || abort "$1: Start menu entry $f missing"
  done
  reg_query "$work/uninst.txt" "$uninstall_key" /v InstallLocation /reg:64 ||
    abort "$1: no uninstall entry in the 64-bit view"
  grep -aqF "$app_win" "$work/uninst.txt" || abort "$1: uninstall entry names $(cat "$work/uninst.txt")"
  reg_query "$work/uninst.txt" "$uninstall_key" /reg:32 && abort "$1: an uninstall entry in the 32-bit view"
  [ -s "$task_file" ] || abort "$1: the log-on task was not registered ($task_file)"
  grep -aq 'Starts the Quellon emergency task manager at log-on' "$task_file" ||
    abort "$1: the registered task is not the installer's"
  task_command_is "$app" "$app_win" || abort "$1: the task does not start $app_win\\QL.exe"
  wait_until 30 host_running || abort "$1: QL is not running after the install"
  image=$(tr -d '\r' <"$work/host.txt" | cut -d' ' -f3-)
  [ "${image,,}" = "${app_win,,}\\ql.exe" ] || abort "$1: the running QL is $image, not $app_win\\QL.exe"
  wait_until 30 run_value_names "$app_win" || abort "$1: QL wrote no Run value for its folder: $(cat "$work/run.txt")"
  wait_until 30 host_window_stored || abort "$1: QL stored no HWND in the settings key"
  echo "ok ($1): x86_64 programs in $app_win, Start menu, uninstall entry (64-bit view), task, QL running from there, Run value, settings key"
}

echo "== install over an i686 install in Program Files (x86) with its uninstall entry"
lay_i686_install "$old"
echo "my own notes" >"$old/my-notes.txt"
reg_add "$uninstall_key" /v InstallLocation /d "$old_win" /reg:32
reg_add "$uninstall_key" /v DisplayName /d "Quellon Emergency Task Manager" /reg:32
reg_add "$run_key" /v Quellon /d "\"$old_win\\QL.exe\" /splash"
install first "$setup"
check_installed "upgrade from i686"
no_quellon_file_in "$old" || abort "upgrade from i686: Quellon files left in $old_win"
[ -f "$old/my-notes.txt" ] || abort "upgrade from i686: a file that is not Quellon's was removed"
reg_query "$work/r.txt" "$uninstall_key" /reg:32 && abort "upgrade from i686: its uninstall entry is left"
echo "ok: the i686 install's files and uninstall entry removed, the user's file and folder kept"
[ -z "$(acl_lines)" ] || abort "an access list was set in Program Files: $(acl_lines)"
echo "ok: $app_win keeps the access list of Program Files"
read -r _ first_pid _ <"$work/host.txt"

def=$(utf16_text "$app/quellon-task.xml")
user=$("$WINE" cmd /c 'echo %USERDOMAIN%\%USERNAME%' 2>/dev/null </dev/null | tr -d '\r')
for want in "<LogonTrigger>" "<UserId>$user</UserId>" "<RunLevel>HighestAvailable</RunLevel>" \
  "<LogonType>InteractiveToken</LogonType>" "<Arguments>/splash</Arguments>" \
  "<ExecutionTimeLimit>PT0S</ExecutionTimeLimit>"; do
  grep -qF "$want" <<<"$def" || abort "task definition lacks $want"
done
xmllint --noout <(utf16_text "$app/quellon-task.xml" | sed 's/encoding="UTF-16"//') ||
  abort "task definition is not well-formed XML"
echo "ok: task definition: log-on trigger and principal $user, highest run level, QL.exe /splash"

echo "== reinstall over the running QL and an i686 install without uninstall entry"
rm -rf "$old"
lay_i686_install "$old"
install second "$setup"
check_installed reinstall
read -r _ second_pid _ <"$work/host.txt"
[ "$first_pid" != "$second_pid" ] || abort "reinstall: the first QL (pid $first_pid) was not replaced"
[ ! -e "$old" ] || abort "reinstall: $old_win left: $(ls "$old")"
echo "ok: the running QL was ended and started anew; the i686 install and its folder removed"

echo "== uninstall (silent) after a crash of the emergency window"
# What a crashed emergency window leaves: the task manager policy on, the
# user's own value (0) saved and the guard set.
reg_add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Policies\System' /v DisableTaskMgr /t REG_DWORD /d 1
reg_add "$settings_key" /v DisableTaskMgr /t REG_DWORD /d 0
reg_add "$settings_key" /v NeedRestoreShellOptions /t REG_DWORD /d 1
timeout 120 "$WINE" "$app/uninstall.exe" /S >"$work/uninstall.log" 2>&1 </dev/null ||
  abort "the uninstaller failed"
uninstalled() { [ ! -e "$app" ]; }
wait_until 90 uninstalled || abort "uninstall: $app still there: $(ls "$app")"
wait_until 20 host_gone || abort "uninstall: QL still running"
[ ! -e "$menu" ] || abort "uninstall: Start menu folder left: $(ls "$menu")"
[ ! -e "$task_file" ] || abort "uninstall: log-on task still registered"
reg_query "$work/r.txt" "$run_key" /v Quellon && abort "uninstall: Run value left"
reg_query "$work/r.txt" "$settings_key" && abort "uninstall: settings key left"
reg_query "$work/r.txt" "$uninstall_key" /reg:64 && abort "uninstall: uninstall entry left"
reg_query "$work/r.txt" 'HKCU\Software\Microsoft\Windows\CurrentVersion\Policies\System' /v DisableTaskMgr ||
  abort "uninstall: the task manager policy value vanished"
grep -aqE 'DisableTaskMgr[[:space:]]+REG_DWORD[[:space:]]+0x0\b' "$work/r.txt" ||
  abort "uninstall: the task manager policy was not restored: $(cat "$work/r.txt")"
echo "ok: QL ended; files, Start menu, task, Run value, settings key, uninstall entry gone; policy restored"

echo "== the i686 branch (WINDOWS_KIND=32), into a shared folder given with /D="
tools="$drive_c/Tools/Quellon"
tools_win='C:\Tools\Quellon'
mkdir -p "$tools"
echo "another program's readme" >"$tools/README.txt"
echo "another program's uninstaller" >"$tools/uninstall.exe"
install kind32 "$setup32" "/D=$tools_win"
same_programs "$tools" "$stage32" || abort "i686 branch: the programs in $tools_win are not the i686 build's"
for f in quellon.chm LICENSE.txt uninstall-quellon.exe; do
  [ -s "$tools/$f" ] || abort "i686 branch: $f missing"
done
grep -qx "another program's readme" "$tools/README.txt" || abort "i686 branch: the other program's README.txt was overwritten"
grep -qx "another program's uninstaller" "$tools/uninstall.exe" || abort "i686 branch: the other program's uninstall.exe was overwritten"
# SetNamedSecurityInfoW succeeded (0) on the folder itself, once.
[ "$(acl_lines)" = "$tools_win|$guarded|0" ] ||
  abort "i686 branch: the access lists set were '$(acl_lines)', not $tools_win's $guarded"
echo "ok: $tools_win got $guarded; the other program's README.txt and uninstall.exe kept"
if [ -e "$app" ] || [ -e "$old" ]; then abort "i686 branch: files outside the /D= folder"; fi
task_command_is "$tools" "$tools_win" || abort "i686 branch: the task does not start $tools_win\\QL.exe"
entry_names_tools() {
  reg_query "$work/uninst.txt" "$uninstall_key" /v InstallLocation && grep -aqF "$tools_win" "$work/uninst.txt"
}
entry_names_tools || abort "i686 branch: the uninstall entry does not name $tools_win"
timeout 120 "$WINE" "$tools/uninstall-quellon.exe" /S >"$work/uninstall-kind32.log" 2>&1 </dev/null ||
  abort "i686 branch: the uninstaller failed"
removed() {
  local f
  for f in QL.exe RESUME.EXE quellon.chm LICENSE.txt uninstall-quellon.exe quellon-task.xml; do
    [ ! -e "$tools/$f" ] || return 1
  done
}
wait_until 90 removed || abort "i686 branch: Quellon's files left after the uninstall: $(ls "$tools")"
grep -qx "another program's readme" "$tools/README.txt" 2>/dev/null ||
  abort "i686 branch: the uninstall removed the other program's README.txt"
grep -qx "another program's uninstaller" "$tools/uninstall.exe" 2>/dev/null ||
  abort "i686 branch: the uninstall removed the other program's uninstall.exe"
echo "ok: the i686 programs copied into $tools_win, task and uninstall entry name it; uninstalled, the other program's files kept"
echo "PASS"
