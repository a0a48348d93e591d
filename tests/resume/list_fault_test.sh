#!/usr/bin/env bash
# resume's process list fails, or comes back without a listed victim that still
# runs (the test build's fault plan), with the real QL.exe. The window stays up
# and says that nothing is lost; Exit wakes every victim, shown or not, and
# resume ends with "processes left" (not "done"), so QL wakes its list as well.
# shellcheck disable=SC1091,SC2154  # VICTIM_* and WINPID_* are set by start_victim
. "$(dirname "$0")/resume_e2e.sh"

resume_scenario list-fault
cp "$BIN/resume_faulty.exe" "$APP/RESUME.EXE"
start_victim alpha victim_alpha.exe
policies_as_the_users

# says TEXT: a shown edit control of the window (the memo) holds TEXT.
says() { probe edits | awk -F'\t' '$1 == "edit" && $2 == "visible"' | grep -qF "$1"; }

for fault in process-list process-list-short; do
  echo "== $fault fails"
  fault_plan "$fault=fail"
  ql_start
  check "QL shows its window" ql_started
  # Started last, beta is the last process the sweep lists (a new one each time).
  [ -n "${VICTIM_beta:-}" ] && kill "$VICTIM_beta" 2>/dev/null && probe terminate victim_beta.exe >/dev/null
  start_victim beta victim_beta.exe
  activate
  watch_resume_exit
  check "emergency window up" emergency_window_up
  check "alpha stopped" still alpha
  check "beta stopped" still beta
  # The line comes once the table is complete, so the rows are read after it.
  if [ "$fault" = process-list ]; then
    check "the window says nothing is lost" wait_until 30 says "Nothing is lost: Quellon could not read the list"
    check "no row shown" test "$(row_count)" = 0
  else
    check "the window says nothing is lost" wait_until 30 says "Nothing is lost: some of the processes Quellon"
    # The short list lacks the last process QL swept: beta.
    check "rows shown" test "$(row_count)" -gt 0
    check "alpha has its row" test -n "$(row_of "$WINPID_alpha")"
    check "beta has none" no_row_of "$WINPID_beta"
  fi
  probe click "E&xit" >/dev/null
  check "the window goes" emergency_window_gone
  check "alpha beats again" wait_until 30 beating alpha
  check "beta beats again" wait_until 30 beating beta
  check "resume ended with processes left (0x514C5204)" wait_until 30 resume_ended_with 0x514C5204
  check "the policies are the user's 0s again and the guard 0" test "$(shell_state)" = 000
  check "QL shows its window again" wait_until 60 host_window_visible
  quit_host
done
finish
