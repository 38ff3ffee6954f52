#!/usr/bin/env bash
# Level 1-1 of the game program beside the peer's first level (Debian's
# briquolo), each started as a player starts it, in turns: ours, the peer,
# ours, ... Each program draws a window of the size asked under an Xvfb of
# its own (the peer's window fills a screen of that size; ours stands in a
# screen 64 pixels larger each way, since the game keeps a window smaller
# than the screen), Mesa's llvmpipe, and is counted by Mesa's HUD
# (GALLIUM_HUD=fps, a sample every half second, dumped to a file).
#
# Ours starts with a fresh user folder whose settings file holds the preset's
# lines as the first start's quality detection leaves them; the player types
# a name in the welcome window, clicks Start Game, clicks Start on the level
# map, closes the level's first tip with Return and clicks to launch the ball.
# The peer: Return, Return, Down, Down, Return. Keys and clicks go in through
# XTest (xdotool). For each run the median of the samples from 3 to 23
# seconds after the level was started is taken; at the end both medians
# (the median of each program's runs) and their ratio are printed, with the
# load before each run.
#
# The busiest level is not open to a fresh profile: with "busiest" ours is
# the level benchmark's game instead (build/bench/busiest_level_bench, the
# busiest level at the preset for 24 seconds, started from the same settings
# file, its mouse player through the input seam; at 800 x 600 only), counted
# the same way over its last 20 seconds.
#
#     bench/peer_compare.sh [runs, 3] [WIDTHxHEIGHT, 800x600] [preset, high] [level: 1-1 or busiest, 1-1] [extra settings line ...]
#
# With PEER_COMPARE_PICTURES set to a folder, the screen at the end of each
# run is left there as a picture.
#
# Needs xvfb-run, xdotool and briquolo (installed here when missing and the
# script may use apt-get), and a build (build/dist/saltmere).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
size=${2:-800x600}
preset=${3:-high}
level=${4:-1-1}
shift $(( $# < 4 ? $# : 4 ))
extra=("$@")
width=${size%x*}
height=${size#*x}
game=$PWD/build/dist/saltmere
peer=/usr/games/briquolo
[ -x "$game" ] || { echo "peer_compare: $game is not built (scripts/build)" >&2; exit 1; }
if ! command -v xdotool >/dev/null || [ ! -x "$peer" ]; then
    sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo
    $sudo apt-get install -y xdotool briquolo >/dev/null
fi
preset_file=$PWD/build/dist/data/config/$preset.ini
[ -f "$preset_file" ] || { echo "peer_compare: no preset $preset_file" >&2; exit 1; }
quality=$(case $preset in low) echo 0 ;; medium) echo 1 ;; *) echo 2 ;; esac)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One run of one program; its samples land in $work/<name>.fps.
cat > "$work/run.sh" <<'EOS'
#!/usr/bin/env bash
set -u
which=$1 out=$2 width=$3 height=$4 game=$5 peer=$6 settings=$7 preset=$8
home=$(mktemp -d)
export GALLIUM_HUD=fps GALLIUM_HUD_DUMP_DIR=$home LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy HOME=$home
export XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config
# Places in the window of points of the 800 x 600 interface (origin bottom-left).
at() { echo $(( $1 * width / 800 )) $(( (600 - $2) * height / 600 )); }
samples() { [ -f "$home/fps" ] && wc -l < "$home/fps" || echo 0; }
if [ "$which" = busiest ]; then
    # Its pictures stay in the run's folder, which goes.
    cd "$home"
    BUSIEST_LEVEL_BENCH_SECONDS=24 "$(dirname "$game")/../bench/busiest_level_bench" \
        --benchmark_filter="LevelFrameDrawn/busiest/$preset/" > "$home/out.log" 2>&1
    tail -n 40 "$home/fps" | awk '{print $NF}' > "$out"
    rm -rf "$home"
    exit 0
elif [ "$which" = ours ]; then
    mkdir -p "$XDG_DATA_HOME/Brindlecraft/Saltmere" "$XDG_CONFIG_HOME"
    cp "$settings" "$XDG_DATA_HOME/Brindlecraft/Saltmere/Saltmere.ini"
    "$game" > "$home/out.log" 2>&1 &
    pid=$!
    # The logos, the loading screen, then the welcome window.
    sleep 14
    win=$(xdotool search --onlyvisible --pid $pid | tail -n 1)
    xdotool mousemove --window "$win" $(at 400 300)
    xdotool type --delay 120 Bench; sleep 0.5; xdotool key Return; sleep 2.5
    xdotool mousemove --window "$win" $(at 400 342) click 1; sleep 3      # Start Game
    xdotool mousemove --window "$win" $(at 701 41) click 1; sleep 4       # Start on the level map
    xdotool key Return; sleep 1                                           # the first tip
    xdotool mousemove --window "$win" $(at 400 300) click 1               # the ball leaves the bat
else
    "$peer" > "$home/out.log" 2>&1 &
    pid=$!
    sleep 4
    for key in Return Return Down Down Return; do xdotool key $key; sleep 0.7; done
fi
start=$(samples)
sleep 24
# The screen at the end of the stretch, to see what was counted.
[ -n "${PEER_COMPARE_PICTURES:-}" ] && xwd -root -silent | convert xwd:- "$PEER_COMPARE_PICTURES/$(basename "$out" .fps).png"
kill $pid; wait $pid 2>/dev/null
awk -v from=$((start + 6)) -v to=$((start + 46)) 'NR > from && NR <= to {print $NF}' "$home/fps" > "$out"
rm -rf "$home"
EOS
chmod +x "$work/run.sh"

{
    printf 'v_fullscreen 0\r\nv_mode %sx%sx32\r\nr_graphics_auto_detected 1\r\nr_graphics_quality %s\r\n' \
        "$width" "$height" "$quality"
    grep -v '^ *//' "$preset_file" | grep -v '^ *v_mode' | tr -d '\r' | sed 's/$/\r/'
    for line in "${extra[@]}"; do printf '%s\r\n' "$line"; done
} > "$work/Saltmere.ini"

median() { sort -g | awk '{v[NR]=$1} END {if (NR == 0) print 0; else if (NR % 2) print v[(NR+1)/2]; else print (v[NR/2]+v[NR/2+1])/2}'; }
for run in $(seq 1 "$runs"); do
    for which in $([ "$level" = busiest ] && echo busiest || echo ours) peer; do
        load=$(cut -d' ' -f1-3 /proc/loadavg)
        # The peer's window takes the whole screen; ours takes the size asked
        # only on a larger screen (a window as large as the screen would not
        # fit beside the desktop's edges, so the game picks a smaller one).
        screen=$([ $which = peer ] && echo ${width}x${height} || echo $((width + 64))x$((height + 64)))
        xvfb-run -a -s "-screen 0 ${screen}x24" "$work/run.sh" $which "$work/$which.$run.fps" \
            "$width" "$height" "$game" "$peer" "$work/Saltmere.ini" "$preset"
        touch "$work/$which.$run.fps"
        n=$(wc -l < "$work/$which.$run.fps")
        if [ "$n" -eq 0 ]; then
            # A program that ended early (the peer sometimes crashes on start) counts nothing.
            echo "$(date -u +%H:%M:%S) run $run $which: no samples, left out; load before $load"
            continue
        fi
        m=$(median < "$work/$which.$run.fps")
        echo "$(date -u +%H:%M:%S) run $run $which: $m fps (median of $n samples), load before $load"
        echo "$m" >> "$work/$which.medians"
    done
done
touch "$work/ours.medians" "$work/busiest.medians"
ours=$(cat "$work/ours.medians" "$work/busiest.medians" | median)
touch "$work/peer.medians"
theirs=$(median < "$work/peer.medians")
echo "$size $preset level $level ${extra[*]}: ours $ours fps, peer $theirs fps, ratio $(awk -v a="$ours" -v b="$theirs" 'BEGIN {printf "%.2f", (b > 0 ? a / b : 0)}')"
