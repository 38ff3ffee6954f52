#!/usr/bin/env bash
# How soon the game ends when it is asked to, from its start on, measured
# from outside as a session sees it, under a virtual X server of its own,
# beside busy shell loops that keep the machine's processors taken:
# - SIGTERM at moments after the start (at once, 0.1 s, 0.2 s, 1.5 s, 4 s and
#   8 s: the engine's start, the logos, the loading screen and its loading),
#   from the signal to the process's exit;
# - its window closed (the window manager's close message) at the same
#   moments once the window is there.
# Each end must give the exit status 0 and the settings saved (the file holds
# the values the game writes, "g_music_volume" among them); the goal is an
# end within 2 s.
#
#   bench/game_ending.sh [rounds (3)] [busy loops (8)]
#
# The busy loops are started by the script and ended by it (by their ids).
# The game runs windowed, with a home, data and settings folder of its own,
# no sound device and Mesa's software rasteriser; it is not its first start
# (no graphics check).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
dist="${SALTMERE_DIST:-$root/build/dist}"
rounds="${1:-3}"
loops="${2:-8}"
[ -x "$dist/saltmere" ] || { echo "no game program in $dist (build first)" >&2; exit 2; }

work="$(mktemp -d)"
xvfb_pid=""
busy=()
cleanup() {
    for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

. "$root/bench/own_display.sh"
start_own_display "$work"
export SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1

for _ in $(seq "$loops"); do
    (while :; do :; done) &
    busy+=($!)
done

. "$root/bench/process_end.sh"
# The game's window, by its title; empty while there is none.
game_window() {
    xwininfo -root -tree 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) "Saltmere 1.00".*/\1/p' | head -n1
}
# Asks the window to close as a window manager's close button does.
close_window() {
    python3 - "$1" <<'EOF'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("l", ctypes.c_long * 5), ("pad", ctypes.c_char * 96)]
d = x.XOpenDisplay(None)
window = int(sys.argv[1], 16)
event = ClientMessage()
event.type = 33
event.window = window
event.message_type = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
event.format = 32
event.l[0] = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
x.XSendEvent(d, window, 0, 0, ctypes.byref(event))
x.XFlush(d)
x.XCloseDisplay(d)
EOF
}
summary() {
    sort -n | awk -v goal="$2" -v what="$1" '{ v[NR] = $1 }
        END { if (NR == 0) { print what ": no figure"; exit }
              printf "%s: median %d ms, worst %d ms over %d ends (goal under %d ms: %s)\n", what,
                     v[int((NR + 1) / 2)], v[NR], NR, goal, v[NR] < goal ? "met" : "missed" }'
}

home="$work/home"
settings="$home/data/Brindlecraft/Saltmere"
: >"$work/figures.txt"
bad=0
echo "game ending beside $loops busy loops, $rounds round(s) of each moment (ms from the request to the exit):"
for round in $(seq "$rounds"); do
    for how in sigterm close; do
        for moment in ${MOMENTS:-0.05 0.1 0.2 1.5 4 8}; do
            [ "$how" = close ] && [ "$moment" != 1.5 ] && [ "$moment" != 4 ] && [ "$moment" != 8 ] && continue
            rm -rf "$home"
            mkdir -p "$settings" "$home/config"
            printf 'v_fullscreen 0\r\nr_graphics_auto_detected 1\r\n' >"$settings/Saltmere.ini"
            HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
                "$dist/saltmere" >"$work/output.txt" 2>&1 &
            pid=$!
            [ "$moment" = 0 ] || sleep "$moment"
            if [ "$how" = close ]; then
                window=""
                for _ in $(seq 600); do
                    window="$(game_window)"
                    [ -n "$window" ] && break
                    sleep 0.05
                done
                close_window "$window"
            else
                kill -TERM "$pid"
            fi
            ms="$(time_end "$pid" 60000)"
            ended "$pid" || kill -KILL "$pid"
            status=0
            wait "$pid" || status=$?
            saved=no
            grep -q g_music_volume "$settings/Saltmere.ini" 2>/dev/null && saved=yes
            stage="$(grep -o 'The loading stops before "[a-z-]*"' "$settings/Saltmere.html" 2>/dev/null | head -n1 |
                sed 's/.*before //' || true)"
            echo "  round $round, $how at $moment s: $ms ms, status $status, settings saved: $saved${stage:+, loading stopped before $stage}"
            echo "$ms" >>"$work/figures.txt"
            { [ "$status" = 0 ] && [ "$saved" = yes ]; } || bad=$((bad + 1))
        done
    done
done
summary "request to end" 2000 <"$work/figures.txt"
echo "ends without status 0 and the settings saved: $bad"
