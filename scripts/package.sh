#!/usr/bin/env bash
# package.sh [BUILD_DIR]: builds the tree in BUILD_DIR (build by default) and makes the
# Debian package tessarine_<version>_<arch>.deb there with cpack.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build}
[ -f "$dir/CMakeCache.txt" ] || cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$dir" -j"$(nproc)"
cd "$dir"
cpack -G DEB
ls "$dir"/tessarine_*.deb
