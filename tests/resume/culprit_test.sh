#!/usr/bin/env bash
# The culprit on top with the real QL.exe and RESUME.EXE: three victims that
# burned the processor for seconds early in their lives and idle now, and one
# started before them that idled and spins in the moment before the hotkey,
# with less CPU time in all than any of the three. After the hotkey the
# spinning one is the first row of the emergency window, marked in a colour of
# its own (not selected), named in the suspect line, and its "CPU time" is not
# 00:00:00 (the figures come from the system-wide reading).
# shellcheck disable=SC1091
. "$(dirname "$0")/resume_e2e.sh"
BURN_MS=${BURN_MS:-5000}
BURNERS=(burn1 burn2 burn3)
# The marked row's background and the window's, as the screen shows them (R,G,B).
MARKED_RGB=168,24,24
WINDOW_RGB=0,37,0

resume_scenario culprit
SPIN_TRIGGER="$WORK/spin-now"

# cpu_ms TAG: the victim's CPU time as Linux counts it.
cpu_ms() {
  local pid_var=CPU_VICTIM_$1
  local pid=${!pid_var}
  awk -v hz="$(getconf CLK_TCK)" '{ print int(($14 + $15) * 1000 / hz) }' "/proc/$pid/stat" 2>/dev/null
}
spun_for() { [ "$(cpu_ms late)" -ge "$1" ]; }
# pixel_at X Y: "R,G,B" of the screen.
pixel_at() { convert "$WORK/window.png" -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' -crop "1x1+$1+$2" info:; }
# row_pixel I: the colour behind the end of row I's first column.
row_pixel() {
  local _ left top right bottom
  read -r _ left top right bottom <<<"$(probe item-rect "$1")"
  pixel_at $((right - 3)) $(((top + bottom) / 2))
}

echo "== victims and QL"
culprit_victims "$SPIN_TRIGGER" "$BURN_MS" "${BURNERS[@]}"
check "the three burned ${BURN_MS} ms of CPU each and idle now" wait_until 300 all_idle "${BURNERS[@]}"
check "the late one idles" in_state late idle
ql_start
check "QL shows its window" ql_started

echo "== the late one spins, the hotkey"
touch "$SPIN_TRIGGER"
check "the late one spins" wait_until 30 in_state late spinning
# A whole second and a half of CPU time, far less than the burners' figure.
check "it has spun for 1.5 s of CPU time" wait_until 60 spun_for 1500
activate
check "emergency window shown" emergency_window_up
check "the table is complete" wait_until 30 table_complete
rows >"$WORK/rows.txt"
sed 's/^/  | /' "$WORK/rows.txt" | cut -c1-150
# first CAPTION: the first row's cell in that column.
first() { cells "$1" <"$WORK/rows.txt" | head -1; }
process=$(first Process) cpu_now=$(first "CPU now") cpu=$(first "CPU time")
check "the spinning one is the first row ($process, $cpu_now)" test "$process" = late.exe
check "its CPU now is a share above 0 % ($cpu_now)" grep -qE '^[1-9][0-9]* %$' <<<"$cpu_now"
check "the rows are sorted by CPU now, highest first" \
  awk '{ share = $1 + 0; if (NR > 1 && share > last) bad = 1; last = share } END { exit bad }' \
  <<<"$(cells "CPU now" <"$WORK/rows.txt")"
check "its CPU time is not 00:00:00 ($cpu)" grep -qE '^[0-9]{2}:[0-9]{2}:[0-9]{2}$' <<<"$cpu"
check "its CPU time is not 00:00:00" test "$cpu" != 00:00:00
for tag in "${BURNERS[@]}"; do
  burned=$(cell_where "CPU time" Process "$tag.exe" <"$WORK/rows.txt")
  check "$tag burned more in all ($burned) than the late one ($cpu)" test "$burned" \> "$cpu"
done
check "no row is selected for the user" bash -c "! grep -q \$'\\tselected' '$WORK/rows.txt'"
probe edits >"$WORK/edits.txt"
suspect=$(grep -v "You have pressed" "$WORK/edits.txt" | grep '^edit')
echo "  suspect line: $suspect"
check "the suspect line names it" grep -qE $'^edit\tvisible\tlate\\.exe was using [1-9][0-9]* % of the processors when Quellon stopped everything\\.' <<<"$suspect"
import -window root "$WORK/window.png"
check "its row is marked ($(row_pixel 0))" test "$(row_pixel 0)" = "$MARKED_RGB"
check "the next row is not ($(row_pixel 1))" test "$(row_pixel 1)" = "$WINDOW_RGB"
echo "  screenshot: $WORK/window.png"

echo "== Exit"
probe click "E&xit" >/dev/null
check "the window goes" emergency_window_gone
for tag in late "${BURNERS[@]}"; do check "$tag runs again" wait_until 20 beating "$tag"; done
check "QL shows its window again" wait_until 60 host_window_visible
quit_host
finish
