#!/usr/bin/env bash
# The release package as a new user gets it: scripts/package builds the zip
# (and the MSI, which msi_test.sh tries), which is unpacked into a temporary
# folder and started in a fresh Wine prefix (made by scripts/wine-prefix in
# a build tree of its own, so with the project's settings) on an X server
# of its own. The tray service must start and keep running, show its icon
# in the notification area, and write the settings file with the factory
# password beside the executable.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

WORK="$(mktemp -d /tmp/bemo-package-test.XXXXXX)"
FRESH="$WORK/fresh" # build tree of the fresh prefix
XVFB_PID=""
fail() {
    echo "FAILED: $*" >&2
    exit 1
}
cleanup() {
    if [ -d "$FRESH/wineprefix" ]; then
        WINEPREFIX="$FRESH/wineprefix" wineserver -k >/dev/null 2>&1 || true
    fi
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    [ -n "$XVFB_PID" ] && wait "$XVFB_PID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

echo "== scripts/package"
BEMO_DIST="$WORK/dist" "$ROOT/scripts/package" >"$WORK/package.log" 2>&1 || {
    cat "$WORK/package.log"
    fail "scripts/package"
}
ZIP="$(grep '\.zip$' "$WORK/package.log" | tail -n 1)"
case "$(basename "$ZIP")" in
bemo-*-win64.zip) ;;
*) fail "unexpected package name: $ZIP" ;;
esac
[ -f "$ZIP" ] || fail "no zip at $ZIP"
NAME="$(basename "$ZIP" .zip)"

echo "== unpacking $NAME.zip"
mkdir -p "$WORK/unpacked"
unzip -q "$ZIP" -d "$WORK/unpacked"
APP="$WORK/unpacked/$NAME"
[ "$(cd "$APP" && find . -type f | LC_ALL=C sort | tr '\n' ' ')" = \
    "./README.txt ./bemo.exe ./licenses/giflib.txt ./licenses/libjpeg-turbo.txt " ] ||
    fail "the package holds: $(cd "$WORK/unpacked" && find . -type f | tr '\n' ' ')"
grep -q '出厂密码: bemo' "$APP/README.txt" || fail "README.txt does not name the factory password"
grep -q 'English' "$APP/README.txt" || fail "README.txt has no English part"

# An X server of our own, so the fresh prefix's desktop meets no other.
source "$ROOT/scripts/common.sh"
bemo_start_xvfb || fail "no X server"
XVFB_PID="$BEMO_XVFB_PID"

echo "== creating a fresh Wine prefix"
start=$(date +%s)
BEMO_BUILD="$FRESH" "$ROOT/scripts/wine-prefix" >"$WORK/prefix.log" 2>&1 || {
    cat "$WORK/prefix.log"
    fail "scripts/wine-prefix"
}
echo "   $(($(date +%s) - start)) s"
export BEMO_BUILD="$FRESH"
source "$ROOT/scripts/common.sh"
bemo_wine_env
export HOME="$WINE_HOME"
[ "$WINEPREFIX" = "$FRESH/wineprefix" ] || fail "wrong prefix $WINEPREFIX"
wineserver -p
wine cmd /c exit >/dev/null 2>&1 || true
sleep 2 # the desktop and its taskbar are up

# The notification area before the tray starts, where the tests that click
# the icon know it (kTrayIconArea of tests/support/desktop.h).
read -r ICON_X ICON_Y < <(sed -n 's/.*kTrayIconPoint{\([0-9]*\), *\([0-9]*\)}.*/\1 \2/p' "$ROOT/tests/support/desktop.h")
[ -n "${ICON_Y:-}" ] || fail "no kTrayIconPoint in tests/support/desktop.h"
ICON_AREA="24x18+$((ICON_X - 14))+$((ICON_Y - 9))"
import -window root -crop "$ICON_AREA" +repage "$WORK/before.png"

echo "== starting $NAME/bemo.exe"
(cd "$APP" && exec wine "$APP/bemo.exe" >"$WORK/bemo.log" 2>&1) &
disown

tray_pid() {
    local p
    for p in /proc/[0-9]*; do
        if { tr '\0' ' ' <"$p/cmdline"; } 2>/dev/null | grep -q "bemo-package-test.*bemo\.exe"; then
            basename "$p"
            return 0
        fi
    done
    return 1
}

ok=0
for _ in $(seq 1 300); do
    if [ -f "$APP/bemo.ini" ] && grep -q '^edpwd=OT00MVo=' "$APP/bemo.ini"; then
        ok=1
        break
    fi
    sleep 0.1
done
[ $ok = 1 ] || fail "no bemo.ini with the factory password beside bemo.exe (bemo.log: $(cat "$WORK/bemo.log"))"
echo "   bemo.ini written with the factory password"

sleep 3
PID="$(tray_pid || true)"
[ -n "$PID" ] || fail "the tray service is not running 3 s after its start (bemo.log: $(cat "$WORK/bemo.log"))"
echo "   tray service running (pid $PID)"

import -window root -crop "$ICON_AREA" +repage "$WORK/after.png"
changed="$(compare -metric AE "$WORK/before.png" "$WORK/after.png" null: 2>&1 || true)"
[ "${changed%% *}" -gt 20 ] 2>/dev/null || fail "no icon appeared in the notification area ($changed pixels changed)"
echo "   icon in the notification area ($changed pixels changed)"

# Ending it: the fresh prefix's wineserver, with every process in it.
wineserver -k
for _ in $(seq 1 50); do
    tray_pid >/dev/null || break
    sleep 0.1
done
tray_pid >/dev/null && fail "the tray service did not end"
echo "package test passed"
