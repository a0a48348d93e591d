#!/usr/bin/env bash
# The whole road of an activation with the real QL.exe and RESUME.EXE: hotkey,
# sweep, the emergency window on "QuellonDesktop" with one row per victim,
# the shell lockdown, End process, Resume, Exit, and the return to QL.
# shellcheck disable=SC1091,SC2154  # VICTIM_* and WINPID_* are set by start_victim
. "$(dirname "$0")/resume_e2e.sh"

resume_scenario road
echo "== victims and QL"
start_victim alpha victim_alpha.exe
start_victim beta victim_beta.exe
start_victim gamma victim_gamma.exe
start_victim busy victim_plain.exe busy
probe regset "$SYSTEM_POLICIES" DisableTaskMgr 1 >/dev/null  # the user's own value
probe regdel "$EXPLORER_POLICIES" NoLogoff >/dev/null
ql_start
check "QL shows its window" ql_started

echo "== hotkey"
activate
window=$(emergency_window)
echo "  window: $window"
check "emergency window shown full screen and topmost on QuellonDesktop" \
  test "$window" = "visible 1 topmost 1 0 0 1280 1024 desktop QuellonDesktop"
check "the table is complete" wait_until 30 table_complete
check "the rows' details are filled in" wait_until 30 details_filled
import -window root "$WORK/emergency-window.png"
for tag in alpha beta gamma busy; do check "$tag stopped" still $tag; done
rows >"$WORK/rows.txt"
sed 's/^/  | /' "$WORK/rows.txt" | cut -c1-150
check "columns as designed" grep -qx $'columns\tProcess/130/left\tCPU now/64/right\tWindow/200/left\tProduct/160/left\tState/88/left\tCPU time/88/left\tMem usage/88/right\tVM size/88/right\tDescription/150/left\tCompany/150/left\tPID/50/left\tPath/180/left' "$WORK/rows.txt"
for tag in alpha beta gamma busy; do
  pid_var=WINPID_$tag
  check "one row for $tag" test "$(rows_where PID "${!pid_var}" <"$WORK/rows.txt" | wc -l)" = 1
done
# alpha CAPTION: alpha's cell in that column.
alpha() { cell_where "$1" PID "$WINPID_alpha" <"$WORK/rows.txt"; }
process=$(alpha Process) cpu_now=$(alpha "CPU now") product=$(alpha Product) state=$(alpha State) cpu=$(alpha "CPU time")
mem=$(alpha "Mem usage") vm=$(alpha "VM size") description=$(alpha Description) company=$(alpha Company)
path=$(alpha Path)
# The icon follows the last column.
image=$(rows_where PID "$WINPID_alpha" <"$WORK/rows.txt" | awk -F'\t' '{ print $(NF - ($NF == "selected")) }')
check "alpha: process name" test "$process" = victim_alpha.exe
check "alpha: a CPU now figure from QL's sample ($cpu_now)" grep -qE '^[0-9]+ %$' <<<"$cpu_now"
check "alpha: product, description, company from its version resource" \
  test "$product|$description|$company" = "Alpha Suite|Alpha heartbeat victim|Alpha Works Ltd"
check "alpha: state Suspended" test "$state" = Suspended
check "alpha: CPU time hh:mm:ss" grep -qE '^[0-9]{2}:[0-9]{2}:[0-9]{2}$' <<<"$cpu"
check "alpha: memory figures in K" grep -qE '^[1-9][0-9]* K\|[1-9][0-9]* K$' <<<"$mem|$vm"
check "alpha: full path" grep -q '\\victim_alpha.exe$' <<<"$path"
check "alpha: an icon" grep -qE '^image=[0-9]+$' <<<"$image"
busy_description=$(cell_where Description PID "$WINPID_busy" <"$WORK/rows.txt")
check "busy (no version resource): Description ;;" test "$busy_description" = ";;"
check "DisableTaskMgr is 1" test "$(task_mgr_policy)" = 1
check "NoLogoff is 1" test "$(logoff_policy)" = 1
check "NeedRestoreShellOptions is 1" test "$(restore_guard)" = 1
check "Alt+Tab is taken by resume" grep -q '^refused' <<<"$(probe hotkey)"
# The help control is loaded only when help is asked for, never at resume's start.
probe modules RESUME.EXE >"$WORK/resume-modules.txt"
help_control_not_loaded() {
  grep -qix 'module resume.exe' "$WORK/resume-modules.txt" && ! grep -qix 'module hhctrl.ocx' "$WORK/resume-modules.txt"
}
check "resume runs without the help control loaded" help_control_not_loaded

echo "== the hotkey again while the window is up: nothing happens"
xdotool windowfocus "$(xdotool search --onlyvisible --name '^Quellon - ' | head -1)" 2>/dev/null
xdotool key ctrl+alt+super+Home
check "one RESUME.EXE runs" test "$(resume_count)" = 1
check "the window is still up" emergency_window_up

echo "== End process with nothing selected"
count=$(row_count)
probe select none >/dev/null
probe click "&End process" >/dev/null
sleep 1
check "nothing happened" test "$(row_count)" = "$count"
check "alpha still stopped" still alpha

echo "== End process on alpha"
probe select "$(item_of "$WINPID_alpha")" >/dev/null
probe click "&End process" >/dev/null
await_exit 20 "$VICTIM_alpha"
check "alpha ended with exit code 0 ($EXIT_CODE)" test "$EXIT_CODE" = 0
check "its row went" wait_until 10 no_row_of "$WINPID_alpha"
check "one row less" test "$(row_count)" = $((count - 1))

echo "== Resume on beta"
probe select "$(item_of "$WINPID_beta")" >/dev/null
probe click "&Resume" >/dev/null
check "beta beats again" wait_until 10 beating beta
check "its row went" test -z "$(row_of "$WINPID_beta")"
check "gamma still stopped" still gamma
check "busy still stopped" still busy

echo "== Exit"
probe click "E&xit" >/dev/null
check "the window goes" emergency_window_gone
check "gamma beats again" wait_until 10 beating gamma
check "busy beats again" wait_until 10 beating busy
check "DisableTaskMgr back to the user's 1" test "$(task_mgr_policy)" = 1
check "NoLogoff back to 0" test "$(logoff_policy)" = 0
check "NeedRestoreShellOptions is 0" test "$(restore_guard)" = 0
check "QL shows its window again" wait_until 60 host_window_visible
check "Alt+Tab is free again" test "$(probe hotkey)" = registered
check "no second activation followed: gamma keeps beating" beating gamma
check "and busy too" beating busy

echo "== the hotkey works again"
activate
check "emergency window shown again" emergency_window_up
check "and goes on Exit" exit_window
check "QL shows its window" wait_until 60 host_window_visible
quit_host
finish
