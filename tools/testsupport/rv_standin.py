#!/usr/bin/python3
"""A stand-in of the storage web service, for the tests.

Listens on 127.0.0.1 at a free port (printed as the first line of standard
output) and answers the web service's requests as the storage client
expects them: JSON values one per line, accounts with sign-in and tokens,
signatures checked with hashlib against the signing constant, and errors on
demand. Options:

  --key HEX            the 8-byte signing constant (16 hex digits)
  --account EMAIL PW   an account (PW: the password as the client sends it)
  --expire-once        the first request that carries a token is answered
                       as an expired session (code 43)
  --expire-always      every request that carries a token is answered so
  --tokenless          sign-ins succeed without giving a token
  --fail ACTION CCODE  ACTION (a path such as /explorer/root) fails with
                       status 500 and that code
  --empty ACTION       ACTION answers 200 with an empty body
  --tls CERT KEY       serves https with that certificate
  --services FILE      "/service/list" answers the JSON object of FILE as
                       its "services" (default: two small services)

Test paths: /test/reply?status=N&body=TEXT answers that status and body,
/test/big?mib=N a reply of N MiB, /test/slow?seconds=S waits first,
/test/echo answers the request line and the header fields, /test/upload
counts the bytes of the body.
"""
import hashlib
import http.server
import json
import secrets
import ssl
import sys
import threading
import time
import urllib.parse


class Service:
    def __init__(self):
        self.key = bytes.fromhex("7465737470686f6e")  # "testphon"
        self.accounts = {}
        self.tokens = set()
        self.expire_once = False
        self.expire_always = False
        self.tokenless = False
        self.failures = {}
        self.empty = set()
        self.services = {
            "files": {"name": "Files", "index": 2, "uri": "https://files.example", "login": ["Email", "password"],
                      "actions": {"explore": ["addFolder", "delete", "preview"]}},
            "shares": {"name": "Shares", "index": 1, "uri": "https://shares.example", "login": ["email"],
                       "actions": {"share": {"sender": "required", "folder": 1, "password": "auto"}}},
        }
        self.lock = threading.Lock()

    def signature(self, *fields):
        data = "".join(fields).encode("utf-8") + self.key
        return hashlib.md5(data).hexdigest().upper()


SERVICE = Service()


def lines(*values):
    return "".join(json.dumps(v) + "\n" for v in values).encode("utf-8")


def err(ccode, ctext):
    return {"status": "err", "ccode": ccode, "ctext": ctext}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        pass  # the queries hold credentials: nothing is logged

    def reply(self, status, body, content_type="text/plain; charset=utf-8"):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        remaining = length
        while remaining > 0:
            piece = self.rfile.read(min(remaining, 65536))
            if not piece:
                break
            remaining -= len(piece)
        self.body_length = length - remaining
        self.do_GET()

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        fields = dict(urllib.parse.parse_qsl(url.query, keep_blank_values=True))
        path = url.path
        if path.startswith("/test/"):
            return self.test_path(path, fields)
        if path in SERVICE.empty:
            return self.reply(200, b"")
        if path in SERVICE.failures:
            return self.reply(500, lines(err(SERVICE.failures[path], "Failure of " + path)))
        if fields.get("version") != "1.5.0":
            return self.reply(500, lines(err(3, "Unknown API version")))
        if path == "/user/login":
            return self.login(fields)
        if path == "/user/register":
            return self.register(fields)
        if path == "/service/list":
            return self.reply(200, lines({"status": "info", "services": SERVICE.services}))
        if "token" not in fields and path not in ("/previewer/inputtypes",):
            return self.reply(500, lines(err(43, "The session has expired")))
        with SERVICE.lock:
            if SERVICE.expire_once:
                SERVICE.expire_once = False
                return self.reply(500, lines(err(43, "The session has expired")))
            known = fields.get("token") in SERVICE.tokens and not SERVICE.expire_always
        if not known:
            return self.reply(500, lines(err(43, "The session has expired")))
        if path == "/explorer/root":
            return self.reply(200, lines({"status": "info", "root": "/"}))
        if path == "/service/login":
            return self.reply(200, lines({"status": "info", "services": {"checked": True}}))
        if path == "/publisher/share":
            if fields.get("key") != SERVICE.signature(fields["token"]):
                return self.reply(500, lines(err(44, "Wrong signature")))
            return self.reply(200, lines({"status": "info"}))
        return self.reply(404, lines(err(19, "No such action")))

    def login(self, fields):
        email, password = fields.get("email"), fields.get("password")
        if SERVICE.accounts.get(email) != password:
            return self.reply(200, lines(err(41, "Wrong e-mail address or password")))
        if SERVICE.tokenless:
            return self.reply(200, lines({"status": "info", "message": "Welcome"}))
        return self.reply(200, lines({"status": "info", "token": self.new_token(), "message": "Welcome"}))

    def register(self, fields):
        email, password = fields.get("email", ""), fields.get("password", "")
        if fields.get("key") != SERVICE.signature(email, password):
            return self.reply(200, lines(err(44, "Wrong signature")))
        with SERVICE.lock:
            if email in SERVICE.accounts:
                return self.reply(200, lines(err(42, "The account exists")))
            SERVICE.accounts[email] = password
        return self.reply(200, lines({"status": "info", "token": self.new_token(), "message": "Registered"}))

    def new_token(self):
        token = secrets.token_hex(16)
        with SERVICE.lock:
            SERVICE.tokens.add(token)
        return token

    def test_path(self, path, fields):
        if path == "/test/reply":
            status = int(fields.get("status", "200"))
            return self.reply(status, fields.get("body", "").encode("utf-8"),
                              fields.get("type", "text/plain; charset=utf-8"))
        if path == "/test/big":
            size = int(float(fields.get("mib", "1")) * 1024 * 1024)
            line = (json.dumps({"status": "info", "pad": "x" * 1000}) + "\n").encode()
            body = (line * (size // len(line) + 1))[:size]
            return self.reply(200, body)
        if path == "/test/slow":
            time.sleep(float(fields.get("seconds", "1")))
            return self.reply(200, lines({"status": "info"}))
        if path == "/test/echo":
            headers = [[k, v] for k, v in self.headers.items()]
            return self.reply(200, lines({"status": "info", "line": self.requestline, "headers": headers}))
        if path == "/test/upload":
            return self.reply(200, lines({"status": "info", "bytes": getattr(self, "body_length", 0)}))
        return self.reply(404, b"")


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # a client that went away (a cancelled or refused exchange)


def main(args):
    tls = None
    i = 0
    while i < len(args):
        a = args[i]
        if a == "--key":
            SERVICE.key = bytes.fromhex(args[i + 1])
            i += 2
        elif a == "--account":
            SERVICE.accounts[args[i + 1]] = args[i + 2]
            i += 3
        elif a == "--expire-once":
            SERVICE.expire_once = True
            i += 1
        elif a == "--expire-always":
            SERVICE.expire_always = True
            i += 1
        elif a == "--tokenless":
            SERVICE.tokenless = True
            i += 1
        elif a == "--fail":
            SERVICE.failures[args[i + 1]] = int(args[i + 2])
            i += 3
        elif a == "--empty":
            SERVICE.empty.add(args[i + 1])
            i += 2
        elif a == "--services":
            with open(args[i + 1], encoding="utf-8") as f:
                SERVICE.services = json.load(f)
            i += 2
        elif a == "--tls":
            tls = (args[i + 1], args[i + 2])
            i += 3
        else:
            sys.exit("rv_standin: unknown option " + a)
    server = Server(("127.0.0.1", 0), Handler)
    if tls:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(tls[0], tls[1])
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    # Ends with its standard input (the test that started it ends).
    threading.Thread(target=server.serve_forever, daemon=True).start()
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main(sys.argv[1:])
