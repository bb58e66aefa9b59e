#!/bin/bash
# Installs the Debian packages the build and the tests need, when missing.
# Sourced by kevo.sh and test.sh; pass extra package names as arguments.
set -e
kevo_packages="cmake ninja-build g++ pkg-config libsdl2-dev libpng-dev libgtest-dev libgmock-dev
  libbenchmark-dev libfreetype-dev libharfbuzz-dev libvterm-dev zlib1g-dev bzip2 python3
  libcairo2-dev libfontconfig-dev fonts-nanum fonts-dejavu-core"

kevo_install_deps() {
    local missing=()
    for p in $kevo_packages "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
}

# Configures and builds into $1 (default build/).
kevo_build() {
    local dir="${1:-build}"
    shift || true
    cmake -S "$kevo_root" -B "$kevo_root/$dir" -G Ninja "$@" >/dev/null
    cmake --build "$kevo_root/$dir"
}
