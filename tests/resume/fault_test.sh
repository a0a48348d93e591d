#!/usr/bin/env bash
# A fault inside the emergency window's End process handler, with the real
# QL.exe: the RESUME.EXE beside it is the test build whose fault plan makes the
# handler throw. resume's own fault boundary must close the window, wake every
# listed process and put the shell back, and say so with ResumeFault (read from
# the Windows side: QL's recovery would wake the victims too, so only the status
# shows that resume itself closed safely); QL then returns to its window.
# shellcheck disable=SC1091,SC2154  # VICTIM_* and WINPID_* are set by start_victim
. "$(dirname "$0")/resume_e2e.sh"

resume_scenario fault
cp "$BIN/resume_faulty.exe" "$APP/RESUME.EXE"
fault_plan "end-process-click=throw"
start_victim alpha victim_alpha.exe
start_victim beta victim_beta.exe
policies_as_the_users
ql_start
check "QL shows its window" ql_started

echo "== hotkey"
activate
check "emergency window up" emergency_window_up
check "alpha stopped" still alpha
check "beta stopped" still beta
check "locked down" test "$(shell_state)" = 111

echo "== End process faults in its handler"
check "a probe holds RESUME.EXE" watch_resume_exit
probe select "$(item_of "$WINPID_alpha")" >/dev/null
probe click "&End process" >/dev/null
check "the handler threw" wait_until 10 grep -qs '^end-process-click=throw' "$WORK/faults.txt"
check "the window goes" emergency_window_gone
check "resume closed safely by itself: ResumeFault" wait_until 20 resume_ended_with 0x514C5203
echo "  note  RESUME.EXE's exit code: $(resume_exit_code)"
check "alpha beats again (the faulting click ended nothing)" wait_until 10 beating alpha
check "beta beats again" wait_until 10 beating beta
check "DisableTaskMgr back to the user's 0" test "$(task_mgr_policy)" = 0
check "NoLogoff back to 0" test "$(logoff_policy)" = 0
check "NeedRestoreShellOptions is 0" test "$(restore_guard)" = 0
check "QL shows its window again" wait_until 60 host_window_visible
check "Alt+Tab is free again" test "$(probe hotkey)" = registered
quit_host
finish
