#!/usr/bin/env bash
# Smoke test in a real third-party host: Ardour 7 headless (ardour7-lua, Dummy backend) loads a
# built VST3 bundle on a track, plays the backend's sine tone through it and reads the meter.
#   run-ardour-smoke.sh <bundle.vst3> <plug-in name>
# Everything Ardour writes (configuration, plug-in cache, session) goes to a temporary HOME.
set -uo pipefail

bundle="${1:?usage: $0 <bundle.vst3> <plug-in name>}"
name="${2:?usage: $0 <bundle.vst3> <plug-in name>}"
here=$(cd "$(dirname "$0")" && pwd)
scanner=/usr/lib/ardour7/ardour-vst3-scanner

if ! command -v ardour7-lua > /dev/null || [ ! -x "$scanner" ]; then
    echo "FAILED: Ardour 7 is not installed (ardour7-lua and $scanner come with Debian's ardour package)"
    exit 1
fi
if [ ! -d "$bundle" ]; then
    echo "FAILED: no VST3 bundle at $bundle (build the plug-in first)"
    exit 1
fi
bundle=$(cd "$bundle" && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/ardour-smoke.XXXXXX")
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache" XDG_DATA_HOME="$HOME/.local/share"
mkdir -p "$XDG_CONFIG_HOME/ardour7"

# Show the Dummy backend, and look for VST3 plug-ins only in the bundle's folder.
cat > "$XDG_CONFIG_HOME/ardour7/config" <<CONFIG
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="hide-dummy-backend" value="0"/>
    <Option name="plugin-path-vst3" value="$(dirname "$bundle")"/>
  </Config>
</Ardour>
CONFIG

# Ardour lists only plug-ins its scanner has indexed.
if ! LD_LIBRARY_PATH=/usr/lib/ardour7 timeout 60 "$scanner" -f "$bundle" > "$work/scan.log" 2>&1; then
    cat "$work/scan.log"
    echo "FAILED: Ardour's VST3 scanner could not index $bundle"
    exit 1
fi

timeout --kill-after=10 120 ardour7-lua "$here/ArdourSmoke.lua" "$work/session" "$name" < /dev/null > "$work/run.log" 2>&1
status=$?
grep -E "SMOKE|peak" "$work/run.log"

if [ $status -eq 124 ] || [ $status -eq 137 ]; then
    tail -20 "$work/run.log"
    echo "FAILED: Ardour did not finish within two minutes"
    exit 1
fi
if ! grep -q "^SMOKE PASSED" "$work/run.log"; then
    tail -20 "$work/run.log"
    echo "FAILED: Ardour exited with status $status without passing"
    exit 1
fi
echo "passed: Ardour played a tone through $name"
