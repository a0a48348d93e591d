#!/usr/bin/env bash
# QL survives every fault of resume's road. For each fault below, in a fresh
# prefix with two heartbeat victims and the user's policy values 0: without any
# help from outside, every victim beats again, the shell policies are the
# user's again with the guard 0, QL shows its window, and the next activation
# works (emergency window, Exit, back to QL).
#
#   killed_up       RESUME.EXE killed while its window is up and the shell locked down
#   killed_early    RESUME.EXE killed before it has a window (under Wine it waits for
#                   rpcss.exe there, which the test wakes only later; no "Handle" value)
#   hung            a stand-in whose window answers past the 10 s limit (left alone),
#                   then stops answering: QL ends it after 10 s
#   no_window       a stand-in that never shows a window: the sweep's guard wakes
#                   everything after its 15 s, and QL ends the stand-in
#   switch_fails    ql_faulty.exe with the switch to the private desktop failing:
#                   QL ends resume at once
#   gui_mutex_held  another program holds "QuellonGuiMutex": resume ends at once
#                   with ResumeSecondInstance and QL wakes the list
#   messages_refused  ql_faulty.exe with WM_NULL refused across the desktops (as
#                   Windows may do): an answering resume is left alone, a hung
#                   one is still ended
#   ended_victim    a stand-in that ends one listed victim (as End process does),
#                   suspends a process nobody listed and exits with ResumeFault: QL
#                   wakes the other victim through its handle and touches nothing else
#   hand_held, start_held, switch_held
#                   ql_faulty.exe with the list's hand-over to resume, the start of
#                   resume with the list (the pipe could not be made) or the switch
#                   blocking until the test lets it go
#                   (on Windows: a call that waits for something the sweep froze):
#                   the sweep's guard wakes every victim within its 15 s and 5 s
#                   more and gives the screen back; QL answers again once the
#                   call returns, and the road ends without a second wake
#   beep_held       the beep blocking for good: it is off the road, the
#                   emergency window comes all the same
#   resume_stuck    ql_faulty.exe whose end of resume ends nothing, with a stand-in
#                   whose window stops answering: the victims beat a slice after
#                   QL's first try, QL's window says RESUME.EXE would not end and
#                   the hotkey stays off until it has gone
#   session_ends    the session ends while the emergency window is up: QL's window
#                   for the end of the session wakes the victims at once
#   suspended_before  a victim suspended by another tool before the hotkey stays
#                   suspended after Exit while the others beat
#   spinning        a stand-in that spins at real-time priority bound to one
#                   processor without a window: QL, waiting in the real-time class
#                   at time-critical priority, still ends it after the guard's 15 s
#
# The list handed to a resume started before the sweep ("resume.exe /-"):
#   pipe_fails      ql_faulty.exe cannot make the pipe: resume (the probe) starts
#                   once, after the sweep, with the list on its command line
#   pipe_breaks     ql_faulty.exe's write into the pipe fails: the early resume
#                   ends with ResumeNoList, and a resume started with the list on
#                   its command line shows the victims
#   early_slow_to_end  the write fails and the early resume, waiting for good
#                   where it reads its list, outlasts QL's first end: QL wakes the
#                   victims then, and once it has ended that resume it starts
#                   no other to list processes that run again
#   list_refused    resume_faulty.exe fails to read the list: it ends with
#                   ResumeNoList, showing nothing, and QL wakes the list
#   killed_unread   resume_faulty.exe waits for good where it reads the list and
#                   is killed there: QL wakes the list
#   no_handle_list  ql_faulty.exe as on Windows before Vista, without a handle
#                   list: the list still reaches resume
#
# Arguments after the harness and program folders: the cases to run (every
# case when none are named).
# shellcheck disable=SC1091,SC2154  # VICTIM_* and WINPID_* are set by start_victim
. "$(dirname "$0")/../resume/resume_e2e.sh"
CASES=("${@:3}")
[ ${#CASES[@]} -eq 0 ] && CASES=(killed_up killed_early hung no_window switch_fails messages_refused gui_mutex_held
  ended_victim spinning hand_held start_held switch_held beep_held resume_stuck stuck_locked suspended_before session_ends
  pipe_fails pipe_breaks early_slow_to_end list_refused killed_unread no_handle_list)

# --- helpers ---------------------------------------------------------------

# begin_case NAME: a fresh prefix with QL.exe, the real RESUME.EXE, the victims
# alpha and beta, and the user's own policy values (both 0).
begin_case() {
  echo "== $1"
  scenario_end
  unset QUELLON_FAULT QUELLON_PROBE_HANG QUELLON_PROBE_OUT QUELLON_PROBE_RELEASE QUELLON_PROBE_RESUME
  unset QUELLON_PROBE_TIMEOUT_MS QUELLON_STAND_IN QUELLON_STAND_IN_OUT QUELLON_STAND_IN_END
  unset QUELLON_STAND_IN_OUTSIDER QUELLON_STAND_IN_OUTSIDER_ARG QUELLON_FAULT_RELEASE
  resume_scenario "faults_$1"
  start_victim alpha victim_alpha.exe
  start_victim beta victim_beta.exe
  probe regset "$SYSTEM_POLICIES" DisableTaskMgr 0 >/dev/null
  probe regset "$EXPLORER_POLICIES" NoLogoff 0 >/dev/null
  probe regset "$SETTINGS" NeedRestoreShellOptions 0 >/dev/null  # as an earlier good run left it
}

# stand_in MODE: the probe as RESUME.EXE; "hang" shows a window that answers
# until $PROBE_RELEASE exists and then stops answering for good, "silent" shows
# nothing and waits (for a release that never comes). The probe gets its
# settings through QL's environment: call this before ql_start.
stand_in() {
  cp "$BIN/probe.exe" "$APP/RESUME.EXE"
  export QUELLON_PROBE_OUT QUELLON_PROBE_RELEASE QUELLON_PROBE_TIMEOUT_MS=600000
  QUELLON_PROBE_OUT=$(winpath "$PROBE_OUT")
  QUELLON_PROBE_RELEASE=$(winpath "$PROBE_RELEASE")
  if [ "$1" = hang ]; then export QUELLON_PROBE_HANG=1; fi
}
real_resume() { cp "$BIN/RESUME.EXE" "$APP/RESUME.EXE"; }
# misbehaving MODE: stand_in_resume.exe as RESUME.EXE (see tests/ql/tools); before ql_start.
misbehaving() {
  cp "$BIN/stand_in_resume.exe" "$APP/RESUME.EXE"
  export QUELLON_STAND_IN=$1 QUELLON_STAND_IN_OUT
  QUELLON_STAND_IN_OUT=$(winpath "$WORK/stand-in.txt")
}
stand_in_said() { tr -d '\r' 2>/dev/null <"$WORK/stand-in.txt" | grep -qx "$1"; }

swept() { still alpha && still beta; }
# press_hotkey: the hotkey, then the wait for the sweep to stop the victims.
press_hotkey() {
  check "the sweep stopped the victims" press_until ctrl+alt+super+Home swept
}
# wake_rpcss: under Wine the first window on a new desktop waits for rpcss.exe
# (on Windows the RPC service lives in a spared svchost.exe, see WINE-NOTES).
wake_rpcss() { echo "  note  Wine only: resuming rpcss.exe from outside: $(probe ntresume rpcss.exe)"; }
resume_running() { test "$(resume_count)" -gt 0; }
probe_line() { tr -d '\r' 2>/dev/null <"$PROBE_OUT" | grep -qx "$1"; }
stand_in_unfinished() { ! probe_line end; }
locked_down() { test "$(shell_state)" = 111; }

# recovered: what every fault must end with, by QL alone.
recovered() {
  check "alpha beats again" wait_until 60 beating alpha
  check "beta beats again" wait_until 20 beating beta
  check "QL shows its window" wait_until 60 host_window_visible
  check "no RESUME.EXE left running" wait_until 10 no_resume_runs
  check "DisableTaskMgr is the user's 0" test "$(task_mgr_policy)" = 0
  check "NoLogoff is the user's 0" test "$(logoff_policy)" = 0
  check "the guard is 0" test "$(restore_guard)" = 0
}

# next_activation: the hotkey works again and the emergency window comes and goes.
next_activation() {
  activate
  check "next activation: emergency window up" emergency_window_up
  check "next activation: the window goes on Exit" exit_window
  check "next activation: QL shows its window" wait_until 60 host_window_visible
  check "next activation: alpha beats" wait_until 20 beating alpha
}

# --- the faults ------------------------------------------------------------

case_killed_up() {
  begin_case killed_up
  ql_start
  check "QL shows its window" ql_started
  activate
  check "emergency window up" emergency_window_up
  check "the shell is locked down" locked_down
  check "RESUME.EXE killed" grep -qx 'terminated 1' <<<"$(probe terminate RESUME.EXE)"
  recovered
  next_activation
}

case_killed_early() {
  begin_case killed_early
  ql_start
  check "QL shows its window" ql_started
  press_hotkey
  check "RESUME.EXE started" wait_until 20 resume_running
  check "RESUME.EXE killed" grep -qx 'terminated 1' <<<"$(probe terminate RESUME.EXE)"
  # resume writes its window's handle as "Handle" once the window exists.
  check "it had no window yet (no \"Handle\" value)" test "$(policy "$SETTINGS" Handle)" = missing
  check "it never locked the shell down" test "$(restore_guard)" != 1
  recovered
  next_activation
}

# The stand-in's window stops answering; QL must give it its 10 s, no less and not for ever.
case_hung() {
  begin_case hung
  stand_in hang
  ql_start
  check "QL shows its window" ql_started
  press_hotkey
  wake_rpcss
  check "the stand-in shows a window" wait_until 30 probe_line "window=[0-9]*"
  answering_past_limit() { ! wait_until 13 no_resume_runs; }
  check "QL leaves an answering window alone past the 10 s limit" answering_past_limit
  check "and the victims stay suspended meanwhile" swept
  release_probe
  check "the window stops answering" wait_until 10 probe_line hung
  local hung_at=$SECONDS
  check "QL shows its window again" wait_until 60 host_window_visible
  local waited=$((SECONDS - hung_at))
  echo "  note  QL came back $waited s after the window stopped answering"
  check "QL gave the hung window about 10 s (9..40 s: $waited)" test "$waited" -ge 9 -a "$waited" -le 40
  check "the stand-in was ended, not finished" stand_in_unfinished
  recovered
  real_resume
  next_activation
}

# No window at all: a start that hangs leaves a blank desktop; the guard gives
# it 15 s from the end of the sweep, then wakes everything, and QL ends it.
case_no_window() {
  begin_case no_window
  stand_in silent
  ql_start
  check "QL shows its window" ql_started
  # QL's count starts after the hotkey, the sweep and the start of the stand-in,
  # which a loaded machine may take seconds to record.
  local pressed_at=$SECONDS
  press_hotkey
  check "the stand-in started" wait_until 20 probe_started 1
  check "QL shows its window again" wait_until 90 host_window_visible
  local waited=$((SECONDS - pressed_at))
  echo "  note  QL came back $waited s after the hotkey"
  check "QL gave it the guard's 15 s (14..60 s: $waited)" test "$waited" -ge 14 -a "$waited" -le 60
  check "the stand-in was ended, not finished" stand_in_unfinished
  recovered
  real_resume
  next_activation
}

# SwitchDesktop never fails under Wine; the test build makes it fail. QL ends
# resume before it can record anything, so the fault plan's log shows the fault.
fault_logged() { tr -d '\r' 2>/dev/null <"$WORK/faults.txt" | grep -qx "${1:-switch-desktop=fail}"; }
# faulty_host FAULT: ql_faulty.exe as QL.exe, started with that fault planned.
faulty_host() {
  cp "$APP/QL.exe" "$WORK/QL.exe.shipped"
  cp "$BIN/ql_faulty.exe" "$APP/QL.exe"
  QUELLON_FAULT=$1 QUELLON_FAULT_LOG=$(winpath "$WORK/faults.txt") ql_start
}
case_switch_fails() {
  begin_case switch_fails
  stand_in silent
  faulty_host switch-desktop=fail
  check "QL shows its window" ql_started
  check "the switch to the private desktop failed" press_until ctrl+alt+super+Home fault_logged
  local failed_at=$SECONDS
  check "QL shows its window again" wait_until 30 host_window_visible
  check "at once, not after the guard's 15 s ($((SECONDS - failed_at)) s)" \
    test $((SECONDS - failed_at)) -lt 12
  check "the stand-in was ended, not finished" stand_in_unfinished
  recovered
  # The next activation with the shipped QL (the test build would fail the switch again).
  quit_host
  cp "$WORK/QL.exe.shipped" "$APP/QL.exe"
  real_resume
  ql_start
  check "the shipped QL shows its window" ql_started
  next_activation
}

# resume finds another instance's mutex and ends at once with ResumeSecondInstance,
# read by a probe that the sweep spares.
case_gui_mutex_held() {
  begin_case gui_mutex_held
  local holder="$WORK/mutex.txt"
  "$WINE" "$BIN/wintool.exe" mutex QuellonGuiMutex "$(winpath "$holder")" >/dev/null 2>&1 </dev/null &
  local holder_pid=$!
  check "another program holds QuellonGuiMutex" wait_until 30 grep -qs '^held' "$holder"
  ql_start
  check "QL shows its window" ql_started
  check "a probe the sweep spares watches for RESUME.EXE" watch_resume_exit spared
  activate
  check "RESUME.EXE ends by itself, before any watchdog limit" wait_until 8 no_resume_runs
  check "with ResumeSecondInstance" wait_until 10 resume_ended_with 0x514C5201
  echo "  note  RESUME.EXE's exit code: $(resume_exit_code)"
  recovered
  rm -f "$holder"
  await_exit 20 "$holder_pid"
  check "the holder lets the mutex go ($EXIT_CODE)" test "$EXIT_CODE" = 0
  next_activation
}

# Where WM_NULL cannot reach resume's desktop, QL asks the system whether the
# window is hung (no message taken for 5 s) and counts the 10 s from there.
case_messages_refused() {
  begin_case messages_refused
  stand_in hang
  real_resume
  faulty_host window-message=fail
  check "QL shows its window" ql_started
  activate
  check "emergency window up" emergency_window_up
  check "the message to resume's window was refused" wait_until 10 fault_logged window-message=fail
  resume_lasts() { ! wait_until 15 no_resume_runs; }
  check "QL leaves the answering resume alone past the hung limit" resume_lasts
  probe click "E&xit" >/dev/null
  check "the window goes on Exit" emergency_window_gone
  recovered
  stand_in hang
  press_hotkey
  wake_rpcss
  check "the stand-in shows a window" wait_until 30 probe_line "window=[0-9]*"
  release_probe
  check "the window stops answering" wait_until 10 probe_line hung
  local hung_at=$SECONDS
  check "QL shows its window again" wait_until 60 host_window_visible
  local waited=$((SECONDS - hung_at))
  echo "  note  QL came back $waited s after the window stopped answering"
  check "QL gave the hung window 10 s after the system's 5 s (14..45 s: $waited)" \
    test "$waited" -ge 14 -a "$waited" -le 45
  check "the stand-in was ended, not finished" stand_in_unfinished
  recovered
}

# The user ends alpha in resume, then resume ends with a fault: QL wakes beta
# through the handle it kept, leaves the ended alpha alone, and does not wake a
# process that was suspended after the sweep by someone else.
case_ended_victim() {
  begin_case ended_victim
  misbehaving end-one
  export QUELLON_STAND_IN_END=$WINPID_alpha QUELLON_STAND_IN_OUTSIDER QUELLON_STAND_IN_OUTSIDER_ARG
  QUELLON_STAND_IN_OUTSIDER=$(winpath "$BIN/heartbeat.exe")
  QUELLON_STAND_IN_OUTSIDER_ARG=$(winpath "$WORK/beats/outsider")
  ql_start
  check "QL shows its window" ql_started
  # No look at the sweep here: the stand-in is done, and beta awake again, in a moment.
  check "the stand-in ended alpha" press_until ctrl+alt+super+Home stand_in_said "ended $WINPID_alpha"
  check "it suspended a process it started itself" wait_until 30 stand_in_said "outsider [1-9][0-9]*"
  check "it exited (with ResumeFault)" wait_until 30 stand_in_said exit
  check "beta beats again" wait_until 60 beating beta
  check "QL shows its window" wait_until 60 host_window_visible
  await_exit 20 "$VICTIM_alpha"
  check "alpha stays ended with the stand-in's exit code ($EXIT_CODE)" test "$EXIT_CODE" = 77
  check "the process nobody listed stays suspended" still outsider
  check "no RESUME.EXE left running" wait_until 10 no_resume_runs
  check "the shell is the user's" test "$(shell_state)" = 000
  probe ntresume heartbeat.exe >/dev/null
  probe terminate heartbeat.exe >/dev/null
}

# host_priority: QL's priority class and its threads' priorities, from a probe.
host_priority() { probe priority QL.exe; }
in_normal_class() { grep -q '^class 32 ' <<<"$(host_priority)"; }
watching_at_real_time() { grep -Eq '^class 256 threads( [0-9-]+)* 15( |$)' <<<"$(host_priority)"; }
case_spinning() {
  begin_case spinning
  misbehaving spin
  ql_start
  check "QL shows its window" ql_started
  # QL's count starts after the hotkey, the sweep and the start of the stand-in.
  local pressed_at=$SECONDS
  press_hotkey
  check "the stand-in spins at real-time priority on one processor" wait_until 30 stand_in_said spinning
  check "QL waits in the real-time class (256), its thread time-critical (15)" wait_until 10 watching_at_real_time
  echo "  note  QL during the wait: $(host_priority)"
  check "QL shows its window again" wait_until 90 host_window_visible
  local waited=$((SECONDS - pressed_at))
  echo "  note  QL came back $waited s after the hotkey"
  check "QL ended it after the guard's 15 s (14..60 s: $waited)" test "$waited" -ge 14 -a "$waited" -le 60
  # QL's window can answer while its thread still waits inside a sent message,
  # so the class is waited for, not read once.
  check "QL is back in the normal class (32) after the wait" wait_until 30 in_normal_class
  recovered
}

# --- a road that blocks after the sweep ------------------------------------

# held_road POINT [PLAN]: QL's road blocks at POINT until $WORK/fault-release
# exists (with the faults of PLAN besides).
held_road() {
  export QUELLON_FAULT_RELEASE
  QUELLON_FAULT_RELEASE=$(winpath "$WORK/fault-release")
  faulty_host "${2:+$2,}$1=hold,switch-back=note"
}
host_busy() { ! host_idle; }
case_held() {
  local point=$1
  begin_case "${point}_held"
  start_victim gamma victim_alpha.exe
  check "gamma suspended by another tool before the hotkey" \
    grep -qx 'suspended 1' <<<"$(probe ntsuspend-pid "$WINPID_gamma")"
  held_road "$point" "${2:-}"
  check "QL shows its window" ql_started
  press_hotkey
  local swept_at=$SECONDS
  check "QL's road is held at $point" wait_until 10 fault_logged "$point=hold"
  # resume takes real-time priority once it has its list: from the hand-over
  # on, QL and its guard stay above it.
  check "QL waits at real-time priority" watching_at_real_time
  check "alpha beats again within the guard's 15 s and 5 s more" wait_until $((swept_at + 20 - SECONDS)) beating alpha
  echo "  note  alpha beats $((SECONDS - swept_at)) s after the sweep was seen"
  check "beta beats again" beating beta
  check "the guard gave the screen back to the user's desktop" fault_logged switch-back=note
  check "QL does not answer while the call is held" host_busy
  touch "$WORK/fault-release"
  check "QL answers its window again once the call returns" wait_until 60 host_idle
  recovered
  check "the road woke nothing a second time: gamma stays suspended" still gamma
  next_activation
}
# The desktop and resume's first start come before the sweep; after it come the
# hand-over of the list, the start with the list on the command line where the
# pipe could not be made, and the switch.
case_hand_held() { case_held list-write; }
case_start_held() { case_held start-resume list-pipe=fail; }
case_switch_held() { case_held switch-desktop; }

# The beep never returns (the audio stack waits for something frozen): the road
# does not wait for it.
case_beep_held() {
  begin_case beep_held
  held_road beep
  check "QL shows its window" ql_started
  activate
  check "the beep is held" wait_until 10 fault_logged beep=hold
  check "the emergency window comes all the same" emergency_window_up
  check "the guard left the screen alone" test -z "$(grep '^switch-back=' <(tr -d '\r' <"$WORK/faults.txt"))"
  check "the window goes on Exit" exit_window
  check "QL shows its window" wait_until 60 host_window_visible
  check "alpha beats" wait_until 20 beating alpha
  check "beta beats" beating beta
  check "QL answers" host_idle
}

# A resume that no termination reaches: nothing waits for it to go.
# hotkey_free: nobody holds Alt+Ctrl+Win+Home: wintool could register it for a
# moment (and lets it go at once). Unlike a typed press, which Wine may lose,
# this tells for certain that QL does not hold it.
hotkey_free() {
  local log=$WORK/hotkey-holder.txt holder said
  rm -f "$log"
  # Bounded: a wintool that writes its file only after it was removed would hold on for good.
  timeout 60 "$WINE" "$BIN/wintool.exe" hotkey 11 0x24 "$(winpath "$log")" >/dev/null 2>&1 </dev/null &
  holder=$!
  wait_until 30 test -s "$log"
  said=$(tr -d '\r\n' <"$log" 2>/dev/null)
  rm -f "$log"
  wait "$holder"
  [ "$said" = registered ]
}

case_resume_stuck() {
  begin_case resume_stuck
  stand_in hang
  faulty_host end-resume=fail
  check "QL shows its window" ql_started
  press_hotkey
  wake_rpcss
  check "the stand-in shows a window" wait_until 30 probe_line "window=[0-9]*"
  release_probe
  check "the window stops answering" wait_until 10 probe_line hung
  check "QL's end of it ends nothing" wait_until 30 fault_logged end-resume=fail
  local ended_at=$SECONDS
  check "alpha beats again a slice after QL's first end" wait_until 5 beating alpha
  echo "  note  alpha beats $((SECONDS - ended_at)) s after QL's first end"
  check "beta beats again" beating beta
  check "the stand-in is still there" resume_running
  check "QL shows its window" wait_until 30 host_window_visible
  check "QL's window says RESUME.EXE would not end" wait_until 30 band_shown
  cp "$WORK/shot.png" "$WORK/resume-would-not-end.png"
  echo "  note  screenshot: $WORK/resume-would-not-end.png"
  rm -f "$PROBE_RELEASE"
  check "QL does not hold its hotkey while it is there" hotkey_free
  press ctrl+alt+super+Home
  no_second_start() { ! wait_until 5 probe_started 2; }
  check "  and a press starts nothing" no_second_start
  check "the stand-in ended from outside" grep -qx 'terminated 1' <<<"$(probe terminate RESUME.EXE)"
  check "once it has gone, the note goes" wait_until 20 band_gone
  check "and the hotkey works again" press_until ctrl+alt+super+Home probe_started 2
  check "the second stand-in ended from outside" grep -qx 'terminated 1' <<<"$(probe terminate RESUME.EXE)"
  recovered
}

# The real resume locks the shell down, then hangs while it draws its rows, and
# QL's ends reach nothing: while it lingers, the victims run and the shell is
# the user's again ("/restore" takes no mutex); the hotkey stays off until it goes.
case_stuck_locked() {
  begin_case stuck_locked
  cp "$BIN/resume_faulty.exe" "$APP/RESUME.EXE"
  faulty_host show-item=hang,end-resume=fail
  check "QL shows its window" ql_started
  activate
  check "resume locked the shell down" wait_until 30 locked_down
  check "resume hangs drawing its rows" wait_until 30 fault_logged show-item=hang
  check "QL's end of it ends nothing" wait_until 60 fault_logged end-resume=fail
  check "alpha beats again" wait_until 20 beating alpha
  check "beta beats again" beating beta
  check "QL's window says RESUME.EXE would not end" wait_until 30 band_shown
  check "resume is still there" resume_running
  check "the shell is the user's again while it lingers" wait_until 40 shell_is 000
  check "QL does not hold its hotkey while it lingers" hotkey_free
  check "the hung resume ended from outside" grep -qx 'terminated 1' <<<"$(probe terminate RESUME.EXE)"
  check "once it has gone, the note goes" wait_until 20 band_gone
  recovered
}

# Another tool suspended gamma before the hotkey: one wake per suspension the
# sweep made leaves it as that tool left it.
case_suspended_before() {
  begin_case suspended_before
  start_victim gamma victim_alpha.exe
  check "gamma suspended by another tool" grep -qx 'suspended 1' <<<"$(probe ntsuspend-pid "$WINPID_gamma")"
  check "and still" still gamma
  ql_start
  check "QL shows its window" ql_started
  activate
  check "emergency window up" emergency_window_up
  check "the window goes on Exit" exit_window
  check "alpha beats again" wait_until 20 beating alpha
  check "beta beats again" beating beta
  check "gamma stays suspended" still gamma
  check "the other tool wakes it" grep -qx 'resumed 1' <<<"$(probe ntresume-pid "$WINPID_gamma")"
  check "and gamma beats" wait_until 10 beating gamma
}

# Windows tells every top-level window that the session ends; QL's own window
# is on the road and takes no message, its window for the end of the session does.
case_session_ends() {
  begin_case session_ends
  ql_start
  check "QL shows its window" ql_started
  activate
  check "emergency window up" emergency_window_up
  check "the victims are suspended" swept
  check "QL's window for the end of the session lets the session end" \
    grep -qx 'answered 1 ended' <<<"$(probe end-session QuellonSessionEnd)"
  check "alpha beats again at once" wait_until 5 beating alpha
  check "beta beats again" beating beta
  check "the window goes on Exit" exit_window
  check "QL shows its window" wait_until 60 host_window_visible
}

# --- the list handed over through the pipe ----------------------------------

# faulty_resume FAULT: resume_faulty.exe as RESUME.EXE with that fault planned
# (QL passes its environment on); before ql_start.
faulty_resume() {
  cp "$BIN/resume_faulty.exe" "$APP/RESUME.EXE"
  fault_plan "$1"
}
# rows_of_victims: the emergency window lists alpha and beta.
rows_of_victims() { test -n "$(row_of "$WINPID_alpha")" -a -n "$(row_of "$WINPID_beta")"; }

case_pipe_fails() {
  begin_case pipe_fails
  stand_in silent
  export QUELLON_PROBE_RESUME=1
  unset QUELLON_PROBE_RELEASE  # the probe wakes its list and ends at once
  faulty_host list-pipe=fail
  check "QL shows its window" ql_started
  check "the pipe could not be made" press_until ctrl+alt+super+Home fault_logged list-pipe=fail
  check "the probe ended" wait_until 30 probe_ended 1
  local line
  line=$(tr -d '\r' <"$PROBE_OUT" | sed -n 's/^command_line=//p')
  echo "  note  command line: ${line:0:60}..."
  check "resume started once" test "$(probe_runs)" = 1
  check "after the sweep, with the list on its command line" \
    grep -Eq "^resume\.exe /([0-9:;]+;)?$WINPID_alpha(:[0-9]+)?(;|$)" <<<"$line"
  check "  beta listed too" grep -Eq "[/;]$WINPID_beta(:[0-9]+)?(;|$)" <<<"$line"
  check "  no list came through a pipe" test -z "$(grep '^list=' "$PROBE_OUT")"
  recovered
}

case_pipe_breaks() {
  begin_case pipe_breaks
  real_resume
  check "a probe the sweep spares watches for RESUME.EXE" watch_resume_exit spared
  faulty_host list-write=fail
  check "QL shows its window" ql_started
  activate
  check "the write into the pipe failed" wait_until 10 fault_logged list-write=fail
  # Under Wine it may still wait for rpcss.exe in its first window when the
  # pipe breaks; QL then ends it after a second (1460).
  no_list_or_ended() { resume_ended_with 0x514C5205 || resume_ended_with 0x000005B4; }
  check "the early resume ended with ResumeNoList, or was ended by QL" wait_until 30 no_list_or_ended
  echo "  note  the early resume's exit code: $(resume_exit_code)"
  check "a resume with the list on its command line shows the window" emergency_window_up
  check "  and lists alpha and beta" wait_until 30 rows_of_victims
  check "the window goes on Exit" exit_window
  recovered
}

case_early_slow_to_end() {
  begin_case early_slow_to_end
  faulty_resume list-read=hang
  check "a probe the sweep spares watches for RESUME.EXE" watch_resume_exit spared
  faulty_host list-write=fail,end-resume=fail-once,list-read=hang
  check "QL shows its window" ql_started
  activate
  check "the write into the pipe failed" wait_until 10 fault_logged list-write=fail
  check "QL's first end of the early resume reached nothing" wait_until 30 fault_logged end-resume=fail-once
  check "the early resume was ended by QL" wait_until 30 resume_ended_with 0x000005B4
  # A second resume would list alpha and beta, which run again, as stopped (and
  # wake them once more at its Exit): no RESUME.EXE may be left running.
  recovered
  real_resume
  next_activation
}

case_list_refused() {
  begin_case list_refused
  faulty_resume list-read=fail
  check "a probe the sweep spares watches for RESUME.EXE" watch_resume_exit spared
  ql_start
  check "QL shows its window" ql_started
  # Under Wine its window, made before the list is read, waits for rpcss.exe
  # and the desktop's explorer.exe, which activate wakes once the sweep has run.
  activate
  check "resume could not read its list" wait_until 30 fault_logged list-read=fail
  check "it ended with ResumeNoList" wait_until 30 resume_ended_with 0x514C5205
  check "it never locked the shell down" test "$(restore_guard)" != 1
  recovered
  real_resume
  next_activation
}

case_killed_unread() {
  begin_case killed_unread
  faulty_resume list-read=hang
  ql_start
  check "QL shows its window" ql_started
  activate
  check "resume waits where it reads its list" wait_until 30 fault_logged list-read=hang
  check "RESUME.EXE killed" grep -qx 'terminated 1' <<<"$(probe terminate RESUME.EXE)"
  recovered
  real_resume
  next_activation
}

case_no_handle_list() {
  begin_case no_handle_list
  real_resume
  faulty_host handle-list=fail
  check "QL shows its window" ql_started
  activate
  check "resume started without a handle list" wait_until 10 fault_logged handle-list=fail
  check "emergency window up" emergency_window_up
  check "  and lists alpha and beta" wait_until 30 rows_of_victims
  check "the window goes on Exit" exit_window
  recovered
}

for c in "${CASES[@]}"; do
  if declare -F "case_$c" >/dev/null; then
    "case_$c"
    quit_host
  else
    fail "no such case: $c"
  fi
done
finish
