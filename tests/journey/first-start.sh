#!/usr/bin/env bash
# A new user's first start, from a home with no settings at all: the wizard,
# working off-line, a note typed into the new notepad, and the note there
# again at the next start.
# Usage: first-start.sh BRINDLET LANG LOCALES [CATALOG]
#   LANG     the user's LANG (LC_ALL and LANGUAGE unset)
#   LOCALES  "missing" (only the C locales exist) or a locale to compile,
#            such as pl_PL, so the C library has it whatever the machine has
#   CATALOG  the program's .po file of the language expected on screen
source "$(dirname "$0")/journey-lib.sh"
J_BRINDLET=$1
lang=$2
locales=$3
J_PO=${4:-}
journey_begin "first-start-${lang%%.*}-locale-$locales"
j_locales "$locales"

home=$(j_home home)
conf="$home/.config/Brindlet.conf"
notepad="$home/Documents/$(j_tr notes.dry)"
wizard_title=$(j_tr Wizard)
typed_title="Shopping"
typed_text="Milk and honey"
if [ -n "$J_PO" ]; then
  # Polish letters, typed through the keyboard like any others.
  typed_title="Zakupy w Łodzi"
  typed_text="Zażółć gęślą jaźń"
fi

j_step "first start"
j_start "$home" "$lang" first
j_window "^$(j_re "$wizard_title")\$"
wizard=$J_WIN
j_shot wizard
# The splash shows by default; it must not lie over the wizard.
j_uncovered "$wizard"
sleep 0.5
j_uncovered "$wizard"
j_focus "$wizard"

# First page: the radio box sits just above the buttons.
j_geometry "$wizard"
j_click "$wizard" 28 $((J_H - 94))
j_shot work-off-line
j_click "$wizard" $((J_W - 148)) $((J_H - 28))

# Second page: the file field comes first, filled with the documents folder
# as soon as the page shows.
end=$((SECONDS + 10))
while j_copy_text "$wizard" 185 58; [ "$J_TEXT" != "$notepad" ] && [ $SECONDS -lt $end ]; do
  sleep 0.5
done
j_shot second-page
if [ "$J_TEXT" != "$notepad" ]; then
  j_problem "the wizard's file field shows '$J_TEXT' instead of '$notepad' when its page comes"
  # What it holds shows once the focus leaves it (Tab to the next control).
  j_click "$wizard" 185 58
  j_key Tab
  j_expect_text "the file the wizard proposes, once the focus left it" "$wizard" 185 58 "$notepad"
fi
j_click "$wizard" $((J_W - 148)) $((J_H - 28))
j_gone "$wizard"

j_window "^Brindlet.* - $(j_re "$notepad")\$"
main=$J_WIN
j_shot notepad-created
[ -f "$notepad" ] || j_fail "the wizard's notepad $notepad was not created"

j_step "a note added and typed"
j_key_for_window "$main" ctrl+n "^$(j_re "$(j_tr "New note")")\$"
new_note=$J_WIN
j_focus "$new_note"
j_type "$typed_title"
j_key Return
j_gone "$new_note"
j_focus "$main"
j_type "$typed_text"
j_shot typed
j_key ctrl+q
j_wait_exit "$J_PID"

j_expect_notes "the notes in the notepad" "$notepad" "$typed_title|$typed_text"
[ -f "$conf" ] || j_fail "no settings file $conf after the first start"
grep -qx 'FirstRun=0' "$conf" || j_fail "the first run is not marked as done in $conf"
if [ -n "$J_PO" ]; then
  grep -qx 'Language=0' "$conf" || j_fail "Polish is not the stored language in $conf"
fi

j_step "second start"
j_start "$home" "$lang" second
j_window "^Brindlet.* - $(j_re "$notepad")\$"
main=$J_WIN
sleep 0.5
timeout 20 xdotool search --onlyvisible --name "^$(j_re "$wizard_title")\$" >/dev/null 2>&1 &&
  j_fail "the wizard came again at the second start"
j_focus "$main"
j_shot second-start
j_expect_text "the text shown at the second start" "$main" 400 200 "$typed_text"
j_key ctrl+q
j_wait_exit "$J_PID"
j_expect_notes "the notes after the second start" "$notepad" "$typed_title|$typed_text"
j_pass
