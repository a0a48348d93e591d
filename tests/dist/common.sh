# shellcheck shell=bash
# Sourced by the release tests: their common start and the host probe.
#   . "$src/tests/dist/common.sh"
#   dist_scenario_begin NAME "$@"   the test's arguments: harness folder, program
#                                   folder, host probe, then its own
# sets harness, bin, PROBE (the host probe) and work (an empty folder of the
# scenario's own), starts the scenario's prefix and keeps Wine from making
# desktop entries in the Linux user's home for the Start menu shortcuts.

# shellcheck disable=SC1091
. "$(dirname "${BASH_SOURCE[0]}")/../harness/scenario.sh"

# shellcheck disable=SC2034  # the variables are the tests' own
dist_scenario_begin() {
  local name=$1
  harness=$2
  bin=$3
  PROBE=$4
  scenario_begin "$harness" "$name"
  export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
  work=$harness/scenarios/$name.files
  rm -rf "$work"
  mkdir -p "$work"
}

# host_probe OUTFILE COMMAND: runs the host probe ($PROBE); its result line goes
# to OUTFILE and its exit code is the answer.
host_probe() {
  local out=$1
  rm -f "$out"
  "$WINE" "$PROBE" "$2" "$(winpath "$out")" >/dev/null 2>&1 </dev/null
}
