#!/usr/bin/env bash
# The activation hotkey: Alt+Ctrl+Win+Home by default; Alt+Ctrl+Home (and not
# the Win combination) with "DoNotRequireWinKey" = 1; a value too long for
# 4 bytes reads as 0. When resume cannot be started, the swept processes are
# resumed again and the window comes back.
# shellcheck disable=SC1091
. "$(dirname "$0")/ql_e2e.sh"

heartbeat_start() { # NAME
  "$WINE" "$BIN/heartbeat.exe" "$(winpath "$WORK/$1.beat")" >/dev/null 2>&1 </dev/null &
}
beat() { cut -d' ' -f1 "$WORK/$1.beat" 2>/dev/null; }
beating() { # NAME: the counter moves within 1.5 s
  local a b
  a=$(beat "$1")
  sleep 1.5
  b=$(beat "$1")
  [ -n "$a" ] && [ -n "$b" ] && [ "$b" -gt "$a" ]
}

# expect_activation KEYS RUNS: the keys start the probe for the RUNS-th time.
expect_activation() {
  press "$1"
  wait_until 20 probe_started "$2" || return 1
  release_probe
  wait_until 30 probe_ended "$2"
  local ended=$?
  rm -f "$PROBE_RELEASE"
  wait_until 20 host_window_visible
  return $ended
}
expect_no_activation() {
  local before
  before=$(probe_runs)
  press "$1"
  sleep 2
  [ "$(probe_runs)" = "$before" ]
}

ql_scenario hotkey with-probe
reg_add "$SETTINGS_KEY"

echo "== default: Alt+Ctrl+Win+Home"
ql_start
check "window shown" wait_until 60 host_window_visible
check "Alt+Ctrl+Home does not activate" expect_no_activation ctrl+alt+Home
check "Alt+Ctrl+Win+Home activates" expect_activation ctrl+alt+super+Home 1
check "the probe ran on QuellonDesktop" grep -q '^desktop=QuellonDesktop$' "$PROBE_OUT"
check "the hotkey works again after resume ended" expect_activation ctrl+alt+super+Home 2
quit_host
check "Exit ends with 0" test "$EXIT_CODE" = 0

echo "== DoNotRequireWinKey = 1: Alt+Ctrl+Home"
reg_add "$SETTINGS_KEY" /v DoNotRequireWinKey /t REG_DWORD /d 1
ql_start
check "window shown" wait_until 60 host_window_visible
check "Alt+Ctrl+Win+Home does not activate" expect_no_activation ctrl+alt+super+Home
check "Alt+Ctrl+Home activates" expect_activation ctrl+alt+Home 3
quit_host

echo "== DoNotRequireWinKey as an 8-byte value reads as 0"
reg_add "$SETTINGS_KEY" /v DoNotRequireWinKey /t REG_QWORD /d 1
ql_start
check "window shown" wait_until 60 host_window_visible
check "Alt+Ctrl+Home does not activate" expect_no_activation ctrl+alt+Home
check "Alt+Ctrl+Win+Home activates" expect_activation ctrl+alt+super+Home 4
reg_delete "$SETTINGS_KEY" /v DoNotRequireWinKey

echo "== RESUME.EXE gone at activation: the swept processes are resumed again"
heartbeat_start victim
check "victim beats" wait_until 20 beating victim
mv "$APP/RESUME.EXE" "$APP/RESUME.EXE.away"
press ctrl+alt+super+Home
check "window shown again" wait_until 30 host_window_visible
check "victim still beats" beating victim
check "probe not started" test "$(probe_runs)" = 4
mv "$APP/RESUME.EXE.away" "$APP/RESUME.EXE"
check "the hotkey works again" expect_activation ctrl+alt+super+Home 5
quit_host
check "Exit ends with 0" test "$EXIT_CODE" = 0
finish
