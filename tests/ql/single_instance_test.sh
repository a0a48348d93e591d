#!/usr/bin/env bash
# A second start of QL: hands over to the running one through the "HWND"
# value, ends with 0, and posts only to a window of QL's own class.
# shellcheck disable=SC1091
. "$(dirname "$0")/ql_e2e.sh"

second_start() { # ARGS...: runs a second QL to its end; prints its exit code
  "$WINE" "$APP/QL.exe" "$@" >"$WORK/second.log" 2>&1 </dev/null &
  await_exit 30 $!
  echo "$EXIT_CODE"
}
x_windows_named_quellon() { xdotool search --name '^Quellon$' 2>/dev/null | wc -l; }

echo "== no settings key: the second start ends silently"
ql_scenario single_nokey with-probe
ql_start
check "first host shows its window" wait_until 60 host_window_visible
post 0x10 0 0 # WM_CLOSE: hidden, still running
check "closing hides the window" wait_until 10 host_window_hidden
check "no HWND stored without the settings key" test -z "$(reg_value "$SETTINGS_KEY" HWND)"
check "second start ends with 0" test "$(second_start)" = 0
sleep 1
check "the first window stays hidden" host_window_hidden
check "the second start made no window" test "$(x_windows_named_quellon)" -le 1
scenario_end

echo "== settings key present: the first host is shown"
ql_scenario single_key with-probe
reg_add "$SETTINGS_KEY"
ql_start /splash
check "splash window appears" wait_until 60 host_window_exists
check "splash hides the window" wait_until 10 host_window_hidden
hwnd=$(host_hwnd)
stored=$(reg_value "$SETTINGS_KEY" HWND)
check "HWND holds the window handle ($stored = $hwnd)" test "$((stored))" = "$hwnd"
check "second start ends with 0" test "$(second_start)" = 0
check "the first host's window is shown by the request" wait_until 10 host_window_visible
post 0x10 0 0
wait_until 10 host_window_hidden

echo "== HWND missing: the second start ends silently"
reg_delete "$SETTINGS_KEY" /v HWND
check "second start ends with 0" test "$(second_start)" = 0
sleep 1
check "the window stays hidden" host_window_hidden

# stored_window_case TITLE CLASS EXPECTED: a window of CLASS (made by wintool)
# is named by "HWND"; after a second start it got the show request (EXPECTED
# "1469") or no message at all (EXPECTED "none"). The window is ended after.
stored_window_case() {
  echo "== $1"
  local log="$WORK/sink-$2.txt"
  "$WINE" "$BIN/wintool.exe" sink "$2" "$(winpath "$log")" >/dev/null 2>&1 </dev/null &
  check "window of class $2 made" wait_until 30 grep -qs '^hwnd=' "$log"
  local sink
  sink=$(sed -n 's/^hwnd=//p' "$log" | tr -d '\r')
  reg_add "$SETTINGS_KEY" /v HWND /t REG_DWORD /d "$sink"
  check "second start ends with 0" test "$(second_start)" = 0
  if [ "$3" = 1469 ]; then
    check "it got the show request" wait_until 10 grep -q '^msg=1469 wparam=0 lparam=0' "$log"
  else
    # A marker posted after the second start has ended arrives behind anything it posted.
    wintool post "#$sink" 1031 0 0
    check "the marker arrives" wait_until 10 grep -q '^msg=1031 ' "$log"
    check "it got nothing before the marker" test "$(grep -c '^msg=' "$log")" = 1
    check "QL's window stays hidden" host_window_hidden
  fi
  # Ends the window, so QL's class names QL's window again.
  wintool post "#$sink" 0x10 0 0
}

stored_window_case "HWND names a window of another class: nothing is posted to it" QuellonBystander none
stored_window_case "HWND names another window of class Quellon: it gets 1469" Quellon 1469

echo "== a stale handle: nothing happens"
reg_add "$SETTINGS_KEY" /v HWND /t REG_DWORD /d 305419896
check "second start ends with 0" test "$(second_start)" = 0
quit_host
check "Exit ends the first host with 0 ($EXIT_CODE)" test "$EXIT_CODE" = 0
finish
