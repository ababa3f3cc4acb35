#!/usr/bin/env bash
# The MSI package as an administrator uses it, in a copy of the project's
# Wine prefix on an X server of its own: scripts/package builds the package
# and one of the next version; a silent install puts the program, README,
# licence texts, Start-menu shortcuts (Chinese names), the machine's Run
# value and the uninstall entry in place, installed by a Western code page;
# the Run value's command line starts the tray; the next version replaces
# the first and keeps bemo.ini; an uninstall leaves nothing but bemo.ini;
# SETTINGS= installs a given settings file, and a settings file that cannot
# be copied fails the install.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$ROOT/scripts/common.sh" # BUILD: the build root the test runs for

WORK="$(mktemp -d /tmp/bemo-msi-test.XXXXXX)"
XVFB_PID=""
fail() {
    echo "FAILED: $*" >&2
    exit 1
}
cleanup() {
    [ -d "$WORK/wineprefix" ] && WINEPREFIX="$WORK/wineprefix" wineserver -k >/dev/null 2>&1 || true
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    [ -n "$XVFB_PID" ] && wait "$XVFB_PID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

echo "== scripts/package, and the next version's package"
VERSION="$(sed -n 's/^project(bemo VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt")"
NEXT="${VERSION%.*}.$((${VERSION##*.} + 1))"
BEMO_DIST="$WORK/dist" "$ROOT/scripts/package" >"$WORK/package.log" 2>&1 ||
    { cat "$WORK/package.log"; fail "scripts/package"; }
BEMO_VERSION="$NEXT" BEMO_DIST="$WORK/next" "$ROOT/scripts/package" >"$WORK/next.log" 2>&1 ||
    { cat "$WORK/next.log"; fail "scripts/package for $NEXT"; }
MSI="$WORK/dist/bemo-$VERSION-x64.msi"
MSI_NEXT="$WORK/next/bemo-$NEXT-x64.msi"
[ "$(tail -n 1 "$WORK/package.log")" = "$MSI" ] || fail "scripts/package did not name $MSI: $(tail -n 2 "$WORK/package.log")"
[ -f "$MSI" ] && [ -f "$MSI_NEXT" ] || fail "no MSI in $WORK/dist or $WORK/next"
# The program's file properties carry the project's version.
strings -e l "${BEMO_OUT:-$BUILD/cross}/bemo.exe" | grep -qx "$VERSION" || fail "bemo.exe does not carry the version $VERSION"

bemo_start_xvfb || fail "no X server"
XVFB_PID="$BEMO_XVFB_PID"
cp -a --reflink=auto "$WINE_ENV_PREFIX" "$WORK/wineprefix"
cp -a "$WINE_HOME" "$WORK/winehome"
bemo_wine_env
export WINEPREFIX="$WORK/wineprefix" HOME="$WORK/winehome"
wineserver -p
wine cmd /c exit >/dev/null 2>&1 || true

C="$WINEPREFIX/drive_c"
APP="$C/Program Files/bemo"
UNINSTALL='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
RUN='HKLM\Software\Microsoft\Windows\CurrentVersion\Run'
winpath() { wine winepath -w "$1" 2>/dev/null | tr -d '\r'; }
msiexec() { wine msiexec "$@" >/dev/null 2>&1; }
# A registry value's data, or nothing (reg prints in the ANSI code page).
reg_value() {
    wine reg query "$1" /v "$2" 2>/dev/null | iconv -f GBK -t UTF-8 | tr -d '\r' |
        sed -n "s/^ *$2 *REG_[A-Z_]* *//p" || true
}
# The product keys of the uninstall list whose DisplayName is the given one.
uninstall_entries() {
    local key
    wine reg query "$UNINSTALL" 2>/dev/null | tr -d '\r' | grep -a '^HKEY' | while read -r key; do
        if [ "$(reg_value "$key" DisplayName)" = "$1" ]; then echo "${key##*\\}"; fi
    done
}
shortcuts() { # the bemo shortcuts in any Start menu's Programs folder
    find "$C" -path '*/Start Menu/Programs/*' -name '青禾定时*.lnk' -printf '%f\n' | LC_ALL=C sort | tr '\n' ' '
}
# The files in the program's folder: the program's, or the user's data
# (the settings and the record the tray keeps beside them).
USER_DATA=(-name bemo.ini -o -name 'bemo.log*' -o -name bemo.alive)
program_files() { [ ! -d "$APP" ] || (cd "$APP" && find . -type f -not \( "${USER_DATA[@]}" \) | LC_ALL=C sort | tr '\n' ' '); }
user_files() { [ ! -d "$APP" ] || (cd "$APP" && find . -type f \( "${USER_DATA[@]}" \) | LC_ALL=C sort | tr '\n' ' '); }
PROGRAM_FILES="./README.txt ./bemo.exe ./licenses/giflib.txt ./licenses/libjpeg-turbo.txt "
# Nothing of the program left, and the user's data as it was.
expect_removed() {
    [ -z "$(program_files)" ] || fail "$2: program files left: $(program_files)"
    [ "$(user_files)" = "$1" ] || fail "$2: the user's files are '$(user_files)', not '$1'"
    [ -z "$(shortcuts)" ] || fail "$2: shortcuts left: $(shortcuts)"
    [ -z "$(reg_value "$RUN" zedororo)" ] || fail "$2: the Run value is left"
    [ -z "$(uninstall_entries 青禾定时)" ] || fail "$2: the uninstall entry is left"
}

echo "== silent install of $VERSION (Western ANSI code page)"
LANG=C.UTF-8 LC_ALL=C.UTF-8 msiexec /i "$(winpath "$MSI")" /qn || fail "msiexec /i exited with $?"
[ "$(program_files)" = "$PROGRAM_FILES" ] || fail "installed: $(program_files)"
cmp -s "$APP/bemo.exe" "${BEMO_OUT:-$BUILD/cross}/bemo.exe" || fail "the installed bemo.exe is not the built one"
head -n 1 "$APP/README.txt" | grep -q "青禾定时 (bemo) $VERSION" || fail "README.txt: $(head -n 1 "$APP/README.txt")"
grep -q 'Independent JPEG Group' "$APP/licenses/libjpeg-turbo.txt" || fail "no IJG licence text"
grep -q 'Eric S. Raymond' "$APP/licenses/giflib.txt" || fail "no giflib licence text"
[ "$(shortcuts)" = "青禾定时.lnk 青禾定时设置.lnk " ] || fail "shortcuts: '$(shortcuts)'"
settings_link="$(find "$C" -path '*/Start Menu/Programs/*' -name '青禾定时设置.lnk')"
strings -e l "$settings_link" | grep -qx alset || fail "青禾定时设置.lnk does not start the settings dialog"
run="$(reg_value "$RUN" zedororo)"
[ "$run" = '"C:\Program Files\bemo\bemo.exe"' ] || fail "the Run value is '$run'"
entries="$(uninstall_entries 青禾定时)"
[ "$(echo "$entries" | wc -w)" = 1 ] || fail "uninstall entries named 青禾定时: '$entries'"
first_code="$entries"
[ "$(reg_value "$UNINSTALL\\$first_code" Publisher)" = 青禾工作室 ] || fail "the uninstall entry's publisher"
[ -z "$(user_files)" ] || fail "installed without SETTINGS: $(user_files)"
echo "   files, shortcuts 青禾定时 and 青禾定时设置, Run value, uninstall entry $first_code"

echo "== the tray started from the Run value's command line"
read -r ICON_X ICON_Y < <(sed -n 's/.*kTrayIconPoint{\([0-9]*\), *\([0-9]*\)}.*/\1 \2/p' "$ROOT/tests/support/desktop.h")
[ -n "${ICON_Y:-}" ] || fail "no kTrayIconPoint in tests/support/desktop.h"
ICON_AREA="24x18+$((ICON_X - 14))+$((ICON_Y - 9))"
import -window root -crop "$ICON_AREA" +repage "$WORK/before.png"
exe="${run#\"}"
exe="${exe%\"}"
(cd "$WORK" && exec wine "$exe" >"$WORK/bemo.log" 2>&1) &
disown
ok=0
for _ in $(seq 1 100); do
    if grep -qs '^edpwd=' "$APP/bemo.ini"; then
        import -window root -crop "$ICON_AREA" +repage "$WORK/after.png"
        changed="$(compare -metric AE "$WORK/before.png" "$WORK/after.png" null: 2>&1 || true)"
        [ "${changed%% *}" -gt 20 ] 2>/dev/null && { ok=1; break; }
    fi
    sleep 0.1
done
[ $ok = 1 ] || fail "no tray icon and factory bemo.ini from the Run command line (bemo.log: $(cat "$WORK/bemo.log"))"
echo "   icon in the notification area, bemo.ini written"
wine taskkill /f /im bemo.exe >/dev/null 2>&1 || true
for _ in $(seq 1 50); do
    pgrep -f 'Program Files.bemo.bemo\.exe' >/dev/null || break
    sleep 0.1
done
pgrep -f 'Program Files.bemo.bemo\.exe' >/dev/null && fail "the tray did not end"
printf '[ALSET_1]\r\nmsg=上一版的计划\r\n' | iconv -f UTF-8 -t GBK >>"$APP/bemo.ini"
cp "$APP/bemo.ini" "$WORK/bemo.ini.before"
USER_FILES="$(user_files)"

echo "== upgrade to $NEXT"
msiexec /i "$(winpath "$MSI_NEXT")" /qn || fail "msiexec /i of $NEXT exited with $?"
entries="$(uninstall_entries 青禾定时)"
[ "$(echo "$entries" | wc -w)" = 1 ] && [ "$entries" != "$first_code" ] ||
    fail "after the upgrade the uninstall list holds '$entries' (before: $first_code)"
[ "$(reg_value "$UNINSTALL\\$entries" DisplayVersion)" = "$NEXT" ] || fail "the uninstall entry is not $NEXT's"
head -n 1 "$APP/README.txt" | grep -q "青禾定时 (bemo) $NEXT" || fail "README.txt is not $NEXT's"
[ "$(program_files)" = "$PROGRAM_FILES" ] || fail "after the upgrade: $(program_files)"
[ "$(user_files)" = "$USER_FILES" ] || fail "the user's files after the upgrade: $(user_files)"
cmp -s "$APP/bemo.ini" "$WORK/bemo.ini.before" || fail "the upgrade changed bemo.ini"
[ "$(shortcuts)" = "青禾定时.lnk 青禾定时设置.lnk " ] || fail "shortcuts after the upgrade: '$(shortcuts)'"
[ -n "$(reg_value "$RUN" zedororo)" ] || fail "no Run value after the upgrade"
echo "   one entry ($entries), bemo.ini kept"

echo "== silent uninstall"
msiexec /x "$(winpath "$MSI_NEXT")" /qn || fail "msiexec /x exited with $?"
expect_removed "$USER_FILES" "after the uninstall"
cmp -s "$APP/bemo.ini" "$WORK/bemo.ini.before" || fail "the uninstall changed bemo.ini"
echo "   nothing left but the user's $USER_FILES"

echo "== install with SETTINGS="
SHARE="$WORK/共享 设置"
mkdir -p "$SHARE"
printf '[OPT]\r\nedpwd=OT00MVo=\r\ntimerval=1\r\n[ALSET_1]\r\nmsg=全公司的计划\r\n' | iconv -f UTF-8 -t GBK >"$SHARE/bemo.ini"
msiexec /i "$(winpath "$MSI_NEXT")" /qn "SETTINGS=$(winpath "$SHARE/bemo.ini")" ||
    fail "msiexec /i with SETTINGS exited with $?"
cmp -s "$APP/bemo.ini" "$SHARE/bemo.ini" || fail "bemo.ini is not the SETTINGS file"
[ "$(program_files)" = "$PROGRAM_FILES" ] || fail "with SETTINGS: $(program_files)"
msiexec /x "$(winpath "$MSI_NEXT")" /qn || fail "msiexec /x exited with $?"
expect_removed "$USER_FILES" "after the uninstall"
cmp -s "$APP/bemo.ini" "$SHARE/bemo.ini" || fail "the uninstall changed the installed settings"
echo "   the file installed as bemo.ini, left by the uninstall"

echo "== SETTINGS naming no file"
rm -rf "$APP"
msiexec /i "$(winpath "$MSI_NEXT")" /qn "SETTINGS=$(winpath "$SHARE/none.ini")" && fail "the install succeeded"
expect_removed "" "after the failed install"
echo "   the install failed and left nothing"
echo "msi test passed"
