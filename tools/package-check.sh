#!/bin/bash
# SPDX-License-Identifier: MIT
# Builds the Debian package and checks it as Debian would (lintian clean of errors and warnings,
# the desktop entry and AppStream metadata valid, the manual page without warnings), installs it,
# starts the game the way the application menu does (the desktop entry's Exec line) in a virtual
# display, goes full screen with F11, starts it again to see that remembered, then removes the
# package and checks that its files are gone.
# Needs root (dpkg -i), lintian, desktop-file-utils, appstream, man-db, xvfb-run, openbox, wmctrl
# and xdotool. usage: tools/package-check.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
fail() { echo "package-check: $*" >&2; exit 1; }
step() { echo "== $*"; }

step "package"
cmake --build "$build" -j8 >/dev/null
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build"/pomwick_*.deb | head -1)
dpkg-deb -f "$deb" Package Version Depends
step "lintian"
# Errors and warnings fail; the informational tags are printed for a reader.
lintian --info --display-info --fail-on error,warning "$deb" || fail "lintian found errors or warnings"
step "install $deb"
dpkg -i "$deb" >/dev/null || { apt-get install -f -y >/dev/null; dpkg -i "$deb" >/dev/null; }
desktop=$(dpkg -L pomwick | grep '/usr/share/applications/.*\.desktop$')
[ -n "$desktop" ] || fail "no desktop entry installed"
exec_cmd=$(sed -n 's/^Exec=//p' "$desktop")
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "/usr/share/icons/hicolor/256x256/apps/$icon.png" ] || fail "no menu icon $icon"
grep -qx 'Categories=Game;KidsGame;' "$desktop" || fail "not in the games menu"
step "desktop entry, AppStream metadata, manual page"
desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
meta=$(dpkg -L pomwick | grep '/usr/share/metainfo/.*\.metainfo\.xml$')
appstreamcli validate --no-net --pedantic "$meta" || fail "the AppStream metadata is not valid"
for lang in ja ko zh_CN zh_TW fr de es pt ru th vi; do
  grep -q "^Comment\[$lang\]=" "$desktop" || fail "the desktop entry has no $lang comment"
  grep -q "<summary xml:lang=\"$lang\">" "$meta" || fail "the metainfo has no $lang summary"
done
[ -x /usr/games/pomwick ] || fail "the program is not in /usr/games"
man_warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l /usr/share/man/man6/pomwick.6.gz 2>&1 >/dev/null)
[ -z "$man_warnings" ] || fail "the manual page has warnings: $man_warnings"
manual=$(zcat /usr/share/man/man6/pomwick.6.gz | sed 's/\\-/-/g')
for opt in --size --lang --data-dir --headless --script --fresh --screen --avatar-slot --version --help \
           prefs content nrbf 'gif encode'; do
  grep -q -- "$opt" <<< "$manual" || fail "the manual page lacks $opt"
done

# A user's session has /usr/games on its PATH (Debian's profile and its user manager set it);
# root's shell, which runs this, does not.
export PATH=$PATH:/usr/games
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
data=$home/.local/share/pomwick

step "start without a display: refused, with a message and status 1"
set +e
(cd / && env -u DISPLAY -u WAYLAND_DISPLAY HOME=$home $exec_cmd) 2> "$home/nodisplay.log"
rc=$?
set -e
cat "$home/nodisplay.log"
[ $rc = 1 ] && grep -q 'no display' "$home/nodisplay.log" || fail "without a display the game did not refuse (status $rc)"
step "start headless: the demo plays to the scene editor"
(cd / && env -u DISPLAY -u WAYLAND_DISPLAY HOME=$home $exec_cmd --headless 2>&1 | grep -v '^ALSA' | tail -1) | tee "$home/headless.log"
grep -q 'headless run' "$home/headless.log" || fail "the installed game did not run headless"
rm -rf "$data"
cat > "$home/run.sh" <<RUN
#!/bin/bash
# Inside the virtual display, with a window manager: start from the menu entry, F11, the window
# manager's own full-screen toggle, quit; start again.
cd /
openbox >/dev/null 2>&1 & sleep 1
width() { xwininfo -id "\$1" | sed -n 's/ *Width: //p'; }
remembered() { cat $data/window.json; }
HOME=$home $exec_cmd 2>/dev/null & pid=\$!
for i in \$(seq 50); do win=\$(xdotool search --name '^Pomwick\$' 2>/dev/null | head -1); [ -n "\$win" ] && break; sleep 0.2; done
[ -n "\$win" ] || { echo "no window appeared"; kill \$pid; exit 1; }
sleep 2
echo "windowed width \$(width \$win)"
echo "title \$(xprop -id \$win _NET_WM_NAME | cut -d= -f2 | tr -d ' ') icon \$(xprop -id \$win _NET_WM_ICON | head -c 40 | grep -c CARDINAL)"
xdotool windowactivate --sync "\$win" key F11; sleep 1
echo "F11 width \$(width \$win) remembered \$(remembered)"
wmctrl -r Pomwick -b toggle,fullscreen; sleep 1
echo "wm-toggle width \$(width \$win) remembered \$(remembered)"
wmctrl -r Pomwick -b toggle,fullscreen; sleep 1
echo "wm-toggle-again width \$(width \$win) remembered \$(remembered)"
kill -TERM \$pid; wait \$pid || true
HOME=$home $exec_cmd 2>/dev/null & pid=\$!
sleep 3
win=\$(xdotool search --name '^Pomwick\$' | head -1)
echo "second-start width \$(width \$win) remembered \$(remembered)"
kill -TERM \$pid; wait \$pid || true
RUN
chmod +x "$home/run.sh"
step "start from the menu entry ($exec_cmd) under Xvfb"
xvfb-run -a -s "-screen 0 1280x1024x24" "$home/run.sh" | tee "$home/log"
grep -q '^title "Pomwick" icon 1' "$home/log" || fail "the window has no title or icon"
grep -q '^F11 width 1280 .*"fullscreen":true' "$home/log" || fail "F11 did not go full screen (or it was not remembered)"
grep -q '^wm-toggle width [0-9]* .*"fullscreen":false' "$home/log" || fail "the window manager's toggle was not followed"
grep -q '^second-start width 1280 .*"fullscreen":true' "$home/log" || fail "the second start was not full screen"

step "remove"
files=$(dpkg -L pomwick | grep -v '^/usr$\|^/usr/share$\|^/usr/bin$\|^/usr/games$\|^/\.$')
dpkg -r pomwick >/dev/null
left=0
for f in $files; do
  if [ -f "$f" ]; then echo "left behind: $f"; left=1; fi
done
[ $left = 0 ] || fail "files were left behind"
[ ! -e /usr/share/pomwick ] || fail "/usr/share/pomwick was left behind"
echo "package-check: ok"
