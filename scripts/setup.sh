#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that are missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-qpa-plugins fonts-dejavu-core libsdl2-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # bench_start reads the MapNotify of a starting window from the X server
  libxcb1-dev
  xvfb xauth xdotool x11-utils imagemagick openbox
  clang libclang-rt-dev llvm
  dosbox nasm
  # the manual page, layout and end-to-end tests are Python scripts; the tests do not configure without it
  python3
  # what the install test checks the installed desktop files and manual pages with
  desktop-file-utils appstream shared-mime-info xdg-utils libglib2.0-bin man-db
  # what the export test reads cklevel's Tiled maps back with (tmxrasterizer, tiled --export-map)
  tiled
  # what cklevel import inflates a Tiled map's compressed layer data with (zlib, gzip; zstd),
  # and what the import test compresses a map's layer data with before Tiled saves it (zstd)
  zlib1g-dev libzstd-dev zstd
  # what the package test builds the Debian package with (dpkg-shlibdeps) and checks it with
  dpkg-dev lintian
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

# as root, or through sudo; env passes the variable on, since sudo drops the caller's
as_root=(env DEBIAN_FRONTEND=noninteractive)
[ "$(id -u)" -eq 0 ] || as_root=(sudo "${as_root[@]}")

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Minimal images often tell dpkg to leave out /usr/share/groff with the manual pages
# (path-exclude in /etc/dpkg/dpkg.cfg.d); man then cannot format any page, ours included.
# groff-base is put back whole, the machine's settings left as they are.
if ! groff -man -Tutf8 </dev/null >/dev/null 2>&1; then
  echo "setup: groff cannot format pages (dpkg left its files out); reinstalling groff-base with them"
  "${as_root[@]}" apt-get install -y -qq --reinstall -o 'DPkg::Options::=--path-include=/usr/share/groff/*' groff-base
fi
