#!/usr/bin/env bash
# resume started without processes to show: "resume.exe /" and a list of
# processes that have all ended. No window, the closing steps' restore runs,
# the process ends.
# shellcheck disable=SC1091,SC2154  # VICTIM_* and WINPID_* are set by start_victim
. "$(dirname "$0")/resume_e2e.sh"

resume_scenario empty
# A crashed lockdown's leftovers, which the closing steps' restore puts back.
leave_locked_down() {
  probe regset "$SYSTEM_POLICIES" DisableTaskMgr 1 >/dev/null
  probe regset "$EXPLORER_POLICIES" NoLogoff 1 >/dev/null
  probe regset "$SETTINGS" DisableTaskMgr 0 >/dev/null
  probe regset "$SETTINGS" NoLogoff 0 >/dev/null
  probe regset "$SETTINGS" NeedRestoreShellOptions 0 >/dev/null
}
# run_resume ARGS: runs RESUME.EXE from a Windows program, as QL would, sets STATUS to
# its full exit code ("exit 0x..."), and records whether a window of it appeared while it ran.
run_resume() {
  rm -f "$WORK/seen.txt" "$WORK/status.txt"
  (cd "$APP" && "$WINE" "$BIN/resume_probe.exe" run "$(winpath "$WORK/status.txt")" 25000 \
    "$(winpath "$APP/RESUME.EXE")" "$@" \
    >"$WORK/resume.log" 2>&1 </dev/null) &
  local launcher=$!
  timeout 30 "$WINE" "$BIN/resume_probe.exe" find-window "$(winpath "$WORK/seen.txt")" 8000 "Quellon - " \
    >/dev/null 2>&1 </dev/null &
  await_exit 30 "$launcher"
  wait
  STATUS=$(tr -d '\r\n' <"$WORK/status.txt" 2>/dev/null)
}

# resume's "done" status (every given process ended or woken, or nothing to do).
DONE="exit 0x514C5200"

echo "== resume.exe /"
leave_locked_down
run_resume /
check "ends by itself with the status done ($STATUS)" test "$STATUS" = "$DONE"
check "no window was shown" test "$(tr -d '\r' <"$WORK/seen.txt")" = timeout
check "DisableTaskMgr restored to 0" test "$(task_mgr_policy)" = 0
check "NoLogoff restored to 0" test "$(logoff_policy)" = 0
check "the guard is 0" test "$(restore_guard)" = 0

echo "== a list of processes that have all ended"
start_victim gone1 victim_plain.exe
start_victim gone2 victim_plain.exe
kill "$VICTIM_gone1" "$VICTIM_gone2" 2>/dev/null
probe terminate victim_plain.exe >/dev/null
leave_locked_down
run_resume "/$WINPID_gone1;$WINPID_gone2"
check "ends by itself with the status done ($STATUS)" test "$STATUS" = "$DONE"
check "no window was shown" test "$(tr -d '\r' <"$WORK/seen.txt")" = timeout
check "DisableTaskMgr restored to 0" test "$(task_mgr_policy)" = 0
check "the guard is 0 (never locked down)" test "$(restore_guard)" = 0
finish
