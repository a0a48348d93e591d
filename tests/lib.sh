# shellcheck shell=bash
# Shell helpers shared by the test scenarios, the harness, the benchmarks and
# the demonstration. Sourced; defines functions only.

# on_exit COMMAND: runs COMMAND when the shell exits, after whatever EXIT trap
# the caller has set already (a sourced helper never replaces the caller's).
on_exit() {
  local command=$1 current="" listing
  listing=$(trap -p EXIT)
  if [ -n "$listing" ]; then
    eval "set -- $listing"
    current=$3
  fi
  # shellcheck disable=SC2064  # the command is fixed now, on purpose
  trap -- "${current:+$current; }$command" EXIT
}

# winpath PATH: the Windows form (Z:\...) of a Linux path, for Wine programs.
winpath() {
  local p=$1
  echo "Z:${p//\//\\}"
}

# wait_until SECONDS COMMAND...: polls every 0.2 s until the command succeeds;
# the last try's status is the result.
wait_until() {
  local limit=$1
  shift
  local end=$((SECONDS + limit))
  while [ $SECONDS -lt "$end" ]; do
    "$@" && return 0
    sleep 0.2
  done
  "$@"
}
