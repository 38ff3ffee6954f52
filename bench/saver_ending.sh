#!/usr/bin/env bash
# How soon the screensaver ends when its host ends it, measured from outside
# as a host sees it, under a virtual X server of its own:
# - the answer to SIGTERM: the saver started with "--root" under a host's
#   window variable and sent SIGTERM at moments of its life (during the
#   engine's start, the loading, the first frames, and with the aquarium
#   running), from the signal to the process's exit (goal: under 0.5 s);
# - the host's ending: the X11 screensaver host runs the saver from its
#   programs line, "-activate" starts it, and "-deactivate" ends it; from the
#   deactivation to the saver's process gone (goal: under 1 s). Skipped when
#   the host is not installed. The host refuses to run display programs as
#   root: run as root, it runs as the user "saltmerehost" (made for the run
#   when missing and removed again).
#
#   bench/saver_ending.sh [rounds (3)]
#
# Each figure is the wall time from the host's request to the end, so a busy
# machine stretches it: run it on a quiet one. The saver runs with a home,
# data and settings folder of its own, no sound device and Mesa's software
# rasteriser.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
dist="${SALTMERE_DIST:-$root/build/dist}"
rounds="${1:-3}"
[ -x "$dist/saltmere_saver" ] || { echo "no screensaver program in $dist (build first)" >&2; exit 2; }

work="$(mktemp -d)"
chmod 755 "$work"
xvfb_pid=""
host_user=""
made_user=""
cleanup() {
    if [ -n "$host_user" ]; then
        as_host xscreensaver-command -exit >/dev/null 2>&1 || true
        pkill -u "$host_user" -x xscreensaver 2>/dev/null || true
        pkill -u "$host_user" -f "$work/stage/saltmere_saver" 2>/dev/null || true
    fi
    [ -n "$made_user" ] && userdel "$made_user" >/dev/null 2>&1 || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A display of its own, numbered by the server, open to every local user.
. "$root/bench/own_display.sh"
start_own_display "$work" -ac
export SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1

. "$root/bench/process_end.sh"
summary() {
    sort -n | awk -v goal="$2" -v what="$1" '{ v[NR] = $1; sum += $1 }
        END { if (NR == 0) { print what ": no figure"; exit }
              printf "%s: median %d ms, worst %d ms over %d ends (goal under %d ms: %s)\n", what,
                     v[int((NR + 1) / 2)], v[NR], NR, goal, v[NR] < goal ? "met" : "missed" }'
}

# --- The answer to SIGTERM.
user_home="$work/home"
settings="$user_home/data/Brindlecraft/Saltmere"
mkdir -p "$settings" "$user_home/config"
printf 'r_graphics_auto_detected 1\r\n' >"$settings/Saltmere.ini"
log="$settings/Saltmere Screensaver.html"
# The host's window: the saver draws into whatever window the variable names;
# the root window stands in for the host's.
host_window="$(xwininfo -root 2>/dev/null | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')"
: >"$work/sigterm.txt"
echo "SIGTERM answer, $rounds round(s) of each moment (ms from the signal to the exit):"
for round in $(seq "$rounds"); do
    for moment in 0.2 0.5 0.8 1.5 3 started; do
        rm -f "$log"
        HOME="$user_home" XDG_DATA_HOME="$user_home/data" XDG_CONFIG_HOME="$user_home/config" \
            XSCREENSAVER_WINDOW="$host_window" "$dist/saltmere_saver" --root >/dev/null 2>&1 &
        pid=$!
        if [ "$moment" = started ]; then
            for _ in $(seq 600); do
                grep -q 'The screensaver has started' "$log" 2>/dev/null && break
                sleep 0.05
            done
            sleep 1
        else
            sleep "$moment"
        fi
        kill -TERM "$pid"
        ms="$(time_end "$pid")"
        ended "$pid" || kill -KILL "$pid"
        status=0
        wait "$pid" || status=$?
        echo "  round $round, $moment: $ms ms, status $status"
        echo "$ms" >>"$work/sigterm.txt"
    done
done
summary "SIGTERM answer" 500 <"$work/sigterm.txt"

# --- The host's ending.
if ! command -v xscreensaver >/dev/null || ! command -v xscreensaver-command >/dev/null; then
    echo "host's ending: skipped (the X11 screensaver host is not installed)"
    exit 0
fi
host_home="$work/hosthome"
mkdir -p "$host_home/.local/share/Brindlecraft/Saltmere"
printf 'r_graphics_auto_detected 1\r\n' >"$host_home/.local/share/Brindlecraft/Saltmere/Saltmere.ini"
# The saver and its data where the host's user may read them.
cp -al "$dist/." "$work/stage/" 2>/dev/null || cp -a "$dist/." "$work/stage/"
printf '%s\n' 'fade:		False' 'unfade:		False' 'lock:		False' 'splash:		False' \
    'timeout:	1:00:00' 'mode:		one' 'selected:	0' 'programs:		\' \
    "				\"Saltmere\"  $work/stage/saltmere_saver -root	\\n\\" '' >"$host_home/.xscreensaver"
host_user="$(id -un)"
run_as=()
if [ "$(id -u)" = 0 ]; then
    host_user=saltmerehost
    if ! id "$host_user" >/dev/null 2>&1; then
        useradd -M -d "$host_home" -s /bin/sh "$host_user"
        made_user="$host_user"
    fi
    chown -R "$host_user" "$host_home"
    run_as=(runuser -u "$host_user" --)
fi
as_host() { "${run_as[@]}" env HOME="$host_home" DISPLAY="$DISPLAY" SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 "$@"; }
# A host of its own for each round: started, asked until it answers, and
# told to leave after the round.
start_host() {
    as_host xscreensaver -no-splash >>"$work/host.log" 2>&1 &
    host_pid=$!
    for _ in $(seq 300); do
        as_host xscreensaver-command -time >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "the screensaver host did not start" >&2
    cat "$work/host.log" >&2
    exit 1
}
stop_host() {
    as_host xscreensaver-command -exit >/dev/null 2>&1 || true
    wait "$host_pid" 2>/dev/null || true
}
host_log="$host_home/.local/share/Brindlecraft/Saltmere/Saltmere Screensaver.html"
saver_pid() { pgrep -u "$host_user" -f "$work/stage/saltmere_saver" | head -n1 || true; }
: >"$work/host.txt"
echo "host's ending, $rounds round(s) (ms from -deactivate to the saver gone):"
for round in $(seq "$rounds"); do
    rm -f "$host_log"
    start_host
    as_host xscreensaver-command -activate >/dev/null
    pid=""
    for _ in $(seq 600); do
        pid="$(saver_pid)"
        [ -n "$pid" ] && grep -q 'The screensaver has started' "$host_log" 2>/dev/null && break
        sleep 0.05
    done
    [ -n "$pid" ] || { echo "  round $round: the host did not start the saver" >&2; cat "$work/host.log" >&2; exit 1; }
    sleep 2
    t0="$(now_ms)"
    as_host xscreensaver-command -deactivate >/dev/null
    while [ -n "$(saver_pid)" ] && [ $(($(now_ms) - t0)) -lt 30000 ]; do :; done
    ms=$(($(now_ms) - t0))
    [ -z "$(saver_pid)" ] || ps -o pid,ppid,stat,args -u "$host_user" >&2
    echo "  round $round: $ms ms"
    echo "$ms" >>"$work/host.txt"
    stop_host
done
summary "host's ending" 1000 <"$work/host.txt"
