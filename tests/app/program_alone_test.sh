#!/usr/bin/env bash
# The built program alone in a folder, without its browser plugin, on an X display (Xvfb): it warns "告警:" that
# the plugin could not be loaded, then goes on to the version gate, which (nothing
# answers behind its proxy) tells the user "信息：", opens the tool's site only once that box is closed and ends
# with 0. The main window is never shown. Each box is found by its caption and answered with Return (its text
# cannot be read back through X: the in-process tests check the texts).
#
#   program_alone_test.sh PROGRAM SITE_ROOT WORK_DIR
set -euo pipefail

if [ "${1:-}" = --on-display ]; then
  shift
  site_root=$1 work=$2 port=$3
  fail() {
    echo "FAIL: $*" >&2
    cat "$work/stderr" >&2 2>/dev/null || true
    exit 1
  }

  env -u QT_QPA_PLATFORM -u no_proxy -u NO_PROXY PATH="$work/bin:/usr/bin:/bin" \
    http_proxy="http://127.0.0.1:$port" QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu \
    "$work/alone/tarnix" 2>"$work/stderr" &
  pid=$!
  trap 'kill "$pid" 2>/dev/null || true' EXIT

  # The program's only visible window, once it is shown and is not `previous`.
  next_window() {
    local previous=$1 window
    for _ in $(seq 600); do
      kill -0 "$pid" 2>/dev/null || fail "the program ended before its box"
      window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1 || true)
      if [ -n "$window" ] && [ "$window" != "$previous" ]; then
        echo "$window"
        return
      fi
      sleep 0.1
    done
    fail "no box after 60 s"
  }

  # Checks the box shown now (its caption, nothing else shown, nothing opened yet) and answers it.
  answer_box() {
    local window=$1 caption=$2 shown
    [ "$(xdotool search --onlyvisible --pid "$pid" | wc -l)" = 1 ] || fail "more than the box is shown"
    [ ! -s "$work/opened" ] || fail "opened before the box [$caption] was closed: $(cat "$work/opened")"
    shown=$(xdotool getwindowname "$window")
    [ "$shown" = "$caption" ] || fail "box [$caption] expected, [$shown] shown"
    xdotool windowfocus --sync "$window"
    xdotool key --clearmodifiers Return
  }

  warning=$(next_window none)
  answer_box "$warning" "告警:"
  update=$(next_window "$warning")
  answer_box "$update" "信息："
  status=0
  wait "$pid" || status=$?
  [ "$status" = 0 ] || fail "exit code $status"
  for _ in $(seq 50); do [ -s "$work/opened" ] && break; sleep 0.1; done
  [ "$(cat "$work/opened" 2>/dev/null)" = "$site_root" ] || fail "opened: $(cat "$work/opened" 2>/dev/null)"
  exit 0
fi

program=$1 site_root=$2 work=$3
rm -rf "$work"
mkdir -p "$work/alone" "$work/bin"
cp "$program" "$work/alone/tarnix"
# The desktop's URL handler, first on PATH: it records the address it is given.
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >> "%s/opened"\n' "$work" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"

# A loopback port that refuses connections (bound, never listening), held while the program runs.
python3 -c 'import socket, sys, time
s = socket.socket()
s.bind(("127.0.0.1", 0))
print(s.getsockname()[1], flush=True)
time.sleep(300)' >"$work/port" &
holder=$!
trap 'kill "$holder" 2>/dev/null || true; wait "$holder" 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
port=$(cat "$work/port")

xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --on-display "$site_root" "$work" "$port"
