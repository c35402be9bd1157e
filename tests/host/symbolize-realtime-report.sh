#!/usr/bin/env bash
# Turns the module+offset frames of a real-time violation report (as printed by the host
# conformance suite) into function names:
#   ctest -R <case> --output-on-failure | tests/host/symbolize-realtime-report.sh
set -euo pipefail
grep -E '^ *#[0-9]+ ' | while read -r frame _ location _; do
    location=${location#(}
    location=${location%)}
    module=${location%+*}
    offset=${location##*+}
    if [ -f "$module" ]; then
        echo "$frame $(addr2line -f -C -e "$module" "$offset" | head -1)  [$(basename "$module")]"
    else
        echo "$frame $location"
    fi
done
