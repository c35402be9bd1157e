#!/usr/bin/env bash
# Installs the Debian packages listed in tools/debian-packages.txt (uses sudo when not root).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
packages=$(grep -v -E '^\s*(#|$)' "$here/debian-packages.txt" | tr '\n' ' ')
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
# shellcheck disable=SC2086
$sudo apt-get install -y -q --no-install-recommends $packages

# Overpass, the preset browser's face (semi-bold and regular): Debian has no package of it, so it
# comes from the npm font package that ships its TrueType files, through Debian's npm.
overpass=/usr/local/share/fonts/overpass
if [ ! -f "$overpass/Overpass-SemiBold.ttf" ] || [ ! -f "$overpass/Overpass-Regular.ttf" ]; then
    download=$(mktemp -d)
    (cd "$download" && npm pack --silent @expo-google-fonts/overpass@0.4.2 > /dev/null && tar -xzf ./*.tgz)
    $sudo install -D -m 644 "$download/package/600SemiBold/Overpass_600SemiBold.ttf" "$overpass/Overpass-SemiBold.ttf"
    $sudo install -D -m 644 "$download/package/400Regular/Overpass_400Regular.ttf" "$overpass/Overpass-Regular.ttf"
    rm -rf "$download"
fi
