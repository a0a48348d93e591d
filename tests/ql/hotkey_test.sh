#!/usr/bin/env bash
# The activation hotkey: Alt+Ctrl+Win+Home by default; Alt+Ctrl+Home (and not
# the Win combination) with "DoNotRequireWinKey" = 1; a value too long for
# 4 bytes reads as 0. Two presses during one activation start one. When resume
# cannot be started, the swept processes are resumed again and the window
# comes back.
# shellcheck disable=SC1091
. "$(dirname "$0")/ql_e2e.sh"

# expect_activation KEYS RUNS: the keys start the probe for the RUNS-th time.
expect_activation() {
  press_until "$1" probe_started "$2" || return 1
  release_probe
  wait_until 30 probe_ended "$2"
  local ended=$?
  rm -f "$PROBE_RELEASE"
  wait_until 20 host_window_visible
  # The information window stays shown through an activation: only QL's idle
  # thread says it is over. A press that comes before is dropped with the
  # presses made during the activation.
  wait_until 30 host_idle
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

# hotkey_case TITLE SETTING IDLE_KEYS ACTIVE_KEYS: with "DoNotRequireWinKey" set
# as SETTING ("" for none, else "TYPE DATA"), IDLE_KEYS do nothing and
# ACTIVE_KEYS start resume.
runs=0
hotkey_case() {
  echo "== $1"
  reg_delete "$SETTINGS_KEY" /v DoNotRequireWinKey
  if [ -n "$2" ]; then reg_add "$SETTINGS_KEY" /v DoNotRequireWinKey /t "${2% *}" /d "${2#* }"; fi
  ql_start
  check "window shown" wait_until 60 host_window_visible
  check "$3 does not activate" expect_no_activation "$3"
  runs=$((runs + 1))
  check "$4 activates" expect_activation "$4" "$runs"
}

hotkey_case "default: Alt+Ctrl+Win+Home" "" ctrl+alt+Home ctrl+alt+super+Home
check "the probe ran on QuellonDesktop" grep -q '^desktop=QuellonDesktop$' "$PROBE_OUT"
runs=$((runs + 1))
check "the hotkey works again after resume ended" expect_activation ctrl+alt+super+Home "$runs"

echo "== pressed again while the activation runs: one activation"
# Two presses as WM_HOTKEY (0x312) for the window: the second waits in QL's
# queue behind the first's activation, which holds the probe until released.
hwnd=$(host_hwnd)
rm -f "$PROBE_RELEASE"
post_hotkey() { wintool post "#$hwnd" 0x312 46148 0x240b; }
check "first press posted" post_hotkey
runs=$((runs + 1))
check "the first press starts resume and hands it the list" wait_until 30 probe_listed "$runs"
check "second press posted during the activation" post_hotkey
release_probe
check "resume ended" wait_until 30 probe_ended "$runs"
rm -f "$PROBE_RELEASE"
check "window shown after the activation" wait_until 20 host_window_visible
# WM_CLOSE (hide) queues behind any press QL kept: once it is taken, a second
# activation would have started (and written its start) already.
post 0x10 0 0
check "QL takes a message posted after the activation" wait_until 20 host_window_hidden
check "exactly one activation for the two presses" test "$(probe_runs)" = "$runs"
release_probe # a second activation, had there been one, ends
wait_until 20 host_idle
rm -f "$PROBE_RELEASE"
runs=$(probe_runs)
post 1469 0 0 # shown again for the cases below
wait_until 20 host_window_visible
quit_host
check "Exit ends with 0" test "$EXIT_CODE" = 0

hotkey_case "DoNotRequireWinKey = 1: Alt+Ctrl+Home" "REG_DWORD 1" ctrl+alt+super+Home ctrl+alt+Home
quit_host
hotkey_case "DoNotRequireWinKey as an 8-byte value reads as 0" "REG_QWORD 1" ctrl+alt+Home ctrl+alt+super+Home
reg_delete "$SETTINGS_KEY" /v DoNotRequireWinKey

echo "== RESUME.EXE gone at activation: the swept processes are resumed again"
start_beating victim "$BIN/heartbeat.exe" "$(winpath "$WORK/beats/victim")"
check "victim beats" wait_until 20 beating victim
mv "$APP/RESUME.EXE" "$APP/RESUME.EXE.away"
# Hidden first: only the end of an activation (or a show request) shows it again.
post 0x10 0 0
check "window hidden" wait_until 10 host_window_hidden
focus_target
check "window shown again after the activation" press_until ctrl+alt+super+Home host_window_visible
check "victim still beats" beating victim
check "probe not started" test "$(probe_runs)" = "$runs"
mv "$APP/RESUME.EXE.away" "$APP/RESUME.EXE"
check "the hotkey works again" expect_activation ctrl+alt+super+Home $((runs + 1))
quit_host
check "Exit ends with 0" test "$EXIT_CODE" = 0
finish
