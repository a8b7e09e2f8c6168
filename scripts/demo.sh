#!/usr/bin/env bash
# Installs what is missing, builds, and runs the editor on the bundled demo data.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target vortale cklevel demo_data demo_vortale_dat

bin=$root/build/bin
demo=$root/build/demo
echo "Demo levels in $demo/levels:"
for f in "$demo"/levels/*; do
  "$bin/cklevel" info "$f" | sed -n '1,3p'
done
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: start $bin/vortale from $demo on a desktop to try the full-screen editor."
  exit 0
fi
# vortale reads vortale.dat from the folder it starts in.
cd "$demo"
exec "$bin/vortale"
