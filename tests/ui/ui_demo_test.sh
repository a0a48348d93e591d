#!/usr/bin/env bash
# Real mouse clicks (xdotool) on the headers of a bound owner-data list view,
# then screenshots of the test form and of the progress window.
#   ui_demo_test.sh HARNESS_DIR BIN_DIR [SHOT_DIR]
set -uo pipefail
harness=$1
bin=$2
shots=${3:-$harness/logs}
# shellcheck disable=SC1091
. "$harness/env"
# shellcheck disable=SC1091
. "$(dirname "$0")/../lib.sh"
work=$(mktemp -d "$harness/logs/ui_demo.XXXXXX")
mkdir -p "$shots"

"$WINE" "$bin/ui_demo.exe" "$(winpath "$work/state.txt")" "$(winpath "$work")" \
  >"$work/demo.log" 2>&1 </dev/null &
demo=$!
cleanup() { touch "$work/stop"; sleep 1; kill "$demo" 2>/dev/null; }
on_exit cleanup
# stop DESCRIPTION: the test form's last state, then the failure.
stop() {
  cat "$work/state.txt" 2>/dev/null
  abort "$*"
}
state_is() { grep -q "$1" "$work/state.txt" 2>/dev/null; }
wait_until 20 state_is "^ready" || stop "the test form did not come up"
sleep 0.5

click_column() { # column
  sleep 0.8 # past the double-click time: two separate clicks, not a double click
  read -r x y < <(awk -v c="$1" '$1 == "column" && $2 == c { print $3, $4 }' "$work/state.txt")
  xdotool mousemove "$x" "$y" click 1
}

sort_now() { grep '^sort' "$work/state.txt" 2>/dev/null; }
# sorted_by_click COLUMN EXPECTED-SORT: clicks the column until the form sorts
# as expected. Without a window manager Wine now and then loses a click (see
# the Wine notes), so a click after which the sort stayed as it was for 10 s
# is made once more; a click that did change the sort is never repeated.
sorted_by_click() {
  local before
  before=$(sort_now)
  click_column "$1"
  wait_until 10 state_is "^sort $2\$" && return 0
  [ "$(sort_now)" = "$before" ] || return 1
  echo "note: the click on column $1 changed nothing; clicked again"
  click_column "$1"
  wait_until 20 state_is "^sort $2\$"
}

# First click on a column: ascending; again: descending; another column: ascending.
check_click() { # column expected-sort
  sorted_by_click "$1" "$2" || stop "after a click on column $1 expected sort $2"
  echo "click on column $1: sort $2 ($(grep '^records' "$work/state.txt"))"
}
check_click 1 "1 asc"
check_click 1 "1 desc"
check_click 2 "2 asc"
# Products "Alpha Suite" (records 0, 5, 10, ...) sort before "beta tools": case is ignored.
sorted_by_click 1 "1 asc" || stop "column 1 again"
awk '$1 == "records" { for (i = 2; i <= NF; i++) if ($i % 5 != 0) exit 1 }' "$work/state.txt" ||
  stop "case-insensitive ascending order"
sleep 0.5
import -window root "$shots/ui-test-form.png" || stop "screenshot"

touch "$work/progress"
wait_until 20 state_is "^progress shown" || stop "the progress window did not come up"
sleep 0.5
import -window root "$shots/progress-window.png" || stop "screenshot"
echo "screenshots in $shots"
echo "PASS"
