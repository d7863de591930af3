#!/bin/sh
# Fuzzes every target (or those named) for SECONDS, all at once, FORKS
# independent processes per target sharing its corpus; a process that stops
# on a finding is started again until the time is up.
#
#   tests/fuzz/run.sh BUILD SECONDS [target...]
#   tests/fuzz/run.sh BUILD replay [target...]
#
# "replay" runs every input of the corpora and seeds once instead (after a
# fix, to see that no input of the corpus fails any more) and exits non-zero
# if any does.
#
# tests/fuzz/corpus/TARGET, where present, is the kept corpus: what earlier
# campaigns grew, minimized (-merge=1). It is replayed with the rest and
# fuzzing starts from it.
#
# BUILD is a build directory configured with -DBRACKMOOR_FUZZ=ON. The stock
# data set is made there with the ordinary build's mkdata (build/mkdata, or
# $MKDATA) and cut into seed corpora; corpora grow in BUILD/fuzz-out/corpus,
# findings land in BUILD/fuzz-out/findings, logs in BUILD/fuzz-out/logs.
# FORKS (default 2) processes run per target. The summary at the end gives
# each target's executions, summed from libFuzzer's final statistics.
set -eu
build=$(cd "$1" && pwd)
seconds=$2
shift 2
source=$(cd "$(dirname "$0")/../.." && pwd)
targets=${*:-pagefile maps graphics audio config hints articles demo savegame}
forks=${FORKS:-2}
data=$build/tests/fuzz/data
out=$build/fuzz-out

if [ ! -f "$data/vswap.bk6" ]; then
    "${MKDATA:-$source/build/mkdata}" "$data" > /dev/null
fi
mkdir -p "$out/seeds" "$out/corpus" "$out/findings" "$out/logs"
python3 "$source/tests/fuzz/make_seeds.py" "$data" "$out/seeds"

# The kept corpus of a target, if it has one.
kept() {
    if [ -d "$source/tests/fuzz/corpus/$1" ]; then echo "$source/tests/fuzz/corpus/$1"; fi
}

if [ "$seconds" = replay ]; then
    failed=0
    for target in $targets; do
        mkdir -p "$out/corpus/$target"
        if BRACKMOOR_FUZZ_DATA=$data "$build/tests/fuzz/${target}_fuzz" -runs=0 \
            "$out/corpus/$target" "$out/seeds/$target" $(kept "$target") > "$out/logs/$target.replay.log" 2>&1; then
            echo "$target: $(grep -c . "$out/logs/$target.replay.log") log lines, no failure"
        else
            echo "$target: FAILED, see $out/logs/$target.replay.log"
            failed=1
        fi
    done
    exit $failed
fi

# One fuzzing process until the deadline, started again after a finding;
# each session's log kept apart so that its final statistics can be summed.
fuzz_until() {
    target=$1 process=$2 deadline=$3 max_len=$4
    session=0
    while :; do
        left=$((deadline - $(date +%s)))
        [ "$left" -gt 5 ] || break
        session=$((session + 1))
        BRACKMOOR_FUZZ_DATA=$data "$build/tests/fuzz/${target}_fuzz" \
            -max_total_time="$left" -max_len="$max_len" -timeout=20 -rss_limit_mb=3072 \
            -print_final_stats=1 -artifact_prefix="$out/findings/$target/" \
            "$out/corpus/$target" "$out/seeds/$target" $(kept "$target") \
            > "$out/logs/$target.$process.$session.log" 2>&1 || true
    done
}

deadline=$(($(date +%s) + seconds))
for target in $targets; do
    case $target in
        pagefile) max_len=262144 ;;
        graphics) max_len=131072 ;;
        audio) max_len=65536 ;;
        savegame) max_len=72000 ;;
        *) max_len=16384 ;;
    esac
    mkdir -p "$out/corpus/$target" "$out/findings/$target"
    rm -f "$out/logs/$target".[0-9]*.log  # the sessions' logs, not the replay's
    process=1
    while [ "$process" -le "$forks" ]; do
        fuzz_until "$target" "$process" "$deadline" "$max_len" &
        process=$((process + 1))
    done
done
wait
for target in $targets; do
    executions=$(cat "$out/logs/$target".[0-9]*.log | awk '/^stat::number_of_executed_units/ { n += $2 } END { print n + 0 }')
    echo "$target: $executions executions, $(ls "$out/findings/$target" | wc -l) findings"
done
