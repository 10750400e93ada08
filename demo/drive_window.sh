#!/usr/bin/env bash
# Drives the program's window on the current X display as a person would: starts the program, types an account
# name into the edit box, clicks "快速查询", waits until the result page holds the answer and the web view has had
# time to draw it, saves a screenshot of the window, then ends the program.
#
#   drive_window.sh PROGRAM ACCOUNT_NAME SCREENSHOT.png [RESULT_DIR]
#
# RESULT_DIR becomes the program's private temporary folder ($XDG_RUNTIME_DIR, mode 0700), so the result page is
# RESULT_DIR/1.htm; a fresh folder is made when it is omitted. Exit status 0 when the screenshot was saved.
set -euo pipefail
program=$1 name=$2 shot=$3
result_dir=${4:-$(mktemp -d)}
mkdir -p "$result_dir"
chmod 700 "$result_dir"
rm -f "$result_dir/1.htm"

# Places inside the window (its controls after the first layout at 415 x 394).
edit_x=100 edit_y=56
button_x=284 button_y=56

export XDG_RUNTIME_DIR=$result_dir
export QT_QPA_PLATFORM=xcb  # a real window on the X display, whatever the caller's tests use
export QTWEBENGINE_CHROMIUM_FLAGS=${QTWEBENGINE_CHROMIUM_FLAGS:---disable-gpu}
export QT_LOGGING_RULES=${QT_LOGGING_RULES:-qt.webenginecontext.info=false}  # no dump of the engine's set-up
"$program" &
program_pid=$!
end_program() {
  if kill -0 "$program_pid" 2>/dev/null; then
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
  fi
}
trap end_program EXIT

find_window() { xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | head -1 || true; }
# Prints the program's visible window once there is one (20 s at most); fails with $1 when none comes.
wait_for_window() {
  local found=""
  for _ in $(seq 100); do
    found=$(find_window)
    [ -n "$found" ] && { echo "$found"; return 0; }
    kill -0 "$program_pid" 2>/dev/null || { echo "drive_window: the program ended before showing its window" >&2; return 1; }
    sleep 0.2
  done
  echo "drive_window: $1" >&2
  return 1
}
window=$(wait_for_window "no window after 20 s")
# The window can be made anew once its web view starts (a slow build takes longer): let it settle, then look again,
# waiting for the new one when the old one is gone.
sleep 2
window=$(wait_for_window "the window went away")

# Characters outside the keyboard map get free keys of their own before typing starts. (xdotool would map them on
# the fly, one key press at a time, and a program still taking in such a change can lose the key.) The display
# is a throwaway Xvfb one.
free_keys=($(xmodmap -pke | awk 'NF == 3 { print $2 }'))
keys=()
used=0
while IFS= read -r keysym; do
  if [[ $keysym == U* ]]; then
    xmodmap -e "keycode ${free_keys[$used]} = $keysym"
    used=$((used + 1))
  fi
  keys+=("$keysym")
done < <(python3 -c '
import sys
for c in sys.argv[1]:
    print(c if c.isascii() and c.isalnum() else "U%04X" % ord(c))' "$name")
sleep 1

# Without a window manager nothing gives the window the keyboard: give it the input focus.
xdotool windowfocus --sync "$window"
xdotool mousemove --window "$window" "$edit_x" "$edit_y" click 1
sleep 0.5
[ "${#keys[@]}" -eq 0 ] || xdotool key --delay 80 "${keys[@]}"
sleep 0.5
xdotool mousemove --window "$window" "$button_x" "$button_y" click 1

# The query is over when the result page holds something other than the waiting text (正在查询中，请耐心等待查询结果...).
waiting_page=$(mktemp)
printf '\xD5\xFD\xD4\xDA\xB2\xE9\xD1\xAF\xD6\xD0\xA3\xAC\xC7\xEB\xC4\xCD\xD0\xC4\xB5\xC8\xB4\xFD\xB2\xE9\xD1\xAF\xBD\xE1\xB9\xFB...' >"$waiting_page"
for _ in $(seq 300); do
  if [ -s "$result_dir/1.htm" ] && ! cmp -s "$result_dir/1.htm" "$waiting_page"; then
    break
  fi
  sleep 0.1
done
rm -f "$waiting_page"
sleep 3  # the web view loads the page and its pictures
import -window "$window" "$shot"
echo "$shot"
