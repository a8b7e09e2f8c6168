#!/usr/bin/env bash
# One session of the real vortale program in a virtual X server, driven only by keys:
# a new level, a few cells painted and an object placed, saved through the file
# browser, quit. cklevel then reads the saved file back. Keys go when the program's trace
# says it is ready for them.
#
# session.sh VORTALE CKLEVEL DATAFILE
# Exits 77 (skipped) when Xvfb or xdotool is missing.
set -uo pipefail
vortale=$(realpath "$1") cklevel=$(realpath "$2") datafile=$(realpath "$3")

. "$(dirname "$0")/xserver.sh"
need_tools Xvfb xdotool

begin_test
fail() { echo "session: $*"; exit 1; }

start_xserver

# The editor works on the folder it is started in; its home drive is the work folder too.
cp "$datafile" "$work/vortale.dat"
trace="$work/trace"
# In a sanitizer build this is also the program's own leak check: its window draws
# without the GL driver, whose threads used to crash the leak tracer at exit.
start_vortale

# Main menu: New Level, the dialog's 20 x 13 inside: a 24 x 17 level, cursor on (2, 2).
# The menu and its dialogs take keys in the order they come, so they go in one go.
xdotool key Return Return Return
await menu "New Level"
# Tile 146 on (2, 2) and (3, 2), tile 145 on (3, 3) with the start marker there. In the
# editing view each key waits until the one before it was carried out.
edit_key plus +
edit_key plus +
edit_key plus +
edit_key space Space
edit_key Right Right
edit_key space Space
edit_key Down Down
edit_key minus -
edit_key space Space
edit_key k k
# Esc opens the menu; Save Level asks the browser for a name (its field starts empty),
# and Return closes "Level saved: level01.ck1".
xdotool key Escape 3 Return
xdotool type level01
xdotool key Return Return
await menu "Save Level"
await edit Esc
# Quit (Up from the first item: the marker stands on Save Level), yes: the level is
# saved, so nothing more is asked.
xdotool key Escape 1 Up Return y
await exit

wait_until ended || fail "vortale is still running after Quit"
wait "$editor"
status=$?
editor=
[ "$status" -eq 0 ] || fail "vortale ended with status $status: $(cat "$work/stderr")"

saved="$work/level01.ck1"
[ -f "$saved" ] || fail "no level01.ck1 was written; folder holds: $(ls "$work")"
dump=$("$cklevel" dump "$saved") || fail "cklevel cannot read the saved level"

field() { sed -E "s/.*\"$1\":([0-9]+).*/\\1/" <<<"$dump"; }
plane() { sed -E "s/.*\"$1\":\[([^]]*)\].*/\\1/" <<<"$dump" | tr ',' ' '; }
[ "$(field width)" = 24 ] || fail "width $(field width), not 24"
[ "$(field height)" = 17 ] || fail "height $(field height), not 17"
read -ra tiles <<<"$(plane tiles)"
read -ra info <<<"$(plane info)"
[ "${#tiles[@]}" -eq 408 ] || fail "${#tiles[@]} tiles, not 408"
check() { # plane-name array-value expected what
  [ "$2" = "$3" ] || fail "$4 is $2, not $3"
}
check tiles "${tiles[2 * 24 + 2]}" 146 "tile (2,2)"
check tiles "${tiles[2 * 24 + 3]}" 146 "tile (3,2)"
check tiles "${tiles[3 * 24 + 3]}" 145 "tile (3,3)"
check tiles "${tiles[3 * 24 + 2]}" 143 "tile (2,3)"
check tiles "${tiles[0]}" 144 "tile (0,0)"
check info "${info[3 * 24 + 3]}" 255 "info (3,3)"
others=0
for i in "${!info[@]}"; do [ "$i" -ne $((3 * 24 + 3)) ] && [ "${info[$i]}" != 0 ] && others=$((others + 1)); done
[ "$others" -eq 0 ] || fail "$others other cells hold objects"
grep -q . "$work/stdout" || fail "no exit screen was printed"
echo "session: level01.ck1 written and read back"
