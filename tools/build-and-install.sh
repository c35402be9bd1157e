#!/usr/bin/env bash
# Installs the dependencies, builds the plug-ins optimised and installs them for the user who runs
# it (the folders follow that run's HOME and XDG_DATA_HOME): VST3 bundles to ~/.vst3, VST2
# plug-ins to ~/.vst, factory presets and artwork to ~/.local/share/Harvelin/<Product>. The binaries
# are stripped; what was installed is listed for tools/uninstall.sh.
#
# Further arguments go to the CMake configure step, for example another plug-in folder:
#   tools/build-and-install.sh -DHARVELIN_VST2_DIR="$HOME/plugins/vst"
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-dependencies.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHARVELIN_TESTS=OFF -DHARVELIN_BENCHMARKS=OFF "$@"
cmake --build "$build"
# (grep finds nothing to show when every file was already up to date.)
cmake --install "$build" | { grep -v '^-- Up-to-date: ' || true; }

data_home="${XDG_DATA_HOME:-}"
if [[ "$data_home" != /* ]]; then
    data_home="$HOME/.local/share"
fi
echo
echo "Installed below these folders:"
sed -n 's/^root /  /p' "$data_home/Harvelin/install-manifest.txt"
echo "Point your host's VST3 and VST2 search paths there and rescan (README.md says how)."
echo "tools/uninstall.sh removes the plug-ins again; your own presets stay."
