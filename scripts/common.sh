# Shared settings for the project's scripts. Source it; do not run it.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BEMO_BUILD:-$ROOT/build}"
DEPS_PREFIX="$BUILD/deps/prefix"
WINE_ENV_PREFIX="$BUILD/wineprefix"
WINE_HOME="$BUILD/winehome"

# Environment in which every Wine process of ours runs.
bemo_wine_env() {
    export WINEPREFIX="$WINE_ENV_PREFIX"
    export WINEDEBUG="${WINEDEBUG:--all}"
    export WINEDLLOVERRIDES="mscoree,mshtml="
    export WINEARCH=win64
    export LANG=zh_CN.UTF-8
    export LC_ALL=zh_CN.UTF-8
}

log() { printf '\033[1m==> %s\033[0m\n' "$*" >&2; }

# Starts a private Xvfb and sets DISPLAY. The screen is 1280 x 800 (the size
# of the Wine desktop), or the size given (scripts/screenshots takes
# pictures of a 1920 x 1080 desktop). The X server picks a free display
# itself and tells its number once it is ready, so runs that start servers
# at the same moment never meet on one display. The caller stops it with
# bemo_stop_xvfb.
BEMO_XVFB_PID=""
bemo_start_xvfb() {
    local size="${1:-1280x800}" told n i
    told="$(mktemp)"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$told" >/dev/null 2>&1 &
    BEMO_XVFB_PID=$!
    for i in $(seq 1 200); do
        [ -s "$told" ] && break
        kill -0 "$BEMO_XVFB_PID" 2>/dev/null || break
        sleep 0.05
    done
    n="$(tr -dc '0-9' <"$told")"
    rm -f "$told"
    if [ -z "$n" ]; then
        echo "Xvfb did not start" >&2
        return 1
    fi
    export DISPLAY=":$n"
}
bemo_stop_xvfb() {
    if [ -n "$BEMO_XVFB_PID" ]; then
        kill "$BEMO_XVFB_PID" 2>/dev/null || true
        wait "$BEMO_XVFB_PID" 2>/dev/null || true
        BEMO_XVFB_PID=""
    fi
}

# Wine sessions of a test run. Tests that run the program in one session
# share its named objects (the guards, the result slot), its desktop, its
# notification area and its keyboard; tests in different sessions share
# nothing. Session 1 runs on the build's Wine prefix, every further one on a
# fresh copy of it; each has an X server of the Wine desktop's size (the
# tray's tests click its icon where that desktop shows it) and a wineserver
# of its own. A
# session's environment is in $BUILD/sessions/<n>/env, which
# scripts/wine-exec reads for a test that names its session in
# BEMO_WINE_SESSION. Call with the Wine environment set (bemo_wine_env);
# bemo_stop_sessions ends them all.
BEMO_SESSION_XVFB_PIDS=()
BEMO_SESSION_PREFIXES=()
bemo_start_session() {
    local n="$1" dir="$BUILD/sessions/$1" prefix="$WINE_ENV_PREFIX"
    mkdir -p "$dir"
    rm -f "$dir/env"
    if [ "$n" != 1 ]; then
        prefix="$dir/wineprefix"
        rm -rf "$prefix"
        cp -a --reflink=auto "$WINE_ENV_PREFIX" "$prefix"
    fi
    local saved_pid="$BEMO_XVFB_PID"
    BEMO_XVFB_PID=""
    unset DISPLAY
    bemo_start_xvfb
    BEMO_SESSION_XVFB_PIDS+=("$BEMO_XVFB_PID")
    BEMO_XVFB_PID="$saved_pid"
    BEMO_SESSION_PREFIXES+=("$prefix")
    # The wineserver for the whole run, with the virtual desktop up.
    WINEPREFIX="$prefix" wineserver -p
    WINEPREFIX="$prefix" wine cmd /c exit >/dev/null 2>&1 || true
    printf 'export WINEPREFIX=%q\nexport DISPLAY=%q\n' "$prefix" "$DISPLAY" >"$dir/env"
}
bemo_stop_sessions() {
    local p
    for p in "${BEMO_SESSION_PREFIXES[@]}"; do
        WINEPREFIX="$p" wineserver -k >/dev/null 2>&1 || true
    done
    for p in "${BEMO_SESSION_XVFB_PIDS[@]}"; do
        kill "$p" 2>/dev/null || true
        wait "$p" 2>/dev/null || true
    done
    rm -f "$BUILD"/sessions/*/env
    BEMO_SESSION_XVFB_PIDS=()
    BEMO_SESSION_PREFIXES=()
}
