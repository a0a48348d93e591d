#!/usr/bin/env bash
# Names outside the code page under a real activation: a victim whose folder,
# file name and version strings hold Cyrillic, Greek and CJK characters (the
# prefix's code page is 1252, where an 8-bit call turns them into "?"). Its
# Process, Path, Product, Description and Company cells read exactly as the
# file names them, and End process ends it. Wine maps such file names only
# under a UTF-8 locale, which the harness sets.
# shellcheck disable=SC1091,SC2154  # WINPID_* is set by start_victim
. "$(dirname "$0")/resume_e2e.sh"

resume_scenario unicode
echo "== a victim outside the code page, and QL"
folder="$WORK/images/Папка Φάκελος 文件夹"
name="Жертва θύμα 受害者.exe"
mkdir -p "$folder"
cp "$BIN/victim_unicode.exe" "$folder/$name"
if ! start_beating unicode "$folder/$name" "$(winpath "$WORK/beats/unicode")"; then
  abort "the victim at $folder/$name did not start (is the locale UTF-8? LC_ALL=${LC_ALL:-unset})"
fi
victim=$STARTED
pid=$(cut -d' ' -f1 "$WORK/beats/unicode")
start_victim alpha victim_alpha.exe
ql_start
check "QL shows its window" ql_started

echo "== hotkey"
activate
check "emergency window shown" emergency_window_up
check "the table is complete" wait_until 30 table_complete
check "the rows' details are filled in" wait_until 30 details_filled
check "the victim stopped" still unicode
rows >"$WORK/rows.txt"
sed 's/^/  | /' "$WORK/rows.txt" | cut -c1-200
check "one row for the victim (pid $pid)" test "$(rows_where PID "$pid" <"$WORK/rows.txt" | wc -l)" = 1
# victim_cell CAPTION: the victim's cell under that column.
victim_cell() { cell_where "$1" PID "$pid" <"$WORK/rows.txt"; }
for caption in Process Path Product Description Company; do echo "  cell  $caption=$(victim_cell "$caption")"; done
expect_cell() { test "$(victim_cell "$1")" = "$2"; }
check "Process reads the file name exactly" expect_cell Process "$name"
check "Path reads the full path exactly" expect_cell Path "$(winpath "$folder/$name")"
check "Product from its version resource" expect_cell Product "Продукт Ωμέγα 产品"
check "Description from its version resource" expect_cell Description "Описание Περιγραφή 描述"
check "Company from its version resource" expect_cell Company "Компания Εταιρεία 公司"
import -window root "$WORK/unicode-window.png"

echo "== End process on it"
probe select "$(rows_where PID "$pid" <"$WORK/rows.txt" | cut -f1)" >/dev/null
probe click "&End process" >/dev/null
await_exit 20 "$victim"
check "the victim ended with exit code 0 ($EXIT_CODE)" test "$EXIT_CODE" = 0
gone() { rows >"$WORK/rows-after.txt" && [ -z "$(rows_where PID "$pid" <"$WORK/rows-after.txt")" ]; }
check "its row went" wait_until 10 gone
check "alpha is still listed" test -n "$(rows_where PID "$WINPID_alpha" <"$WORK/rows-after.txt")"

echo "== Exit"
check "the window goes" exit_window
check "alpha beats again" wait_until 10 beating alpha
check "QL shows its window again" wait_until 60 host_window_visible
quit_host
finish
