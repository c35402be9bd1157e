#!/usr/bin/env bash
# Smoke test in a real third-party host: Ardour 7 headless (ardour7-lua, Dummy backend) loads a
# built VST3 bundle on a track, plays the backend's sine tone through it and reads the meter.
#   run-ardour-smoke.sh <bundle.vst3> <plug-in name>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/ardour-headless.sh"
ardour_prepare "$@"

ardour_run "$work/run.log" "$here/ArdourSmoke.lua" "$work/session" "$name"
status=$?
grep -E "SMOKE|FAILED|peak" "$work/run.log"

if ! grep -q "^SMOKE PASSED" "$work/run.log"; then
    grep -q "^FAILED" "$work/run.log" || tail -20 "$work/run.log"
    ardour_fail "Ardour exited with status $status without passing"
fi
echo "passed: Ardour played a tone through $name"
