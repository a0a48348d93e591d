# Sourced by QL's end-to-end scenarios: $1 harness folder, $2 program folder.
# Each scenario runs in its own prefix copy and wineserver (tests/harness/scenario.sh).
set -uo pipefail
HARNESS=$1
BIN=$2
# shellcheck disable=SC1091
. "$(dirname "${BASH_SOURCE[0]}")/../harness/scenario.sh"

# ql_scenario NAME [with-probe]: a fresh prefix; $APP holds QL.exe (in a
# folder with a blank, as "Program Files" has) and, with "with-probe", the
# probe as RESUME.EXE that records to $PROBE_OUT and waits for $PROBE_RELEASE.
ql_scenario() {
  scenario_begin "$HARNESS" "$1"
  WORK="$SCENARIO_PREFIX/work"
  APP="$WORK/Quellon app"
  mkdir -p "$APP"
  cp "$BIN/QL.exe" "$APP/QL.exe"
  PROBE_OUT="$WORK/probe.txt"
  PROBE_RELEASE="$WORK/release"
  if [ "${2:-}" = with-probe ]; then
    cp "$BIN/probe.exe" "$APP/RESUME.EXE"
    export QUELLON_PROBE_OUT QUELLON_PROBE_RELEASE QUELLON_PROBE_RESUME=1
    QUELLON_PROBE_OUT=$(winpath "$PROBE_OUT")
    QUELLON_PROBE_RELEASE=$(winpath "$PROBE_RELEASE")
  fi
  QL_PID=""
}

# ql_start ARGS...: starts QL.exe in the background; QL_PID is the launcher's pid,
# whose exit status is QL's exit code.
ql_start() {
  "$WINE" "$APP/QL.exe" "$@" >"$WORK/ql.log" 2>&1 </dev/null &
  QL_PID=$!
}

# wintool ARGS...: runs the window tool; its exit code is the result.
# Bounded: a call that needs the desktop window blocks while explorer.exe is suspended.
wintool() { timeout 30 "$WINE" "$BIN/wintool.exe" "$@" >/dev/null 2>&1 </dev/null; }

# window_state CLASS: the "find" line of the first window of that class.
window_state() {
  wintool find "$1" "$(winpath "$WORK/find.txt")"
  cat "$WORK/find.txt" 2>/dev/null
}
host_window_state() { window_state Quellon; }
host_window_visible() { host_window_state | grep -q "visible=1"; }
host_window_hidden() { host_window_state | grep -q "visible=0"; }
host_window_exists() { host_window_state | grep -q "^hwnd="; }
host_hwnd() { host_window_state | sed -n 's/^hwnd=\([0-9]*\).*/\1/p'; }

# photograph_host_window NAME: QL's window's place on the screen (left, top,
# right, bottom; cx, cy: its client area's top-left corner), a picture of the
# window kept as $HARNESS/NAME, and the whole screen in $WORK/screen.png for host_pixel.
photograph_host_window() {
  local state client
  state=$(host_window_state)
  read -r left top right bottom < <(sed -n 's/.* rect=\([0-9-]*\),\([0-9-]*\),\([0-9-]*\),\([0-9-]*\) .*/\1 \2 \3 \4/p' <<<"$state")
  client=$(sed -n 's/.* client=\([0-9-]*,[0-9-]*\).*/\1/p' <<<"$state")
  cx=${client%,*}
  cy=${client#*,}
  import -window root -crop "$((right - left))x$((bottom - top))+$left+$top" +repage "$WORK/info-window.png"
  cp "$WORK/info-window.png" "$HARNESS/$1"
  echo "  screenshot: $HARNESS/$1"
  import -window root "$WORK/screen.png"
}
# host_pixel X Y: "r,g,b" of the screen at that point of QL's client area (after photograph_host_window).
host_pixel() {
  convert "$WORK/screen.png" -format "%[fx:int(255*p{$((cx + $1)),$((cy + $2))}.r)],%[fx:int(255*p{$((cx + $1)),$((cy + $2))}.g)],%[fx:int(255*p{$((cx + $1)),$((cy + $2))}.b)]" info:
}

# post MESSAGE WPARAM LPARAM: posts to QL's window.
post() { wintool post Quellon "$@"; }

# reg_value KEY NAME: the data of a registry value ("" when missing).
reg_value() {
  "$WINE" reg query "$1" /v "$2" >"$WORK/reg.txt" 2>&1 </dev/null || { echo ""; return; }
  sed -n "s/^ *$2 *REG_[A-Z_]* *//p" "$WORK/reg.txt" | tr -d '\r'
}
reg_add() { "$WINE" reg add "$@" /f >/dev/null 2>&1 </dev/null; }
reg_delete() { "$WINE" reg delete "$@" /f >/dev/null 2>&1 </dev/null; }
SETTINGS_KEY='HKCU\Software\Corvanti Sp\Quellon'
RUN_KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'


# amber_share: the share of warning-amber pixels in a strip of the warning
# band's place on QL's window (client 20..420 x 130..146) on a screenshot,
# which stays in $WORK/shot.png.
amber_share() {
  local x y
  read -r x y < <(host_window_state | sed -n 's/.* client=\([0-9-]*\),\([0-9-]*\) .*/\1 \2/p')
  [ -n "$x" ] || return 1
  import -window root "$WORK/shot.png" 2>/dev/null || return 1
  convert "$WORK/shot.png" -crop "400x16+$((x + 20))+$((y + 130))" +repage -fill black +opaque '#FFCC00' \
    -fill white -opaque '#FFCC00' -format '%[fx:int(mean*100)]' info: 2>/dev/null
}
band_shown() { [ "$(amber_share)" -ge 40 ]; }
band_gone() { [ "$(amber_share)" -eq 0 ]; }

# focus_target: a small shown Wine window that takes the X focus while QL's is hidden.
focus_target() {
  "$WINE" "$BIN/wintool.exe" sink QuellonTestFocus "$(winpath "$WORK/focus.txt")" shown >/dev/null 2>&1 </dev/null &
  wait_until 30 grep -qs '^hwnd=' "$WORK/focus.txt"
}

# press KEYS: once QL is idle, focuses a shown Wine window (so the keys reach
# Wine) and types them.
press() {
  local w
  wait_until 60 host_idle || echo "  note  QL stays busy; pressing $1 anyway"
  w=$(host_x_window)
  [ -z "$w" ] && w=$(xdotool search --onlyvisible --name '^wintool sink$' 2>/dev/null | head -1)
  [ -n "$w" ] && xdotool windowfocus "$w" 2>/dev/null
  sleep 0.3
  xdotool key "$1"
}

# press_until KEYS DONE...: the keys, then up to 30 s for the command DONE to
# tell that they did their work. Without a window manager Wine now and then
# loses typed keys (see WINE-NOTES), so keys that never reached QL (DONE still
# false and QL answering, so no activation is under way) are typed once more.
press_until() {
  local keys=$1
  shift
  press "$keys"
  wait_until 30 "$@" && return 0
  host_idle || return 1
  echo "  note  $keys did not reach QL; typed again"
  press "$keys"
  wait_until 30 "$@"
}

# count_lines TEXT: how many lines of the probe's record are exactly TEXT (0 without a record).
count_lines() {
  local n
  n=$(grep -c "^$1\$" "$PROBE_OUT" 2>/dev/null)
  echo "${n:-0}"
}
probe_runs() { count_lines start; }
probe_ended() { [ "$(count_lines end)" -ge "$1" ]; }
probe_started() { [ "$(probe_runs)" -ge "$1" ]; }
# probe_listed N: the probe has had its list N times. It starts before the
# sweep, and its list comes through its pipe once the sweep is over.
probe_listed() { [ "$(grep -c '^list=' "$PROBE_OUT" 2>/dev/null)" -ge "$1" ] 2>/dev/null; }
release_probe() { touch "$PROBE_RELEASE"; }
# handed_lines: the list of each start of the probe as a command line: the one
# it was started with, or for "resume.exe /-" "resume.exe " and the list that
# came through its pipe.
handed_lines() {
  tr -d '\r' 2>/dev/null <"$PROBE_OUT" | awk '
    /^command_line=/ { if (started) print line; started = 1; line = substr($0, 14); next }
    /^list=/ { line = "resume.exe " substr($0, 6) }
    END { if (started) print line }'
}

# quit_host: the Exit button's command; EXIT_CODE is QL's exit code.
quit_host() {
  post 0x111 1026 0
  await_exit 20 "$QL_PID"
}
