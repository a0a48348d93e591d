#!/usr/bin/env bash
# The emergency window at 96 and at 144 dpi with the real RESUME.EXE, started
# with two running victims. The screen's DPI is the LogPixels value of the
# user's desktop settings, which Wine reads when a program starts; a probe
# shows it first (GetDeviceCaps). At 144 dpi the list's rows, its header and
# the buttons are about 1.5 times their 96-dpi height: Wine draws an unaware
# window at 96-dpi size, so only a program that scales itself gets there.
# Screenshots of both are kept in the harness folder: emergency-window-96dpi.png
# and emergency-window-144dpi.png.
# shellcheck disable=SC1091,SC2154  # WINPID_* are set by start_victim
. "$(dirname "$0")/resume_e2e.sh"

resume_scenario dpi
start_victim alpha victim_alpha.exe
start_victim beta victim_beta.exe
policies_as_the_users

# size_of KEY DPI: the measure the probe gave for KEY ("row", "header", "button E&xit").
size_of() { awk -v key="$1" '{ value = $NF; $NF = ""; sub(/ $/, ""); if ($0 == key) print value }' "$WORK/sizes-$2.txt"; }
two_rows() { test "$(row_count)" = 2; }

# show_at DPI: the window at that DPI, measured and photographed, then closed with Exit.
show_at() {
  local dpi=$1 resume seen
  echo "== $dpi dpi"
  probe regset 'Control Panel\Desktop' LogPixels "$dpi" >/dev/null
  check "a program started now sees $dpi dpi (GetDeviceCaps)" grep -qx "screen $dpi" <<<"$(probe dpi)"
  "$WINE" "$APP/RESUME.EXE" "/$WINPID_alpha;$WINPID_beta" >"$WORK/resume-$dpi.log" 2>&1 </dev/null &
  resume=$!
  check "the window is up" emergency_window_up
  check "it lists both victims" wait_until 30 two_rows
  # The manifest's awareness: 2 is per monitor. (Wine 8 reports 96 as the DPI of
  # another process's window whatever the setting, so the sizes show the DPI.)
  seen=$(probe dpi)
  check "the window is per-monitor DPI aware ($(tr '\n' ' ' <<<"$seen"))" grep -qx "awareness 2" <<<"$seen"
  probe sizes >"$WORK/sizes-$dpi.txt"
  sed 's/^/  | /' "$WORK/sizes-$dpi.txt"
  import -window root "$WORK/window-$dpi.png"
  cp "$WORK/window-$dpi.png" "$HARNESS/emergency-window-${dpi}dpi.png"
  echo "  screenshot: $HARNESS/emergency-window-${dpi}dpi.png"
  exit_window
  await_exit 30 "$resume"
  check "resume has ended" test "$EXIT_CODE" != running
}

# about_one_and_a_half KEY: the 144-dpi measure is 1.35 to 1.65 times the 96-dpi one.
about_one_and_a_half() {
  local low high
  low=$(size_of "$1" 96) high=$(size_of "$1" 144)
  [ -n "$low" ] && [ -n "$high" ] && [ "$low" -gt 0 ] &&
    awk -v low="$low" -v high="$high" 'BEGIN { ratio = high / low; exit !(ratio >= 1.35 && ratio <= 1.65) }'
}

show_at 96
show_at 144

echo "== 144 against 96 dpi"
for key in row header "button &End process" "button &Resume" "button E&xit"; do
  check "$key: $(size_of "$key" 144) px at 144 dpi, about 1.5 times $(size_of "$key" 96) px" \
    about_one_and_a_half "$key"
done
for tag in alpha beta; do check "$tag runs on" beating "$tag"; done
finish
