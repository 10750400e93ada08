#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the program with both of its web sites on the bundled sample site
# (loopback), starts the site, runs the program, and stops the site when the program ends. Without a display the
# window runs under Xvfb: a sample account name is typed, "快速查询" clicked, and a screenshot saved.
# Safe to run twice.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/install-deps.sh"

# The sample site's port: 18080, or the next free one.
port_is_free() {
  python3 -c 'import socket,sys; s=socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1); s.bind(("127.0.0.1", int(sys.argv[1])))' "$1" 2>/dev/null
}
port=18080
while ! port_is_free "$port"; do
  port=$((port + 1))
  [ "$port" -le 18099 ] || { echo "run: no free port in 18080-18099" >&2; exit 1; }
done

build="$root/build/run"
cmake -S "$root" -B "$build" -G Ninja -DBUILD_TESTING=OFF -DBUILD_BENCH=OFF \
  -DTOOL_SITE_HOST="localhost:$port" -DEXPOSURE_SITE_HOST="localhost:$port" >/dev/null
cmake --build "$build"
program="$build/bin/tarnix"

site_out="$build/sample-site.out"
rm -f "$site_out" "$build/sample-site.log"
python3 "$root/demo/sample_site.py" --log "$build/sample-site.log" "$port" >"$site_out" &
site_pid=$!
stop_site() { kill "$site_pid" 2>/dev/null || true; wait "$site_pid" 2>/dev/null || true; }
trap stop_site EXIT
for _ in $(seq 50); do
  [ -s "$site_out" ] && break
  kill -0 "$site_pid" 2>/dev/null || { echo "run: the sample site did not start" >&2; exit 1; }
  sleep 0.1
done
echo "Sample site on http://localhost:$port/ (accounts with a report: 张三, 李四, badbuyer; requests logged to $build/sample-site.log)"

if [ -n "${DISPLAY:-}" ]; then
  "$program"
else
  echo "No display (\$DISPLAY is empty): running the window under Xvfb, querying a sample account and saving a screenshot."
  shot="$build/query-screenshot.png"
  xvfb-run -a -s "-screen 0 1024x768x24" bash "$root/demo/drive_window.sh" "$program" "张三" "$shot" "$build/result"
fi
