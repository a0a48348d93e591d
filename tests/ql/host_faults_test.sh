#!/usr/bin/env bash
# QL in a hostile neighbourhood:
# - a file named hhctrl.ocx planted beside QL.exe: a bare-name load from that
#   folder would pick it up, QL's Help does not (it loads the system's copy);
# - Help pressed while the system's HTML Help control is missing does nothing,
#   and a press once it is back reaches it;
# - the shell restarts: on "TaskbarCreated" QL adds its icon again;
# - another program holds the hotkey: QL's window shows a warning band, the
#   hotkey does nothing; once the other program lets go, showing the window
#   registers it again, the band goes and the hotkey works.
# shellcheck disable=SC1091
. "$(dirname "$0")/ql_e2e.sh"

echo "== a planted hhctrl.ocx beside QL.exe"
ql_scenario host_help with-probe
cp "$BIN/planted/hhctrl.ocx" "$APP/hhctrl.ocx"
cp "$BIN/wintool.exe" "$APP/wintool.exe"
MARKER="$WORK/planted.txt"
export QUELLON_PLANTED_MARKER
QUELLON_PLANTED_MARKER=$(winpath "$MARKER")
# Wine prefers its own hhctrl.ocx unless told to try a native one first.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}hhctrl.ocx=n,b"
timeout 60 "$WINE" "$APP/wintool.exe" load hhctrl.ocx "$(winpath "$WORK/load.txt")" >/dev/null 2>&1 </dev/null
echo "  note  a bare-name load from QL's folder: $(tr -d '\r' <"$WORK/load.txt")"
check "a bare-name load from QL's folder picks up the planted file" grep -qF 'Quellon app\hhctrl.ocx' "$WORK/load.txt"
check "which writes its marker" grep -q 'wintool.exe' "$MARKER"
rm -f "$MARKER"
WINEDEBUG=trace+htmlhelp ql_start
check "QL shows its window" wait_until 60 host_window_visible
post 0x111 1027 0 # the Help button's command
helped() { grep -aq 'quellon.chm::/quellon.htm", command=HH_DISPLAY_TOPIC' "$WORK/ql.log"; }
check "Help reached the HTML Help control" wait_until 30 helped
check "QL did not load the planted hhctrl.ocx" test ! -e "$MARKER"
check "QL keeps running" host_window_exists
quit_host
unset QUELLON_PLANTED_MARKER

echo "== the shell restarts"
ql_scenario host_tray with-probe
ql_start
check "QL shows its window" wait_until 60 host_window_visible
HWND=$(host_hwnd)
# tray ACTION: Shell_NotifyIconW on QL's icon (window, id 88838) from another program.
tray() {
  timeout 30 "$WINE" "$BIN/wintool.exe" tray "$1" "#$HWND" 88838 "$(winpath "$WORK/tray.txt")" >/dev/null 2>&1 </dev/null
  grep -qx ok <(tr -d '\r' <"$WORK/tray.txt")
}
check "QL's icon is there" tray modify
check "the icon removed as a new shell would have it" tray delete
tray_gone() { ! tray modify; }
check "and is gone" tray_gone
wintool post "#$HWND" TaskbarCreated 0 0
check "QL adds it again on TaskbarCreated" wait_until 20 tray modify
quit_host

echo "== Help while the HTML Help control is missing, and again once it is back"
ql_scenario host_help_later with-probe
control="$(system_folder)/hhctrl.ocx"
mv "$control" "$WORK/hhctrl.ocx.away"  # a link into the pristine prefix: renamed, never written
WINEDEBUG=trace+htmlhelp ql_start
check "QL shows its window" wait_until 60 host_window_visible
HWND=$(host_hwnd)
check "QL's icon removed, as a new shell would have it" tray delete
post 0x111 1027 0 # the Help button's command
wintool post "#$HWND" TaskbarCreated 0 0
# Posted messages come in order: the icon is back only after Help was handled.
check "QL handled the press (its icon is back from the message posted after it)" wait_until 20 tray modify
not_helped() { ! helped; }
check "with no control to load, Help called nothing" not_helped
check "QL keeps running" host_window_exists
mv "$WORK/hhctrl.ocx.away" "$control"
post 0x111 1027 0
check "with the control back, the next press reaches it" wait_until 30 helped
quit_host

echo "== another program holds Alt+Ctrl+Win+Home"
ql_scenario host_hotkey with-probe
HOLDER="$WORK/holder.txt"
"$WINE" "$BIN/wintool.exe" hotkey 11 0x24 "$(winpath "$HOLDER")" >/dev/null 2>&1 </dev/null &
HOLDER_PID=$!
check "the other program registered it" wait_until 30 grep -qs '^registered' "$HOLDER"
ql_start
check "QL shows its window" wait_until 60 host_window_visible
check "the window shows the warning band" wait_until 20 band_shown
cp "$WORK/shot.png" "$WORK/hotkey-taken.png"
echo "  note  screenshot: $WORK/hotkey-taken.png"
press ctrl+alt+super+Home
no_activation() { ! wait_until 5 probe_started 1; }
check "the hotkey does nothing" no_activation
rm -f "$HOLDER"
await_exit 20 "$HOLDER_PID"
check "the other program lets go ($EXIT_CODE)" test "$EXIT_CODE" = 0
post 1469 0 0 # a show request, as a second start of QL sends
check "showing the window registers the hotkey: the band goes" wait_until 20 band_gone
check "the hotkey works" press_until ctrl+alt+super+Home probe_started 1
release_probe
check "the probe ends" wait_until 30 probe_ended 1
check "QL shows its window" wait_until 30 host_window_visible
quit_host
finish
