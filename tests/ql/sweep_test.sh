#!/usr/bin/env bash
# The suspension sweep against real processes: heartbeat victims under the
# names the sweep's rules look at, in the prefix's system folder and as copies
# elsewhere, more of them than 260 characters of command line hold, and the
# probe as RESUME.EXE recording its command line and desktop. Wine has one
# session, so every victim is in QL's own; other sessions are the unit tests'.
# shellcheck disable=SC1091
. "$(dirname "$0")/ql_e2e.sh"
EXTRA_VICTIMS=${EXTRA_VICTIMS:-80}

ql_scenario sweep with-probe
mkdir -p "$WORK/beats"

# victim TAG IMAGE: starts a heartbeat copied as IMAGE (relative to $WORK/images)
# and waits for its first beat, so the snapshot order is the start order.
victim() {
  local tag=$1 image="$WORK/images/$2"
  mkdir -p "$(dirname "$image")"
  [ -f "$image" ] || cp "$BIN/heartbeat.exe" "$image"
  start_beating "$tag" "$image" "$(winpath "$WORK/beats/$tag")" || return 1
  eval "PID_$tag=$STARTED"
}
# system_victim TAG NAME: the same from the prefix's system folder, as NAME
# (Wine would run its own built-in program of a name it has one of, such as
# taskmgr.exe, unless told to load the file).
system_victim() {
  local tag=$1 name=$2
  [ -f "$(system_folder)/$name" ] && cmp -s "$BIN/heartbeat.exe" "$(system_folder)/$name" ||
    into_system_folder "$BIN/heartbeat.exe" "$name" || return 1
  WINEDLLOVERRIDES="${name,,}=n" start_beating "$tag" "C:\\windows\\system32\\$name" \
    "$(winpath "$WORK/beats/$tag")" || return 1
  eval "PID_$tag=$STARTED"
}
counters() { for f in "$WORK"/beats/*; do echo "$(basename "$f") $(cut -d' ' -f1 "$f")"; done; }
# still_over SECONDS: writes "<tag> moved|still" for every victim over that time.
still_over() {
  counters >"$WORK/before.txt"
  sleep "$1"
  counters >"$WORK/after.txt"
  join "$WORK/before.txt" "$WORK/after.txt" | awk '{ print $1, ($3 > $2 ? "moved" : "still") }' >"$WORK/changes.txt"
}
state_of() { grep "^$1 " "$WORK/changes.txt" | cut -d' ' -f2; }
# moved_since BASELINE TAG...: every named victim has beaten since the baseline
# (a running process may be starved for a while on a loaded machine).
moved_since() {
  local baseline=$1 tag
  shift
  for tag in "$@"; do
    [ "$(cut -d' ' -f1 "$WORK/beats/$tag")" -gt "$(awk -v t="$tag" '$1 == t { print $2 }' "$baseline")" ] || return 1
  done
}

echo "== victims"
victim first plain/victim.exe
# A copy elsewhere first: it does not use up the one task manager spared.
victim taskmgr_copy t0/taskmgr.exe
system_victim taskmgr1 taskmgr.exe
victim csrss_old old/csrss.exe.old
system_victim logonui_caps LOGONUI.EXE
victim svchost_copy svc/svchost.exe
victim csrss_copy spoof/csrss.exe
system_victim ctfmon ctfmon.exe
victim ctfmon_copy ctf/ctfmon.exe
system_victim taskmgr2 taskmgr.exe
NAMED_VICTIMS=10
# The extra victims start all at once; one that has not beaten after a minute
# is one of the rare starts Wine never runs (see start_beating) and is
# started once more.
extra_pids=()
start_extra() {
  "$WINE" "$WORK/images/plain/victim.exe" "$(winpath "$WORK/beats/extra$1")" >/dev/null 2>&1 </dev/null &
  extra_pids[$1]=$!
}
for i in $(seq "$EXTRA_VICTIMS"); do start_extra "$i"; done
all_beat() { test "$(find "$WORK/beats" -type f -size +0 | wc -l)" -eq $((EXTRA_VICTIMS + NAMED_VICTIMS)); }
if ! wait_until 60 all_beat; then
  for i in $(seq "$EXTRA_VICTIMS"); do
    [ -s "$WORK/beats/extra$i" ] && continue
    echo "  note  extra$i did not beat within a minute of its start; started again"
    kill -9 "${extra_pids[$i]}" 2>/dev/null
    start_extra "$i"
  done
fi
check "all $((EXTRA_VICTIMS + NAMED_VICTIMS)) victims beat" wait_until 60 all_beat

ql_start
check "window shown" wait_until 60 host_window_visible
wintool images "$(winpath "$WORK/images.txt")"
tr -d '\r' <"$WORK/images.txt" >"$WORK/snapshot.txt"
check "process list taken" grep -q '|QL.exe|' "$WORK/snapshot.txt"
ql_pid=$(awk -F'|' '$2 == "QL.exe" { print $1 }' "$WORK/snapshot.txt")
# winpid IMAGE-PATH-END: the Windows id of the process whose image path ends so.
# (Through the environment: awk -v would read "\t" in a path as a tab.)
winpid() {
  IMAGE_END=$1 awk -F'|' '{ end = ENVIRON["IMAGE_END"] }
    substr($3, length($3) - length(end) + 1) == end { print $1; exit }' "$WORK/snapshot.txt"
}
listed() { grep -qx "$(winpid "$1")" "$WORK/listed.txt"; }
not_listed() { [ -n "$(winpid "$1")" ] && ! listed "$1"; }
check "the sweep's name table read" test -n "$(sweep_rules)"

echo "== sweep"
check "probe started as resume, its list handed over" press_until ctrl+alt+super+Home probe_listed 1
counters >"$WORK/swept.txt"
still_over 3
command_line=$(handed_lines | head -1)
echo "  command line: ${#command_line} characters"
check "probe on QuellonDesktop" grep -q '^desktop=QuellonDesktop$' "$PROBE_OUT"
check "command line begins with 'resume.exe /'" test "${command_line:0:12}" = "resume.exe /"
check "more than 260 characters of numbers, all passed on" test "${#command_line}" -gt 259
# First, while resume's stand-in is surely still there (QL ends one that shows
# no window after 30 s and wakes everything).
check "ctfmon.exe of the system folder runs on" wait_until 10 moved_since "$WORK/swept.txt" ctfmon
tr ';' '\n' <<<"${command_line:12}" >"$WORK/items.txt"
cut -d: -f1 "$WORK/items.txt" >"$WORK/listed.txt"
# resume starts before the sample, as "resume.exe /-", and the list follows
# through its pipe; the sweep leaves that resume alone.
check "resume was started as 'resume.exe /-'" grep -qx 'command_line=resume.exe /-' <(tr -d '\r' <"$PROBE_OUT")
check "its list came through the pipe" grep -q '^list=/[0-9]' <(tr -d '\r' <"$PROBE_OUT")
probe_pid=$(tr -d '\r' <"$PROBE_OUT" | sed -n 's/^pid=//p' | head -1)
check "the list leaves out that resume ($probe_pid)" test -n "$probe_pid" -a -z "$(grep -x "$probe_pid" "$WORK/listed.txt")"
# pid:share, then the fields of the process's window when it has one: its
# title (t, escaped), how many more windows (+N) and a hung mark (n).
check "every item carries its share of the processors (0 to 10000)" \
  awk -F: 'NF < 2 || $2 !~ /^[0-9]+$/ || $2 > 10000 { bad = 1 } END { exit bad }' "$WORK/items.txt"
check "every field after the share is a window's" \
  awk -F: '{ for (i = 3; i <= NF; ++i) if ($i !~ /^(t[A-Za-z0-9%._~-]*|[+][0-9]+|n)$/) bad = 1 } END { exit bad }' \
  "$WORK/items.txt"

# What the rules say, from the snapshot before the sweep (the process lister
# itself has ended).
swept_by_rules "$WORK/snapshot.txt" "$ql_pid" >"$WORK/expected.txt"
check "listed = the rules applied to the snapshot, in snapshot order" diff "$WORK/expected.txt" "$WORK/listed.txt"
wine_own=$(awk -F'|' 'tolower($3) ~ /^c:.windows.system32.(services|svchost)[.]exe$/ { print $1 }' "$WORK/snapshot.txt")
check "Wine's own services.exe and svchost.exe (system folder) not listed" \
  test -n "$wine_own" -a -z "$(grep -xF "$wine_own" "$WORK/listed.txt")"
check "ids 0, 4 and QL's own ($ql_pid) not listed" bash -c "! grep -qxE '0|4|$ql_pid' '$WORK/listed.txt'"
check "no empty or repeated entry" test "$(sort -u "$WORK/listed.txt" | grep -c .)" = "$(wc -l <"$WORK/listed.txt")"
check "the first victim stopped" test "$(state_of first)" = still
check "the first taskmgr.exe of the system folder runs on" wait_until 20 moved_since "$WORK/swept.txt" taskmgr1
check "the second taskmgr.exe of the system folder stopped" test "$(state_of taskmgr2)" = still
check "LOGONUI.EXE (capitals) of the system folder runs on" wait_until 20 moved_since "$WORK/swept.txt" logonui_caps
check "csrss.exe.old stopped" test "$(state_of csrss_old)" = still
for copy in taskmgr_copy:'\t0\taskmgr.exe' svchost_copy:'\svc\svchost.exe' csrss_copy:'\spoof\csrss.exe' ctfmon_copy:'\ctf\ctfmon.exe'; do
  tag=${copy%%:*} image=${copy#*:}
  check "a copy $image outside the system folder stopped" test "$(state_of "$tag")" = still
  check "  and listed" listed "$image"
done
check "every extra victim stopped" test "$(grep -c '^extra[0-9]* still$' "$WORK/changes.txt")" = "$EXTRA_VICTIMS"
check "ctfmon.exe of the system folder not listed" not_listed '\windows\system32\ctfmon.exe'

echo "== after resume ends"
release_probe
check "probe ends" wait_until 60 probe_ended 1
rm -f "$PROBE_RELEASE"
check "probe resumed every listed process" grep -qx "resumed=$(wc -l <"$WORK/listed.txt")" "$PROBE_OUT"
check "window shown again" wait_until 30 host_window_visible
counters >"$WORK/resumed.txt"
all_victims=$(cd "$WORK/beats" && ls)
# shellcheck disable=SC2086
check "every victim beats again" wait_until 30 moved_since "$WORK/resumed.txt" $all_victims
check "ctfmon.exe of the system folder was never ended" kill -0 "$PID_ctfmon"
for tag in $all_victims; do moved_since "$WORK/resumed.txt" "$tag" || echo "    not beating: $tag $(cat "$WORK/beats/$tag")"; done
check "second activation starts the probe" press_until ctrl+alt+super+Home probe_started 2
release_probe
check "second probe ends" wait_until 60 probe_ended 2
check "window shown after the second activation" wait_until 30 host_window_visible
quit_host
check "Exit ends with 0" test "$EXIT_CODE" = 0
finish
