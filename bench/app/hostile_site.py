#!/usr/bin/env python3
"""A loopback exposure site whose report page is hostile, for the query's figures (hostile_query_figures,
view_recovery_figures).

    hostile_site.py MODE [LOG]

The home page answers at once, the search list links its first entry to /thread-1.html, and that report page:
  trickle          sends the whole report page without a length, then one byte every 2 s for as long as it is read;
  endless          sends the whole report page without a length, then bytes without end;
  slow_headers     sends a header line every 2 s for 20 s, then the report page with its length;
  slow_lookup      redirects to this site under the name whose look-up hangs (SLOW_LOOKUP_HOST);
  text_bomb        is a report of 40 MiB of paragraphs, text alone;
  inline_bomb      is a short report with an inline picture (single quotes, so the query leaves it as it is): a
                   grey PNG of 20000 x 20000 pixels, under half a MiB, that decodes to about 1.5 GiB;
  endless_picture  is a short report with a picture whose answer is a PNG signature, then bytes without end.
In every mode a search for 张三 links to /thread-2.html instead, a plain report with two small pictures
(/pic-1.png, /pic-2.png). With LOG, each GET is appended to that file as "MONOTONIC_NS PATH" (time.monotonic_ns,
the clock of C++'s steady_clock on Linux) as it arrives.
The chosen port is printed as the first line on standard output.
"""
import base64
import ctypes
import os
import signal
import struct
import sys
import threading
import time
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

CRLF = "\r\n"
LIST_PAGE = (
    "<html><body>" + CRLF + '<header class="clearfix">' + CRLF + CRLF + " " * 64 + '<h3 class="post-title">' + CRLF
    + " " * 72 + '<a href="thread-1.html">report</a></h3>' + CRLF + "</header>" + CRLF + "</body></html>" + CRLF
).encode()
# kSlowLookupHost of tests/support/slow_lookup.h, which the figures program links in.
SLOW_LOOKUP_HOST = "slow-lookup.invalid"
REPORT_PAGE = (
    '<html><body>\r\n<div style="min-height:300px;">\r\n<p>report of a buyer</p>\r\n</div>\r\n\r\n</body></html>\r\n'
).encode()
# GBK bytes of 张三 as the query puts them in the list's address.
SECOND_ACCOUNT = "%D5%C5%C8%FD"
SECOND_LIST_PAGE = LIST_PAGE.replace(b"thread-1.html", b"thread-2.html")


def report_page(body):
    """A report page whose report div holds `body` (bytes), cut by the query as REPORT_PAGE is."""
    return b'<html><body>\r\n<div style="min-height:300px;">\r\n' + body + b"\r\n</div>\r\n\r\n</body></html>\r\n"


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def grey_png(side):
    """An 8-bit grey PNG of side x side pixels; rows of one byte compress about a thousand to one."""
    row = b"\0" + b"\x80" * side
    packer = zlib.compressobj(9)
    pixels = b"".join([packer.compress(row) for _ in range(side)] + [packer.flush()])
    header = struct.pack(">IIBBBBB", side, side, 8, 0, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + png_chunk(b"IDAT", pixels)
            + png_chunk(b"IEND", b""))


SECOND_REPORT = report_page("<p>张三的报告</p>".encode("gbk") + b'<img src="pic-1.png"><img src="pic-2.png">')
SMALL_PICTURE = grey_png(16)


class HostileSite(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    mode = "trickle"
    log_path = None
    log_lock = threading.Lock()
    # The report page of the modes that answer with one whole page, made once at start.
    whole_report = None

    def do_POST(self):
        self.rfile.read(int(self.headers.get("Content-Length", "0")))
        try:
            if self.path.startswith("/thread-1.html"):
                self.hostile_report()
            elif self.path.startswith("/thread-2.html"):
                self.whole(SECOND_REPORT)
            elif self.path.startswith("/list.php"):
                self.whole(SECOND_LIST_PAGE if SECOND_ACCOUNT in self.path.upper() else LIST_PAGE)
            else:
                self.whole(b"<html>home</html>")
        except (BrokenPipeError, ConnectionResetError):
            pass
        self.close_connection = True

    def do_GET(self):
        self.log_get()
        # The query puts the site's address, ending in "/", before a picture's own address.
        name = self.path.lstrip("/")
        try:
            if name.startswith("pic-") and name.endswith(".png"):
                self.whole(SMALL_PICTURE, b"image/png")
            elif name == "endless.png":
                self.wfile.write(b"HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\n\r\n"
                                 b"\x89PNG\r\n\x1a\n")
                self.endless()
            else:
                self.send_error(404)
        except (BrokenPipeError, ConnectionResetError):
            pass
        self.close_connection = True

    def log_get(self):
        if self.log_path is None:
            return
        with self.log_lock, open(self.log_path, "a") as log:
            log.write("%d %s\n" % (time.monotonic_ns(), self.path))

    def whole(self, body, kind=b"text/html"):
        self.wfile.write(b"HTTP/1.1 200 OK\r\nContent-Type: %s\r\nContent-Length: %d\r\nConnection: close\r\n\r\n"
                         % (kind, len(body)))
        self.wfile.write(body)

    def endless(self):
        chunk = b"x" * (1 << 20)
        while True:
            self.wfile.write(chunk)

    def hostile_report(self):
        if self.whole_report is not None:
            self.whole(self.whole_report)
            return
        if self.mode == "slow_lookup":
            location = "http://%s:%d/thread-1.html" % (SLOW_LOOKUP_HOST, self.server.server_address[1])
            self.wfile.write(b"HTTP/1.1 302 Found\r\nLocation: %s\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"
                             % location.encode())
            return
        if self.mode == "slow_headers":
            self.wfile.write(b"HTTP/1.1 200 OK\r\n")
            for i in range(10):
                time.sleep(2)
                self.wfile.write(b"X-Slow-%d: 1\r\n" % i)
            self.whole_rest()
            return
        self.wfile.write(b"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + REPORT_PAGE)
        if self.mode == "trickle":
            while True:
                time.sleep(2)
                self.wfile.write(b"x")
                self.wfile.flush()
        self.endless()

    def whole_rest(self):
        self.wfile.write(b"Content-Length: %d\r\nConnection: close\r\n\r\n" % len(REPORT_PAGE) + REPORT_PAGE)

    def log_message(self, *args):
        pass


WHOLE_REPORTS = {
    "text_bomb": lambda: report_page(b"<p>x</p>" * (40 << 17)),
    "inline_bomb": lambda: report_page(b"<p>report of a buyer</p><img src='data:image/png;base64,"
                                       + base64.b64encode(grey_png(20000)) + b"'>"),
    "endless_picture": lambda: report_page(b'<p>report of a buyer</p><img src="endless.png">'),
}


def end_with_parent():
    """Ends the site with the program that started it, also when that program is killed."""
    parent = os.getppid()
    ctypes.CDLL(None).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG
    if os.getppid() != parent:
        sys.exit(0)


if __name__ == "__main__":
    end_with_parent()
    HostileSite.mode = sys.argv[1]
    HostileSite.log_path = sys.argv[2] if len(sys.argv) > 2 else None
    if HostileSite.mode in WHOLE_REPORTS:
        HostileSite.whole_report = WHOLE_REPORTS[HostileSite.mode]()
    server = ThreadingHTTPServer(("127.0.0.1", 0), HostileSite)
    server.daemon_threads = True
    print(server.server_address[1], flush=True)
    server.serve_forever()
