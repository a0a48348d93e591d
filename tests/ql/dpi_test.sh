#!/usr/bin/env bash
# The information window on a 144-dpi screen (LogPixels 144, which Wine reads
# when a program starts): one and a half times its 444 x 444 design size, its
# pictures and buttons in their places at that scale. The screenshot is kept in
# the harness folder as ql-info-window-144dpi.png.
# shellcheck disable=SC1091,SC2154  # left, top, right, bottom, cx, cy: set by photograph_host_window
. "$(dirname "$0")/ql_e2e.sh"

ql_scenario dpi with-probe
reg_add "$SETTINGS_KEY"
reg_add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144
ql_start
check "window shown" wait_until 60 host_window_visible
sleep 1
echo "  $(host_window_state)"
photograph_host_window ql-info-window-144dpi.png
check "666 x 666: 444 x 444 at 144 dpi ($((right - left)) x $((bottom - top)))" \
  test "$((right - left))x$((bottom - top))" = 666x666
pixel() { host_pixel "$@"; }
# The 96-dpi window's places (window_test.sh) times 1.5.
check "grey panel" test "$(pixel 6 6)" = "128,128,128"
white=$(pixel 82 60)
check "logo: white crystal arm above the middle ($white)" awk -F, '{ exit !($1 > 230 && $2 > 230 && $3 > 230) }' <<<"$white"
red=$(pixel 82 36)
check "logo: red ring at its top ($red)" awk -F, '{ exit !($1 > 230 && $2 < 200 && $3 < 200) }' <<<"$red"
banner=$(pixel 21 495)
check "banner: dark ground at its left ($banner)" awk -F, '{ exit !($1 + $2 + $3 < 150) }' <<<"$banner"
client_bottom=$((bottom - (cx - left) - cy))
client_width=$((right - left - 2 * (cx - left)))
# Buttons: 32 high, their tops 45 above the client area's bottom edge.
for at in "OK 30" "Help 125" "Exit $((client_width - 93))"; do
  face=$(pixel "${at#* }" $((client_bottom - 30)))
  check "${at% *} button drawn ($face)" test "$face" != "128,128,128"
done
# Where a 96-dpi button would not reach: 42 above the bottom edge is inside one at 144 dpi.
high=$(pixel 30 $((client_bottom - 42)))
check "OK reaches up to its 144-dpi top ($high)" test "$high" != "128,128,128"
quit_host
finish
