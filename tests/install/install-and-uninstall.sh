#!/usr/bin/env bash
# Installs a build for two users in turn (temporary HOMEs), then uninstalls for each: the install
# goes to the HOME it runs for, ships stripped binaries and lists what it wrote; the uninstall
# removes exactly that and leaves the user's own presets in place.
# Usage: install-and-uninstall.sh <build folder> <uninstall script>
set -euo pipefail
build="$1"
uninstall="$2"

vst3_products=(Lumeno Tobrak Sarvo Quillon Nimbel Zentor Ostrel Hobrin Marvon)
vst2_products=(Zentor Marvon)

homes=$(mktemp -d "${TMPDIR:-/tmp}/harvelin-install-test-XXXXXX")
trap 'rm -rf "$homes"' EXIT
trap 'echo "FAILED: the script stopped at line $LINENO"' ERR

failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

install_for() {
    mkdir -p "$1"
    HOME="$1" XDG_DATA_HOME="" cmake --install "$build" > "$1.install.log" \
        || { cat "$1.install.log"; fail "cmake --install for HOME=$1"; }
}

uninstall_for() {
    HOME="$1" XDG_DATA_HOME="" "$uninstall" > "$1.uninstall.log" \
        || { cat "$1.uninstall.log"; fail "$uninstall for HOME=$1"; }
}

# The files below a folder, one per line, sorted.
files_below() {
    (cd "$1" && find . \( -type f -o -type l \) | sort)
}

# Fails unless the ELF file $1 has no symbol table.
check_stripped() {
    local sections
    sections=$(readelf -S --wide "$1")
    if [[ "$sections" == *".symtab"* ]]; then fail "$1 is not stripped"; fi
}

# The plug-ins are where a user's hosts look, stripped, and every file listed was written.
check_installed() {
    local home="$1" name binary
    for name in "${vst3_products[@]}"; do
        binary="$home/.vst3/$name.vst3/Contents/x86_64-linux/$name.so"
        [ -f "$binary" ] || { fail "no VST3 bundle $binary"; continue; }
        check_stripped "$binary"
    done
    for name in "${vst2_products[@]}"; do
        binary="$home/.vst/lib$name.so"
        [ -f "$binary" ] || { fail "no VST2 plug-in $binary"; continue; }
        check_stripped "$binary"
    done
    local manifest="$home/.local/share/Harvelin/install-manifest.txt"
    [ -f "$manifest" ] || { fail "no install manifest $manifest"; return; }
    grep -q "^file $home/.local/share/Harvelin/[A-Za-z]*/Factory Presets/" "$manifest" \
        || fail "no factory presets listed in $manifest"
    local path
    while IFS= read -r path; do
        [ -f "$path" ] || fail "listed, not installed: $path"
        [[ "$path" == "$home"/* ]] || fail "installed outside HOME=$home: $path"
    done < <(sed -n 's/^file //p' "$manifest")
}

first="$homes/first"
second="$homes/second"

# Two users install from one build folder: each gets everything in their own HOME.
install_for "$first"
install_for "$second"
check_installed "$first"
check_installed "$second"

# The first user saves presets of their own: one in a product's "User Presets" folder, one beside
# the factory presets.
user_preset="$first/.local/share/Harvelin/Sarvo/User Presets/My Crunch.sarvopreset"
mkdir -p "$(dirname "$user_preset")"
echo "user preset" > "$user_preset"
mapfile -t factory_folders < <(sed -n 's|^file \(.*/Factory Presets/[^/]*\)/[^/]*$|\1|p' \
    "$first/.local/share/Harvelin/install-manifest.txt")
factory_folder="${factory_folders[0]}"
beside_factory="$factory_folder/Saved Beside.preset"
echo "user preset" > "$beside_factory"

uninstall_for "$first"
expected=$(printf '%s\n' "./${user_preset#"$first"/}" "./${beside_factory#"$first"/}" | sort)
left=$(files_below "$first")
if [ "$left" != "$expected" ]; then
    fail "after uninstall the first HOME holds"$'\n'"$left"$'\n'"instead of only the user's presets"$'\n'"$expected"
fi
if [ -n "$(find "$first/.vst3" "$first/.vst" -mindepth 1 2> /dev/null)" ]; then
    fail "folders left in the plug-in folders of the first HOME"
fi

# The second user's install is untouched by the first one's uninstall, and goes as a whole.
check_installed "$second"
uninstall_for "$second"
left=$(files_below "$second")
[ -z "$left" ] || fail "after uninstall the second HOME holds"$'\n'"$left"
[ ! -e "$second/.local/share/Harvelin" ] || fail "the emptied data folder of the second HOME stayed"

# Uninstalling again finds nothing to do and succeeds.
uninstall_for "$second"

if [ "$failures" -ne 0 ]; then
    echo "$failures failures"
    exit 1
fi
echo "passed: installed for two users, uninstalled exactly what was installed"
