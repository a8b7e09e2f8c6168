# Shared by the tests that run the real vortale under a virtual X server.

# Exits 77 (skipped) when one of the tools is missing.
need_tools() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "${0##*/}: $tool is missing; skipped"; exit 77; }
  done
}

# A scratch folder in $work for the test; the programs it starts ($editor, the window
# manager $wm, the X server $xvfb) are stopped and the folder removed when it ends.
begin_test() {
  work=$(mktemp -d)
  xvfb= wm= editor=
  trap 'stop_programs; rm -rf "$work"' EXIT
}
stop_programs() {
  [ -n "$editor" ] && kill "$editor" 2>/dev/null
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  editor= wm= xvfb=
}

# Starts Xvfb at the size given (default 1024x768); sets xvfb to its process and exports
# DISPLAY. The server picks a free display number itself and says which once it takes
# connections: tests run in parallel, and a number chosen here could be taken by another
# test's server between the look and the start, leaving two tests on one display.
start_xserver() {
  local size=${1:-1024x768}
  display_file="$work/display"
  # An earlier server's number must not be read while the shell is still opening the file
  # for this one.
  rm -f "$display_file"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
  xvfb=$!
  wait_until display_taken || fail "Xvfb took no display in $patience s"
  export DISPLAY=":$(head -1 "$display_file")"
}
display_taken() {
  kill -0 "$xvfb" 2>/dev/null || fail "Xvfb could not start"
  grep -qx '[0-9][0-9]*' "$display_file" 2>/dev/null
}

# Waiting for the program instead of sleeping: the suite runs many tests at once, and a
# key sent while vortale is busy with a command is dropped, so every step waits for what
# it needs to see, for up to $patience seconds.
patience=60

# Runs the command until it succeeds; false when it still fails after $patience seconds.
# The program ($editor, when set) ending meanwhile fails the test at once.
wait_until() { # command...
  local deadline=$((SECONDS + patience))
  until "$@"; do
    if [ -n "${editor:-}" ] && ! kill -0 "$editor" 2>/dev/null; then
      "$@" && return 0
      fail "vortale ended while waiting for: $*; the trace holds: $(tr '\t\n' ' |' <"${trace:-/dev/null}" 2>/dev/null); it said: $(cat "$work/stderr" 2>/dev/null)"
    fi
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}
ended() { ! kill -0 "$editor" 2>/dev/null; }

# Starts $vortale in $work with $work/home as its home folder, whatever the caller's own
# environment names (XDG_STATE_HOME is dropped, so the recovery copies go to the home
# folder's .local/state/vortale and no copy of the user's is offered or left behind), its
# trace in $trace and its output added to $work/stdout and $work/stderr. Sets editor and
# window, and returns once the window has the keyboard and the program has traced its start.
start_vortale() {
  mkdir -p "$work/home"
  rm -f "$trace"
  trace_read=0
  (cd "$work" && exec env -u XDG_STATE_HOME HOME="$work/home" VORTALE_TRACE="$trace" \
    "$vortale" >>"$work/stdout" 2>>"$work/stderr") &
  editor=$!
  window=$(timeout "$patience" xdotool search --sync --onlyvisible --name '^vortale$' | head -1)
  [ -n "$window" ] || fail "no vortale window: $(cat "$work/stderr")"
  wait_until xdotool windowfocus --sync "$window" || fail "the window never got the keyboard"
  await start
}

# x y width height of the inside of $window, as the X server has it.
window_geometry() {
  xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /^ *Width/ {w=$NF} /^ *Height/ {h=$NF} END {print x, y, w, h}'
}

# The trace of finished commands (VORTALE_TRACE=$trace): lines are taken in order, and
# each awaited line must be the next one the program writes.
trace_read=0
next_trace_line() { # sets trace_line when the program has written another line
  local count
  [ -f "$trace" ] || return 1
  count=$(wc -l <"$trace")
  [ "$count" -gt "$trace_read" ] || return 1
  trace_line=$(sed -n "$((trace_read + 1))p" "$trace")
}
await() { # the next line, its fields as arguments: await edit Space
  local expected
  expected=$(printf '%s\t' "$@")
  expected=${expected%$'\t'}
  wait_until next_trace_line ||
    fail "no trace line \"$*\" after $patience s; the trace holds: $(tr '\t\n' ' |' <"$trace" 2>/dev/null)"
  [ "$trace_line" = "$expected" ] || fail "the trace says \"$trace_line\" where \"$*\" was awaited"
  trace_read=$((trace_read + 1))
}
# A key of the editing view, and the line that says it was carried out.
edit_key() { # xdotool-key trace-name
  xdotool key "$1"
  await edit "$2"
}
