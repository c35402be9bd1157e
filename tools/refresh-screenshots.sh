#!/usr/bin/env bash
# Renders every product's editor without a host (the snapshot tests, ctest label "screenshot")
# and copies the pictures into docs/screenshots/, where the README shows them. Run it after a
# change to an editor or its artwork, look at the pictures, and commit them with the change.
#
#   tools/refresh-screenshots.sh [build folder]     (default: build/screenshots)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${1:-$root/build/screenshots}"
export CCACHE_SLOPPINESS=time_macros CCACHE_BASEDIR="$root"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHARVELIN_BENCHMARKS=OFF > /dev/null
cmake --build "$build" -j "$(nproc)" --target harvelin_screenshot_tests
rm -rf "$build/screenshots"
# Some editors load their images only for a display marked main: without one, use a virtual one.
display=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run > /dev/null; then
    display=(xvfb-run -a -s "-screen 0 1280x1024x24")
fi
"${display[@]}" ctest --test-dir "$build" -L screenshot --output-on-failure
mkdir -p "$root/docs/screenshots"
cp "$build"/screenshots/*.png "$root/docs/screenshots/"
echo "docs/screenshots/ refreshed:"
ls "$root/docs/screenshots"
