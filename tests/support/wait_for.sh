# The shell tests' one wait: the test library and the lab's scripts source it.
# shellcheck shell=bash

# How long a wait goes on before it fails (seconds): far beyond any machine's
# slowness, so that only what never happens fails, never what is slow. A
# wait returns as soon as its condition holds.
WAIT_LIMIT=300

# Waits until a command succeeds (its output discarded), trying every 0.2 s
# for at most SECONDS seconds of real time; fails when time is up.
# Usage: wait_for SECONDS COMMAND [ARGS...]
wait_for() {
    local limit=$1
    shift
    local end=$((${EPOCHREALTIME/[.,]/} + limit * 1000000))
    until "$@" >/dev/null 2>&1; do
        ((${EPOCHREALTIME/[.,]/} < end)) || return 1
        sleep 0.2
    done
}

# Whether a process runs (a zombie left to a parent that does not reap it
# does not): what a wait for a process to end or to fail checks.
# Usage: alive PID
alive() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    [ "${stat%% *}" != Z ]
}
