#!/usr/bin/env bash
# Two computers, one account on a local sync server: a note typed on the
# first reaches the second, and a change made on the second comes back.
# Usage: sync-round-trip.sh BRINDLET BRINDLET-SYNCD
source "$(dirname "$0")/journey-lib.sh"
J_BRINDLET=$1
syncd=$2
journey_begin sync-round-trip

login=ewa
password=Secret42
server_db="$J_OUT/server.db"
J_LOGS+=("$J_OUT/syncd.err")
"$syncd" --db "$server_db" --add-account "$login:$password" 2>"$J_OUT/syncd.err" ||
  j_fail "the sync server could not add the account"
"$syncd" --db "$server_db" --port 0 >"$J_OUT/syncd.out" 2>>"$J_OUT/syncd.err" &
j_own "$!"
j_until 20 "the sync server did not say where it listens" grep -q '^listening on ' "$J_OUT/syncd.out"
address=$(sed -n 's/^listening on //p' "$J_OUT/syncd.out" | head -n 1)
j_step "sync server at $address"

# Each computer: a fresh home whose only setting is the server's address
# (and no splash, which is not the point here).
new_computer() {
  local home
  home=$(j_home "$1")
  printf 'ServiceUrl=http://%s\nSplash=0\n' "$address" >"$home/.config/Brindlet.conf"
  echo "$home"
}

# through_wizard: the first-run wizard with the account the user already has.
through_wizard() {
  j_window '^Wizard$'
  local wizard=$J_WIN
  j_focus "$wizard"
  j_geometry "$wizard"
  j_click "$wizard" 28 $((J_H - 116))
  j_click "$wizard" $((J_W - 148)) $((J_H - 28))
  # Second page: the proposed file (read once the focus left it: the
  # first-start journey checks what it shows at once), then login and password.
  local end=$((SECONDS + J_WAIT))
  while j_click "$wizard" 185 58; j_key Tab; j_copy_text "$wizard" 185 58; [ "$J_TEXT" != "$2" ]; do
    [ $SECONDS -lt $end ] || j_fail "the file the wizard proposes: expected '$2', found '$J_TEXT'"
    sleep 0.5
  done
  j_click "$wizard" 272 143
  j_type "$login"
  j_click "$wizard" 272 180
  j_type "$password"
  j_shot "wizard-$1"
  j_click "$wizard" $((J_W - 148)) $((J_H - 28))
  j_gone "$wizard"
  j_step "wizard finished"
}

j_step "first computer: the wizard, a note typed, synchronised, closed"
first=$(new_computer first)
first_notepad="$first/Documents/notes.dry"
j_start "$first" C.UTF-8 first
through_wizard first "$first_notepad"
j_window "^Brindlet.* - $(j_re "$first_notepad")\$"
main=$J_WIN
j_key_for_window "$main" ctrl+n '^New note$'
j_focus "$J_WIN"
j_type "Holiday"
j_key Return
j_gone "$J_WIN"
j_focus "$main"
j_type "Book the ferry"
j_key ctrl+s
j_until "$J_WAIT" "the note typed on the first computer did not reach the server" \
  grep -q 'setNote login="ewa" result="ok"' "$J_OUT/syncd.err"
j_shot first-synchronised
j_close_window "$main"
j_wait_exit "$J_PID"
j_expect_notes "the first computer's notes" "$first_notepad" "Holiday|Book the ferry"

j_step "second computer: the same account brings the note"
second=$(new_computer second)
second_notepad="$second/Documents/notes.dry"
j_start "$second" C.UTF-8 second
through_wizard second "$second_notepad"
j_window "^Brindlet.* - $(j_re "$second_notepad")\$"
main=$J_WIN
j_expect_notes "the note typed on the first computer, on the second" "$second_notepad" "Holiday|Book the ferry"
j_focus "$main"
j_shot second-synchronised
# The note is listed; the user picks it to read it.
j_click "$main" 90 55
j_expect_text "the note shown on the second computer" "$main" 400 200 "Book the ferry"

j_step "second computer: a line added, closed (synchronised at close)"
j_key ctrl+End
j_type " and the hotel"
j_close_window "$main"
j_wait_exit "$J_PID"
j_expect_notes "the second computer's notes" "$second_notepad" "Holiday|Book the ferry and the hotel"

j_step "first computer again: the change comes back"
j_start "$first" C.UTF-8 first-again
j_window "^Brindlet.* - $(j_re "$first_notepad")\$"
main=$J_WIN
j_focus "$main"
j_key ctrl+s
j_expect_notes "the change made on the second computer, back on the first" "$first_notepad" \
  "Holiday|Book the ferry and the hotel"
j_expect_text "the note shown on the first computer" "$main" 400 200 \
  "Book the ferry and the hotel"
j_key ctrl+q
j_wait_exit "$J_PID"
j_pass
