#!/bin/bash
# Installs what is missing, builds, and starts the editor in a window.
# Arguments go to the editor (for example a document name).
set -e
kevo_root="$(cd "$(dirname "$0")/.." && pwd)"
. "$kevo_root/scripts/deps.sh"
kevo_install_deps
kevo_build build
exec "$kevo_root/build/dist/kevo" "$@"
