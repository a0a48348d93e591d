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

# --- results -------------------------------------------------------------
# A scenario checks many things and reports each; `finish` gives its status.

FAILURES=0
ok() { echo "  ok    $*"; }
# fail DESCRIPTION: counts a failed check and goes on.
fail() {
  echo "  FAIL  $*"
  FAILURES=$((FAILURES + 1))
}
# abort DESCRIPTION: a failure after which nothing more can be checked.
abort() {
  echo "  FAIL  $*"
  exit 1
}
# check DESCRIPTION COMMAND...: ok when the command succeeds, else a failure.
check() {
  local what=$1
  shift
  if "$@"; then ok "$what"; else fail "$what"; fi
}
finish() {
  echo "$FAILURES failure(s)"
  [ "$FAILURES" -eq 0 ]
}

# await_exit SECONDS PID: sets EXIT_CODE to the exit status of a child of this
# shell once it has ended, or to "running" (not in a subshell: wait needs the parent).
await_exit() {
  local end=$((SECONDS + $1))
  while kill -0 "$2" 2>/dev/null && [ $SECONDS -lt "$end" ]; do sleep 0.2; done
  if kill -0 "$2" 2>/dev/null; then
    EXIT_CODE=running
    return
  fi
  wait "$2"
  # shellcheck disable=SC2034  # read by the caller
  EXIT_CODE=$?
}

# --- victims -------------------------------------------------------------
# Every victim program (heartbeat.exe, victim_*.exe) rewrites one line of its
# beat file in $WORK/beats/TAG many times a second while it runs.

beat_line() { cat "$WORK/beats/$1" 2>/dev/null; }
# beating TAG: the victim's line changes within 1.5 s.
beating() {
  local before
  before=$(beat_line "$1")
  sleep 1.5
  [ -n "$before" ] && [ "$(beat_line "$1")" != "$before" ]
}
# still TAG: the victim has beaten (its file has a line) and stands still now;
# a victim that never wrote its file proves nothing and is not "still".
still() { [ -n "$(beat_line "$1")" ] && ! beating "$1"; }
# all_still: no beat file of $WORK/beats changes within 1 s (the sweep has run).
all_still() {
  local before
  before=$(cat "$WORK"/beats/* 2>/dev/null)
  sleep 1
  [ -n "$before" ] && [ "$(cat "$WORK"/beats/* 2>/dev/null)" = "$before" ]
}
# start_beating TAG PROGRAM ARGS...: starts a Wine program that beats into
# $WORK/beats/TAG (its arguments name that file) and waits for its first beat.
# Now and then Wine starts a process that never runs its first line; one that
# has not beaten within 30 s is killed and started once more, with a note.
# STARTED is its Linux pid (a Wine process is a Linux process, and the
# launcher's exit status is the program's exit code).
start_beating() {
  local tag=$1 attempt
  shift
  mkdir -p "$WORK/beats"
  for attempt in 1 2; do
    "$WINE" "$@" >"$WORK/$tag.log" 2>&1 </dev/null &
    STARTED=$!
    wait_until 30 test -s "$WORK/beats/$tag" && return 0
    echo "  note  $tag did not beat within 30 s of its start (attempt $attempt)"
    kill -9 "$STARTED" 2>/dev/null
    wait "$STARTED" 2>/dev/null
  done
  return 1
}
# cpu_victim TAG MODE [ARG]: cpu_victim.exe (burns or spins on cue) copied as
# $WORK/images/TAG.exe, so the process list names it; waits for its first beat.
# CPU_VICTIM_<TAG> is its Linux pid.
cpu_victim() {
  local tag=$1
  shift
  mkdir -p "$WORK/images"
  cp "$BIN/cpu_victim.exe" "$WORK/images/$tag.exe"
  start_beating "$tag" "$WORK/images/$tag.exe" "$@" "$(winpath "$WORK/beats/$tag")" || return 1
  eval "CPU_VICTIM_$tag=$STARTED"
}
# culprit_victims TRIGGER BURN_MS TAG...: the victims of the culprit scenarios:
# "late", started first, idles until the file TRIGGER appears and then spins;
# each TAG burns BURN_MS of CPU time and idles after.
culprit_victims() {
  local trigger=$1 burn_ms=$2 tag
  shift 2
  cpu_victim late spin-on "$(winpath "$trigger")"
  for tag in "$@"; do cpu_victim "$tag" burn "$burn_ms"; done
}
# victim_state TAG: burning, idle or spinning, as the cpu victim last wrote.
victim_state() { awk '{ print $3 }' "$WORK/beats/$1" 2>/dev/null; }
in_state() { [ "$(victim_state "$1")" = "$2" ]; }
# all_idle TAG...: every one of these cpu victims idles.
all_idle() {
  local tag
  for tag in "$@"; do in_state "$tag" idle || return 1; done
}

# --- Windows-side tools (need $WINE, $BIN and $WORK) ----------------------

# probe COMMAND ARGS...: runs resume_probe (looks at and drives the emergency
# window, the registry and processes from inside Wine) and prints what it wrote.
# The probe writes its file on every road through it, so a probe that ended
# without one never ran through (Wine now and then loses a process it starts):
# it is asked once more, with a note; one that hung until the timeout is not.
# Wine's messages of the last run of each command are in $WORK/probe-COMMAND.err.
probe() {
  local out="$WORK/probe-$1.txt" attempt status
  for attempt in 1 2; do
    rm -f "$out"
    timeout 60 "$WINE" "$BIN/resume_probe.exe" "$1" "$(winpath "$out")" "${@:2}" \
      >/dev/null 2>"$WORK/probe-$1.err" </dev/null
    status=$?
    if [ -e "$out" ] || [ "$status" = 124 ] || [ "$attempt" = 2 ]; then break; fi
    echo "  note  probe $1 ended ($status) without writing its file; asked once more." \
      "Wine said: $(tail -n 5 "$WORK/probe-$1.err" | tr -d '\r' | tr '\n' ' ')" >&2
  done
  tr -d '\r' <"$out" 2>/dev/null
}

# host_idle: QL is not busy with an activation: its thread takes a sent
# message (only its message loop does, after the hotkey is armed again), or QL
# has no window at all.
host_idle() {
  local rc
  timeout 30 "$WINE" "$BIN/wintool.exe" answers Quellon >/dev/null 2>&1 </dev/null
  rc=$?
  [ "$rc" = 0 ] || [ "$rc" = 4 ]
}

# resume_count: how many RESUME.EXE processes run.
resume_count() {
  timeout 30 "$WINE" "$BIN/wintool.exe" ps "$(winpath "$WORK/ps.txt")" >/dev/null 2>&1 </dev/null
  tr -d '\r' <"$WORK/ps.txt" | grep -ci ' resume\.exe$'
}
no_resume_runs() { test "$(resume_count)" = 0; }
# X window of QL's information window while it is shown.
host_x_window() { xdotool search --onlyvisible --name '^Quellon$' 2>/dev/null | head -1; }

# --- the emergency window's table (need $WINE, $BIN and $WORK) ----------
# `probe rows` writes "columns<TAB>Caption/width/alignment<TAB>...", then
# "count<TAB>N", then one "row<TAB>cell<TAB>...<TAB>image=N[<TAB>selected]"
# line per list item, cells in column order. Cells are found by their column's
# caption, so a column added or moved changes no reader.

# rows: the window's table as the probe reads it. A probe that read no
# table while the window is up (it may fail to start on a swamped machine) is
# asked again, twice at most; what it said is kept on stderr.
rows() {
  local out attempt
  for attempt in 1 2 3; do
    out=$(probe rows)
    grep -q '^count' <<<"$out" && break
    echo "  note  the probe read no table (attempt $attempt): ${out:-no output}" >&2
  done
  printf '%s\n' "$out"
}
# table_complete: the suspect line is shown, which resume does once its table
# is complete (with QL's figures; a plain list has no such line).
table_complete() {
  probe edits | awk -F'\t' '$1 == "edit" && $2 == "visible"' | grep -qF "when Quellon stopped everything"
}
# details_filled: every row has its version strings and icon (they come after
# the rows): the window answers the mark of the last detail read.
details_filled() {
  probe phases | grep -qE '^details-filled [0-9]+$'
}
# The awk function both readers below share: field(caption) is the field
# number of that column on the "columns" line held in `header`, or 0.
# shellcheck disable=SC2016  # awk's own fields
TABLE_FIELD_AWK='
  function field(caption,    i, name, n, cells) {
    n = split(header, cells, "\t")
    for (i = 2; i <= n; i++) { name = cells[i]; sub(/\/[^\/]*\/[^\/]*$/, "", name); if (name == caption) return i }
    return 0
  }
  $1 == "columns" { header = $0; f = field(caption) }
  END { if (!f) { print "no column \"" caption "\" in the table" > "/dev/stderr"; exit 2 } }'
# rows_where CAPTION VALUE: of a table on standard input, every row whose cell
# under CAPTION reads VALUE, as "<list position from 0><TAB><row line>". Fails,
# saying so, when no column has that caption.
rows_where() {
  awk -F'\t' -v caption="$1" -v value="$2" "$TABLE_FIELD_AWK"'
    $1 == "row" { if (f && $f == value) print position + 0 "\t" $0; position++ }'
}
# cells CAPTION: of a table on standard input, the cell under CAPTION of each
# row in list order, one a line; fails as rows_where does.
cells() { awk -F'\t' -v caption="$1" "$TABLE_FIELD_AWK"' $1 == "row" && f { print $f }'; }
# cell_where CAPTION KEY VALUE: of a table on standard input, the cell under
# CAPTION of each row whose cell under KEY reads VALUE; fails as rows_where does.
cell_where() {
  local table
  table=$(cat)
  { grep '^columns' <<<"$table"; rows_where "$2" "$3" <<<"$table" | cut -f2-; } | cells "$1"
}

# --- the sweep's rules (need $WINE, $BIN, $WORK and $WINEPREFIX) ----------
# A name the sweep spares counts only for an image in the system folder, so a
# helper that must stay awake through a sweep runs from there.

# system_folder: the prefix's system folder (C:\windows\system32) as a Linux path.
system_folder() { echo "$WINEPREFIX/drive_c/windows/system32"; }
# into_system_folder FILE NAME: a copy of FILE in the prefix's system folder as
# NAME. A file there may be a hard link into the pristine prefix (cp -al): it
# is removed first, never written through.
into_system_folder() {
  local target
  target="$(system_folder)/$2"
  rm -f "$target" && cp "$1" "$target"
}
# sweep_rules: the sweep's name table, one "<name> <rule>" line per entry
# (rule "spared" or "spared-once"), as QL's build has it.
sweep_rules() {
  if [ ! -s "$WORK/sweep-rules.txt" ]; then
    timeout 60 "$WINE" "$BIN/sweep_rules_table.exe" "$(winpath "$WORK/sweep-rules.raw")" >/dev/null 2>&1 </dev/null
    tr -d '\r' <"$WORK/sweep-rules.raw" >"$WORK/sweep-rules.txt" 2>/dev/null
  fi
  cat "$WORK/sweep-rules.txt" 2>/dev/null
}
# spared_copy FILE: a copy of FILE in the prefix's system folder under the
# first name the sweep always spares that no file there has yet (a later call
# takes the next name); prints its Windows path, or fails when none is left.
spared_copy() {
  local name rule
  while read -r name rule; do
    [ "$rule" = spared ] || continue
    [ -n "$(find "$(system_folder)" -maxdepth 1 -iname "$name" -print -quit)" ] && continue
    into_system_folder "$1" "$name" || return 1
    echo "C:\\windows\\system32\\$name"
    return 0
  done < <(sweep_rules)
  return 1
}
# swept_by_rules SNAPSHOT QL-PID: the ids that the sweep's rules suspend, in
# order, of a snapshot of "wintool images" lines taken before the hotkey: all
# but ids up to 4, QL and the lister wintool.exe, and a name of the table whose
# image lies right inside the system folder or whose path could not be read.
# Wine has one session, so sessions play no part here.
swept_by_rules() {
  sweep_rules >/dev/null
  LC_ALL=C awk -F'|' -v ql="$2" -v rules="$WORK/sweep-rules.txt" '
    BEGIN { while ((getline line < rules) > 0) { split(line, r, " "); rule[r[1]] = r[2] } }
    { lower = tolower($2); path = tolower($3); folder = path; sub(/\\[^\\]*$/, "", folder)
      if ($1 <= 4 || $1 == ql || lower == "wintool.exe") next
      if ((lower in rule) && (path == "" || folder == "c:\\windows\\system32" || folder == "c:\\windows\\syswow64")) {
        if (rule[lower] == "spared") next
        if (rule[lower] == "spared-once" && !(lower in once)) { once[lower] = 1; next }
      }
      print $1 }' "$1"
}
