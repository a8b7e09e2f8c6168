#!/usr/bin/env bash
# Crash recovery of the real vortale program in a virtual X server: a new level painted,
# the program ended by a signal (KILL once its recovery copy holds the last edit; TERM at
# once, which writes the copy itself), then started again: its prompt takes the copy back,
# the level is saved, and cklevel reads every edit in the saved file.
#
# recovery.sh VORTALE CKLEVEL DATAFILE KILL|TERM
# Exits 77 (skipped) when Xvfb or xdotool is missing.
set -uo pipefail
vortale=$(realpath "$1") cklevel=$(realpath "$2") datafile=$(realpath "$3") signal=$4

. "$(dirname "$0")/xserver.sh"
need_tools Xvfb xdotool

begin_test
fail() { echo "recovery: $*"; exit 1; }

start_xserver

cp "$datafile" "$work/vortale.dat"
# start_vortale leaves XDG_STATE_HOME out: the copies go to the home folder's
# .local/state/vortale.
copies="$work/home/.local/state/vortale"

ended_with() { # status
  wait_until ended || fail "vortale is still running"
  wait "$editor"
  local status=$?
  editor=
  [ "$status" -eq "$1" ] || fail "vortale ended with status $status, not $1: $(cat "$work/stderr")"
}
copy_newer_than() { find "$copies" -name '*.recovery' -newer "$1" 2>/dev/null | grep -q .; }
count_copies() { find "$copies" -name '*.recovery' 2>/dev/null | wc -l; }

# 1: a new level (20 x 13 inside, 24 x 17 stored), tile 146 on (2, 2) and (3, 2), tile
# 145 on (3, 3) with the start marker there.
trace="$work/trace-first"
start_vortale
xdotool key Return Return Return
await menu "New Level"
for step in "plus +" "plus +" "plus +" "space Space" "Right Right" "space Space" "Down Down" "minus -" \
  "space Space" "k k"; do
  edit_key $step
done
touch "$work/last-edit"
if [ "$signal" = KILL ]; then
  # Killed once the copy holds the last edit: it is written two seconds after it.
  wait_until copy_newer_than "$work/last-edit" || fail "no recovery copy appeared in $copies"
  kill -KILL "$editor"
  ended_with 137
else
  # Terminated at once: the copy is written on the way out.
  kill -TERM "$editor"
  ended_with 143
fi
[ "$(count_copies)" -eq 1 ] || fail "$(count_copies) recovery copies in $copies, not 1"

# 2: started again, the prompt offers the level; y takes it back, unsaved. Save Level asks
# the browser for a name (its field starts empty), the message closes, then Quit (Up
# from the first item), yes.
trace="$work/trace-second"
start_vortale
xdotool key y
await recover y
xdotool key Escape 3 Return
xdotool type level01
xdotool key Return Return
await menu "Save Level"
await edit Esc
[ "$(count_copies)" -eq 0 ] || fail "the recovery copy is still there after the save"
xdotool key Escape 1 Up Return y
await exit
ended_with 0

saved=$(find "$work" -maxdepth 2 -name level01.ck1 | head -1)
[ -n "$saved" ] || fail "no level01.ck1 was written; the folders hold: $(ls "$work" "$work/home")"
dump=$("$cklevel" dump "$saved") || fail "cklevel cannot read the saved level"
field() { sed -E "s/.*\"$1\":([0-9]+).*/\\1/" <<<"$dump"; }
plane() { sed -E "s/.*\"$1\":\[([^]]*)\].*/\\1/" <<<"$dump" | tr ',' ' '; }
[ "$(field width)" = 24 ] || fail "width $(field width), not 24"
read -ra tiles <<<"$(plane tiles)"
read -ra info <<<"$(plane info)"
check() { [ "$1" = "$2" ] || fail "$3 is $1, not $2"; }
check "${tiles[2 * 24 + 2]}" 146 "tile (2,2)"
check "${tiles[2 * 24 + 3]}" 146 "tile (3,2)"
check "${tiles[3 * 24 + 3]}" 145 "tile (3,3)"
check "${tiles[3 * 24 + 2]}" 143 "tile (2,3)"
check "${info[3 * 24 + 3]}" 255 "info (3,3)"
[ -z "$(ls -A "$copies")" ] || fail "the state folder keeps: $(ls -A "$copies")"
echo "recovery: every edit came back after SIG$signal"
