#!/usr/bin/env bash
# install_test.sh BUILD_DIR: cmake --install into a scratch prefix puts the four programs,
# the data file and tessarine's desktop entry, icon and level MIME type in their places,
# and the entry and the MIME type name the same type.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
status=0
for f in bin/tessarine bin/vortale bin/cklevel bin/vortale-dat share/vortale/vortale.dat \
         share/applications/tessarine.desktop share/icons/hicolor/scalable/apps/tessarine.svg \
         share/mime/packages/tessarine-levels.xml; do
  [ -e "$prefix/$f" ] || { echo "missing: $f"; status=1; }
done
for f in bin/tessarine bin/vortale bin/cklevel bin/vortale-dat; do
  [ -x "$prefix/$f" ] || { echo "not executable: $f"; status=1; }
done
desktop=$prefix/share/applications/tessarine.desktop
mime=$prefix/share/mime/packages/tessarine-levels.xml
grep -qx 'Exec=tessarine %F' "$desktop" || { echo "desktop entry does not open files"; status=1; }
type=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$mime")
grep -qx "MimeType=$type;" "$desktop" || { echo "desktop entry does not name $type"; status=1; }
for g in '*.ck1' '*.ck2' '*.ck3' '*.CK1' '*.CK2' '*.CK3'; do
  grep -qF "<glob pattern=\"$g\"/>" "$mime" || { echo "no glob $g"; status=1; }
done
exit $status
