#!/usr/bin/env bash
# Runs the real program under a virtual X server and saves a picture of its window as a PNG.
# Usage: scripts/screenshot-window.sh [output.png]   (BUILD_DIR picks the build folder; it is built if needed)
# The version file is answered "1.0" by a one-shot loopback server that the program reaches as its HTTP proxy.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build/screenshot}
out=$(realpath -m "${1:-$root/out/window.png}")
mkdir -p "$(dirname "$out")"

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DBUILD_TESTING=OFF -DBUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target tarnix browserbox >/dev/null

work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

python3 "$root/bench/app/version_answer_server.py" "$work/port" &
for _ in $(seq 50); do [ -f "$work/port" ] && break; sleep 0.1; done
port=$(cat "$work/port")

export PROGRAM="$build/bin/tarnix" OUT="$out" PROXY="http://127.0.0.1:$port"
xvfb-run -a -s "-screen 0 800x600x24" bash -c '
  set -euo pipefail
  QT_QPA_PLATFORM=xcb http_proxy=$PROXY QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu "$PROGRAM" 2>/dev/null &
  program=$!
  timeout 30 xdotool search --sync --onlyvisible --name "VelquistV1.2" >/dev/null
  sleep 2
  import -window root "$OUT"
  kill "$program"
  wait "$program" 2>/dev/null || true
'
echo "saved $out"
