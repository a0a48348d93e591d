#!/usr/bin/env bash
# QL killed while the emergency window is up: nobody is left to switch the
# screen back to the user's desktop, so resume does it itself at Exit, after
# waking every victim and putting the shell back. Wine draws every desktop on
# the one X screen and reports "Default" as the input desktop whatever was
# switched to (see WINE-NOTES), so the test build's fault plan makes that query
# fail (resume then switches, as it does when Windows refuses the query) and
# logs the switch itself, which is what this test can see.
# shellcheck disable=SC1091,SC2154  # VICTIM_* and WINPID_* are set by start_victim
. "$(dirname "$0")/resume_e2e.sh"

resume_scenario orphan
cp "$BIN/resume_faulty.exe" "$APP/RESUME.EXE"
fault_plan "input-desktop=fail,switch-to-user-desktop=note"
start_victim alpha victim_alpha.exe
start_victim beta victim_beta.exe
policies_as_the_users
ql_start
check "QL shows its window" ql_started

echo "== hotkey, then QL is killed"
activate
check "emergency window up" emergency_window_up
check "alpha stopped" still alpha
check "beta stopped" still beta
check "QL.exe killed" grep -qx 'terminated 1' <<<"$(probe terminate QL.exe)"
await_exit 20 "$QL_PID"
check "no switch before Exit" test ! -s "$WORK/faults.txt"

echo "== Exit"
probe click "E&xit" >/dev/null
check "the window goes" emergency_window_gone
check "alpha beats again" wait_until 30 beating alpha
check "beta beats again" wait_until 30 beating beta
check "the policies are the user's 0s again and the guard 0" test "$(shell_state)" = 000
check "resume has ended" wait_until 30 no_resume_runs
check "resume switched the screen back to the user's desktop" grep -qx 'switch-to-user-desktop=note' \
  <<<"$(tr -d '\r' <"$WORK/faults.txt")"
finish
