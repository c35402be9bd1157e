#!/usr/bin/env bash
# Removes the Harvelin plug-ins that tools/build-and-install.sh (cmake --install) installed for the
# current user: exactly the files listed in the install manifest (VST3 bundles, VST2 libraries,
# factory presets, asset archives), then each folder below the plug-in and data folders that this
# leaves empty. What the user made stays: saved presets, the "User Presets" folders and anything
# else not in the manifest, and the folders that hold them.
#
# The manifest is $XDG_DATA_HOME/Harvelin/install-manifest.txt (~/.local/share/Harvelin/...);
# give another one as the only argument.
set -euo pipefail

data_home="${XDG_DATA_HOME:-}"
if [[ "$data_home" != /* ]]; then
    data_home="$HOME/.local/share"
fi
manifest="${1:-$data_home/Harvelin/install-manifest.txt}"

if [ ! -f "$manifest" ]; then
    echo "Nothing to uninstall: no install manifest at $manifest"
    exit 0
fi

roots=()
files=()
while IFS= read -r line; do
    case "$line" in
        "root /"*) roots+=("${line#root }") ;;
        "file /"*) files+=("${line#file }") ;;
    esac
done < "$manifest"

# Whether $1 lies below one of the roots (not a root itself).
below_a_root() {
    local root
    for root in "${roots[@]}"; do
        if [[ "$1" == "$root"/* ]]; then
            return 0
        fi
    done
    return 1
}

# Removes $1 and each parent that is left empty, up to (not including) the root it lies below.
remove_with_empty_parents() {
    local path="$1"
    rm -f -- "$path"
    local folder
    folder=$(dirname -- "$path")
    while below_a_root "$folder" && [ -d "$folder" ] && rmdir -- "$folder" 2> /dev/null; do
        folder=$(dirname -- "$folder")
    done
}

removed=0
for file in "${files[@]}"; do
    if [[ "$file" == *"/../"* ]] || ! below_a_root "$file"; then
        echo "Skipped (not below an install folder): $file" >&2
        continue
    fi
    if [ -f "$file" ] || [ -L "$file" ]; then
        remove_with_empty_parents "$file"
        removed=$((removed + 1))
    fi
done

remove_with_empty_parents "$manifest"
echo "Removed $removed installed files; presets and files of your own were left in place."
