# Sourced by the Ardour test drivers: a headless Ardour 7 (ardour7-lua, Dummy backend) that sees one
# VST3 bundle, with everything it writes (configuration, plug-in cache, sessions) in a temporary
# HOME removed on exit.
#   ardour_prepare <bundle.vst3> <plug-in name>   the driver's own arguments: sets name, work (the
#       temporary folder) and the environment, or fails
#   ardour_run <log> <script.lua> <arguments...>   runs a script, its output into <log>

ardour_fail() {
    echo "FAILED: $*"
    exit 1
}

ardour_prepare() {
    [ $# -eq 2 ] || ardour_fail "usage: $0 <bundle.vst3> <plug-in name>"
    local bundle="$1"
    local scanner=/usr/lib/ardour7/ardour-vst3-scanner
    name="$2"

    if ! command -v ardour7-lua > /dev/null || [ ! -x "$scanner" ]; then
        ardour_fail "Ardour 7 is not installed (ardour7-lua and $scanner come with Debian's ardour package)"
    fi
    [ -d "$bundle" ] || ardour_fail "no VST3 bundle at $bundle (build the plug-in first)"

    work=$(mktemp -d "${TMPDIR:-/tmp}/ardour-test.XXXXXX")
    trap 'rm -rf "$work"' EXIT
    export HOME="$work/home"
    export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache" XDG_DATA_HOME="$HOME/.local/share"
    mkdir -p "$XDG_CONFIG_HOME/ardour7" "$work/plugins"

    # A copy of the bundle, dated a minute back: Ardour takes its scanner's index of a bundle only
    # when the index is newer than the bundle's files, which a bundle built the same second is not.
    cp -R "$bundle" "$work/plugins/"
    find "$work/plugins" -exec touch -h -d '1 minute ago' {} +

    # Show the Dummy backend, and look for VST3 plug-ins only in the copy's folder.
    cat > "$XDG_CONFIG_HOME/ardour7/config" <<CONFIG
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="hide-dummy-backend" value="0"/>
    <Option name="plugin-path-vst3" value="$work/plugins"/>
  </Config>
</Ardour>
CONFIG

    # Ardour lists only plug-ins its scanner has indexed.
    if ! LD_LIBRARY_PATH=/usr/lib/ardour7 timeout 60 "$scanner" -f "$work/plugins/$(basename "$bundle")" > "$work/scan.log" 2>&1; then
        cat "$work/scan.log"
        ardour_fail "Ardour's VST3 scanner could not index $bundle"
    fi
}

ardour_run() {
    local log="$1"
    shift
    timeout --kill-after=10 120 ardour7-lua "$@" < /dev/null > "$log" 2>&1
    local status=$?
    if [ $status -eq 124 ] || [ $status -eq 137 ]; then
        tail -20 "$log"
        ardour_fail "Ardour did not finish $(basename "$2") within two minutes"
    fi
    return $status
}
