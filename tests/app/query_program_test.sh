#!/usr/bin/env bash
# Runs the built program against the sample site under Xvfb, types a sample account name with xdotool, clicks
# "快速查询", and checks the result page, what the site received and the screenshot.
#
#   query_program_test.sh PROGRAM PORT SOURCE_DIR WORK_DIR
#
# PROGRAM must be built with both sites on localhost:PORT. Exit 77 (skipped) when PORT is taken.
set -euo pipefail
program=$1 port=$2 source_dir=$3 work=$4
rm -rf "$work"
mkdir -p "$work"

if ! python3 -c 'import socket,sys; s=socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1); s.bind(("127.0.0.1", int(sys.argv[1])))' "$port" 2>/dev/null; then
  echo "port $port is taken: skipped"
  exit 77
fi

python3 "$source_dir/demo/sample_site.py" --log "$work/site.log" "$port" >"$work/site.out" &
site_pid=$!
trap 'kill "$site_pid" 2>/dev/null || true; wait "$site_pid" 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -s "$work/site.out" ] && break; sleep 0.1; done

fail() { echo "FAIL: $*"; exit 1; }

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
