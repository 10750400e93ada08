#!/usr/bin/env bash
# Sets up, builds and runs the program on the bundled sample site.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/run" -G Ninja -DBUILD_TESTING=OFF -DBUILD_BENCH=OFF >/dev/null
cmake --build "$root/build/run"
echo "The program is not there yet: only its libraries are built."
