#!/usr/bin/env bash
# Builds and runs every test three ways: in the optimised build (with the RealtimeSanitizer bracket
# around every hosted processBlock) and in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer; then, in a ThreadSanitizer build of only what they need, the cases
# that run two threads at once (ctest label "tsan"). Warnings in our own code are errors. Tests
# that open editors run under a virtual X display; every ctest run has a temporary folder of its
# own and fails when a test leaves anything in it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
export CCACHE_SLOPPINESS=time_macros CCACHE_BASEDIR="$root"
# Leak detection is off: the framework keeps allocations for the life of the process (its
# singletons, fonts and window-system state), and its VST2 test host never frees the X child-window
# list it asks for when it embeds an editor.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The framework's own races, each with where it is and why it is not ours.
export TSAN_OPTIONS="suppressions=$root/tests/tsan-suppressions.txt:second_deadlock_stack=1:history_size=4"

# Runs ctest in <build> with the further ctest arguments, under a virtual display, with TMPDIR set
# to a fresh folder; fails when the tests fail or leave a file or folder in that folder.
run_ctest() {
    local build="$1"; shift
    local scratch="$build/test-tmp"
    rm -rf "$scratch"
    mkdir -p "$scratch"
    local status=0
    TMPDIR="$scratch" xvfb-run -a -s "-screen 0 1280x1024x24" \
        ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 1500 "$@" || status=$?
    local left
    left=$(find "$scratch" -mindepth 1 -maxdepth 1 | sort)
    if [ -n "$left" ]; then
        echo "FAILED: the tests left these in their temporary folder ($scratch):"
        echo "$left"
        status=1
    fi
    rm -rf "$scratch"
    return "$status"
}

# run_part <title> <build folder below build/> <build target, or all> <ctest label, or all>
#     <configure arguments>...
# Configures and builds one test build (warnings in our code are errors), runs its tests and says
# how long that took.
run_part() {
    local title="$1" build="$root/build/$2" target="$3" label="$4"
    shift 4
    echo "== $title =="
    local start
    start=$(date +%s)
    local target_arguments=() label_arguments=()
    if [ "$target" != all ]; then target_arguments=(--target "$target"); fi
    if [ "$label" != all ]; then label_arguments=(-L "$label"); fi
    cmake -S "$root" -B "$build" -G Ninja -DHARVELIN_WARNINGS_AS_ERRORS=ON "$@"
    cmake --build "$build" -j "$jobs" "${target_arguments[@]}"
    run_ctest "$build" "${label_arguments[@]}"
    echo "-- $title: $(( $(date +%s) - start )) s"
}

# The include layering first: it needs no build, so a layering fault fails in a second.
echo "== include layering =="
python3 "$root/tools/check-layering.py"

run_part "optimised build" test-release all all -DCMAKE_BUILD_TYPE=Release
run_part "AddressSanitizer + UndefinedBehaviorSanitizer build" test-asan all all \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHARVELIN_SANITIZE=ON -DHARVELIN_BENCHMARKS=OFF
run_part "ThreadSanitizer build: the cases that run two threads at once" test-tsan harvelin_tsan_tests tsan \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHARVELIN_TSAN=ON -DHARVELIN_BENCHMARKS=OFF

echo "== disk used by the test builds =="
du -sh "$root"/build/test-release "$root"/build/test-asan "$root"/build/test-tsan
