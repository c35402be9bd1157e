#!/usr/bin/env bash
# Installs the dependencies, builds the plug-ins optimised and installs them for the current user:
# VST3 bundles to ~/.vst3, VST2 plug-ins to ~/.vst, factory data to ~/.local/share/Harvelin.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-dependencies.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHARVELIN_TESTS=OFF -DHARVELIN_BENCHMARKS=OFF
cmake --build "$build"
cmake --install "$build"
