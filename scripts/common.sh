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
