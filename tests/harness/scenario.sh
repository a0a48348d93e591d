# Sourced by end-to-end test scripts. A scenario runs in its own copy of the
# run's freshly booted prefix (hard links, registry files copied) with its own
# wineserver, so a sweep that suspends Wine's own processes cannot disturb
# other tests, and nothing another test wrote into the registry is seen.
#   scenario_begin HARNESS_DIR NAME   sets WINEPREFIX and friends; ends it on exit
#                                     (after the caller's own EXIT trap)
#   scenario_end                      ends the scenario's wineserver

# shellcheck disable=SC1091
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

scenario_begin() {
  local harness=$1 name=$2
  # shellcheck disable=SC1091
  . "$harness/env"
  local base=$harness/pristine
  SCENARIO_PREFIX="$harness/scenarios/$name"
  WINEPREFIX="$SCENARIO_PREFIX" timeout 30 "$WINESERVER" -k >/dev/null 2>&1
  rm -rf "$SCENARIO_PREFIX"
  mkdir -p "$harness/scenarios"
  cp -al "$base" "$SCENARIO_PREFIX"
  for f in system.reg user.reg userdef.reg; do
    [ -f "$base/$f" ] && cp --remove-destination "$base/$f" "$SCENARIO_PREFIX/$f"
  done
  export WINEPREFIX="$SCENARIO_PREFIX"
  "$WINESERVER" -p >/dev/null 2>&1 </dev/null
  on_exit scenario_end
}

scenario_end() {
  [ -n "${SCENARIO_PREFIX:-}" ] && WINEPREFIX="$SCENARIO_PREFIX" timeout 30 "$WINESERVER" -k >/dev/null 2>&1
  return 0
}

# wine_start LOG PROGRAM [ARGS...]: starts a Windows program in the background,
# output to LOG; prints the Linux pid of the wine launcher.
wine_start() {
  local log=$1; shift
  "$WINE" "$@" >"$log" 2>&1 </dev/null &
  echo $!
}
