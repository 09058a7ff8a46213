#!/usr/bin/env bash
# ./run.sh NAME: installs what is missing, builds, and starts program NAME.
# ./run.sh web: the same, then serves every toy in the browser from build/web/.
set -u
ROOT="$(cd "$(dirname "$0")" && pwd)"
source "$ROOT/scripts/setup.sh"

declare -A ABOUT=(
  [brontale]="drive a tractor with a semi-trailer around a yard (arrow keys)"
  [velmiro]="fly a wireframe glider over a blocky landscape (mouse)"
  [tossamek]="a car moved by the tyre forces of four spinning wheels (arrow keys, mouse)"
  [skarveld]="throw a two-axle car into slides, with a trail (arrow keys)"
  [ormundai]="an endless country road in true colour (mouse)"
)

if [ $# -eq 0 ]; then
  echo "usage: ./run.sh NAME"
  echo "programs:"
  for name in "${PROGRAMS[@]}"; do
    printf "  %-9s %s\n" "$name" "${ABOUT[$name]}"
  done
  printf "  %-9s %s\n" web "every toy in a browser tab, served on http://127.0.0.1:8000"
  exit 0
fi
if [ "$1" = web ]; then
  install_missing_packages
  build_target web_site
  exec node "$ROOT/web/serve.mjs" "$ROOT/build/web" 8000
fi
if ! is_program "$1"; then
  echo "no program named '$1'; ./run.sh with no argument lists them" >&2
  exit 2
fi

install_desktop_packages
build_target "$1"
exec "$ROOT/build/bin/$1"
