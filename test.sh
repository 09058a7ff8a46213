#!/usr/bin/env bash
# ./test.sh: installs what is missing, builds into build/, and runs every
# test, the real-window tests on a private Xvfb server.
# ./test.sh --sanitize: the same built with AddressSanitizer (leaks included)
# and UndefinedBehaviorSanitizer into build-sanitize/; any finding fails the
# test that made it.
set -u
ROOT="$(cd "$(dirname "$0")" && pwd)"
source "$ROOT/scripts/setup.sh"

BUILD_DIR="$ROOT/build"
BUILD_OPTIONS=()
case "${1:-}" in
  "") BUILD_OPTIONS=(-DBUILD_WEB=ON) ;;
  --sanitize)
    BUILD_DIR="$ROOT/build-sanitize"
    # The web site is WebAssembly, which the sanitizers do not reach, and
    # its tests run in the plain build.
    BUILD_OPTIONS=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE=ON -DBUILD_WEB=OFF)
    # Set before building too: test discovery runs the test programs.
    export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    export LSAN_OPTIONS="suppressions=$ROOT/scripts/leaks.supp:print_suppressions=0"
    # Where pages go through SDL's renderer (GRAPHICS_PRESENT=renderer), its
    # software renderer: the OpenGL driver that Mesa would load leaks a
    # little and is unloaded before the leak check, which then cannot tell
    # whose leak it is. Our code runs the same with either renderer.
    export SDL_RENDER_DRIVER=software
    ;;
  *)
    echo "usage: ./test.sh [--sanitize]" >&2
    exit 2
    ;;
esac

install_missing_packages
build_project "$BUILD_DIR" "${BUILD_OPTIONS[@]}"

start_private_display 1280x1024

cd "$BUILD_DIR" && ctest --output-on-failure -j "$(nproc)"
