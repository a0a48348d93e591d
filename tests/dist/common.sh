# shellcheck shell=bash
# Sourced by the release tests: helpers over the scenario of tests/harness.

fail() {
  echo "FAIL: $*"
  exit 1
}

# winpath PATH: the Windows form of a Linux path (drive Z: maps the root).
winpath() {
  local p=$1
  echo "Z:${p//\//\\}"
}

# probe OUTFILE ARGS...: runs the host probe; its result line goes to OUTFILE.
probe() {
  local out=$1; shift
  rm -f "$out"
  "$WINE" "$PROBE" "$1" "$(winpath "$out")" >/dev/null 2>&1 </dev/null
}

# wait_for SECONDS COMMAND...: retries COMMAND every half second.
wait_for() {
  local seconds=$1; shift
  local tries=$((seconds * 2))
  while [ "$tries" -gt 0 ]; do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.5
    tries=$((tries - 1))
  done
  return 1
}
