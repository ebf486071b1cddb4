#!/bin/bash
# SPDX-License-Identifier: MIT
# Installs the build under a temporary prefix and checks what a desktop finds there: the program,
# its resources, the desktop entry, the icons and the AppStream metadata; then plays a short
# script with the installed program from another working folder, without POMWICK_RES.
# usage: install_tree.sh BUILD_DIR APP_ID SCRIPT
set -euo pipefail
build=$1 id=$2 script=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/usr
fail() { echo "install.tree: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
[ -x "$prefix/games/pomwick" ] || fail "no games/pomwick"
[ -f "$prefix/share/man/man6/pomwick.6.gz" ] || fail "no manual page"
[ -f "$prefix/share/doc/pomwick/copyright" ] || fail "no copyright file"
[ -f "$prefix/share/doc/pomwick/changelog.gz" ] || fail "no changelog"
[ -d "$prefix/share/pomwick/Layouts" ] || fail "no resources in share/pomwick"
desktop=$prefix/share/applications/$id.desktop
[ -f "$desktop" ] || fail "no desktop entry $id.desktop"
grep -qx 'Categories=Game;KidsGame;' "$desktop" || fail "desktop entry categories"
grep -qx "Icon=$id" "$desktop" || fail "desktop entry icon name"
exec_cmd=$(sed -n 's/^Exec=//p' "$desktop")
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$desktop" || fail "desktop entry not valid"; fi
for s in 16 24 32 48 64 128 256 512; do
  png=$prefix/share/icons/hicolor/${s}x${s}/apps/$id.png
  [ -f "$png" ] || fail "no ${s}x${s} icon"
  size=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$png")
  [ "$size" = "${s}x${s}" ] || fail "icon ${s}x${s} is $size"
done
[ -f "$prefix/share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon"
meta=$prefix/share/metainfo/$id.metainfo.xml
[ -f "$meta" ] || fail "no AppStream metadata"
if command -v appstreamcli >/dev/null; then appstreamcli validate --no-net --pedantic "$meta" || fail "AppStream metadata not valid"; fi

"$prefix/games/pomwick" --version | grep -q '^pomwick [0-9]' || fail "--version"
"$prefix/games/pomwick" --help | grep -q -- '--data-dir' || fail "--help"
# The menu entry's command, from another working folder, finds its resources beside itself.
cd "$tmp"
PATH=$prefix/games:$PATH $exec_cmd --headless --data-dir "$tmp/data" --fresh --script "$script" || fail "the installed game did not play the script"
echo "install.tree: ok"
