#!/bin/bash
# Installs what is missing, builds, and runs every test (unit and scenario).
set -e
kevo_root="$(cd "$(dirname "$0")/.." && pwd)"
. "$kevo_root/scripts/deps.sh"
# The font sources let the generator test compare the committed data files;
# the manual page, desktop entry and document type checkers the install tests.
kevo_install_deps unifont fonts-unfonts-core fonts-unfonts-extra fonts-dejavu-core fonts-dejavu-extra fonts-nanum console-setup-linux unicode-data \
    groff-base man-db mandoc desktop-file-utils shared-mime-info \
    poppler-utils cups cups-client
kevo_build build
cd "$kevo_root/build"
ctest --output-on-failure -j"$(nproc)" "$@"
