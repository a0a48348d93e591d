# shellcheck shell=bash
# Sourced by the release tests after tests/harness/scenario.sh (which brings
# tests/lib.sh): the host probe.

# host_probe OUTFILE COMMAND: runs the host probe ($PROBE); its result line goes
# to OUTFILE and its exit code is the answer.
host_probe() {
  local out=$1
  rm -f "$out"
  "$WINE" "$PROBE" "$2" "$(winpath "$out")" >/dev/null 2>&1 </dev/null
}
