#!/usr/bin/env bash
# Installs what is missing, builds, and runs an editor on the bundled demo data:
#   ./scripts/demo.sh           tessarine with a demo level open
#   ./scripts/demo.sh vortale   vortale on the demo's vortale.dat
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-tessarine}
case "$program" in
  tessarine|vortale) ;;
  *) echo "usage: $0 [tessarine|vortale]" >&2; exit 2 ;;
esac
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [ "$program" = vortale ]; then
  cmake --build "$root/build" -j"$(nproc)" --target vortale cklevel demo_data demo_vortale_dat
else
  cmake --build "$root/build" -j"$(nproc)" --target tessarine cklevel demo_data
fi

bin=$root/build/bin
demo=$root/build/demo
echo "Demo levels in $demo/levels:"
for f in "$demo"/levels/*; do
  "$bin/cklevel" info "$f" | sed -n '1,3p'
done

if [ "$program" = tessarine ]; then
  # tessarine keeps its settings beside the program: on a first run, point them at the
  # demo graphics, and let File/Open start in the demo levels.
  ini=$bin/Tessarine.ini
  if [ ! -e "$ini" ]; then
    printf '[Paths]\nKeen 1=%s\nKeen 2=%s\nKeen 3=%s\n' "$demo/k1" "$demo/k2" "$demo/k3" > "$ini"
    echo "Wrote $ini for the demo graphics."
  fi
  [ -e "$bin/levels" ] || ln -s ../demo/levels "$bin/levels"
  if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "No display: on a desktop, run $bin/tessarine $demo/levels/Level01.ck1"
    exit 0
  fi
  exec "$bin/tessarine" "$demo/levels/Level01.ck1"
fi

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: start $bin/vortale from $demo on a desktop to try the full-screen editor."
  exit 0
fi
# vortale reads vortale.dat from the folder it is started in.
cd "$demo"
exec "$bin/vortale"
