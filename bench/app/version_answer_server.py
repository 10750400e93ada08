#!/usr/bin/env python3
"""A loopback HTTP server that answers "1.0" to every GET: the tool site's version file, for runs of the program
that reach it as their HTTP proxy (screenshot, benchmark).

Usage: version_answer_server.py PORT_FILE   (listens on 127.0.0.1 with an ephemeral port, written to PORT_FILE)
"""
import http.server
import os
import sys


class VersionAnswer(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        self.send_response(200)
        self.send_header("Content-Length", "3")
        self.end_headers()
        self.wfile.write(b"1.0")

    def log_message(self, *args):
        pass


def serve(port_file):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), VersionAnswer)
    with open(port_file + ".tmp", "w") as f:
        f.write(str(server.server_address[1]))
    os.rename(port_file + ".tmp", port_file)
    server.serve_forever()


if __name__ == "__main__":
    serve(sys.argv[1])
