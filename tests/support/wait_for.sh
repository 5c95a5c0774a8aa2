# The shell tests' one wait: the test library and the lab's scripts source it.
# shellcheck shell=bash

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
