# Sourced by the benchmark scripts: times a process's end from outside, with
# shell builtins only, so that the poll starts no process of its own.

# Milliseconds on the wall clock.
now_ms() { echo $((${EPOCHREALTIME/./} / 1000)); }
# True once the process has exited (a zombie until its parent waits for it,
# gone once it has).
ended() {
    local line state
    read -r line 2>/dev/null <"/proc/$1/stat" || return 0
    state="${line##*) }"
    [ "${state:0:1}" = Z ]
}
# Milliseconds from now until the process has exited, polled without pause;
# at most the given limit (milliseconds, 30 s when not given).
time_end() {
    local t0 now limit="${2:-30000}"
    t0="$(now_ms)"
    now="$t0"
    while ! ended "$1" && [ $((now - t0)) -lt "$limit" ]; do
        now="$(now_ms)"
    done
    echo $(($(now_ms) - t0))
}
