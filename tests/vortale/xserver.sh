# Shared by the tests that run the real vortale under a virtual X server.

# Exits 77 (skipped) when one of the tools is missing.
need_tools() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "${0##*/}: $tool is missing; skipped"; exit 77; }
  done
}

# Starts Xvfb on a free display between 100 and 199 (tests run in parallel, so a taken
# one is retried) at the size given (default 1024x768); sets xvfb to its process and
# exports DISPLAY.
start_xserver() {
  local size=${1:-1024x768} n attempt
  xvfb=
  for attempt in $(seq 1 20); do
    n=$((100 + RANDOM % 100))
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 1 50); do
      [ -S "/tmp/.X11-unix/X$n" ] && break
      kill -0 "$xvfb" 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 "$xvfb" 2>/dev/null && [ -S "/tmp/.X11-unix/X$n" ]; then
      export DISPLAY=":$n"
      return 0
    fi
    xvfb=
  done
  echo "${0##*/}: no display could be started"
  exit 1
}
