#!/usr/bin/env bash
# vortale's window under a virtual X server, without a window manager and with openbox
# (when installed): Alt+Enter fills the display with the whole picture centred, a second
# Alt+Enter gives the window back its size and place, and F11 (the 4:3 picture) in
# between is kept; SIGTERM ends the program. Read from the window's real geometry and the
# pixels of the display, each waited for as the program and the window manager get there.
#
# window.sh VORTALE DATAFILE
# Exits 77 (skipped) when Xvfb, xdotool, xwininfo, xprop or ImageMagick is missing.
set -uo pipefail
vortale=$(realpath "$1") datafile=$(realpath "$2")
. "$(dirname "$0")/xserver.sh"
need_tools Xvfb xdotool xwininfo xprop convert import

begin_test
fail() { echo "window ($manager): $*"; exit 1; }
cp "$datafile" "$work/vortale.dat"

trace="$work/trace"

pixel() { # the colour of display pixel (x, y) as r,g,b
  import -window root "$work/shot.png" 2>/dev/null
  convert "$work/shot.png" -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info:
}
# The window keys are the platform's own and leave no trace line: each step waits for
# the window's geometry, then for the pixels, that the key leads to.
geometry_is() { [ "$(window_geometry)" = "$1" ]; }
pixel_is() { [ "$(pixel "$1" "$2")" = "$3" ]; }
await_geometry() { # "x y w h" what
  wait_until geometry_is "$1" || fail "$2 is $(window_geometry), not $1"
}
await_pixel() { # x y r,g,b what
  wait_until pixel_is "$1" "$2" "$3" || fail "$4 is $(pixel "$1" "$2"), not $3"
}
window_manager_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

red=170,0,0 # colour 4, the menu's backdrop
for manager in none openbox; do
  if [ "$manager" = openbox ] && ! command -v openbox >/dev/null; then
    echo "window: openbox is missing; only checked without a window manager"
    continue
  fi
  start_xserver 1024x768
  if [ "$manager" = openbox ]; then
    openbox >"$work/openbox.log" 2>&1 &
    wm=$!
    wait_until window_manager_running || fail "openbox did not take the display: $(cat "$work/openbox.log")"
  fi
  # The pointer where the window opens, in its middle.
  xdotool mousemove 512 384
  start_vortale
  read -r x0 y0 w0 h0 <<<"$(window_geometry)"
  [ "$w0 $h0" = "960 600" ] || fail "window starts at ${w0}x$h0, not 960x600"
  await_pixel $((x0 + 1)) $((y0 + 1)) $red "the window's top-left pixel"

  # Full screen: the whole display, the picture at three times its size in the middle:
  # 960 x 600 from (32, 84); its corners are the menu's red, the bands around it black.
  xdotool key alt+Return
  await_geometry "0 0 1024 768" "the full screen window"
  await_pixel 32 84 $red "top-left of the picture"
  await_pixel 991 683 $red "bottom-right of the picture"
  await_pixel 31 83 0,0,0 "outside the picture"
  await_pixel 512 80 0,0,0 "above the picture"

  xdotool key alt+Return
  await_geometry "$x0 $y0 $w0 $h0" "the window back from full screen"

  # The 4:3 picture: the window grows to 960 x 720, moved up as far as it must to stay on
  # the display; full screen and back keep it.
  xdotool key F11
  # The window grows first and moves after: only the place it ends in counts.
  x1=$x0 y1=$((y0 < 768 - 720 ? y0 : 768 - 720))
  await_geometry "$x1 $y1 960 720" "the 4:3 window"
  xdotool key alt+Return
  await_geometry "0 0 1024 768" "the 4:3 full screen window"
  # 320 x 240 at three times: 960 x 720 from (32, 24).
  await_pixel 32 24 $red "top-left of the 4:3 picture"
  await_pixel 991 743 $red "bottom-right of the 4:3 picture"
  xdotool key alt+Return
  await_geometry "$x1 $y1 960 720" "the 4:3 window back from full screen"
  # SIGTERM ends the program; only the close button asks the quit questions.
  kill -TERM "$editor"
  wait_until ended || fail "SIGTERM did not end vortale"
  wait "$editor" 2>/dev/null
  editor=
  stop_programs
  echo "window ($manager): full screen and back as expected"
done
