#!/usr/bin/env python3
"""A stand-in for the public model hub, serving a folder of repositories on 127.0.0.1.

Layout: <root>/<owner>/<repository>/<files>. Endpoints:
  GET /api/models/<owner>/<repo>/tree/<revision>[/<folder>][?cursor=N]  listing pages (Link: rel="next")
  GET /<owner>/<repo>/resolve/<revision>/<path>                          files with ETag and ranges
  POST /_control  JSON {"page_size": n, "rules": [...], "clear_requests": true, "lfs_suffixes": [...]}
  GET /_requests  JSON list of the requests seen (path and lower-case headers)

A rule {"match": substring of the request path, "times": n (-1: always), ...} changes the answer of
matching requests: "status" (+ "headers", "body", "content_type"), "redirect" (a Location),
"stall_after" bytes then "stall_seconds" of silence, "truncate_after" bytes then close,
"repeat_link" (a listing page that names itself as next).

The server stops when its standard input closes or after --lifetime seconds.
"""
import argparse
import hashlib
import json
import os
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

STATE = {"page_size": 1000, "rules": [], "requests": [], "lfs_suffixes": [".onnx", ".bin"]}
LOCK = threading.Lock()
ROOT = ""
MAX_STALL = 30.0


def inside_root(*parts):
    path = os.path.realpath(os.path.join(ROOT, *parts))
    root = os.path.realpath(ROOT)
    if path != root and not path.startswith(root + os.sep):
        return None
    return path


DIGESTS = {}


def digests(path):
    with open(path, "rb") as f:
        data = f.read()
    stat = os.stat(path)
    key = (path, stat.st_mtime_ns, stat.st_size)
    with LOCK:
        known = DIGESTS.get(key)
    if known is None:
        blob = hashlib.sha1(b"blob %d\0" % len(data) + data).hexdigest()
        known = (blob, hashlib.sha256(data).hexdigest())
        with LOCK:
            DIGESTS[key] = known
    return (data,) + known


def take_rule(path):
    with LOCK:
        for rule in STATE["rules"]:
            if rule.get("match", "") in path and rule.get("times", -1) != 0:
                if rule.get("times", -1) > 0:
                    rule["times"] -= 1
                return dict(rule)
    return None


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    timeout = 30

    def log_message(self, *args):
        pass

    def send_body(self, status, body, content_type="application/json", headers=None):
        if isinstance(body, str):
            body = body.encode()
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for key, value in (headers or {}).items():
            self.send_header(key, str(value))
        self.end_headers()
        self.wfile.write(body)

    def do_POST(self):
        if self.path != "/_control":
            return self.send_body(404, '{"error":"not found"}')
        length = int(self.headers.get("Content-Length", "0"))
        command = json.loads(self.rfile.read(length) or b"{}")
        with LOCK:
            if "page_size" in command:
                STATE["page_size"] = max(1, int(command["page_size"]))
            if "rules" in command:
                STATE["rules"] = command["rules"]
            if "lfs_suffixes" in command:
                STATE["lfs_suffixes"] = command["lfs_suffixes"]
            if command.get("clear_requests"):
                STATE["requests"] = []
        self.send_body(200, "{}")

    def do_GET(self):
        if self.path == "/_requests":
            with LOCK:
                body = json.dumps(STATE["requests"])
            return self.send_body(200, body)
        with LOCK:
            STATE["requests"].append({"path": self.path, "headers": {k.lower(): v for k, v in self.headers.items()}})
        parsed = urllib.parse.urlsplit(self.path)
        rule = take_rule(parsed.path)
        if rule and "redirect" in rule:
            return self.send_body(302, "", "text/plain", {"Location": rule["redirect"]})
        if rule and "status" in rule:
            return self.send_body(rule["status"], rule.get("body", ""), rule.get("content_type", "application/json"),
                                  rule.get("headers"))
        if parsed.path.startswith("/api/models/"):
            return self.listing(parsed, rule)
        if "/resolve/" in parsed.path:
            return self.resolve(parsed, rule)
        self.send_body(404, '{"error":"not found"}')

    def listing(self, parsed, rule):
        rest = urllib.parse.unquote(parsed.path[len("/api/models/"):])
        parts = rest.split("/")
        if len(parts) < 4 or parts[2] != "tree":
            return self.send_body(404, '{"error":"Repository not found"}')
        owner, repo, revision = parts[0], parts[1], parts[3]
        folder = "/".join(parts[4:])
        base = inside_root(owner, repo)
        target = inside_root(owner, repo, folder) if folder else base
        if base is None or target is None or not os.path.isdir(target):
            return self.send_body(404, '{"error":"Entry not found"}')
        entries = []
        for name in sorted(os.listdir(target)):
            full = os.path.join(target, name)
            rel = os.path.relpath(full, base).replace(os.sep, "/")
            if os.path.isdir(full):
                entries.append({"type": "directory", "path": rel, "oid": hashlib.sha1(rel.encode()).hexdigest(), "size": 0})
            else:
                data, blob, sha = digests(full)
                entry = {"type": "file", "path": rel, "size": len(data), "oid": blob}
                if any(name.endswith(s) for s in STATE["lfs_suffixes"]):
                    entry["lfs"] = {"oid": sha, "size": len(data), "pointerSize": 130}
                entries.append(entry)
        query = urllib.parse.parse_qs(parsed.query)
        cursor = int(query.get("cursor", ["0"])[0])
        with LOCK:
            size = STATE["page_size"]
        page = entries[cursor:cursor + size]
        headers = {}
        here = "http://%s:%d%s" % (self.server.server_address[0], self.server.server_address[1], parsed.path)
        if rule and rule.get("repeat_link"):
            headers["Link"] = '<http://%s:%d%s>; rel="next"' % (self.server.server_address[0],
                                                              self.server.server_address[1], self.path)
        elif cursor + size < len(entries):
            headers["Link"] = '<%s?cursor=%d>; rel="next"' % (here, cursor + size)
        self.send_body(200, json.dumps(page), "application/json", headers)

    def resolve(self, parsed, rule):
        rest = urllib.parse.unquote(parsed.path.lstrip("/"))
        owner, repo, _, revision, path = (rest.split("/", 4) + [""] * 5)[:5]
        full = inside_root(owner, repo, path) if path else None
        if full is None or not os.path.isfile(full):
            return self.send_body(404, '{"error":"Entry not found"}', headers={"X-Error-Code": "EntryNotFound"})
        data, blob, sha = digests(full)
        etag = '"%s"' % sha[:32]
        start, status = 0, 200
        range_header = self.headers.get("Range")
        if range_header and range_header.startswith("bytes=") and range_header.endswith("-"):
            if_range = self.headers.get("If-Range")
            if if_range is None or if_range == etag:
                start = int(range_header[6:-1])
                if start >= len(data):
                    return self.send_body(416, "", "text/plain", {"Content-Range": "bytes */%d" % len(data)})
                status = 206
        body = data[start:]
        self.send_response(status)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("ETag", etag)
        self.send_header("Last-Modified", "Wed, 21 Oct 2026 07:28:00 GMT")
        self.send_header("Accept-Ranges", "bytes")
        if status == 206:
            self.send_header("Content-Range", "bytes %d-%d/%d" % (start, len(data) - 1, len(data)))
        self.end_headers()
        cut = rule.get("truncate_after") if rule else None
        stall_at = rule.get("stall_after") if rule else None
        if cut is not None:
            self.wfile.write(body[:cut])
            self.wfile.flush()
            self.close_connection = True
            return
        if stall_at is not None:
            self.wfile.write(body[:stall_at])
            self.wfile.flush()
            deadline = time.time() + min(float(rule.get("stall_seconds", 5)), MAX_STALL)
            while time.time() < deadline:
                time.sleep(0.05)
            try:
                self.wfile.write(body[stall_at:])
            except OSError:
                pass
            return
        self.wfile.flush()
        with open(full, "rb") as f:
            self.connection.sendfile(f, offset=start, count=len(body))


def main():
    global ROOT
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--lifetime", type=float, default=900)
    args = parser.parse_args()
    ROOT = args.root
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    print("PORT %d" % server.server_address[1], flush=True)

    def stop_when_parent_goes():
        sys.stdin.read()
        server.shutdown()

    def stop_after_lifetime():
        time.sleep(args.lifetime)
        server.shutdown()

    threading.Thread(target=stop_when_parent_goes, daemon=True).start()
    threading.Thread(target=stop_after_lifetime, daemon=True).start()
    server.serve_forever(poll_interval=0.1)


if __name__ == "__main__":
    main()
