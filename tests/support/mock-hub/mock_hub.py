#!/usr/bin/env python3
"""A stand-in for the public model hub, serving a folder of repositories on 127.0.0.1 over https
(with --cert and --key; plain http without them).

Layout: <root>/<owner>/<repository>/<files>. Endpoints:
  GET /api/models/<owner>/<repo>/tree/<revision>[/<folder>][?cursor=N]  listing pages (Link: rel="next");
      with recursive=true the folders below are listed too, other query members carried to the next page
  GET /<owner>/<repo>/resolve/<revision>/<path>                          files: LFS files (lfs_suffixes)
      answer 302 to a second server (the CDN, another origin) with X-Linked-Etag and X-Linked-Size,
      other files 307 to the relative address /api/resolve-cache/models/<owner>/<repo>/<commit>/<path>;
      both serve the bytes with ETag and ranges
  POST /_control  JSON {"page_size": n, "rules": [...], "clear_requests": true, "lfs_suffixes": [...],
                        "commit": {"<owner>/<repo>": "<40 hex>"} (the branch moves), "revisions": [...]}
  GET /_requests  JSON list of the requests seen (server "hub" or "cdn", path and lower-case headers)

Like the real hub, every path segment is decoded on its own (a revision "refs/pr/1" arrives as
"refs%2Fpr%2F1") and a path with characters that must be escaped is refused with 400; answers
carry X-Repo-Commit and RateLimit headers; a missing repository, revision or entry answers 404
with X-Error-Code RepoNotFound, RevisionNotFound or EntryNotFound.

A rule {"match": substring of the request path, "times": n (-1: always), ...} changes the answer of
matching requests: "status" (+ "headers", "body", "content_type"), "redirect" (a Location),
"stall_after" bytes then "stall_seconds" of silence, "truncate_after" bytes then close,
"flip_byte" (the byte at that offset of the file is served inverted, as a faulty CDN would),
"repeat_link" (a listing page that names itself as next).

The server stops when its standard input closes or after --lifetime seconds.
"""
import argparse
import hashlib
import json
import os
import ssl
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

STATE = {"page_size": 1000, "rules": [], "requests": [], "lfs_suffixes": [".onnx", ".bin"], "commits": {},
         "revisions": ["main"]}
CDN = {"port": 0}
SCHEME = {"name": "http"}
RATE_HEADERS = {"RateLimit": '"api";r=499;t=300', "RateLimit-Policy": '"fixed window";"api";q=500;w=300'}
PATH_CHARS = set("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~!$&'()*+,;=:@%/")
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


def commits(repo):
    """The commits of a repository's main branch, oldest first."""
    with LOCK:
        return list(STATE["commits"].get(repo) or [hashlib.sha1(repo.encode()).hexdigest()])


def is_commit(revision):
    return len(revision) == 40 and all(c in "0123456789abcdef" for c in revision)


def segments(raw_path):
    """The decoded segments of a raw path, or None when it holds a character that must be escaped."""
    if any(c not in PATH_CHARS for c in raw_path):
        return None
    parts = raw_path.split("/")[1:]
    for part in parts:
        i = part.find("%")
        while i >= 0:
            if len(part) < i + 3 or any(c not in "0123456789abcdefABCDEF" for c in part[i + 1:i + 3]):
                return None
            i = part.find("%", i + 3)
    return [urllib.parse.unquote(part, errors="strict") for part in parts]


def take_rule(path, kinds=("status", "redirect", "repeat_link", "truncate_after", "stall_after")):
    with LOCK:
        for rule in STATE["rules"]:
            if not any(kind in rule for kind in kinds):
                continue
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
            for repo, commit in command.get("commit", {}).items():
                STATE["commits"].setdefault(repo, [hashlib.sha1(repo.encode()).hexdigest()]).append(commit)
            if "revisions" in command:
                STATE["revisions"] = ["main"] + command["revisions"]
            if command.get("clear_requests"):
                STATE["requests"] = []
        self.send_body(200, "{}")

    def do_GET(self):
        if self.path == "/_requests":
            with LOCK:
                body = json.dumps(STATE["requests"])
            return self.send_body(200, body)
        with LOCK:
            STATE["requests"].append({"server": self.server.name, "path": self.path,
                                      "headers": {k.lower(): v for k, v in self.headers.items()}})
        parsed = urllib.parse.urlsplit(self.path)
        parts = segments(parsed.path)
        if parts is None:
            return self.send_body(400, '{"error":"Invalid path"}')
        if self.server.name == "cdn":
            return self.cdn(parts)
        rule = take_rule(parsed.path, ("status", "redirect"))
        if rule and "redirect" in rule:
            return self.send_body(302, "", "text/plain", {"Location": rule["redirect"]})
        if rule and "status" in rule:
            return self.send_body(rule["status"], rule.get("body", ""), rule.get("content_type", "application/json"),
                                  rule.get("headers"))
        if parts[:2] == ["api", "models"]:
            return self.listing(parsed, parts[2:])
        if parts[:3] == ["api", "resolve-cache", "models"] and len(parts) >= 7:
            return self.serve_file(parts[3], parts[4], "/".join(parts[6:]), parsed.path)
        if len(parts) >= 5 and parts[2] == "resolve":
            return self.resolve(parts)
        self.send_body(404, '{"error":"not found"}')

    def known_revision(self, repo, revision):
        """A branch or tag the hub knows, or a commit id (any 40 hex digits stand for one)."""
        with LOCK:
            named = revision in STATE["revisions"]
        return named or is_commit(revision)

    def listing(self, parsed, parts):
        if len(parts) < 4 or parts[2] != "tree":
            return self.send_body(404, '{"error":"Repository not found"}', headers={"X-Error-Code": "RepoNotFound"})
        owner, repo, revision = parts[0], parts[1], parts[3]
        folder = "/".join(parts[4:])
        base = inside_root(owner, repo)
        if base is None or not os.path.isdir(base):
            return self.send_body(404, '{"error":"Repository not found"}', headers={"X-Error-Code": "RepoNotFound"})
        if not self.known_revision(owner + "/" + repo, revision):
            return self.send_body(404, '{"error":"Invalid rev id: %s"}' % revision,
                                  headers={"X-Error-Code": "RevisionNotFound"})
        commit = revision if is_commit(revision) else commits(owner + "/" + repo)[-1]
        target = inside_root(owner, repo, folder) if folder else base
        if target is None or not os.path.isdir(target):
            return self.send_body(404, '{"error":"Entry not found"}',
                                  headers={"X-Error-Code": "EntryNotFound", "X-Repo-Commit": commit})
        entries = []
        query = urllib.parse.parse_qs(parsed.query)
        if query.get("recursive", ["false"])[0] == "true":
            names = []
            for directory, folders, files in os.walk(target):
                folders.sort()
                names += [os.path.relpath(os.path.join(directory, n), target) for n in folders + files]
            names.sort()
        else:
            names = sorted(os.listdir(target))
        for name in names:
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
        cursor = int(query.get("cursor", ["0"])[0])
        with LOCK:
            size = STATE["page_size"]
        page = entries[cursor:cursor + size]
        headers = dict(RATE_HEADERS)
        headers["X-Repo-Commit"] = commit
        here = "%s://%s:%d%s" % (SCHEME["name"], self.server.server_address[0], self.server.server_address[1],
                                 parsed.path)
        rule = take_rule(parsed.path, ("repeat_link",))
        if rule and rule.get("repeat_link"):
            headers["Link"] = '<%s://%s:%d%s>; rel="next"' % (SCHEME["name"], self.server.server_address[0],
                                                            self.server.server_address[1], self.path)
        elif cursor + size < len(entries):
            kept = [(k, v) for k, values in query.items() if k != "cursor" for v in values]
            headers["Link"] = '<%s?%s>; rel="next"' % (here, urllib.parse.urlencode(kept + [("cursor", cursor + size)]))
        self.send_body(200, json.dumps(page), "application/json", headers)

    def resolve(self, parts):
        owner, repo, revision, path = parts[0], parts[1], parts[3], "/".join(parts[4:])
        name = owner + "/" + repo
        if not self.known_revision(name, revision):
            return self.send_body(404, '{"error":"Invalid rev id"}', headers={"X-Error-Code": "RevisionNotFound"})
        commit = revision if is_commit(revision) else commits(name)[-1]
        full = inside_root(owner, repo, path) if path else None
        if full is None or not os.path.isfile(full):
            return self.send_body(404, '{"error":"Entry not found"}',
                                  headers={"X-Error-Code": "EntryNotFound", "X-Repo-Commit": commit})
        data, blob, sha = digests(full)
        headers = dict(RATE_HEADERS)
        headers["X-Repo-Commit"] = commit
        if any(path.endswith(s) for s in STATE["lfs_suffixes"]):
            headers["Location"] = "%s://127.0.0.1:%d/repos/%s/%s/%s?path=%s" % (
                SCHEME["name"], CDN["port"], owner, repo, sha, urllib.parse.quote(path, safe=""))
            headers["X-Linked-Etag"] = '"%s"' % sha
            headers["X-Linked-Size"] = str(len(data))
            headers["ETag"] = '"%s"' % sha
            return self.send_body(302, "", "text/plain", headers)
        headers["Location"] = "/api/resolve-cache/models/%s/%s/%s/%s" % (owner, repo, commit, urllib.parse.quote(path))
        headers["ETag"] = '"%s"' % blob
        self.send_body(307, "", "text/plain", headers)

    def cdn(self, parts):
        if len(parts) != 4 or parts[0] != "repos":
            return self.send_body(404, "not found", "text/plain")
        query = urllib.parse.parse_qs(urllib.parse.urlsplit(self.path).query)
        path = query.get("path", [""])[0]
        return self.serve_file(parts[1], parts[2], path, urllib.parse.urlsplit(self.path).path + "/" + path)

    def serve_file(self, owner, repo, path, rule_path):
        full = inside_root(owner, repo, path) if path else None
        if full is None or not os.path.isfile(full):
            return self.send_body(404, '{"error":"Entry not found"}', headers={"X-Error-Code": "EntryNotFound"})
        rule = take_rule(rule_path, ("truncate_after", "stall_after", "flip_byte"))
        data, blob, sha = digests(full)
        flip = rule.get("flip_byte") if rule else None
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
        if flip is not None and start <= flip < len(data):
            body = bytearray(body)
            body[flip - start] ^= 0xFF
            body = bytes(body)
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
        if flip is not None:
            self.wfile.write(body)
            self.wfile.flush()
            return
        self.wfile.flush()
        with open(full, "rb") as f:
            self.connection.sendfile(f, offset=start, count=len(body))


def main():
    global ROOT
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--lifetime", type=float, default=900)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    args = parser.parse_args()
    ROOT = args.root
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.name = "hub"
    cdn = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    cdn.daemon_threads = True
    cdn.name = "cdn"
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        for each in (server, cdn):
            each.socket = context.wrap_socket(each.socket, server_side=True)
        SCHEME["name"] = "https"
    CDN["port"] = cdn.server_address[1]
    threading.Thread(target=cdn.serve_forever, kwargs={"poll_interval": 0.1}, daemon=True).start()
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
