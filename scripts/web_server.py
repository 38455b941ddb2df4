#!/usr/bin/env python3
"""Serves the web page for local play and for the browser test: a folder over HTTP on
127.0.0.1 only, with what the page needs from any server: Cross-Origin-Opener-Policy and
Cross-Origin-Embedder-Policy (the game's threads need shared memory, which a browser gives only
to a page isolated so), application/wasm for .wasm, and no caching of the game's own files (a
rebuilt page is the one that loads)."""
import argparse
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".html": "text/html; charset=utf-8",
        ".data": "application/octet-stream",
    }

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cross-Origin-Resource-Policy", "same-origin")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if self.server.verbose:
            super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("folder", help="the page's folder (build/web/app)")
    parser.add_argument("--port", type=int, default=8080, help="0 picks a free port (printed on the first line)")
    parser.add_argument("--verbose", action="store_true", help="log every request")
    args = parser.parse_args()

    def handler(*a, **kw):
        return Handler(*a, directory=args.folder, **kw)

    # Loopback only: this is a player's or a test's server, not one for the network.
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    server.verbose = args.verbose
    print(f"http://127.0.0.1:{server.server_address[1]}/shapegate.html", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
