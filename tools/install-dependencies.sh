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
# Free font faces the editors embed that Debian does not package, from the npm registry, pinned
# by tools/fonts/package-lock.json (into tools/fonts/node_modules). Debian's npm is installed
# when no npm is there; a Node.js that brings its own npm conflicts with that package.
if ! command -v npm > /dev/null; then
    $sudo apt-get install -y -q --no-install-recommends npm
fi
npm ci --prefix "$here/fonts" --no-audit --no-fund --loglevel=error
