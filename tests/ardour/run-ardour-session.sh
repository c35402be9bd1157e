#!/usr/bin/env bash
# A session round trip in a real third-party host: Ardour 7 headless saves a session with the
# plug-in on a track, a program chosen and a parameter set right after it, and reopens it in a new
# process; everything must come back as it was saved (ArdourSessionRoundTrip.lua).
#   run-ardour-session.sh <bundle.vst3> <plug-in name>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/ardour-headless.sh"
ardour_prepare "$@"

for mode in save reopen; do
    ardour_run "$work/$mode.log" "$here/ArdourSessionRoundTrip.lua" "$mode" "$work/session" "$name" "$work/values"
    status=$?
    grep -E "^(program|set|FAILED|SESSION|reopened|session file)" "$work/$mode.log"
    if ! grep -q "^SESSION " "$work/$mode.log"; then
        grep -q "^FAILED" "$work/$mode.log" || tail -20 "$work/$mode.log"
        ardour_fail "Ardour exited with status $status in the $mode step"
    fi
done
echo "passed: Ardour reopened the session with $name as it was saved"
