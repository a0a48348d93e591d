# shellcheck shell=bash
# Sourced by resume's end-to-end scenarios: $1 harness folder, $2 program folder.
# Builds on QL's scenario helpers (tests/ql/ql_e2e.sh): each scenario has its
# own prefix copy and wineserver, QL.exe and the real RESUME.EXE side by side.
# shellcheck disable=SC1091
. "$(dirname "${BASH_SOURCE[0]}")/../ql/ql_e2e.sh"

SYSTEM_POLICIES='Software\Microsoft\Windows\CurrentVersion\Policies\System'
EXPLORER_POLICIES='Software\Microsoft\Windows\CurrentVersion\Policies\Explorer'
SETTINGS='Software\Corvanti Sp\Quellon'

# resume_scenario NAME: a fresh prefix with QL.exe and RESUME.EXE in $APP.
resume_scenario() {
  ql_scenario "$1"
  cp "$BIN/RESUME.EXE" "$APP/RESUME.EXE"
  mkdir -p "$WORK/beats"
}

policy() { probe regget "$1" "$2"; }
task_mgr_policy() { policy "$SYSTEM_POLICIES" DisableTaskMgr; }
logoff_policy() { policy "$EXPLORER_POLICIES" NoLogoff; }
restore_guard() { policy "$SETTINGS" NeedRestoreShellOptions; }
# shell_state: DisableTaskMgr, NoLogoff and the guard as three digits
# ("111" locked down; "000" the user's 0s back and nothing pending).
shell_state() { echo "$(task_mgr_policy)$(logoff_policy)$(restore_guard)"; }
# shell_is DIGITS: the shell state reads so now (for wait_until, which runs its command anew each time).
shell_is() { test "$(shell_state)" = "$1"; }

# start_victim TAG PROGRAM [busy]: a heartbeat victim; VICTIM_<TAG> is its launcher's
# Linux pid (its exit status is the victim's exit code), WINPID_<TAG> its Windows pid.
# A victim that never beats is a failed check: what follows would test nothing.
start_victim() {
  local tag=$1
  if ! start_beating "$tag" "$BIN/$2" "$(winpath "$WORK/beats/$tag")" ${3:+"$3"}; then
    fail "victim $tag did not start"
    return 1
  fi
  eval "VICTIM_$tag=$STARTED"
  eval "WINPID_$tag=$(cut -d' ' -f1 "$WORK/beats/$tag")"
}
# explorer_pids: the Windows pids of Wine's explorer.exe processes.
explorer_pids() {
  timeout 30 "$WINE" "$BIN/wintool.exe" ps "$(winpath "$WORK/ps.txt")" >/dev/null 2>&1 </dev/null
  tr -d '\r' <"$WORK/ps.txt" | awk '$2 == "explorer.exe" { print $1 }'
}
# ql_started: QL's window is up; notes the user's desktop's explorer.exe.
ql_started() {
  wait_until 60 host_window_visible || return 1
  USER_EXPLORERS=$(explorer_pids)
}
# activate: presses the hotkey, then wakes two Wine processes from outside once
# the sweep has run: rpcss.exe, which Wine needs for the first window on a new
# desktop, and the explorer.exe that Wine runs for "QuellonDesktop" itself once
# it exists (a later sweep suspends it like any process). On Windows the RPC
# service lives in a spared svchost.exe and a desktop has no process of its
# own (see WINE-NOTES). The user's own explorer.exe stays suspended.
activate() {
  # Every victim stands still once the sweep has run; rpcss.exe is older than
  # they are, so it was suspended before them.
  press_until ctrl+alt+super+Home all_still || echo "  note  the victims did not all stand still"
  echo "  note  Wine only: resuming rpcss.exe from outside after the sweep: $(probe ntresume rpcss.exe)"
  local pid
  for pid in $(explorer_pids); do
    grep -qx "$pid" <<<"${USER_EXPLORERS:-}" && continue
    echo "  note  Wine only: resuming the explorer.exe of QuellonDesktop ($pid): $(probe ntresume-pid "$pid")"
  done
}
# policies_as_the_users: the user has neither policy on (DisableTaskMgr 0, no NoLogoff).
policies_as_the_users() {
  probe regset "$SYSTEM_POLICIES" DisableTaskMgr 0 >/dev/null
  probe regdel "$EXPLORER_POLICIES" NoLogoff >/dev/null
}
# fault_plan PLAN: the fault plan of the test build that QL starts (the
# environment passes from QL to it), logged to $WORK/faults.txt.
fault_plan() {
  export QUELLON_FAULT="$1"
  QUELLON_FAULT_LOG=$(winpath "$WORK/faults.txt")
  export QUELLON_FAULT_LOG
}
emergency_window() { probe wait-window 30000; }
emergency_window_up() { emergency_window | grep -q '^visible 1'; }
# Generous: on a loaded machine the probe itself may take seconds to start.
emergency_window_gone() { probe wait-gone 50000 | grep -qx gone; }
# exit_window: Exit, clicked until the window goes. A window that has just
# appeared may still be gathering its table, and a click then is ignored on
# purpose; once the table is complete one click closes it.
exit_clicked_gone() { probe click "E&xit" >/dev/null; probe wait-gone 10000 | grep -qx gone; }
exit_window() { wait_until 60 exit_clicked_gone; }
# row_of WINPID: the row (tab-separated) whose PID column is WINPID (rows and
# rows_where come from tests/lib.sh).
row_of() { rows | rows_where PID "$1" | cut -f2-; }
# item_of WINPID: the list position of that row.
item_of() { rows | rows_where PID "$1" | cut -f1; }
no_row_of() { test -z "$(row_of "$1")"; }
row_count() { rows | awk -F'\t' '$1 == "count" { print $2 }'; }

# watch_resume_exit [spared]: a probe that takes hold of RESUME.EXE as soon as
# it runs and records its whole exit code, which the Linux side sees only as one
# byte. Started after the sweep, it returns once it holds resume. With "spared"
# it runs from the system folder under a name the sweep spares (spared_copy),
# and is started before the hotkey for a resume that may end before any look
# after the sweep; it returns once it is watching.
watch_resume_exit() {
  local program="$BIN/resume_probe.exe" ready='^opened'
  if [ "${1:-}" = spared ]; then
    program=$(spared_copy "$BIN/resume_probe.exe") || return 1
    ready='^watching'
  fi
  rm -f "$WORK/resume-exit.txt"
  timeout 600 "$WINE" "$program" watch-exit "$(winpath "$WORK/resume-exit.txt")" RESUME.EXE 60000 \
    >/dev/null 2>&1 </dev/null &
  on_exit "kill $! 2>/dev/null"
  wait_until 60 grep -qs "$ready" "$WORK/resume-exit.txt"
}
# resume_exit_code: what the watcher saw RESUME.EXE end with (0x514C5200 ...), once it has ended.
resume_exit_code() { tr -d '\r' <"$WORK/resume-exit.txt" 2>/dev/null | sed -n 's/^exit //p'; }
resume_ended_with() { test "$(resume_exit_code)" = "$1"; }
