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

# Starts a private Xvfb unless one of ours already runs; sets DISPLAY. The
# screen is 1280 x 800 (the size of the Wine desktop), or the size given
# (scripts/screenshots takes pictures of a 1920 x 1080 desktop). The caller
# stops it with bemo_stop_xvfb.
BEMO_XVFB_PID=""
bemo_start_xvfb() {
    local n size="${1:-1280x800}"
    for n in $(seq 91 120); do
        if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
            Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
            BEMO_XVFB_PID=$!
            local i
            for i in $(seq 1 100); do
                [ -e "/tmp/.X11-unix/X$n" ] && break
                sleep 0.05
            done
            export DISPLAY=":$n"
            return 0
        fi
    done
    echo "no free X display" >&2
    return 1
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
