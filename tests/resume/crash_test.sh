#!/usr/bin/env bash
# RESUME.EXE killed while its window is up: QL wakes every process it listed
# and runs "resume /restore", so the victims beat again and the policies and
# the guard are back without any help. Only when QL is killed as well do the
# policies stay on with the guard at 1: then "resume /restore", or QL's next
# start by itself, puts the user's values back; a QL started again while the
# window is still up leaves the window's lockdown to it.
# shellcheck disable=SC1091,SC2154  # VICTIM_* and WINPID_* are set by start_victim
. "$(dirname "$0")/resume_e2e.sh"

resume_scenario crash
# With QL gone nobody wakes the swept desktop; the test does it by hand.
# (Under Wine every new GUI process on this desktop waits for explorer.exe.)
wake_desktop() {
  for image in explorer.exe plugplay.exe winedevice.exe victim_alpha.exe; do probe ntresume "$image" >/dev/null; done
}
kill_both() {
  check "QL.exe killed" grep -qx 'terminated 1' <<<"$(probe terminate QL.exe)"
  await_exit 20 "$QL_PID"
  check "RESUME.EXE killed" grep -qx 'terminated 1' <<<"$(probe terminate RESUME.EXE)"
}
start_victim alpha victim_alpha.exe
policies_as_the_users
ql_start
check "QL shows its window" ql_started

echo "== killed while the window is up: QL takes over"
activate
check "emergency window up" emergency_window_up
check "locked down" test "$(shell_state)" = 111
check "QL is busy watching, not answering (no hotkey is taken meanwhile)" eval '! host_idle'
check "alpha stopped" still alpha
check "RESUME.EXE killed" grep -qx 'terminated 1' <<<"$(probe terminate RESUME.EXE)"
check "alpha beats again, woken by QL" wait_until 60 beating alpha
check "QL shows its window" wait_until 60 host_window_visible
check "the policies are the user's 0s again and the guard 0" test "$(shell_state)" = 000

echo "== QL killed too: the lockdown stays"
activate
check "emergency window up" emergency_window_up
kill_both
check "the policies stay on and the guard 1" test "$(shell_state)" = 111
wake_desktop
check "alpha beats once woken by hand" wait_until 20 beating alpha

echo "== resume /restore"
# Started from a Windows program, which reads the full exit code (Linux gets its low byte only).
status=$(probe run 50000 "$(winpath "$APP/RESUME.EXE")" /RESTORE)
check "ends by itself with the status done ($status)" test "$status" = "exit 0x514C5200"
check "the policies are the user's 0s again and the guard 0" test "$(shell_state)" = 000

echo "== both killed again, then QL started alone"
ql_start
check "QL shows its window" ql_started
activate
check "emergency window up" emergency_window_up
kill_both
check "locked down and left so" test "$(shell_state)" = 111
wake_desktop
ql_start
# No hotkey: QL's own start looks at the guard.
check "QL puts the user's 0s back and the guard 0 by itself within 20 s" wait_until 20 shell_is 000
check "QL shows its window" ql_started
activate
check "emergency window up" emergency_window_up
check "the window goes on Exit" exit_window
check "the policies are the user's 0s again and the guard 0" test "$(shell_state)" = 000
check "QL shows its window" wait_until 60 host_window_visible

echo "== QL killed alone and started again while the window is up"
activate
check "emergency window up" emergency_window_up
check "QL.exe killed" grep -qx 'terminated 1' <<<"$(probe terminate QL.exe)"
await_exit 20 "$QL_PID"
wake_desktop
ql_start
# QL looks at the guard before it shows its window.
check "QL shows its window" ql_started
check "the running window keeps its lockdown" test "$(shell_state)" = 111
check "the window goes on Exit" exit_window
check "the window's own close puts the shell back" test "$(shell_state)" = 000
quit_host
finish
