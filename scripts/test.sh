#!/bin/bash
# Installs what is missing, builds, and runs every test (unit and scenario).
set -e
kevo_root="$(cd "$(dirname "$0")/.." && pwd)"
. "$kevo_root/scripts/deps.sh"
# The font sources let the generator test compare the committed data files.
kevo_install_deps unifont fonts-unfonts-core fonts-unfonts-extra fonts-dejavu-core fonts-dejavu-extra fonts-nanum console-setup-linux unicode-data \
    poppler-utils cups cups-client
kevo_build build
cd "$kevo_root/build"
ctest --output-on-failure -j"$(nproc)" "$@"
