#!/usr/bin/env bash
# What a product's open editor costs the host: the process's CPU over 10 s with the editor shown
# minus the same without it, with the transport stopped (silence), playing silence and playing a
# tone, over
# several alternating pairs (the median difference is the figure; single pairs are noisy on a
# loaded machine). Runs under Xvfb where no display is set.
#
#   tools/measure-idle-cost.sh <Product> [pairs] [build folder]   (defaults: 3, build/test-release)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
product="${1:?usage: $0 <Product> [pairs] [build folder]}"
pairs="${2:-3}"
build="${3:-$root/build/test-release}"
export CCACHE_SLOPPINESS=time_macros CCACHE_BASEDIR="$root"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$build" -j "$(nproc)" --target harvelin_idle_cost "${product}Plugin_VST3" > /dev/null
bundle=$(find "$build/builds" -type d -name "${product}.vst3" -path "*/Release/VST3/*" | head -n 1)
[ -n "$bundle" ] || { echo "no ${product}.vst3 under $build/builds" >&2; exit 1; }

display=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run > /dev/null; then
    display=(xvfb-run -a -s "-screen 0 1280x1024x24")
fi

cost() { "${display[@]}" "$build/tools/idle-cost/harvelin_idle_cost" "$bundle" "$1" "$2" 10 "$3" | sed -n 's/.*: \([0-9.]*\) %.*/\1/p'; }

for run in "stopped silence" "playing silence" "playing tone"; do
    read -r transport signal <<< "$run"
    differences=()
    for _ in $(seq "$pairs"); do
        without=$(cost none "$transport" "$signal")
        with=$(cost editor "$transport" "$signal")
        difference=$(awk -v a="$with" -v b="$without" 'BEGIN { print a - b }')
        differences+=("$difference")
        printf '%s %s: without editor %s %%, with editor %s %%, editor %+.2f %%\n' \
            "$product" "$run" "$without" "$with" "$difference"
    done
    median=$(printf '%s\n' "${differences[@]}" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
    printf '%s %s: the editor costs %+.2f %% of one core (median of %s pairs)\n' "$product" "$run" "$median" "$pairs"
done
