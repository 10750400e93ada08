#!/usr/bin/env python3
"""A loopback exposure site whose report page is hostile, for the query's figures (hostile_query_figures).

    hostile_site.py MODE      MODE: trickle | endless | slow_headers | slow_lookup

The home page answers at once, the search list links its first entry to /thread-1.html, and that report page:
  trickle       sends the whole report page without a length, then one byte every 2 s for as long as it is read;
  endless       sends the whole report page without a length, then bytes without end;
  slow_headers  sends a header line every 2 s for 20 s, then the report page with its length;
  slow_lookup   redirects to this site under the name whose look-up hangs (SLOW_LOOKUP_HOST).
The chosen port is printed as the first line on standard output.
"""
import sys
import time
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


class HostileSite(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    mode = "trickle"

    def do_POST(self):
        self.rfile.read(int(self.headers.get("Content-Length", "0")))
        try:
            if self.path.startswith("/thread-1.html"):
                self.hostile_report()
            elif self.path.startswith("/list.php"):
                self.whole(LIST_PAGE)
            else:
                self.whole(b"<html>home</html>")
        except (BrokenPipeError, ConnectionResetError):
            pass
        self.close_connection = True

    def do_GET(self):
        self.send_error(404)

    def whole(self, body):
        self.wfile.write(b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\nConnection: close\r\n\r\n" % len(body) + body)

    def hostile_report(self):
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
        chunk = b"x" * (1 << 20)
        while True:
            self.wfile.write(chunk)

    def whole_rest(self):
        self.wfile.write(b"Content-Length: %d\r\nConnection: close\r\n\r\n" % len(REPORT_PAGE) + REPORT_PAGE)

    def log_message(self, *args):
        pass


if __name__ == "__main__":
    HostileSite.mode = sys.argv[1]
    server = ThreadingHTTPServer(("127.0.0.1", 0), HostileSite)
    server.daemon_threads = True
    print(server.server_address[1], flush=True)
    server.serve_forever()
