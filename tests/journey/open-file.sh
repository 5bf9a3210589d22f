#!/usr/bin/env bash
# `brindlet FILE.dry` opens that notepad and shows its notes; `brindlet
# missing.dry` tells the user so in a window, and creates nothing.
# Usage: open-file.sh BRINDLET
source "$(dirname "$0")/journey-lib.sh"
J_BRINDLET=$1
journey_begin open-file

home=$(j_home home)
# A first start (no settings but these): a notepad named on the command line
# needs no wizard. The splash is not the point here.
printf 'Splash=0\nServiceUrl=http://127.0.0.1:9\n' >"$home/.config/Brindlet.conf"

# A notepad another copy of the program wrote, in a folder with a space.
mkdir -p "$home/Documents/Shared notes"
notepad="$home/Documents/Shared notes/kitchen.dry"
sqlite3 "$notepad" <<'SQL' || j_fail "could not write the notepad"
CREATE TABLE entries (date TEXT, updated TEXT, category TEXT, subject TEXT, text TEXT, deleted TEXT,
                      id TEXT UNIQUE ON CONFLICT REPLACE, sort TEXT, extra TEXT);
CREATE TABLE account (login TEXT, password TEXT, autologin TEXT, date TEXT, synch TEXT);
INSERT INTO entries VALUES ('2025-03-04 05:06:07', '2025-03-04 05:06:07', '1', 'Apples',
                            'Two kilos of apples', '0', 'id-apples', '', '');
INSERT INTO entries VALUES ('2025-03-05 05:06:07', '2025-03-05 05:06:07', '1', 'Bread',
                            'Rye bread from the corner', '0', 'id-bread', '', '');
INSERT INTO entries VALUES ('2025-03-06 05:06:07', '2025-03-06 05:06:07', '1', 'Chalk',
                            'Thrown away', '1', 'id-chalk', '', '');
SQL
before=$(j_sql "$notepad" "SELECT id, subject, text, deleted, updated FROM entries ORDER BY id")

j_step "the notepad given on the command line"
j_start "$home" C.UTF-8 given "$notepad"
j_window '^Brindlet - '
main=$J_WIN
j_expect_eq "the window's title" "$(j_title "$main")" "Brindlet - $notepad"
timeout 20 xdotool search --onlyvisible --name '^Wizard$' >/dev/null 2>&1 &&
  j_fail "the wizard came although a notepad was named"
j_focus "$main"
j_shot opened

# The first note is shown; the editor lies right of the notes tree.
j_expect_text "the text shown at start" "$main" 400 200 "Two kilos of apples"
# The tree lists the other note below it: select the first row, then the next.
j_click "$main" 90 55
j_key Down
j_shot second-note
j_expect_text "the text shown for the second note" "$main" 400 200 "Rye bread from the corner"
# A deleted note is not listed: the second note is the last one.
j_click "$main" 90 55
j_key End
j_expect_text "the text shown for the last note" "$main" 400 200 "Rye bread from the corner"

j_focus "$main"
j_key ctrl+q
j_wait_exit "$J_PID"
j_expect_eq "the notepad after looking at it" \
  "$(j_sql "$notepad" "SELECT id, subject, text, deleted, updated FROM entries ORDER BY id")" "$before"

j_step "a notepad that is not there"
missing="$home/Documents/missing.dry"
j_start "$home" C.UTF-8 missing "$missing"
missing_pid=$J_PID
# A message box: a dialog window on the display, whatever its caption.
box=""
end=$((SECONDS + J_WAIT))
while [ -z "$box" ] && [ $SECONDS -lt $end ]; do
  for w in $(timeout 20 xdotool search --onlyvisible --name '.' 2>/dev/null); do
    if timeout 20 xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q '_NET_WM_WINDOW_TYPE_DIALOG'; then
      box=$w
    fi
  done
  j_alive "$missing_pid" || break
  [ -n "$box" ] || sleep 0.2
done
[ -n "$box" ] || j_fail "no message box about the missing notepad (program $(j_alive "$missing_pid" && echo running || echo ended))"
j_shot missing-box
j_step "message box '$(j_title "$box")'"
[ -e "$missing" ] && j_fail "the missing notepad was created while the box was shown"

# Answered with Enter, the box goes; the program ends or goes on without a
# notepad, but never creates the file.
j_focus "$box"
j_key Return
j_gone "$box"
sleep 1
if j_alive "$missing_pid"; then
  # The notepad of the last session may be open, never the missing one.
  j_window '^Brindlet( - .*)?$'
  [[ "$(j_title "$J_WIN")" == *missing.dry* ]] && j_fail "the missing notepad is open: $(j_title "$J_WIN")"
  j_focus "$J_WIN"
  j_key ctrl+q
fi
end=$((SECONDS + J_WAIT))
while j_alive "$missing_pid"; do
  [ $SECONDS -lt $end ] || j_fail "the program did not end after the missing notepad"
  sleep 0.1
done
[ -e "$missing" ] && j_fail "the missing notepad was created"
j_pass
