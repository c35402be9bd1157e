#!/usr/bin/env bash
# Builds and runs every test twice: in the optimised build (with the RealtimeSanitizer bracket
# around every hosted processBlock) and in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer; then the ThreadSanitizer stress tests in a third build.
# Tests that open editors run under a virtual X display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
export CCACHE_SLOPPINESS=time_macros CCACHE_BASEDIR="$root"
# Leak detection is off: the framework keeps allocations for the life of the process (its
# singletons, fonts and window-system state), and its VST2 test host never frees the X child-window
# list it asks for when it embeds an editor.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

run_suite() {
    local build="$1"; shift
    cmake -S "$root" -B "$build" -G Ninja "$@"
    cmake --build "$build" -j "$jobs"
    xvfb-run -a -s "-screen 0 1280x1024x24" \
        ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 900
}

# The include layering first: it needs no build, so a layering fault fails in a second.
echo "== include layering =="
python3 "$root/tools/check-layering.py"

echo "== optimised build =="
run_suite "$root/build/test-release" -DCMAKE_BUILD_TYPE=Release

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build =="
run_suite "$root/build/test-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHARVELIN_SANITIZE=ON -DHARVELIN_BENCHMARKS=OFF

echo "== ThreadSanitizer stress tests =="
tsan="$root/build/test-tsan"
cmake -S "$root" -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHARVELIN_TSAN=ON -DHARVELIN_BENCHMARKS=OFF
cmake --build "$tsan" -j "$jobs" --target harvelin_tsan_tests
ctest --test-dir "$tsan" --output-on-failure -L tsan --timeout 900
