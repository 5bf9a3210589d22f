#!/usr/bin/env bash
# A log-out (SIGTERM) within a second of typing: the typed text is in the
# notepad. When the notepad refuses it (a full disk), the program still ends
# at once, the text waits in a recovery file only its owner may read, and
# the next start offers it back into the note.
# Usage: sigterm.sh BRINDLET
source "$(dirname "$0")/journey-lib.sh"
J_BRINDLET=$1
journey_begin sigterm

home=$(j_home home)
notepad="$home/Documents/notes.dry"
sqlite3 "$notepad" <<'SQL' || j_fail "could not write the notepad"
CREATE TABLE entries (date TEXT, updated TEXT, category TEXT, subject TEXT, text TEXT, deleted TEXT,
                      id TEXT UNIQUE ON CONFLICT REPLACE, sort TEXT, extra TEXT);
CREATE TABLE account (login TEXT, password TEXT, autologin TEXT, date TEXT, synch TEXT);
INSERT INTO entries VALUES ('2026-01-02 03:04:05', '2026-01-02 03:04:05', '0', 'Kept', 'start', '0',
                            'id-k', '', '');
SQL
printf 'RecentDb=%s\nLastId=id-k\nSplash=0\nFirstRun=0\nWindowPosition=0 0 800 600\nServiceUrl=http://127.0.0.1:9\n' \
  "$notepad" >"$home/.config/Brindlet.conf"
recovery="$home/.local/state/brindlet"

# type_then_term NAME TEXT: starts the program, types TEXT into the note and
# sends SIGTERM well within a second; the program must end by itself.
type_then_term() {
  j_start "$home" C.UTF-8 "$1"
  j_window '^Brindlet - '
  local main=$J_WIN
  j_focus "$main"
  # Into the editor: right of the notes tree, below the note's header.
  j_click "$main" 500 300
  j_type "$2"
  j_shot "typed-$1"
  kill -TERM "$J_PID"
  j_step "SIGTERM sent"
  j_wait_exit "$J_PID" 10
}

j_step "typed, then a log-out"
type_then_term first " typed then terminated"
j_expect_eq "the note after SIGTERM" "$(j_notes "$notepad")" "Kept|start typed then terminated"
[ -z "$(ls -A "$recovery" 2>/dev/null)" ] || j_fail "a recovery file was left although the notepad holds the text"

j_step "typed while the notepad refuses every write, then a log-out"
sqlite3 "$notepad" "CREATE TRIGGER refuse BEFORE INSERT ON entries BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;" ||
  j_fail "could not make the notepad refuse writes"
type_then_term refused " and more"
j_expect_eq "the note the notepad refused" "$(j_notes "$notepad")" "Kept|start typed then terminated"
files=("$recovery"/*.recovery)
[ -f "${files[0]}" ] || j_fail "no recovery file in $recovery"
j_expect_eq "recovery files" "${#files[@]}" 1
j_expect_eq "the recovery folder's mode" "$(stat -c %a "$recovery")" 700
j_expect_eq "the recovery file's mode" "$(stat -c %a "${files[0]}")" 600
grep -q "start typed then terminated and more" "${files[0]}" || j_fail "the recovery file lacks the typed text"
sqlite3 "$notepad" "DROP TRIGGER refuse;" || j_fail "could not let the notepad take writes again"

j_step "the next start offers the text back"
j_start "$home" C.UTF-8 third
j_window '^Unsaved text found$'
offer=$J_WIN
j_shot offer
j_focus "$offer"
# Enter takes the default answer: back into the note.
j_key Return
j_gone "$offer"
j_expect_notes "the note after the text came back" "$notepad" "Kept|start typed then terminated and more"
j_window '^Brindlet - '
j_focus "$J_WIN"
j_key ctrl+q
j_wait_exit "$J_PID"
[ -z "$(ls -A "$recovery" 2>/dev/null)" ] || j_fail "the recovery file outlived its offer"
j_expect_notes "the note at the end" "$notepad" "Kept|start typed then terminated and more"
j_pass
