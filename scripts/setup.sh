# Shared by run.sh, test.sh and scripts/cpu_share.sh: installs the Debian
# packages and the npm packages the project needs, configures and builds it,
# and starts a private X server. Sourced, not run.

# The programs, each in the folder of its name.
PROGRAMS=(brontale velmiro tossamek skarveld ormundai)

is_program() {
  local name
  for name in "${PROGRAMS[@]}"; do [ "$name" = "$1" ] && return 0; done
  return 1
}

PACKAGES=(g++ cmake make pkg-config
          libsdl2-dev libsdl2-ttf-dev libfontconfig-dev fonts-liberation
          xvfb xauth libx11-dev libxtst-dev libgtest-dev libbenchmark-dev)
# The web build and its browser tests: the compiler to WebAssembly, the
# browser the tests drive, and Node.js with npm. Their recommended packages
# (desktop services and the like) are not needed.
WEB_PACKAGES=(emscripten chromium)

package_installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

# Installs the given packages with apt-get (extra apt-get options first,
# then "--", then the packages), or names the command to run when not root.
apt_install() {
  local options=()
  while [ "$1" != "--" ]; do options+=("$1"); shift; done
  shift
  [ $# -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${options[*]} $*" >&2
    exit 1
  fi
  echo "Installing: $*"
  export DEBIAN_FRONTEND=noninteractive
  if [ -z "${APT_UPDATED:-}" ]; then
    apt-get update -q || exit 1
    APT_UPDATED=1
  fi
  apt-get install -y -q "${options[@]}" "$@" || exit 1
}

# Everything: the desktop programs, their tests, and the web site with its
# browser tests.
install_missing_packages() {
  install_desktop_packages
  install_web_packages
}

# What the desktop programs and their tests need.
install_desktop_packages() {
  local missing=()
  local package
  for package in "${PACKAGES[@]}"; do
    package_installed "$package" || missing+=("$package")
  done
  apt_install -- "${missing[@]}"
}

# What the web site and its browser tests need.
install_web_packages() {
  local missing=()
  local package
  for package in "${WEB_PACKAGES[@]}"; do
    package_installed "$package" || missing+=("$package")
  done
  # Node.js may come from Debian or from another source; npm ships with some
  # builds of it, so the commands are what counts.
  command -v node >/dev/null || missing+=(nodejs)
  command -v npm >/dev/null || missing+=(npm)
  apt_install --no-install-recommends -- "${missing[@]}"
  install_node_packages
}

# Whether the web site can be built here: its packages were installed
# before (by ./test.sh or ./run.sh web).
web_tools_ready() {
  command -v emcmake >/dev/null && command -v node >/dev/null &&
    command -v chromium >/dev/null && [ -f "$ROOT/web/node_modules/puppeteer-core/package.json" ]
}

# The browser tests' npm packages, exactly as the lockfile lists them;
# reinstalled only when the lockfile changed since the last install.
install_node_packages() {
  local web="$ROOT/web"
  local installed="$web/node_modules/.package-lock.json"
  if [ -f "$installed" ] && [ ! "$web/package-lock.json" -nt "$installed" ]; then
    return 0
  fi
  echo "Installing the npm packages of web/"
  (cd "$web" && npm ci --no-audit --no-fund --loglevel=error) || exit 1
}

# configure_project DIR [CMAKE_OPTION...]: configures DIR, Release unless an
# option sets the build type; warnings are errors under CI.
configure_project() {
  local dir="$1"
  shift
  local werror=OFF
  [ -n "${CI:-}" ] && werror=ON
  cmake -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DWARNINGS_AS_ERRORS="$werror" "$@" >/dev/null || exit 1
}

# build_project [DIR [CMAKE_OPTION...]]: configures and builds all of DIR
# (build/ when not given).
build_project() {
  local dir="${1:-$ROOT/build}"
  [ $# -gt 0 ] && shift
  configure_project "$dir" "$@"
  cmake --build "$dir" -j "$(nproc)" || exit 1
}

# build_target TARGET...: configures build/ and builds only the given
# targets (a program, or web_site: the site in build/web/). The web site is
# part of build/ when its tools are here, so that a desktop program needs
# only the desktop packages.
build_target() {
  local web=OFF
  web_tools_ready && web=ON
  configure_project "$ROOT/build" -DBUILD_WEB="$web"
  cmake --build "$ROOT/build" -j "$(nproc)" --target "$@" || exit 1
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
