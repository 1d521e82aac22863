#!/usr/bin/env bash
# Installs whatever Debian packages from tools/packages.txt are missing.
#   tools/setup.sh play   the packages under [play]: what building and playing the game needs
#   tools/setup.sh [test] every package, then the browser test's npm packages from
#                         tests/web/package-lock.json into build/web-test/
# As root it runs apt-get; otherwise it prints the one command to run and stops.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
part="${1:-test}"
case "$part" in
    play | test) ;;
    *)
        echo "usage: tools/setup.sh [play|test]" >&2
        exit 2
        ;;
esac
# The list's packages, up to the [test] heading when only playing.
mapfile -t wanted < <(awk -v part="$part" '
    /^# \[test\]/ { if (part == "play") exit }
    /^\s*#/ || /^\s*$/ { next }
    { print $1 }' "$here/packages.txt")
# What the installed packages are and provide: a Node.js that brings its own npm counts as npm.
declare -A have
while read -r name; do
    [ -n "$name" ] && have[$name]=1
done < <(dpkg-query -W -f='${Status}|${Package},${Provides}\n' 2>/dev/null |
    grep '^install ok installed|' | cut -d'|' -f2 | tr ',' '\n' | sed 's/ *(.*//; s/^ *//')
missing=()
for pkg in "${wanted[@]}"; do
    [ -n "${have[$pkg]:-}" ] || missing+=("$pkg")
done
install_npm_packages() {
    # Only the tests need them: the browser test's npm packages, exactly as the lock file has
    # them, inside the build folder.
    [ "$part" = test ] || return 0
    local dir="$root/build/web-test"
    cmp -s "$root/tests/web/package-lock.json" "$dir/package-lock.json" &&
        [ -d "$dir/node_modules" ] && return 0
    mkdir -p "$dir"
    cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$dir/"
    (cd "$dir" && npm ci --no-audit --no-fund --cache "$dir/npm-cache" >/dev/null)
}
if [ ${#missing[@]} -eq 0 ]; then
    install_npm_packages
    exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Please run:"
    echo "sudo apt-get install -y ${missing[*]}"
    exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${missing[@]}"
install_npm_packages
