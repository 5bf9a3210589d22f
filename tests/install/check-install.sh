#!/usr/bin/env bash
# Usage: check-install.sh BUILD_DIR   (needs a display: run under xvfb-run)
set -euo pipefail
build="$1"
work="$(mktemp -d)"
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*"; exit 1; }

# 1. Install into a staging root.
DESTDIR="$work/stage" cmake --install "$build" --prefix /usr >/dev/null
stage="$work/stage/usr"
for f in bin/brindlet bin/brindlet-syncd share/brindlet/art/note.png share/brindlet/art/splash.png \
         share/brindlet/help/wizard.html share/brindlet/language/pl/brindlet.mo \
         share/applications/brindlet.desktop share/mime/packages/brindlet-notepad.xml \
         share/metainfo/example.brindlet.Brindlet.metainfo.xml \
         share/icons/hicolor/64x64/apps/brindlet.png share/doc/brindlet/README.syncd.md \
         lib/systemd/system/brindlet-syncd.service lib/sysusers.d/brindlet-syncd.conf \
         lib/tmpfiles.d/brindlet-syncd.conf; do
  [ -e "$stage/$f" ] || fail "missing $f after install"
done
unit="$stage/lib/systemd/system/brindlet-syncd.service"
grep -q '^ExecStart=/usr/bin/brindlet-syncd --db /var/lib/brindlet-syncd/server.db ' "$unit" \
  || fail "the service does not run the installed server on /var/lib/brindlet-syncd"
grep -q '^User=brindlet-syncd$' "$unit" || fail "the service does not run as its own user"
desktop-file-validate "$stage/share/applications/brindlet.desktop" | grep -v '^.*hint:' || true
desktop-file-validate "$stage/share/applications/brindlet.desktop" | grep -q 'error' \
  && fail "desktop entry does not validate"
grep -qx 'Exec=brindlet %f' "$stage/share/applications/brindlet.desktop" || fail "desktop entry takes no file"
grep -qx 'MimeType=application/x-brindlet-notepad;' "$stage/share/applications/brindlet.desktop" \
  || fail "desktop entry names no notepad type"

# The notepad type: valid shared-mime-info XML, and a .dry file (an SQLite file)
# is recognised by name and by content once the database is built.
mime="$work/mime"
mkdir -p "$mime/packages"
cp "$stage/share/mime/packages/brindlet-notepad.xml" "$mime/packages/"
cp /usr/share/mime/packages/freedesktop.org.xml "$mime/packages/"
update-mime-database "$mime" 2>&1 | grep -i 'error\|invalid' && fail "MIME XML does not validate"
[ -f "$mime/mime.cache" ] || fail "no MIME database built"
grep -q 'application/x-brindlet-notepad' "$mime/globs2" || fail "no glob for notepads"
grep -q 'x-brindlet-notepad:\*\.dry' "$mime/globs2" || grep -q '\*\.dry' "$mime/globs2" || fail "*.dry not registered"
grep -q 'application/x-brindlet-notepad' "$mime/magic" || fail "no magic for notepads"
appstream-util validate-relax --nonet "$stage/share/metainfo/example.brindlet.Brindlet.metainfo.xml" >/dev/null \
  || fail "metainfo does not validate"

# 2. Build the .deb and unpack it into a throw-away root.
(cd "$build" && cpack -G DEB -B "$work/pkg" >/dev/null) || fail "cpack failed"
deb="$(ls "$work"/pkg/brindlet_*.deb | head -n 1)"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "package: $(basename "$deb")"
echo "depends: $depends"
for lib in libwxgtk3.2 libsqlite3 libsodium libgsoap; do
  echo "$depends" | grep -q "$lib" || fail "package does not depend on $lib"
done
dpkg-deb -x "$deb" "$work/root"
[ -x "$work/root/usr/bin/brindlet" ] || fail "no program in the package"

# 3. Start the packaged program with Polish chosen and private settings.
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME"
printf 'Splash=0\nFirstRun=0\nLanguage=0\nLoadRecentDb=0\n' > "$XDG_CONFIG_HOME/Brindlet.conf"
(cd / && NO_AT_BRIDGE=1 exec "$work/root/usr/bin/brindlet") &
pid=$!
win="$(timeout 30 xdotool search --sync --onlyvisible --name '^Brindlet$' | head -n 1)" || fail "no main window"
echo "main window: $win"

# The Alt+Down box's caption comes from the catalog: Polish proves it was found
# under ../share/brindlet/language.
xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
sleep 0.3
xdotool key --clearmodifiers alt+Down
box="$(timeout 15 xdotool search --sync --onlyvisible --name '^Komunikat$' | head -n 1)" \
  || fail "no Polish message box (catalog not loaded from the installed tree)"
echo "Polish box: $box"
echo "install check passed"
