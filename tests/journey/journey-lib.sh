# Shared steps of the journey tests: a private X server, fresh homes, the
# real program started as its own process, waits that always end, and what a
# failure leaves behind (screenshots, the program's standard error).
# Sourced by each journey script; `journey_begin NAME` comes first.

set -uo pipefail

J_BEGAN=$(date +%s.%N)
J_PIDS=()        # programs started here, ended at exit
J_LOGS=()        # their standard error, printed on failure
J_XVFB_PID=""
J_SHOTS=0
J_LOCPATH=""
# Waits are long enough for the sanitizer build; they cost nothing when the
# awaited thing comes.
J_WAIT=${JOURNEY_WAIT:-40}
# The whole journey, below the test's TIMEOUT so that a hang still reports.
J_DEADLINE=${JOURNEY_DEADLINE:-200}

j_elapsed() { awk -v a="$J_BEGAN" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }'; }
j_step() { echo "[$(j_elapsed)s] $*"; }

# j_shot NAME: saves the whole screen into the journey's folder; sets J_SHOT
# to the file's path.
j_shot() {
  J_SHOTS=$((J_SHOTS + 1))
  J_SHOT="$J_OUT/$(printf '%02d' "$J_SHOTS")-$1.png"
  timeout 10 import -display "$DISPLAY" -window root "$J_SHOT" 2>/dev/null || J_SHOT="(none taken)"
}

j_fail() {
  echo "JOURNEY FAILED ($J_NAME, after $(j_elapsed)s): $*" >&2
  j_shot failure
  echo "Visible windows:" >&2
  local w
  for w in $(timeout 5 xdotool search --onlyvisible --name '.' 2>/dev/null); do
    echo "  $w '$(timeout 20 xdotool getwindowname "$w" 2>/dev/null)'" >&2
  done
  local log
  for log in "${J_LOGS[@]}"; do
    echo "--- standard error of $(basename "$log" .err):" >&2
    tail -n 60 "$log" >&2
  done
  echo "Screenshots (the last one at the failure: $J_SHOT) and the trace of every step (trace.log) are in $J_OUT" >&2
  exit 1
}

j_cleanup() {
  local pid
  for pid in "${J_PIDS[@]}"; do
    kill -KILL "$pid" 2>/dev/null
  done
  [ -n "$J_XVFB_PID" ] && kill -KILL "$J_XVFB_PID" 2>/dev/null
}

# j_own PID: a process of this journey's, ended when the journey ends however
# it ends (also when the test runner kills the script).
j_own() {
  J_PIDS+=("$1")
  echo "$1" >>"$J_OUT/pids"
}

# journey_begin NAME: a clean folder for what the journey leaves behind (in the
# test's build folder) and an X server of its own, so journeys never share the
# display of the in-process GUI tests or of each other.
journey_begin() {
  J_NAME=$1
  J_OUT="$PWD/$J_NAME"
  rm -rf "$J_OUT"
  mkdir -p "$J_OUT"
  : >"$J_OUT/pids"
  trap j_cleanup EXIT
  # Every command is traced into a file, so a journey that hangs tells where.
  exec {J_TRACE_FD}>"$J_OUT/trace.log"
  BASH_XTRACEFD=$J_TRACE_FD
  PS4='+ ${SECONDS}s '
  set -x
  local fdfile="$J_OUT/display-number"
  # -displayfd picks a free display number itself: no race with other servers.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fdfile" \
    >"$J_OUT/xvfb.log" 2>&1 &
  J_XVFB_PID=$!
  echo "$J_XVFB_PID" >>"$J_OUT/pids"
  local i
  for i in $(seq 100); do
    [ -s "$fdfile" ] && break
    sleep 0.1
  done
  [ -s "$fdfile" ] || { cat "$J_OUT/xvfb.log" >&2; echo "JOURNEY FAILED ($J_NAME): no X server" >&2; exit 1; }
  export DISPLAY=":$(head -n 1 "$fdfile")"
  unset XAUTHORITY
  # Polish letters on keys of their own, as a Polish keyboard has them:
  # otherwise xdotool remaps a spare key for each such letter it types, and a
  # program slow to read its input reads the key after it changed again.
  local free letters=(aogonek cacute eogonek lstroke nacute oacute sacute zacute zabovedot) map=()
  free=($(timeout 20 xmodmap -pke | awk 'NF == 3 && $2 > 8 { print $2 }'))
  for i in "${!letters[@]}"; do
    map+=(-e "keycode ${free[$i]} = ${letters[$i]} ${letters[$i]^}")
  done
  timeout 20 xmodmap "${map[@]}" || j_fail "could not give the keyboard Polish letters"
  # A journey past its deadline is photographed and its X server ended, which
  # ends whatever waits on it; a script killed from outside takes its
  # processes along.
  local script=$$
  (
    set +x
    end=$((SECONDS + J_DEADLINE))
    while kill -0 "$script" 2>/dev/null && [ $SECONDS -lt $end ]; do sleep 0.5; done
    late=""
    if kill -0 "$script" 2>/dev/null; then
      late=1
      echo "JOURNEY FAILED ($J_NAME): still running after ${J_DEADLINE}s; where it was is at the end" \
        "of $J_OUT/trace.log, what the screen showed in $J_OUT/deadline.png" >&2
      timeout 10 import -window root "$J_OUT/deadline.png" >/dev/null 2>&1
    fi
    xargs -r kill -KILL <"$J_OUT/pids" 2>/dev/null
    [ -z "$late" ] || kill -TERM "$script" 2>/dev/null
  ) </dev/null >/dev/null &
  j_step "$J_NAME on display $DISPLAY, output in $J_OUT"
}

# j_home NAME: a fresh home with empty configuration and data folders and a
# documents folder as a desktop session declares it; prints its path.
j_home() {
  local home="$J_OUT/$1"
  mkdir -p "$home/.config" "$home/.local/share" "$home/.cache" "$home/Documents" "$home/runtime"
  chmod 700 "$home/runtime"
  echo 'XDG_DOCUMENTS_DIR="$HOME/Documents"' >"$home/.config/user-dirs.dirs"
  echo "$home"
}

# j_start HOME LANG NAME [ARG...]: starts the program with nothing of this
# machine's environment but the display and the path; sets J_PID.
j_start() {
  local home=$1 lang=$2 name=$3
  shift 3
  local log="$J_OUT/$name.err"
  J_LOGS+=("$log")
  env -i PATH="$PATH" DISPLAY="$DISPLAY" HOME="$home" USER="${USER:-root}" \
    XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/runtime" \
    LANG="$lang" ${J_LOCPATH:+"LOCPATH=$J_LOCPATH"} NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory \
    ASAN_OPTIONS="detect_leaks=0" UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}" \
    "$J_BRINDLET" "$@" 2>"$log" >"$J_OUT/$name.out" &
  J_PID=$!
  j_own "$J_PID"
  j_step "started $name (pid $J_PID): brindlet $* with LANG=$lang"
}

j_alive() { kill -0 "$1" 2>/dev/null; }

# j_window REGEX [SECONDS]: waits for a mapped window whose title matches;
# sets J_WIN to its id.
j_window() {
  J_WIN=$(timeout "${2:-$J_WAIT}" xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n 1)
  [ -n "$J_WIN" ] || j_fail "no visible window titled /$1/ within ${2:-$J_WAIT}s"
}

j_title() { timeout 20 xdotool getwindowname "$1" 2>/dev/null; }

# j_gone ID [SECONDS]: waits until a window is no longer mapped.
j_gone() {
  local end=$((SECONDS + ${2:-$J_WAIT}))
  while timeout 20 xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$1"; do
    [ $SECONDS -lt $end ] || j_fail "window $1 '$(timeout 20 xdotool getwindowname "$1" 2>/dev/null)' still shown"
    sleep 0.1
  done
}

# j_focus ID: no window manager gives focus to anything; typing needs it.
j_focus() {
  timeout 10 xdotool windowfocus --sync "$1" 2>/dev/null || j_fail "could not focus window $1"
  sleep 0.2
}

# j_key_for_window ID KEY REGEX: presses a key in a window until a window
# titled REGEX shows, as a user presses again when nothing came; each time
# nothing came is photographed and said.
j_key_for_window() {
  local end=$((SECONDS + J_WAIT))
  while :; do
    j_focus "$1"
    j_key "$2"
    J_WIN=$(timeout 10 xdotool search --sync --onlyvisible --name "$3" 2>/dev/null | head -n 1)
    [ -n "$J_WIN" ] && return 0
    [ $SECONDS -lt $end ] || j_fail "no visible window titled /$3/ after pressing $2 for ${J_WAIT}s"
    j_shot "no-answer-to-$2"
    j_step "nothing titled /$3/ came 10s after $2 (screenshot $J_SHOT); pressing it again"
  done
}

j_key() { timeout 20 xdotool key --delay 60 "$@"; sleep 0.3; }

# j_type TEXT: types into the focused window from a file, which carries
# non-ASCII letters reliably.
j_type() {
  printf '%s' "$1" >"$J_OUT/typed.txt"
  timeout 20 xdotool type --delay 30 --file "$J_OUT/typed.txt"
  sleep 0.3
}

# j_click ID X Y: a click at a point of a window.
j_click() {
  timeout 20 xdotool mousemove --window "$1" "$2" "$3" click 1
  sleep 0.3
}

# j_close_window ID: what the title bar's close button asks (WM_DELETE_WINDOW);
# there is no window manager to send it.
j_close_window() {
  /usr/bin/python3 - "$1" <<'PY' || j_fail "could not ask window $1 to close"
import ctypes, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]

class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

class Event(ctypes.Union):
    _fields_ = [("message", ClientMessage), ("pad", ctypes.c_long * 24)]

d = x.XOpenDisplay(None)
if not d:
    sys.exit(1)
event = Event()
event.message.type = 33  # ClientMessage
event.message.window = int(sys.argv[1])
event.message.message_type = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
event.message.format = 32
event.message.data[0] = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
event.message.data[1] = 0  # CurrentTime
ok = x.XSendEvent(d, int(sys.argv[1]), 0, 0, ctypes.byref(event))
x.XFlush(d)
x.XCloseDisplay(d)
sys.exit(0 if ok else 1)
PY
}

# j_wait_exit PID [SECONDS]: the program ends by itself, successfully.
j_wait_exit() {
  local end=$((SECONDS + ${2:-$J_WAIT}))
  while j_alive "$1"; do
    [ $SECONDS -lt $end ] || j_fail "the program (pid $1) did not end within ${2:-$J_WAIT}s"
    sleep 0.1
  done
  local status=0
  wait "$1" || status=$?
  [ "$status" -eq 0 ] || j_fail "the program (pid $1) ended with status $status"
}

# j_clipboard: what the program put on the clipboard (Ctrl+C).
j_clipboard() { timeout 10 xclip -o -selection clipboard 2>/dev/null; }

# j_copy_text ID X Y: the text of the field at a point of a window, read the
# way a user would copy it: click into it, select all, copy. Sets J_TEXT.
j_copy_text() {
  # Whatever was copied before must not pass for this text.
  printf '%s' '<nothing copied>' | timeout 5 xclip -i -selection clipboard >/dev/null 2>&1
  j_click "$1" "$2" "$3"
  j_key ctrl+a ctrl+c
  J_TEXT=$(j_clipboard)
}

# j_expect_text WHAT ID X Y EXPECTED: the field at a point shows EXPECTED,
# read again until it does (the program may still be drawing or loading).
j_expect_text() {
  local end=$((SECONDS + J_WAIT))
  while :; do
    j_copy_text "$2" "$3" "$4"
    [ "$J_TEXT" = "$5" ] && return 0
    [ $SECONDS -lt $end ] || j_fail "$1: expected '$5', found '$J_TEXT'"
    sleep 0.5
  done
}

# j_sql FILE QUERY: a query on a notepad, read-only, as a separate program.
j_sql() { sqlite3 -readonly -batch -noheader "$1" "$2" 2>&1; }

# j_notes FILE: the notes a notepad holds (not deleted), one "title|text" a line.
j_notes() { j_sql "$1" "SELECT subject || '|' || text FROM entries WHERE deleted = '0' ORDER BY subject"; }

# j_expect_notes WHAT FILE EXPECTED: the notepad holds these notes, read again
# until it does (a running program may still be writing them).
j_expect_notes() {
  local end=$((SECONDS + J_WAIT)) found
  while found=$(j_notes "$2"); [ "$found" != "$3" ]; do
    [ $SECONDS -lt $end ] || j_fail "$1: expected '$3', found '$found'"
    sleep 0.3
  done
}

# j_expect_eq WHAT ACTUAL EXPECTED
j_expect_eq() {
  [ "$2" = "$3" ] || j_fail "$1: expected '$3', found '$2'"
}

# j_until SECONDS WHAT COMMAND...: polls until the command succeeds.
j_until() {
  local seconds=$1 what=$2
  shift 2
  local end=$((SECONDS + seconds))
  until "$@"; do
    [ $SECONDS -lt $end ] || j_fail "$what (waited ${seconds}s)"
    sleep 0.2
  done
}

# j_problem TEXT: a fault the journey can go on past; it still fails at the end.
J_PROBLEMS=()
j_problem() {
  j_shot problem
  echo "PROBLEM ($J_NAME, after $(j_elapsed)s): $* (screenshot $J_SHOT)" >&2
  J_PROBLEMS+=("$* (screenshot $J_SHOT)")
}

j_pass() {
  local log
  for log in "${J_LOGS[@]}"; do
    grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$log" &&
      j_fail "a sanitizer report in $(basename "$log")"
  done
  if [ ${#J_PROBLEMS[@]} -gt 0 ]; then
    local p
    for p in "${J_PROBLEMS[@]}"; do echo "  - $p" >&2; done
    j_fail "${#J_PROBLEMS[@]} problem(s) on the way, listed above"
  fi
  j_step "$J_NAME passed"
  exit 0
}

# j_geometry ID: sets J_X J_Y J_W J_H (on the screen) of a window.
j_geometry() {
  local info
  info=$(timeout 20 xwininfo -int -id "$1" 2>/dev/null) || j_fail "window $1 is gone"
  J_X=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
  J_Y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
  J_W=$(awk '/Width:/ {print $2}' <<<"$info")
  J_H=$(awk '/Height:/ {print $2}' <<<"$info")
}

# j_uncovered ID: no other mapped window lies over this one (the root's
# children come bottom first).
j_uncovered() {
  j_geometry "$1"
  local tx=$J_X ty=$J_Y tw=$J_W th=$J_H above="" w
  for w in $(timeout 20 xwininfo -root -children -int 2>/dev/null | awk '$1 ~ /^[0-9]+$/ && $2 ~ /^["(]/ {print $1}'); do
    if [ "$w" = "$1" ]; then
      above=1
      continue
    fi
    [ -n "$above" ] || continue
    timeout 20 xwininfo -int -id "$w" 2>/dev/null | grep -q 'Map State: IsViewable' || continue
    j_geometry "$w"
    if [ $J_X -lt $((tx + tw)) ] && [ $((J_X + J_W)) -gt $tx ] && [ $J_Y -lt $((ty + th)) ] && [ $((J_Y + J_H)) -gt $ty ]; then
      j_fail "window $w '$(j_title "$w")' (${J_W}x${J_H}+$J_X+$J_Y) covers window $1 '$(j_title "$1")'"
    fi
  done
}

# j_tr MSGID: its translation in the journey's catalog (J_PO), or itself.
j_tr() {
  if [ -z "${J_PO:-}" ]; then
    printf '%s' "$1"
    return
  fi
  local text
  text=$(awk -v id="msgid \"$1\"" '$0 == id { getline; sub(/^msgstr "/, ""); sub(/"$/, ""); print; exit }' "$J_PO")
  [ -n "$text" ] || j_fail "no translation of '$1' in $J_PO"
  printf '%s' "$text"
}

# j_locales STATE: LOCPATH for the program, so the C library's locales are
# the same on every machine: "missing" has none but C, "pl_PL" has
# pl_PL.UTF-8 compiled here.
j_locales() {
  J_LOCPATH="$J_OUT/locales"
  mkdir -p "$J_LOCPATH"
  if [ "$1" != missing ]; then
    localedef -i "$1" -f UTF-8 "$J_LOCPATH/$1.UTF-8" >/dev/null 2>&1 ||
      [ -e "$J_LOCPATH/$1.UTF-8/LC_MESSAGES" ] || j_fail "could not compile the $1 locale"
  fi
}

# j_re TEXT: TEXT as a literal in a regular expression.
j_re() { printf '%s' "$1" | sed 's/[][\.*^$(){}?+|/]/\\&/g'; }
