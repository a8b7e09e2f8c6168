#!/usr/bin/env bash
# Installs what is missing, builds, and runs the editor on the bundled demo data.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKEEN_BUILD_TESTS=OFF -DKEEN_BUILD_BENCH=OFF

bin=$root/build/bin
demo=$root/build/demo
for f in "$demo"/levels/*; do
  "$bin/cklevel" info "$f"
done
if [ -x "$bin/vortale" ] && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  cd "$demo" && exec "$bin/vortale"
fi
