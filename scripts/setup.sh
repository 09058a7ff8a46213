# Shared by run.sh, test.sh and scripts/cpu_share.sh: installs the Debian
# packages the project needs, configures and builds it, and starts a private
# X server. Sourced, not run.

PACKAGES=(g++ cmake make pkg-config
          libsdl2-dev libsdl2-ttf-dev libfontconfig-dev fonts-liberation
          xvfb xauth libx11-dev libxtst-dev libgtest-dev libbenchmark-dev)

install_missing_packages() {
  local missing=()
  local package
  for package in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q && apt-get install -y -q "${missing[@]}" || exit 1
}

# build_project [DIR [CMAKE_OPTION...]]: configures and builds into DIR
# (build/ when not given), Release unless an option sets the build type.
build_project() {
  local dir="${1:-$ROOT/build}"
  [ $# -gt 0 ] && shift
  local werror=OFF
  [ -n "${CI:-}" ] && werror=ON
  cmake -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DWARNINGS_AS_ERRORS="$werror" "$@" >/dev/null || exit 1
  cmake --build "$dir" -j "$(nproc)" || exit 1
}

# Starts a private Xvfb of the given screen size (default 1280x1024) on a
# free display number, exports DISPLAY, and stops it when the shell exits.
# -noreset keeps the server from resetting whenever its last client leaves,
# which would refuse a client that connects at that moment.
start_private_display() {
  local screen="${1:-1280x1024}"
  DISPLAY_FILE="$(mktemp)"
  Xvfb -displayfd 9 -screen 0 "${screen}x24" -nolisten tcp -noreset 9>"$DISPLAY_FILE" 2>/dev/null &
  XVFB_PID=$!
  trap 'kill $XVFB_PID 2>/dev/null; rm -f "$DISPLAY_FILE"' EXIT
  for _ in $(seq 100); do
    [ -s "$DISPLAY_FILE" ] && break
    sleep 0.1
  done
  if [ ! -s "$DISPLAY_FILE" ]; then
    echo "Xvfb did not start" >&2
    exit 1
  fi
  export DISPLAY=":$(head -n1 "$DISPLAY_FILE")"
}
