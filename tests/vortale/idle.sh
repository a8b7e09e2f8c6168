#!/usr/bin/env bash
# vortale waiting for a key costs next to nothing: over 6 s in the main menu (its marker
# turns every 0.1 s) and 6 s in the editing view (its cursor blinks every 0.25 s) the
# program uses at most 1 % of a core, read from its own CPU time in /proc. And what the
# window shows after many such small updates is what a full redraw of it shows.
#
# idle.sh VORTALE DATAFILE
# Exits 77 (skipped) when Xvfb, xdotool, xwininfo or ImageMagick is missing.
set -uo pipefail
vortale=$(realpath "$1") datafile=$(realpath "$2")
. "$(dirname "$0")/xserver.sh"
need_tools Xvfb xdotool xwininfo convert import compare

begin_test
fail() { echo "idle: $*"; exit 1; }

limit=100 # hundredths of a per cent of one core
measured=6 # seconds

# Sets share to the hundredths of a per cent of a core the program used over $measured
# seconds.
cpu_share() {
  local ticks before after start end
  ticks=$(getconf CLK_TCK)
  before=$(awk '{print $14 + $15}' "/proc/$editor/stat")
  start=$(date +%s%N)
  sleep "$measured" # the interval measured, not a wait for the program
  after=$(awk '{print $14 + $15}' "/proc/$editor/stat")
  end=$(date +%s%N)
  share=$(((after - before) * 1000000000 / ticks * 10000 / (end - start)))
}
# Measures; a share over the limit is measured once more, so that one hiccup of a busy
# machine does not fail the test.
idle_share() { # where
  cpu_share
  [ "$share" -le "$limit" ] || cpu_share
  [ "$share" -le "$limit" ] || fail "$1 uses $(percent "$share") of a core while waiting, more than $(percent "$limit")"
}
percent() { printf '%d.%02d %%' $(($1 / 100)) $(($1 % 100)); }

start_xserver 1024x768
cp "$datafile" "$work/vortale.dat"
trace="$work/trace"
start_vortale
idle_share "the main menu"
menu=$share

# A new level with the grid on, two cells painted, the cursor on cell (3, 3) of the view.
xdotool key Return Return Return
await menu "New Level"
edit_key g g
edit_key plus +
edit_key space Space
edit_key Right Right
edit_key space Space
edit_key Down Down
idle_share "the editing view"
editing=$share
echo "idle: $(percent "$menu") of a core in the main menu, $(percent "$editing") in the editing view"

# The window after all those updates against the same picture drawn whole: F11 twice
# gives the window another size and back, and so a full redraw. The blinking cursor's
# cell is left out of the comparison.
shot() { # file: the inside of the window
  local x y w h
  read -r x y w h <<<"$(window_geometry)"
  import -window root -crop "${w}x$h+$x+$y" +repage "$work/full.png"
  convert "$work/full.png" -fill black -draw "rectangle 144,144 191,191" "$1"
}
size_is() { # widthxheight
  local x y w h
  read -r x y w h <<<"$(window_geometry)"
  [ "${w}x$h" = "$1" ]
}
shot "$work/updated.png"
xdotool key F11
wait_until size_is 960x720 || fail "F11 did not give the 4:3 window"
xdotool key F11
wait_until size_is 960x600 || fail "a second F11 did not give the window back"
same_picture() {
  shot "$work/redrawn.png"
  [ "$(compare -metric AE "$work/updated.png" "$work/redrawn.png" null: 2>&1)" = 0 ]
}
wait_until same_picture ||
  fail "$(compare -metric AE "$work/updated.png" "$work/redrawn.png" null: 2>&1) pixels differ from a full redraw"
echo "idle: the updated window matches its full redraw"
