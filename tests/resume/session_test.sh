#!/usr/bin/env bash
# The user logs off (or restarts) from the emergency window: every top-level
# window of resume's process is asked and lets the session end; on the end
# itself resume wakes its list and puts the shell back before it answers, so
# nothing stays suspended or locked down whether or not Windows then ends it.
# Wine sends no end of session to a window on another desktop, so a probe on
# "QuellonDesktop" sends the messages as Windows would (see WINE-NOTES).
# shellcheck disable=SC1091,SC2154  # VICTIM_* and WINPID_* are set by start_victim
. "$(dirname "$0")/resume_e2e.sh"

resume_scenario session
start_victim alpha victim_alpha.exe
start_victim beta victim_beta.exe
policies_as_the_users
ql_start
check "QL shows its window" ql_started

echo "== hotkey, then the session ends"
activate
check "emergency window up" emergency_window_up
check "locked down" test "$(shell_state)" = 111
check "alpha stopped" still alpha
check "beta stopped" still beta
ended=$(probe end-resume-session)
check "every window of resume lets the session end ($(head -1 <<<"$ended"))" \
  grep -qE '^query ([1-9][0-9]*) yes \1$' <<<"$ended"
check "the emergency window took the end within 5 s" grep -qx 'ended form 1' <<<"$ended"
# Read at once: resume did this before it answered.
check "the policies are the user's 0s again and the guard 0" test "$(shell_state)" = 000
check "alpha beats again" wait_until 30 beating alpha
check "beta beats again" wait_until 30 beating beta
check "the window goes" emergency_window_gone
check "resume has ended" wait_until 30 no_resume_runs
check "QL shows its window" wait_until 60 host_window_visible
check "nothing locked down afterwards" test "$(shell_state)" = 000
quit_host
finish
