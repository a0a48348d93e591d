#!/usr/bin/env bash
# The culprit on top: three victims that burned the processor for seconds early
# in their lives and idle now, and one started before them that idled and spins
# in the moment before the hotkey, with less CPU time in all than any of the
# three. After the hotkey RESUME.EXE's command line gives the spinning one the
# highest share. With the system-wide query failing (ql_faulty.exe,
# "process-query=fail") the sweep still stops everything, without figures.
# The probe stands in for RESUME.EXE and records what it was given.
# shellcheck disable=SC1091
. "$(dirname "$0")/ql_e2e.sh"
BURN_MS=${BURN_MS:-2000}
BURNERS=(burn1 burn2 burn3)

ql_scenario culprit with-probe
export QUELLON_PROBE_CPU=1
mkdir -p "$WORK/beats" "$WORK/images"
SPIN_TRIGGER="$WORK/spin-now"

# take_snapshot: the Windows process ids, names and image paths of the running
# processes (wintool images).
take_snapshot() {
  wintool images "$(winpath "$WORK/images.txt")"
  tr -d '\r' <"$WORK/images.txt" >"$WORK/snapshot.txt"
}
windows_pid() { awk -F'|' -v image="$1.exe" '$2 == image { print $1 }' "$WORK/snapshot.txt"; }

# read_items RUN: the items of the list the probe got at its RUN-th start, one "<pid> <share or ->" line each, in $WORK/items-RUN.txt.
read_items() {
  local line
  line=$(handed_lines | sed -n "$1p")
  echo "  command line $1: ${line:0:100}..."
  [ "${line:0:12}" = "resume.exe /" ] || return 1
  tr ';' '\n' <<<"${line:12}" | awk -F: '{ print $1, (NF > 1 ? $2 : "-") }' >"$WORK/items-$1.txt"
}
share_of() { awk -v pid="$2" '$1 == pid { print $2 }' "$WORK/items-$1.txt"; }
# unswept RUN: the ids of the snapshot before the hotkey that the sweep's rule
# suspends but the RUN-th command line does not list.
unswept() {
  swept_by_rules "$WORK/snapshot.txt" "$(windows_pid QL)" | sort >"$WORK/expected-$1.txt"
  cut -d' ' -f1 "$WORK/items-$1.txt" | sort | comm -23 "$WORK/expected-$1.txt" -
}
# cpu_of PID: the CPU time (100 ns) the probe read for the process after the sweep.
cpu_of() { sed -n "s/^cpu=$1 //p" "$PROBE_OUT" | tail -1 | tr -d '\r'; }

echo "== victims"
culprit_victims "$SPIN_TRIGGER" "$BURN_MS" "${BURNERS[@]}"
check "the three burned ${BURN_MS} ms of CPU each and idle now" wait_until 240 all_idle "${BURNERS[@]}"
check "the late one idles" in_state late idle

ql_start
check "window shown" wait_until 60 host_window_visible
take_snapshot
declare -A PID
for tag in late "${BURNERS[@]}"; do PID[$tag]=$(windows_pid "$tag"); done
check "every victim has a process id (${PID[*]})" test "$(echo "${PID[@]}" | wc -w)" = 4

echo "== the late one spins, the hotkey"
touch "$SPIN_TRIGGER"
check "the late one spins" wait_until 30 in_state late spinning
check "probe started as resume, its list handed over" press_until ctrl+alt+super+Home probe_listed 1
check "the command line is read" read_items 1
check "every item carries a share" awk '$2 == "-" { bad = 1 } END { exit bad }' "$WORK/items-1.txt"
late_share=$(share_of 1 "${PID[late]}")
late_cpu=$(cpu_of "${PID[late]}")
echo "  late: share ${late_share:-none}, CPU time ${late_cpu:-?}"
for tag in "${BURNERS[@]}"; do
  echo "  $tag: share $(share_of 1 "${PID[$tag]}"), CPU time $(cpu_of "${PID[$tag]}")"
  check "$tag used more CPU time in all than the late one" test "$(cpu_of "${PID[$tag]}")" -gt "${late_cpu:-0}"
done
top=$(sort -k2,2nr "$WORK/items-1.txt" | head -2)
echo "  highest shares: $(echo "$top" | tr '\n' ' ')"
check "the spinning one has the highest share" \
  awk -v pid="${PID[late]}" 'NR == 1 { first = ($1 == pid); share = $2 } NR == 2 { above = (share > $2) }
                             END { exit !(first && above) }' <<<"$top"
check "its share is above zero" test "${late_share:-0}" -gt 0

release_probe
check "probe ends" wait_until 60 probe_ended 1
rm -f "$PROBE_RELEASE"
check "the spinning one runs again" wait_until 30 beating late
check "window shown again" wait_until 30 host_window_visible
quit_host
check "QL ends with 0" test "$EXIT_CODE" = 0

echo "== the system-wide query fails"
cp "$BIN/ql_faulty.exe" "$APP/QL.exe"
QUELLON_FAULT=process-query=fail QUELLON_FAULT_LOG=$(winpath "$WORK/faults.txt") ql_start
check "window shown" wait_until 60 host_window_visible
take_snapshot
check "probe started again, its list handed over" press_until ctrl+alt+super+Home probe_listed 2
check "the command line is read" read_items 2
check "the query failed on purpose" grep -q '^process-query=fail' "$WORK/faults.txt"
check "a plain list: no item carries a share" awk '$2 != "-" { bad = 1 } END { exit bad }' "$WORK/items-2.txt"
for tag in late "${BURNERS[@]}"; do
  check "$tag swept all the same" test -n "$(share_of 2 "${PID[$tag]}")"
  check "$tag stopped" still "$tag"
done
check "nothing the rule sweeps was left running (unlisted: $(unswept 2 | tr '\n' ' '))" test -z "$(unswept 2)"
release_probe
check "probe ends" wait_until 60 probe_ended 2
check "window shown again" wait_until 30 host_window_visible
quit_host
check "QL ends with 0" test "$EXIT_CODE" = 0
finish
