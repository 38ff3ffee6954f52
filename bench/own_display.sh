# Sourced by the benchmark scripts: starts a virtual X server of their own,
# numbered by the server, with a 1280 x 1024 screen and its log in the given
# folder; sets xvfb_pid and exports DISPLAY. Further arguments go to the
# server.
start_own_display() {
    local folder="$1"
    shift
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp "$@" 3>"$folder/display" 2>"$folder/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$folder/display" ] && break
        sleep 0.1
    done
    [ -s "$folder/display" ] || { echo "the virtual X server did not start" >&2; exit 2; }
    export DISPLAY=":$(head -n1 "$folder/display")"
}
