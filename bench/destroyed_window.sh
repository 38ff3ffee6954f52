#!/usr/bin/env bash
# How the game and the screensaver end when another program destroys their
# window (as "xdotool windowclose" does), tried as a user would, under a
# virtual X server of its own with openbox:
#
#   menu    the game, windowed, its window destroyed some seconds after its
#           welcome window came (the delays DELAYS, in seconds);
#   start   the game, windowed, its window destroyed some seconds after it
#           came, while its first device is made and it loads (DELAYS, such
#           as "0 0.02 0.05 0.1 0.3 1");
#   saver   "saltmere_saver /s" full screen, destroyed some seconds after its
#           window came (DELAYS).
#
#   bench/destroyed_window.sh [tries of each (3)] [busy loops (0)]
#
# The window destroyed during a change of mode is in the tests
# GameWindowManagerTest.AWindowDestroyedWhileTheModeChangesEndsTheGameAsAClose
# (held at the device's reset) and ...AsTheDeviceIsMadeAnew... (moments
# after the new device's making began). SCENARIOS="menu start saver"
# chooses among them (menu and saver by default); SALTMERE_DIST names
# another build's programs (build/dist by default). With busy loops the programs run
# at the niceness GAME_NICE (10 by default), below the loops, which gives
# them a few frames a second. Each try prints the exit status (a signal as
# "sig N"), the milliseconds from the destroy to the exit, the peak resident
# memory (MB, sampled from /proc while the program runs), the X error lines
# of its output and whether the settings were saved. The X server, openbox,
# the busy loops and the programs are started by the script and ended by it,
# by their ids.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
dist="${SALTMERE_DIST:-$root/build/dist}"
tries="${1:-3}"
loops="${2:-0}"
niceness="${GAME_NICE:-10}"
[ "$loops" -gt 0 ] || niceness=0
[ -x "$dist/saltmere" ] || { echo "no game program in $dist (build first)" >&2; exit 2; }
command -v openbox >/dev/null || { echo "openbox is needed (scripts/setup installs it)" >&2; exit 2; }

work="$(mktemp -d)"
xvfb_pid=""
openbox_pid=""
program_pid=""
busy=()
cleanup() {
    [ -n "$program_pid" ] && kill -KILL "$program_pid" 2>/dev/null || true
    for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done
    [ -n "$openbox_pid" ] && kill "$openbox_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

. "$root/bench/own_display.sh"
start_own_display "$work"
export SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
openbox >"$work/openbox.txt" 2>&1 &
openbox_pid=$!
sleep 1
for _ in $(seq "$loops"); do
    (while :; do :; done) &
    busy+=($!)
done

. "$root/bench/process_end.sh"
# A window of the X server by the start of its title; empty while there is none.
find_window() {
    xwininfo -root -tree 2>/dev/null | sed -n "s/^ *\(0x[0-9a-f]*\) \"$1[^\"]*\".*/\1/p" | head -n1
}
# Destroys a window from a client of its own.
destroy_window() {
    python3 - "$1" <<'EOF'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
d = x.XOpenDisplay(None)
x.XDestroyWindow(d, int(sys.argv[1], 16))
x.XSync(d, 0)
x.XCloseDisplay(d)
EOF
}
peak=0
# Samples the process's peak resident memory (kB) into $peak.
sample_peak() {
    local line
    while read -r line; do
        case "$line" in VmHWM:*)
            line="${line#VmHWM:}"
            line="${line% kB}"
            line="${line// /}"
            [ "$line" -gt "$peak" ] && peak="$line"
            ;;
        esac
    done <"/proc/$1/status" 2>/dev/null || true
}
# Milliseconds until the process has exited (at most the limit), sampling
# its peak memory on the way.
time_end_sampled() {
    local t0 now
    t0="$(now_ms)"
    now="$t0"
    while ! ended "$1" && [ $((now - t0)) -lt "$2" ]; do
        sample_peak "$1"
        now="$(now_ms)"
    done
    echo $(($(now_ms) - t0))
}

home="$work/home"
settings="$home/data/Brindlecraft/Saltmere"
prepare_home() {
    rm -rf "$home"
    mkdir -p "$settings/usersdata/profiles" "$home/config"
    printf 'v_fullscreen 0\r\nv_mode 800x600x32\r\nr_graphics_auto_detected 1\r\n' >"$settings/Saltmere.ini"
}

# One try: starts the program ($1: game or saver), destroys its window at the
# moment, prints the figures.
try_once() {
    local what="$1" moment="$2" title program args=()
    prepare_home
    if [ "$what" = saver ]; then
        program="$dist/saltmere_saver"
        args=(/s)
    else
        program="$dist/saltmere"
    fi
    title=Saltmere
    HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
        nice -n "$niceness" "$program" "${args[@]}" >"$work/output.txt" 2>&1 &
    program_pid=$!
    peak=0
    local window="" t0
    t0="$(now_ms)"
    while [ -z "$window" ] && ! ended "$program_pid" && [ $(($(now_ms) - t0)) -lt 60000 ]; do
        window="$(find_window "$title")"
        [ -n "$window" ] || sleep 0.05
    done
    case "$what" in
    menu)
        while ! grep -q "Level Manager: Found" "$settings/Saltmere.html" 2>/dev/null && ! ended "$program_pid"; do
            sleep 0.05
        done
        sleep "$moment"
        ;;
    start | saver)
        sleep "$moment"
        ;;
    esac
    sample_peak "$program_pid"
    local before="$peak"
    [ -n "$window" ] && destroy_window "$window" 2>/dev/null || true
    local ms
    ms="$(time_end_sampled "$program_pid" 60000)"
    ended "$program_pid" || kill -KILL "$program_pid"
    local status=0
    wait "$program_pid" || status=$?
    program_pid=""
    [ "$status" -gt 128 ] && status="sig $((status - 128))"
    local saved=no errors
    grep -q g_music_volume "$settings/Saltmere.ini" 2>/dev/null && saved=yes
    errors="$(grep -c "X error" "$work/output.txt" || true)"
    printf '  %s at %s: status %s, %d ms, peak %d MB (%d MB before), X error lines %d, saved %s\n' \
        "$what" "$moment" "$status" "$ms" $((peak / 1024)) $((before / 1024)) "$errors" "$saved"
}

echo "destroyed window, $tries tries, $loops busy loops (niceness $niceness), programs from $dist:"
for scenario in ${SCENARIOS:-menu saver}; do
    for _ in $(seq "$tries"); do
        for moment in ${DELAYS:-1 3}; do
            try_once "$scenario" "$moment"
        done
    done
done
