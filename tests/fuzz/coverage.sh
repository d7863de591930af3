#!/bin/sh
# Replays the seeds and corpora of every target (or those named) through a
# coverage build of the targets and prints, per target, how much of each
# reader and checker it reaches: lines and regions covered, per function
# (functions it does not reach at all are left out).
#
#   tests/fuzz/coverage.sh COVBUILD FUZZBUILD [target...]
#
# COVBUILD is configured like the fuzz build with
# -DCMAKE_CXX_FLAGS="-fprofile-instr-generate -fcoverage-mapping" and its
# fuzz_targets built; FUZZBUILD holds the corpora and seeds (fuzz-out/) and
# the stock data set that run.sh made. The kept corpora (tests/fuzz/corpus)
# are replayed too.
set -eu
cov=$(cd "$1" && pwd)
fuzz=$(cd "$2" && pwd)
shift 2
source=$(cd "$(dirname "$0")/../.." && pwd)
targets=${*:-pagefile maps graphics audio config hints articles demo savegame}
out=$cov/fuzz-coverage
mkdir -p "$out"
# The functions the targets are there to reach.
functions='RunDemo|ReadDemoControls|LoadGameData|CheckFile|OpenArticle|CacheLayoutGraphics|PageLayout|PM_LoadPageFile|PM_BuildDigiList|SD_MapDigitizedSounds|SD_PrepageSound|Resample|CA_OpenMapFiles|CA_LoadMapPlanes|CA_BackrefExpand|CA_OpenGraphicsFiles|CA_LoadGraphicsChunk|CA_DecodeGraphicsChunk|CA_OpenAudioFiles|CA_LoadAudioChunk|CA_LoadFMSoundChunk|CA_LoadFile|ShowHint|HintLine|CollectPickup|DrawStatusOverlay|DrawGameScreen|DetectDataSet|LoadSettings|SaveSettings|ReadConfigImage'
for target in $targets; do
    mkdir -p "$fuzz/fuzz-out/corpus/$target"
    rm -f "$out/$target".*.profraw
    kept=
    if [ -d "$source/tests/fuzz/corpus/$target" ]; then kept=$source/tests/fuzz/corpus/$target; fi
    LLVM_PROFILE_FILE="$out/$target.%p.profraw" BRACKMOOR_FUZZ_DATA=$fuzz/tests/fuzz/data \
        "$cov/tests/fuzz/${target}_fuzz" -runs=0 "$fuzz/fuzz-out/corpus/$target" "$fuzz/fuzz-out/seeds/$target" \
        $kept > "$out/$target.log" 2>&1 || echo "$target: the replay failed, see $out/$target.log"
    llvm-profdata merge -sparse "$out/$target".*.profraw -o "$out/$target.profdata"
    inputs=$(find "$fuzz/fuzz-out/corpus/$target" "$fuzz/fuzz-out/seeds/$target" $kept -type f | wc -l)
    echo "== $target ($inputs inputs): function: lines covered, regions covered"
    llvm-cov report -show-functions "$cov/tests/fuzz/${target}_fuzz" -instr-profile="$out/$target.profdata" \
        "$source/src" 2>/dev/null | sed 's/^[^ ]*\.cpp://' | c++filt |
        awk -v want="$functions" '
            NF >= 10 && $(NF-8) ~ /^[0-9]+$/ {
                name = $1
                for (i = 2; i <= NF - 9; ++i) name = name " " $i
                sub(/^\(anonymous namespace\)::/, "", name)
                sub(/\(.*/, "", name)
                covered = $(NF-5) - $(NF-4)
                if (name ~ "^(" want ")$" && covered > 0)
                    printf "  %-24s lines %4d of %4d (%s), regions %s\n", name, covered, $(NF-5), $(NF-3), $(NF-6)
            }'
done
