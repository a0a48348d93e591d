#!/usr/bin/env bash
# QL's Help button opens the help file beside QL.exe: clicked (xdotool, on the
# real button) without quellon.chm nothing opens and QL keeps running; with
# the compiled quellon.chm beside it, the HTML Help viewer's window titled
# "Quellon Help" appears. Wine's own trace of the HTML Help API shows the
# topic QL asked for ("...\quellon.chm::/quellon.htm", HH_DISPLAY_TOPIC).
# Under Wine without Gecko (mshtml is switched off, Debian has no wine-gecko)
# the viewer shows its frame and toolbar but not the page's content.
# Arguments: harness folder, program folder, host probe.
set -uo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck disable=SC1091
. "$src/tests/dist/common.sh"
dist_scenario_begin dist_help_button "$@"
mkdir -p "$work/app"
cp "$bin/QL.exe" "$bin/RESUME.EXE" "$work/app/"

help_window_open() { xdotool search --name '^Quellon Help$' >/dev/null; }
host_running() { host_probe "$work/host.txt" host; }

click_help() {
  host_probe "$work/button.txt" help-button || abort "QL shows no Help button (id 1027)"
  local x y
  read -r x y <"$work/button.txt"
  echo "clicking Help at $x,$y"
  xdotool mousemove --sync "$x" "$y" click 1
}
# help_called: Help clicked until QL calls HtmlHelpW (traced in its log).
# Without a window manager Wine now and then loses a click (see the Wine notes):
# a click that led to no call within 10 s is made once more.
help_calls() { grep -ac 'HtmlHelpW' "$work/ql.log"; }
help_called() {
  local before
  before=$(help_calls)
  click_help
  wait_until 10 test "$(help_calls)" -gt "$before" && return 0
  echo "note: the click on Help led to no call; clicked again"
  click_help
  wait_until 20 test "$(help_calls)" -gt "$before"
}

echo "== QL without quellon.chm"
WINEDEBUG=trace+htmlhelp wine_start "$work/ql.log" "$work/app/QL.exe" >/dev/null
wait_until 20 host_running || abort "QL did not start (no window of class Quellon)"
help_window_open && abort "a help window is open before Help was clicked"
help_called || abort "Help did not call HtmlHelpW"
sleep 3
help_window_open && abort "a help window opened although quellon.chm is missing"
host_running || abort "QL ended after Help without a help file"
grep -aq 'quellon.chm::/quellon.htm", command=HH_DISPLAY_TOPIC' "$work/ql.log" ||
  abort "Help did not call HtmlHelpW with quellon.chm::/quellon.htm and HH_DISPLAY_TOPIC"
grep -aF 'HtmlHelpW' "$work/ql.log" | grep -aF -q 'app\\quellon.chm::/quellon.htm' ||
  abort "the help topic path is not in QL's folder: $(grep -a HtmlHelpW "$work/ql.log" | head -1)"
echo "ok: Help called HtmlHelpW for QL's folder, nothing opened without the file"

echo "== QL with quellon.chm beside it"
"$src/dist/build-help" "$work/app" || abort "the help file could not be compiled"
help_called || abort "Help did not call HtmlHelpW"
wait_until 15 help_window_open || abort "no help viewer window titled \"Quellon Help\" appeared"
host_running || abort "QL ended after opening the help"
command -v import >/dev/null && import -window root "$work/help.png" 2>/dev/null
echo "ok: the help viewer shows \"Quellon Help\" (screenshot: $work/help.png)"
echo "PASS"
