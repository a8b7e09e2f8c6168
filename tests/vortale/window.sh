#!/usr/bin/env bash
# vortale's window under a virtual X server, without a window manager and with openbox
# (when installed): Alt+Enter fills the display with the whole picture centred, a second
# Alt+Enter gives the window back its size and place, and F11 (the 4:3 picture) in
# between is kept; SIGTERM ends the program. Read from the window's real geometry and the pixels of the display.
#
# window.sh VORTALE DATAFILE
# Exits 77 (skipped) when Xvfb, xdotool, xwininfo or ImageMagick is missing.
set -uo pipefail
vortale=$(realpath "$1") datafile=$(realpath "$2")
. "$(dirname "$0")/xserver.sh"
need_tools Xvfb xdotool xwininfo convert import

work=$(mktemp -d)
xvfb= wm= editor=
stop() {
  [ -n "$editor" ] && kill "$editor" 2>/dev/null
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  editor= wm= xvfb=
}
trap 'stop; rm -rf "$work"' EXIT
fail() { echo "window ($manager): $*"; exit 1; }
cp "$datafile" "$work/vortale.dat"

geometry() { # x y width height of the window's inside
  xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /^ *Width/ {w=$NF} /^ *Height/ {h=$NF} END {print x, y, w, h}'
}
pixel() { # the colour of display pixel (x, y) as r,g,b
  import -window root "$work/shot.png" 2>/dev/null
  convert "$work/shot.png" -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info:
}
press() { xdotool key "$1"; sleep 1; }

red=170,0,0 # colour 4, the menu's backdrop
for manager in none openbox; do
  if [ "$manager" = openbox ] && ! command -v openbox >/dev/null; then
    echo "window: openbox is missing; only checked without a window manager"
    continue
  fi
  start_xserver 1024x768
  if [ "$manager" = openbox ]; then
    openbox >/dev/null 2>&1 &
    wm=$!
    sleep 1
  fi
  (cd "$work" && HOME="$work" exec "$vortale" >/dev/null 2>&1) &
  editor=$!
  window=$(timeout 10 xdotool search --sync --onlyvisible --name '^vortale$' | head -1)
  [ -n "$window" ] || fail "no window"
  xdotool mousemove 512 384
  xdotool windowfocus "$window" 2>/dev/null
  sleep 1
  read -r x0 y0 w0 h0 <<<"$(geometry)"
  [ "$w0 $h0" = "960 600" ] || fail "window starts at ${w0}x$h0, not 960x600"

  # Full screen: the whole display, the picture at three times its size in the middle:
  # 960 x 600 from (32, 84); its corners are the menu's red, the bands around it black.
  press alt+Return
  [ "$(geometry)" = "0 0 1024 768" ] || fail "full screen window is $(geometry)"
  [ "$(pixel 32 84)" = $red ] || fail "top-left of the picture is $(pixel 32 84)"
  [ "$(pixel 991 683)" = $red ] || fail "bottom-right of the picture is $(pixel 991 683)"
  [ "$(pixel 31 83)" = 0,0,0 ] || fail "outside the picture is $(pixel 31 83)"
  [ "$(pixel 512 80)" = 0,0,0 ] || fail "above the picture is $(pixel 512 80)"

  press alt+Return
  [ "$(geometry)" = "$x0 $y0 $w0 $h0" ] || fail "back from full screen at $(geometry), not $x0 $y0 $w0 $h0"

  # The 4:3 picture: the window grows to 960 x 720, moved up as far as it must to stay on
  # the display; full screen and back keep it.
  press F11
  read -r x1 y1 w1 h1 <<<"$(geometry)"
  [ "$x1 $w1 $h1" = "$x0 960 720" ] && [ "$y1" -le "$y0" ] && [ $((y1 + h1)) -le 768 ] ||
    fail "4:3 window is $(geometry)"
  press alt+Return
  [ "$(geometry)" = "0 0 1024 768" ] || fail "4:3 full screen window is $(geometry)"
  # 320 x 240 at three times: 960 x 720 from (32, 24).
  [ "$(pixel 32 24)" = $red ] || fail "top-left of the 4:3 picture is $(pixel 32 24)"
  [ "$(pixel 991 743)" = $red ] || fail "bottom-right of the 4:3 picture is $(pixel 991 743)"
  press alt+Return
  [ "$(geometry)" = "$x1 $y1 960 720" ] || fail "back from 4:3 full screen at $(geometry)"
  # SIGTERM ends the program; only the close button asks the quit questions.
  kill -TERM "$editor"
  for _ in $(seq 1 30); do
    kill -0 "$editor" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$editor" 2>/dev/null && fail "SIGTERM did not end vortale"
  wait "$editor" 2>/dev/null
  editor=
  stop
  echo "window ($manager): full screen and back as expected"
done
