#!/usr/bin/env bash
# ./test.sh: installs what is missing, builds, and runs every test, the
# real-window tests on a private Xvfb server.
set -u
ROOT="$(cd "$(dirname "$0")" && pwd)"
source "$ROOT/scripts/setup.sh"

install_missing_packages
build_project

start_private_display 1280x1024

cd "$ROOT/build" && ctest --output-on-failure -j "$(nproc)"
