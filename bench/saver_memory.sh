#!/usr/bin/env bash
# Runs the screensaver full screen under a virtual X server of its own with
# the changing-tanks choice (a tank of its own at each start), samples its
# resident memory at a fixed interval and prints the series, then says
# whether the memory stayed flat. Not part of CI: a full run takes an hour.
#
#   bench/saver_memory.sh [minutes (60)] [seconds between samples (60)]
#
# The saver runs with a home, data and settings folder of its own (nothing of
# the user's is read or written), no sound device and Mesa's software
# rasteriser. Flat means that no sample after the first grows beyond the
# first by more than 5 % or 8 MB, whichever is larger.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
saver="${SALTMERE_SAVER:-$root/build/dist/saltmere_saver}"
minutes="${1:-60}"
interval="${2:-60}"
[ -x "$saver" ] || { echo "no screensaver program at $saver (build first)" >&2; exit 2; }

work="$(mktemp -d)"
xvfb_pid=""
saver_pid=""
cleanup() {
    [ -n "$saver_pid" ] && kill "$saver_pid" 2>/dev/null && wait "$saver_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A display of its own, numbered by the server.
. "$root/bench/own_display.sh"
start_own_display "$work"
export HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
export SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
settings="$XDG_DATA_HOME/Brindlecraft/Saltmere"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$settings"
# Changing tanks, and no input ends the run.
printf 'ss_aquarium_index 4\r\nss_exit_mode 5\r\n' >"$settings/Saltmere.ini"

"$saver" -root >"$work/saver.out" 2>&1 &
saver_pid=$!

rss_mb() {
    awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$saver_pid/status" 2>/dev/null
}

echo "saltmere_saver -root on display $DISPLAY, pid $saver_pid: $minutes minute(s), a sample every $interval s"
samples=()
total=$((minutes * 60 / interval))
for ((i = 1; i <= total; i++)); do
    sleep "$interval"
    if ! kill -0 "$saver_pid" 2>/dev/null; then
        echo "the screensaver ended after $(((i - 1) * interval)) s:" >&2
        cat "$work/saver.out" >&2
        saver_pid=""
        exit 1
    fi
    mb="$(rss_mb)"
    samples+=("$mb")
    printf '%6d s  %8s MB\n' "$((i * interval))" "$mb"
done

echo "series (MB): ${samples[*]}"
awk -v series="${samples[*]}" 'BEGIN {
    n = split(series, s, " ")
    first = s[1]; top = first
    for (i = 2; i <= n; i++) if (s[i] + 0 > top + 0) top = s[i]
    allowed = first * 0.05; if (allowed < 8) allowed = 8
    printf "first %.1f MB, highest %.1f MB, last %.1f MB: ", first, top, s[n]
    if (top - first <= allowed) { print "flat"; exit 0 } else { print "growing"; exit 1 }
}'
