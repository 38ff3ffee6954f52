#!/usr/bin/env bash
# The peer's first level (Debian's briquolo) under the same Xvfb as
# busiest_level_bench (800x600, Mesa's llvmpipe), counted by Mesa's HUD: the
# median of the half-second samples from 9 to 29 seconds after its start, and
# its processor time per frame (all threads, and the main thread alone) over
# the same stretch. Run it just before and just after the benchmark, and give
# the load (uptime) with the figures.
#
#     bench/peer_first_level.sh
set -euo pipefail
peer=/usr/games/briquolo
[ -x "$peer" ] || { echo "peer_first_level: $peer is not installed (apt-get install briquolo)" >&2; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cat > "$dir/run.sh" <<EOS
#!/usr/bin/env bash
export GALLIUM_HUD=fps,ps-invocations,primitives-generated GALLIUM_HUD_DUMP_DIR=$dir LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy HOME=$dir
$peer > $dir/out.log 2>&1 &
pid=\$!
sleep 4
# The first level: the title, the menu, two steps down to "Play", and start.
for key in Return Return Down Down Return; do xdotool key \$key; sleep 0.7; done
sleep 1.5
awk '{print \$14+\$15}' /proc/\$pid/stat > $dir/cpu0; awk '{print \$14+\$15}' /proc/\$pid/task/\$pid/stat > $dir/main0
sleep 20
awk '{print \$14+\$15}' /proc/\$pid/stat > $dir/cpu1; awk '{print \$14+\$15}' /proc/\$pid/task/\$pid/stat > $dir/main1
kill \$pid
wait \$pid 2>/dev/null || true
EOS
chmod +x "$dir/run.sh"
xvfb-run -a -s "-screen 0 800x600x24" "$dir/run.sh"
python3 - "$dir" "$(getconf CLK_TCK)" <<'PY'
import statistics, sys
folder, ticks = sys.argv[1], float(sys.argv[2])
def samples(name):
    return [float(line.split()[-1]) for line in open(folder + "/" + name) if line.strip()][18:58]
fps = samples("fps")
frames = sum(value * 0.5 for value in fps) or 1.0
def per_frame(name):
    used = int(open(folder + "/" + name + "1").read()) - int(open(folder + "/" + name + "0").read())
    return used * 1000.0 / ticks / frames
print("peer's first level: %.1f fps (median of %d samples), %.1f ms of processor time a frame (main thread %.1f), "
      "%.0fK fragments and %.1fK primitives a frame"
      % (statistics.median(fps), len(fps), per_frame("cpu"), per_frame("main"),
         statistics.median(samples("ps_invocations")) / 1e3, statistics.median(samples("primitives_generated")) / 1e3))
PY
