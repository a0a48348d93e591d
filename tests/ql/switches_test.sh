#!/usr/bin/env bash
# QL's switches and log-on entry, and the missing RESUME.EXE.
# shellcheck disable=SC1091
. "$(dirname "$0")/ql_e2e.sh"

run_value() { reg_value "$RUN_KEY" Quellon; }

ql_scenario switches with-probe
expected="\"$(winpath "$APP/QL.exe")\" /splash"

echo "== a plain start writes the log-on entry with the quoted path"
ql_start
check "window shown" wait_until 60 host_window_visible
check "Run value is the quoted path and /splash" test "$(run_value)" = "$expected"
quit_host
check "Exit ends with 0" test "$EXIT_CODE" = 0

echo "== /noautorun removes it, a plain start writes it again"
ql_start /noautorun
check "window shown" wait_until 60 host_window_visible
check "Run value removed" test -z "$(run_value)"
quit_host
ql_start
wait_until 60 host_window_visible
check "Run value written again" test "$(run_value)" = "$expected"
quit_host

echo "== /NOWINKEY/splash: splash and the hotkey without the Win key"
ql_start /NOWINKEY/splash
check "window appears" wait_until 60 host_window_exists
check "splash hides it again" wait_until 10 host_window_hidden
# The hidden window still gets the hotkey; the focus goes to a visible Wine window.
focus_target
press ctrl+alt+super+Home
sleep 2
check "Alt+Ctrl+Win+Home does not activate" test "$(probe_runs)" = 0
check "Alt+Ctrl+Home activates" press_until ctrl+alt+Home probe_started 1
release_probe
check "probe ends" wait_until 30 probe_ended 1
rm -f "$PROBE_RELEASE"
check "window shown after the activation" wait_until 20 host_window_visible
quit_host
check "Exit ends with 0" test "$EXIT_CODE" = 0
scenario_end

echo "== RESUME.EXE missing: message box, exit 0, log-on entry untouched"
ql_scenario switches_noresume
reg_add "$RUN_KEY" /v Quellon /t REG_SZ /d "previous entry"
ql_start /noautorun
box_shown() { window_state '#32770' >"$WORK/box.txt" && grep -q '^hwnd=.*visible=1' "$WORK/box.txt"; }
check "message box shown" wait_until 60 box_shown
check "message box caption is Quellon" grep -q 'title=Quellon' "$WORK/box.txt"
wintool texts '#32770' "$(winpath "$WORK/box_texts.txt")"
check "message box text" grep -q 'Error: could not find GUI application. Reinstalling may solve the problem' "$WORK/box_texts.txt"
check "no information window" test "$(host_window_state)" = none
box=$(sed -n 's/^hwnd=\([0-9]*\).*/\1/p' "$WORK/box.txt")
wintool post "#$box" 0x10 0 0 # WM_CLOSE: OK for a box with only OK
await_exit 20 "$QL_PID"
check "exit code 0 ($EXIT_CODE)" test "$EXIT_CODE" = 0
check "Run value untouched" test "$(run_value)" = "previous entry"
finish
