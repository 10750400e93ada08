#!/usr/bin/env bash
# Runs the built program against the sample site under Xvfb, types a sample account name with xdotool, clicks
# "快速查询", and checks the result page, what the site received and the screenshot.
#
#   query_program_test.sh PROGRAM PORT SOURCE_DIR WORK_DIR
#
# PROGRAM must be built with both sites on localhost:PORT, PORT of five digits. When PORT is taken, the site runs on
# the next free port and a copy of PROGRAM is run whose host text names that port instead.
set -euo pipefail
program=$1 built_port=$2 source_dir=$3 work=$4
rm -rf "$work"
mkdir -p "$work"

fail() { echo "FAIL: $*"; exit 1; }

# Starts the sample site on port $1; false when it cannot listen there.
start_site() {
  : >"$work/site.out"
  python3 "$source_dir/demo/sample_site.py" --log "$work/site.log" "$1" >"$work/site.out" 2>"$work/site.err" &
  site_pid=$!
  for _ in $(seq 50); do
    [ -s "$work/site.out" ] && return 0
    kill -0 "$site_pid" 2>/dev/null || { wait "$site_pid" 2>/dev/null || true; return 1; }
    sleep 0.1
  done
  fail "the sample site did not start: $(cat "$work/site.err")"
}
site_pid=""
trap '[ -z "$site_pid" ] || { kill "$site_pid" 2>/dev/null || true; wait "$site_pid" 2>/dev/null || true; }' EXIT
port=$built_port
until start_site "$port"; do
  port=$((port + 1))
  [ "$port" -lt $((built_port + 100)) ] && [ "$port" -le 65535 ] || fail "no free port from $built_port on"
done

if [ "$port" != "$built_port" ]; then
  # The port is compiled into the program; the copy gets the new one in place (same length), beside its plugin.
  mkdir -p "$work/bin"
  ln -s "$(dirname "$program")"/*.so "$work/bin/"
  python3 - "$program" "$work/bin/$(basename "$program")" "$built_port" "$port" <<'PY' || fail "patching the port"
import os, sys
source, target, old, new = sys.argv[1:]
assert len(old) == len(new) == 5, (old, new)
data = open(source, "rb").read()
old_host, new_host = b"localhost:" + old.encode(), b"localhost:" + new.encode()
assert old_host in data, "no host text in the program"
open(target, "wb").write(data.replace(old_host, new_host))
os.chmod(target, 0o755)
PY
  program="$work/bin/$(basename "$program")"
  echo "port $built_port is taken: the site and a copy of the program use port $port"
fi

xvfb-run -a -s "-screen 0 1024x768x24" \
  bash "$source_dir/demo/drive_window.sh" "$program" "张三" "$work/shot.png" "$work/result" >"$work/drive.out" 2>&1 ||
  { cat "$work/drive.out"; fail "driving the window"; }

# The result page: the report body of the sample site's thread 1001, its pictures pointing at the site.
expected=$(python3 - "$port" <<'PY'
import sys, urllib.request
port = sys.argv[1]
request = urllib.request.Request("http://127.0.0.1:%s/thread-1001-1-1.html" % port)
page = urllib.request.urlopen(request).read()
start = b'<div style="min-height:300px;">\r'
body = page[page.index(start) + len(start):]
body = body[:body.index(b"</div>\r\n\r")]
body = body.replace(b'<img src="', b'<img src="http://www.localhost:%s/' % port.encode())
sys.stdout.write(body.hex())
PY
)
[ "$(od -An -v -tx1 "$work/result/1.htm" | tr -d ' \n')" = "$expected" ] ||
  fail "result page differs from the report body: $(head -c 200 "$work/result/1.htm" | od -c | head -5)"

# What the site received: the version read, the three POSTs of the query, then the pictures from the web view.
python3 - "$work/site.log" <<'PY' || fail "site log"
import json, sys
entries = [json.loads(line) for line in open(sys.argv[1])]
posts = [e for e in entries if e["method"] == "POST"]
paths = [e["path"] for e in posts]
assert paths == ["/", "/list.php?s=%D5%C5%C8%FD", "/thread-1001-1-1.html"], paths
assert all(e["body_hex"] == "" for e in posts)
cookie = [dict(e["headers"]).get("Cookie") for e in posts]
assert cookie == [None, "PHPSESSID=7f3a9c2e51d04b68;lastvisit=1765688400", None], cookie
got = {e["path"] for e in entries if e["method"] == "GET" and dict(e["headers"]).get("Host", "").startswith("www.")}
for picture in ("/data/attachment/1001-1.png", "/data/attachment/1001-2.png"):
    assert picture in got, (picture, got)
PY

# The screenshot: the whole window, not a blank picture.
size=$(identify -format '%w %h' "$work/shot.png")
[ "$size" = "415 394" ] || fail "screenshot size $size"
colours=$(identify -format '%k' "$work/shot.png")
[ "$colours" -gt 20 ] || fail "screenshot has only $colours colours"
echo "screenshot: $work/shot.png"
