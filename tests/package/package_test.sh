#!/usr/bin/env bash
# package_test.sh BUILD_DIR: cpack makes the Debian package from the build tree into a
# scratch folder; lintian finds no error and no warning in it,
# it holds the programs, desktop entries, metainfo, MIME type, icons and manual pages, its
# dependencies come from dpkg-shlibdeps, and the programs unpacked from it start.
set -euo pipefail
build=$1
missing=()
for tool in cpack dpkg-deb dpkg-shlibdeps lintian; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "FAIL: ${missing[*]} not installed (scripts/setup.sh installs them)"
  exit 1
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

if ! cpack -G DEB -B "$scratch/out" --config "$build/CPackConfig.cmake" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  echo "FAIL: cpack -G DEB"
  exit 1
fi
debs=("$scratch"/out/tessarine_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { ls "$scratch/out"; echo "FAIL: no single tessarine_*.deb"; exit 1; }
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
arch=$(dpkg-deb -f "$deb" Architecture)
[ "$(basename "$deb")" = "tessarine_${version}_${arch}.deb" ] || fail "package named $(basename "$deb")"
[ "$arch" = "$(dpkg --print-architecture)" ] || fail "architecture $arch"

# The control fields.
for field in Maintainer Description Section Homepage Depends; do
  [ -n "$(dpkg-deb -f "$deb" "$field")" ] || fail "no $field"
done
# The libraries the programs link come in as packages, found by dpkg-shlibdeps.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libqt6widgets6 libsdl2; do
  grep -q "\b$lib" <<<"$depends" || fail "Depends does not name $lib: $depends"
done
grep -q '^https\?://' <<<"$(dpkg-deb -f "$deb" Homepage)" || fail "Homepage is not a web address"

# What it holds.
listing=$(dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|')
for f in /usr/bin/tessarine /usr/bin/vortale /usr/bin/cklevel /usr/bin/vortale-dat \
         /usr/share/vortale/vortale.dat \
         /usr/share/applications/tessarine.desktop /usr/share/applications/vortale.desktop \
         /usr/share/metainfo/io.github.tessarine.tessarine.metainfo.xml \
         /usr/share/metainfo/io.github.tessarine.vortale.metainfo.xml \
         /usr/share/mime/packages/tessarine-levels.xml \
         /usr/share/icons/hicolor/scalable/apps/tessarine.svg /usr/share/icons/hicolor/scalable/apps/vortale.svg \
         /usr/share/man/man1/tessarine.1.gz /usr/share/man/man1/vortale.1.gz \
         /usr/share/man/man1/cklevel.1.gz /usr/share/man/man1/vortale-dat.1.gz \
         /usr/share/doc/tessarine/copyright /usr/share/doc/tessarine/changelog.gz; do
  grep -qx "$f" <<<"$listing" || fail "not in the package: $f"
done

# lintian: no error and no warning (the package has none to explain).
lintian --no-tag-display-limit "$deb" >"$scratch/lintian.log" 2>&1 || true
cat "$scratch/lintian.log"
grep -q '^E: ' "$scratch/lintian.log" && fail "lintian reports errors"
grep -q '^W: ' "$scratch/lintian.log" && fail "lintian reports warnings"

# The programs unpacked from it start and name the package's version.
dpkg -x "$deb" "$scratch/root"
bin=$scratch/root/usr/bin
for p in tessarine vortale cklevel vortale-dat; do
  [ -x "$bin/$p" ] || { fail "$p not executable"; continue; }
  said=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen SDL_VIDEODRIVER=dummy \
         "$bin/$p" --version 2>&1) || fail "$p --version failed: $said"
  [ "$said" = "$p $version" ] || fail "$p --version says '$said', not '$p $version'"
done
exit $status
