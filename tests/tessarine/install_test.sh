#!/usr/bin/env bash
# install_test.sh BUILD_DIR: cmake --install into a scratch prefix puts the four programs,
# the data file, the desktop entries, icons, AppStream metadata, the level MIME type and
# the manual pages in their places, and the desktop's own tools accept them: the entries
# and the metadata validate cleanly, the MIME database built from the prefix types the
# game's level files (and only those) as levels and opens them in tessarine, and man
# finds and reads every page.
set -euo pipefail
build=$1
missing=()
for tool in desktop-file-validate update-desktop-database appstreamcli update-mime-database xdg-mime gio man; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "skipped: ${missing[*]} not installed (scripts/setup.sh installs them)"
  exit 77
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
status=0
fail() { echo "FAIL: $*"; status=1; }

tessarine_id=io.github.tessarine.tessarine vortale_id=io.github.tessarine.vortale
for f in bin/tessarine bin/vortale bin/cklevel bin/vortale-dat share/vortale/vortale.dat \
         share/applications/tessarine.desktop share/applications/vortale.desktop \
         share/icons/hicolor/scalable/apps/tessarine.svg share/icons/hicolor/scalable/apps/vortale.svg \
         share/metainfo/$tessarine_id.metainfo.xml share/metainfo/$vortale_id.metainfo.xml \
         share/mime/packages/tessarine-levels.xml \
         share/man/man1/tessarine.1 share/man/man1/vortale.1 share/man/man1/cklevel.1 share/man/man1/vortale-dat.1; do
  [ -e "$prefix/$f" ] || fail "missing: $f"
done
for f in bin/tessarine bin/vortale bin/cklevel bin/vortale-dat; do
  [ -x "$prefix/$f" ] || fail "not executable: $f"
done

# Desktop entries: no error, no warning, not even a hint.
for entry in "$prefix"/share/applications/*.desktop; do
  said=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate failed on $entry"
  [ -z "$said" ] || fail "desktop-file-validate: $said"
done
desktop=$prefix/share/applications/tessarine.desktop
mime=$prefix/share/mime/packages/tessarine-levels.xml
grep -qx 'Exec=tessarine %F' "$desktop" || fail "tessarine's entry does not open files"
type=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$mime")
grep -qx "MimeType=$type;" "$desktop" || fail "tessarine's entry does not name $type"

# AppStream: valid without the network; tessarine's names its type and screenshot, and both
# carry the programs' version.
for meta in "$prefix"/share/metainfo/*.metainfo.xml; do
  said=$(appstreamcli validate --no-net "$meta" 2>&1) || fail "appstreamcli validate: $said"
done
meta=$prefix/share/metainfo/$tessarine_id.metainfo.xml
grep -q "<mediatype>$type</mediatype>" "$meta" || fail "metainfo does not provide $type"
grep -q '<image>http[^<]*/docs/tessarine-selection.png</image>' "$meta" || fail "metainfo has no screenshot"
grep -q '<content_rating type="oars-1.1"' "$meta" || fail "metainfo has no content rating"
version=$("$prefix/bin/tessarine" --version | sed 's/^tessarine //')
for m in "$prefix"/share/metainfo/*.metainfo.xml; do
  grep -q "<release version=\"$version\"" "$m" || fail "$m: no release $version"
done

# The file type, as a desktop finds it through the prefix alone. xdg-mime asks GIO on a
# GNOME-like desktop; without one it asks file(1), which knows no shared-mime-info globs.
mkdir -p "$scratch/home" "$scratch/data" "$scratch/files"
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config XDG_DATA_HOME=$scratch/data
export XDG_DATA_DIRS=$prefix/share XDG_CURRENT_DESKTOP=GNOME
update-mime-database "$prefix/share/mime"
update-desktop-database "$prefix/share/applications"
"$prefix/bin/cklevel" new 30 20 1 "$scratch/files/Level01.ck1"
cp "$scratch/files/Level01.ck1" "$scratch/files/LEVEL80.CK3"
head -c 4096 /dev/urandom >"$scratch/files/EGALATCH.CK1"
head -c 4096 /dev/urandom >"$scratch/files/SOUNDS.CK1"
for name in Level01.ck1 LEVEL80.CK3 EGALATCH.CK1 SOUNDS.CK1; do
  got=$(xdg-mime query filetype "$scratch/files/$name")
  case $name in
    Level*|LEVEL*) [ "$got" = "$type" ] || fail "$name is typed $got, not $type" ;;
    *) [ "$got" != "$type" ] || fail "$name is typed as a level" ;;
  esac
done
got=$(xdg-mime query default "$type")
[ "$got" = tessarine.desktop ] || fail "level files open in '$got', not tessarine.desktop"

# Manual pages: man finds each under the prefix and reads it without a warning.
for page in tessarine vortale cklevel vortale-dat; do
  where=$(MANPATH=$prefix/share/man man -w "$page" 2>&1) || fail "man -w $page: $where"
  [ "$where" = "$prefix/share/man/man1/$page.1" ] || fail "man -w $page gives $where"
  said=$(MANWIDTH=100 man --warnings -l "$prefix/share/man/man1/$page.1" 2>&1 >/dev/null) || fail "man -l $page"
  [ -z "$said" ] || fail "man -l $page: $said"
done
exit $status
