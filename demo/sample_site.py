#!/usr/bin/env python3
"""A sample site on loopback that stands in for both web sites of the program.

It serves the tool's own site (the version file, the root page, the forum page) and the exposure site (the home
page that sets two cookies, the search list, the report pages and their pictures) on one port, for every host name
(localhost and www.localhost alike). Pages are GBK with CR LF line ends, in the markup that the program cuts.

    sample_site.py [--log FILE] [PORT]

PORT 0 (the default) takes a free port. The chosen port is printed as the first line on standard output. Every
request received is logged as one JSON line (method, path as sent, headers in order, body) to FILE, or to standard
output after the port.
"""

import argparse
import json
import signal
import socket
import struct
import sys
import threading
import urllib.parse
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

CRLF = "\r\n"

# Account names with a report, as the list's search term arrives: the name's GBK bytes, percent-decoded.
# Each maps to the report threads of its list, the first one being the entry the program follows.
SAMPLE_ACCOUNTS = {
    "张三": [1001],
    "badbuyer": [1002],
    "李四": [1003, 1001],
}

REPORTS = {
    1001: {
        "title": "曝光恶意差评买家：张三",
        "account": "张三",
        "paragraphs": [
            "买家账号：张三",
            "收货后以质量问题为由给差评，要求返现五十元才肯修改评价。",
            "聊天记录截图如下：",
        ],
        "pictures": ["1001-1.png", "1001-2.png"],
    },
    1002: {
        "title": "曝光职业差评师：badbuyer",
        "account": "badbuyer",
        "paragraphs": [
            "买家账号：badbuyer",
            "一个月内在多家店铺拍下后申请退款并给差评。",
        ],
        "pictures": ["1002-1.png"],
    },
    1003: {
        "title": "曝光恶意退款买家：李四",
        "account": "李四",
        "paragraphs": [
            "买家账号：李四",
            "签收后谎称未收到货，申请仅退款。",
        ],
        "pictures": ["1003-1.png"],
    },
}

PICTURE_FOLDER = "data/attachment/"

# The two cookies that the home page sets.
HOME_COOKIES = [
    "PHPSESSID=7f3a9c2e51d04b68; path=/",
    "lastvisit=1765688400; expires=Tue, 13 Jan 2026 00:00:00 GMT; path=/; HttpOnly",
]


def gbk(text):
    return text.encode("gbk")


def page(title, body_lines):
    """A whole GBK page with CR LF line ends."""
    lines = [
        "<!DOCTYPE html>",
        "<html>",
        "<head>",
        '<meta http-equiv="Content-Type" content="text/html; charset=gbk">',
        "<title>%s</title>" % title,
        "</head>",
        "<body>",
    ] + body_lines + ["</body>", "</html>", ""]
    return gbk(CRLF.join(lines))


def list_entry(thread_id):
    """One entry of the search list, in the exact indentation and line ends that the program cuts by."""
    return (
        '<article class="post">' + CRLF
        + '<header class="clearfix">' + CRLF + CRLF
        + " " * 64 + '<h3 class="post-title">' + CRLF
        + " " * 72 + '<a href="thread-%d-1-1.html">%s</a></h3>' % (thread_id, REPORTS[thread_id]["title"]) + CRLF
        + "</header>" + CRLF
        + "</article>"
    )


def list_page(account):
    threads = SAMPLE_ACCOUNTS.get(account, [])
    if threads:
        entries = [list_entry(t) for t in threads]
    else:
        entries = ['<p class="empty">没有找到相关内容。</p>']
    return page("搜索结果", ['<div class="list">'] + entries + ["</div>"])


def report_page(thread_id):
    report = REPORTS[thread_id]
    body = ["<p>%s</p>" % p for p in report["paragraphs"]]
    body += ['<p><img src="%s%s" alt=""></p>' % (PICTURE_FOLDER, name) for name in report["pictures"]]
    # The report body runs from the div's opening tag (its line ended by CR) to "</div>" followed by CR LF CR.
    return page(report["title"], [
        '<div class="thread">',
        "<h1>%s</h1>" % report["title"],
        '<div style="min-height:300px;">',
    ] + body + [
        "</div>",
        "",
        '<div class="reply">回复本帖请先登录。</div>',
        "</div>",
    ])


def home_page():
    return page("买家曝光平台", [
        "<h1>买家曝光平台</h1>",
        '<p><a href="/forum.php?mod=post&amp;action=newthread&amp;fid=37">我要曝光</a></p>',
    ])


def forum_page():
    return page("发表曝光帖", [
        "<h1>发表曝光帖</h1>",
        "<p>这是示例站点：发帖功能不可用。</p>",
    ])


def png(width, height, boxes, background=(237, 237, 237)):
    """An RGB PNG of one background colour with filled boxes (left, top, right, bottom, colour) drawn in order."""
    rows = []
    for y in range(height):
        row = bytearray(bytes(background) * width)
        for left, top, right, bottom, colour in boxes:
            if top <= y < bottom:
                row[left * 3:right * 3] = bytes(colour) * (right - left)
        rows.append(b"\x00" + bytes(row))  # filter type: none

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(b"".join(rows))) + chunk(b"IEND", b""))


def chat_picture(seed):
    """A made-up chat screenshot: a title bar, then message bubbles from the buyer (left) and the seller (right)."""
    white, green, grey, dark = (255, 255, 255), (149, 236, 105), (190, 190, 190), (60, 60, 60)
    boxes = [(0, 0, 240, 22, dark)]
    top = 32
    for i in range(4):
        width = 70 + (seed * 37 + i * 53) % 90
        if (seed + i) % 2 == 0:
            boxes += [(8, top, 26, top + 18, grey), (32, top, 32 + width, top + 22, white)]
        else:
            boxes += [(214, top, 232, top + 18, grey), (208 - width, top, 208, top + 22, green)]
        top += 32
    return png(240, top + 4, boxes)


PICTURES = {}
for index, name in enumerate(sorted(n for r in REPORTS.values() for n in r["pictures"])):
    PICTURES[name] = chat_picture(index)


def query_bytes(query):
    """The query's fields, each value percent-decoded to its bytes (names arrive as GBK bytes, not UTF-8)."""
    fields = {}
    for item in query.split("&"):
        name, _, value = item.partition("=")
        fields.setdefault(name, urllib.parse.unquote_to_bytes(value))
    return fields


def route(path, query):
    """(status, content type, extra headers, body) for a path."""
    html = "text/html; charset=gbk"
    if path == "/php/update.txt":
        return 200, "text/plain", [], b"1.0"
    if path in ("/", "/index.php"):
        return 200, html, [("Set-Cookie", c) for c in HOME_COOKIES], home_page()
    if path == "/forum.php":
        return 200, html, [], forum_page()
    if path == "/list.php":
        # The name's bytes are GBK, percent-encoded byte by byte.
        term = query.get("s", b"").decode("gbk", "replace")
        return 200, html, [], list_page(term)
    if path.startswith("/thread-") and path.endswith("-1-1.html"):
        thread = path[len("/thread-"):-len("-1-1.html")]
        if thread.isdigit() and int(thread) in REPORTS:
            return 200, html, [], report_page(int(thread))
    if path.startswith("/" + PICTURE_FOLDER):
        picture = PICTURES.get(path[len("/" + PICTURE_FOLDER):])
        if picture is not None:
            return 200, "image/png", [], picture
    return 404, html, [], page("404", ["<p>页面不存在。</p>"])


class SampleSiteHandler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "SampleSite/1.0"

    def answer(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length > 0 else b""
        self.server.log_request_line({
            "method": self.command,
            "path": self.path,
            "headers": list(self.headers.items()),
            "body_hex": body.hex(),
        })
        target = urllib.parse.urlsplit(self.path)
        status, content_type, headers, content = route(target.path, query_bytes(target.query))
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(content)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(content)

    do_GET = answer
    do_POST = answer
    do_HEAD = answer

    def log_message(self, format, *args):
        pass  # requests are logged as JSON lines instead


class SampleSite(ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, address, family, log, lock):
        self.address_family = family
        self.log, self.lock = log, lock
        super().__init__(address, SampleSiteHandler)

    def log_request_line(self, entry):
        with self.lock:
            self.log.write(json.dumps(entry, ensure_ascii=True) + "\n")
            self.log.flush()


def main():
    parser = argparse.ArgumentParser(description="Sample site for the exposure query tool, on loopback.")
    parser.add_argument("port", nargs="?", type=int, default=0, help="port (0: a free one)")
    parser.add_argument("--log", help="file for the JSON lines of the requests (default: standard output)")
    args = parser.parse_args()

    log = open(args.log, "a", encoding="ascii") if args.log else sys.stdout
    lock = threading.Lock()
    servers = [SampleSite(("127.0.0.1", args.port), socket.AF_INET, log, lock)]
    port = servers[0].server_address[1]
    try:  # localhost may resolve to ::1 first; serve it too where the machine has IPv6
        servers.append(SampleSite(("::1", port), socket.AF_INET6, log, lock))
    except OSError:
        pass
    print(port, flush=True)

    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    for server in servers[1:]:
        threading.Thread(target=server.serve_forever, daemon=True).start()
    try:
        servers[0].serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        for server in servers:
            server.server_close()


if __name__ == "__main__":
    main()
