#!/usr/bin/env bash
# A window that stopped answering is the first suspect, with the real QL.exe
# and RESUME.EXE: one victim whose window stops pumping its messages 7 s before
# the hotkey, one whose window keeps answering and a windowless one that spins
# the processor. Wine's IsHungAppWindow is first shown to read the two windows
# as the test expects. After the hotkey the hung one is the first row, its
# Window cell reads "<title> (Not Responding)", the answering one's reads its
# title alone, the windowless one's is empty, the suspect line names the hung
# one first and the spinning one as the busiest, and Exit wakes all three.
# shellcheck disable=SC1091
. "$(dirname "$0")/resume_e2e.sh"
HUNG_TITLE="Quarterly report"
ANSWERING_TITLE="Inbox"

resume_scenario hung_window
HANG_TRIGGER="$WORK/hang-now"

# window_victim TAG TITLE [hang-on FILE]: window_victim.exe copied as TAG.exe.
window_victim() {
  local tag=$1 title=$2
  shift 2
  mkdir -p "$WORK/images"
  cp "$BIN/window_victim.exe" "$WORK/images/$tag.exe"
  start_beating "$tag" "$WORK/images/$tag.exe" "$title" "$(winpath "$WORK/beats/$tag")" "$@"
}
beat_field() { awk -v n="$2" '{ print $n }' "$WORK/beats/$1" 2>/dev/null; }
# wine_hung TAG: what IsHungAppWindow says of the victim's window (0 or 1).
wine_hung() {
  local hwnd
  hwnd=$(beat_field "$1" 4)
  # Zero-padded in the beat; the tool would read a leading 0 as octal.
  timeout 30 "$WINE" "$BIN/wintool.exe" hung "#$((10#${hwnd:-0}))" "$(winpath "$WORK/hung-$1.txt")" \
    >/dev/null 2>&1 </dev/null
  tr -d '\r' <"$WORK/hung-$1.txt" 2>/dev/null | sed -n 's/^hung=//p'
}
reads_hung() { [ "$(wine_hung "$1")" = 1 ]; }
# hung_for TAG MS: the victim stopped answering at least MS ms ago, by its own clock.
hung_for() {
  local since now
  since=$(beat_field "$1" 5) now=$(beat_field "$1" 2)
  [ "${since:-0}" -gt 0 ] && [ $((10#$now - 10#$since)) -ge "$2" ]
}

echo "== victims and QL"
window_victim hung "$HUNG_TITLE" hang-on "$(winpath "$HANG_TRIGGER")" || abort "the hung victim did not start"
window_victim answering "$ANSWERING_TITLE" || abort "the answering victim did not start"
cpu_victim busy spin || abort "the busy victim did not start"
ql_start
check "QL shows its window" ql_started
check "both windows answer (Wine: hung=0)" test "$(wine_hung hung)$(wine_hung answering)" = 00

echo "== the hung one stops answering"
touch "$HANG_TRIGGER"
check "it stopped pumping messages" wait_until 10 grep -q ' hung ' "$WORK/beats/hung"
check "Wine reads its window as hung" wait_until 20 reads_hung hung
check "7 s have passed since it stopped" wait_until 20 hung_for hung 7000
check "the answering one still reads as answering" test "$(wine_hung answering)" = 0
activate
check "emergency window shown" emergency_window_up
check "the table is complete" wait_until 30 table_complete
rows >"$WORK/rows.txt"
sed 's/^/  | /' "$WORK/rows.txt" | cut -c1-150
# cell CAPTION IMAGE: that column's cell in the row of the process IMAGE.
cell() { cell_where "$1" Process "$2" <"$WORK/rows.txt"; }
first=$(cells Process <"$WORK/rows.txt" | head -1)
check "the hung one is the first row ($first)" test "$first" = hung.exe
check "its Window cell ($(cell Window hung.exe))" test "$(cell Window hung.exe)" = "$HUNG_TITLE (Not Responding)"
check "the answering one's is its title ($(cell Window answering.exe))" \
  test "$(cell Window answering.exe)" = "$ANSWERING_TITLE"
check "the windowless one's is empty" test -z "$(cell Window busy.exe)"
check "the busy one is the busiest ($(cell "CPU now" busy.exe))" grep -qE '^[1-9][0-9]* %$' <<<"$(cell "CPU now" busy.exe)"
suspect=$(probe edits | awk -F'\t' '$1 == "edit" && $2 == "visible"' | grep -F "when Quellon stopped everything")
echo "  suspect line: $suspect"
check "the suspect line names the hung one, then the busy one" grep -qE \
  $'^edit\tvisible\thung\\.exe was not responding: its window "Quarterly report" had not answered for at least 5 seconds\\. busy\\.exe was using [1-9][0-9]* % of the processors' \
  <<<"$suspect"
import -window root "$WORK/window.png"
echo "  screenshot: $WORK/window.png"

echo "== Exit"
exit_window
check "the window goes" emergency_window_gone
for tag in hung answering busy; do check "$tag runs again" wait_until 20 beating "$tag"; done
check "QL shows its window again" wait_until 60 host_window_visible
quit_host
finish
