#!/usr/bin/env bash
# Runs view_recovery_figures in every mode, and the picture without end once more with the page in the program's
# own process, printing each run's lines and how it ended (137: ended by signal 9). The engine's own messages of a
# run go to BUILD_DIR/view_recovery-N-MODE.log.
#
#   bench/app/view_recovery_figures.sh [BUILD_DIR]      BUILD_DIR: default build/figures of this tree
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build/figures}
program=$build/bin/view_recovery_figures
[ -x "$program" ] || { echo "no $program: build the targets view_recovery_figures and browserbox first" >&2; exit 2; }

export QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1

runs=0
run() {  # FLAGS MODE
  runs=$((runs + 1))
  echo "== $2 (QTWEBENGINE_CHROMIUM_FLAGS=$1)"
  QTWEBENGINE_CHROMIUM_FLAGS=$1 "$program" "$2" 2>"$build/view_recovery-$runs-$2.log"
  echo "== $2: exit status $?"
}

for mode in text_bomb inline_bomb endless_picture; do
  run --disable-gpu "$mode"
done
run "--disable-gpu --single-process" endless_picture
