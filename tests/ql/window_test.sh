#!/usr/bin/env bash
# The information window: placement, picture (a screenshot is kept in the
# harness folder as ql-info-window.png), and how keys, closing, the system
# menu, the tray icon's callback, the show request and the commands show and
# hide it; the "Exit Quellon" command ends QL with 0.
# shellcheck disable=SC1091,SC2154  # left, top, right, bottom, cx, cy: set by photograph_host_window
. "$(dirname "$0")/ql_e2e.sh"

ql_scenario window with-probe
reg_add "$SETTINGS_KEY"
ql_start
check "window shown" wait_until 60 host_window_visible
sleep 1
state=$(host_window_state)
echo "  $state"
check "topmost tool window (no taskbar button)" grep -q 'topmost=1 toolwindow=1' <<<"$state"
check "444 x 444, centred on the 1280 x 1024 screen" grep -q 'rect=418,290,862,734 ' <<<"$state"
check "title Quellon" grep -q 'title=Quellon$' <<<"$state"

echo "== picture"
photograph_host_window ql-info-window.png
pixel() { host_pixel "$@"; }
check "grey panel" test "$(pixel 4 4)" = "128,128,128"
check "logo: black ground ORed onto grey stays grey" test "$(pixel 22 22)" = "128,128,128"
check "logo: white crystal arm above the middle" test "$(pixel 55 40)" = "255,255,255"
red=$(pixel 55 24)
check "logo: red ring at its top ($red)" awk -F, '{ exit !($1 > 230 && $2 < 200 && $3 < 200) }' <<<"$red"
banner=$(pixel 14 330)
check "banner: dark ground at its left ($banner)" awk -F, '{ exit !($1 + $2 + $3 < 150) }' <<<"$banner"
# Buttons: 21 high, their tops 30 above the client area's bottom edge.
client_bottom=$((bottom - (cx - left) - cy))
for at in "OK 20" "Help 83" "Exit $((444 - 2 * (cx - left) - 62))"; do
  face=$(pixel "${at#* }" $((client_bottom - 20)))
  check "${at% *} button drawn ($face)" test "$face" != "128,128,128"
done

echo "== showing and hiding"
shows() { # description, message, wparam, lparam, expected state
  post "$2" "$3" "$4"
  if [ "$5" = shown ]; then check "$1" wait_until 30 host_window_visible; else check "$1" wait_until 30 host_window_hidden; fi
}
shows "Enter hides" 0x100 0x0D 0 hidden
shows "show request 1469 shows" 1469 0 0 shown
shows "Escape hides" 0x100 0x1B 0 hidden
shows "tray left click shows" 1468 0 0x201 shown
post 0x100 0x41 0
sleep 1
check "another key leaves it shown" host_window_visible
shows "close hides" 0x10 0 0 hidden
check "the host keeps running after close" kill -0 "$QL_PID"
shows "tray right click shows" 1468 0 0x204 shown
shows "tray left click hides the shown window" 1468 0 0x201 hidden
post 1468 0 0x200
sleep 1
check "a mouse move over the icon changes nothing" host_window_hidden
shows "tray right click shows again" 1468 0 0x204 shown
shows "system menu Minimize hides" 0x112 0xF020 0 hidden
shows "system menu Restore shows" 0x112 0xF120 0 shown
shows "SC_DEFAULT hides" 0x112 0xF160 0 hidden
shows "SC_MAXIMIZE shows" 0x112 0xF030 0 shown
shows "OK button toggles (hides)" 0x111 1024 0 hidden
shows "menu command Show" 0x111 32771 0 shown
shows "menu command Hide" 0x111 32772 0 hidden
shows "OK button toggles (shows)" 0x111 1024 0 shown

echo "== Exit Quellon"
post 0x111 32773 0
await_exit 20 "$QL_PID"
check "menu command Exit Quellon ends with 0 ($EXIT_CODE)" test "$EXIT_CODE" = 0
finish
