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
  --files LOGIN=DIR    the explorer endpoints of the account whose first
                       credential (login[0]) is LOGIN serve the folder DIR
  --drop-after BYTES   downloads end the connection after BYTES of the body
  --unsized-get        downloads carry no Content-Length: the body ends when
                       the connection closes (with --drop-after, a body cut
                       short that HTTP cannot tell from a whole one)
  --services FILE      "/service/list" answers the JSON object of FILE as
                       its "services" (default: two small services)
  --page-size N        search pages hold N items (default 2)
  --search-reply TEXT  every search is answered 200 with TEXT as its body
  --shares DIR         each share received is kept in DIR/share-N/: the
                       JSON part as request.json, each file part under its
                       part name (file1...) and its file name in names.json

Explorer endpoints (/explorer/root, info, list, get, add, replace,
addfolder, rename, delete, copy, move, search) work on the account's
folder: URIs are paths below it ("/" is the folder), never reaching outside
it. Uploads (add, replace) take the raw body; the name in their
"Content-Disposition" header, read with html.unescape, must be the file's
name. A search matches every word of "name" (split at blanks) in a file's
name without regard to case; its pages go on with "next".

/publisher/share (a GET only checks the signature) reads its multipart body with email.parser.BytesParser
(policy HTTP) at the boundary of "Content-Type" (the last part ends with the extra line
break of the client's closing delimiter); the JSON part must read
with json.loads and carry the request's token, and every "file" medium of
its mediaset must have its part.

Previews (the JSON body of /previewer/covers must carry the request's
token; its "size" is HEIGHTxWIDTH):

  --preview-log FILE   each /previewer/covers request appends one JSON line,
                       {"size": [W, H], "uris": [...]}, each input-types
                       request {"inputtypes": true}
  --preview-types LIST "/previewer/inputtypes" answers these MIME types
                       (comma-separated; default application/msword,
                       application/pdf, image/png; "" for none)
  --preview-chunk N    the covers body goes out N bytes at a time

/previewer/covers answers multipart/mixed, built with email.mime: a JSON part
{"pages": [...]} (one page record per item: "name" p1, p2... in order,
"status", "uri") and then a W x H PNG part per "done" page under its name
("Content-Description"). An item URI chooses the page: "pendingN" in it is
"pending" for its first N batches (always without N), "err" is "err",
"badpng" is "done" with a part that is no PNG, "noimage" "done" with no
part, "norecord" has no record; "cut" ends the body after the JSON part,
half-way through the first picture, with no final boundary.

Mail relay and attachments mailbox (see mail_get and mail_post):

  --mail-dir DIR       the relay keeps each posted body as DIR/mail-N.body and
                       its fields (unescaped, with "keyok") as DIR/mail-N.json;
                       every relay and mailbox request line goes to
                       DIR/requests.log
  --mail-secret HEX    the relay's 8-byte secret (default "MailRly1")
  --mail-reply STATUS FILE  the relay answers with that status and the bytes
                       of FILE (default 200 {"status":"ok"})
  --mailbox DIR        the mailbox's attachments are the files of DIR
  --mailbox-signin N   the first N list, get and delete requests are
                       answered with code 1017 (sign in)
  --mailbox-list FILE  the list answers the lines of FILE between its
                       start and end lines, as they are (entries of any
                       shape); get and delete still use the files of DIR

Test paths: /test/reply?status=N&body=TEXT answers that status and body,
/test/big?mib=N a reply of N MiB, /test/slow?seconds=S waits first,
/test/echo answers the request line and the header fields, /test/upload
counts the bytes of the body.
"""
import email.encoders
import email.mime.application
import email.mime.image
import email.mime.multipart
import email.parser
import email.policy
import io
import re
import struct
import zlib
import hashlib
import html
import os
import shutil
import socket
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
        self.folders = {}
        self.drop_after = None
        self.unsized_get = False
        self.page_size = 2
        self.search_reply = None
        self.shares = None
        self.share_count = 0
        self.preview_log = None
        self.preview_types = ["application/msword", "application/pdf", "image/png"]
        self.preview_chunk = 0
        self.preview_asked = {}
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


def plain_name(name):
    return name not in ("", ".", "..") and "/" not in name and "\\" not in name and "\0" not in name


def local_path(folder, uri):
    # A URI is a path below the account's folder; anything leaving it is refused.
    parts = [p for p in uri.split("/") if p]
    if any(not plain_name(p) for p in parts):
        return None
    return os.path.join(folder, *parts)


def join_uri(uri, name):
    return uri.rstrip("/") + "/" + name


def describe(local, uri):
    st = os.lstat(local)
    stamp = time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime(int(st.st_mtime)))
    item = {"uri": uri, "name": os.path.basename(local.rstrip("/")) or "/", "lastmodified": stamp, "created": stamp}
    if os.path.isdir(local):
        item["type"] = "application/directory"
    else:
        item["type"] = "application/octet-stream"
        item["size"] = st.st_size
    return item


def quoted_texts(text):
    # The single-quoted texts of the client's destination description, with
    # its backslash escapes undone.
    out, i = [], 0
    while i < len(text):
        if text[i] != "'":
            i += 1
            continue
        i += 1
        value = ""
        while i < len(text) and text[i] != "'":
            if text[i] == "\\" and i + 1 < len(text):
                i += 1
            value += text[i]
            i += 1
        out.append(value)
        i += 1
    return out


def mediaset_ref(dest):
    texts = quoted_texts(dest)  # the reference comes last
    if len(texts) >= 2 and texts[-2] == "ref":
        return texts[-1]
    return None


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def setup(self):
        super().setup()
        # Head and body go out in two writes: without this, each reply on a
        # kept-alive connection waits for the client's delayed ACK.
        self.connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)

    def log_message(self, fmt, *args):
        pass  # the queries hold credentials: nothing is logged

    def reply(self, status, body, content_type="text/plain; charset=utf-8"):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_POST(self):
        if mail_post(self):
            return
        length = int(self.headers.get("Content-Length", "0"))
        remaining = length
        pieces = []
        while remaining > 0:
            piece = self.rfile.read(min(remaining, 65536))
            if not piece:
                break
            pieces.append(piece)
            remaining -= len(piece)
        self.body = b"".join(pieces)
        self.body_length = length - remaining
        self.do_GET()

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        fields = dict(urllib.parse.parse_qsl(url.query, keep_blank_values=True))
        path = url.path
        if mail_get(self, path, fields):
            return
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
        if path.startswith("/explorer/"):
            return self.explorer(path, fields)
        if path == "/service/login":
            return self.reply(200, lines({"status": "info", "services": {"checked": True}}))
        if path == "/previewer/inputtypes":
            if SERVICE.preview_log:
                with SERVICE.lock, open(SERVICE.preview_log, "a", encoding="utf-8") as f:
                    f.write(json.dumps({"inputtypes": True}) + "\n")
            return self.reply(200, lines({"status": "info", "types": SERVICE.preview_types}))
        if path == "/previewer/covers":
            return self.covers(fields)
        if path == "/publisher/share":
            if fields.get("key") != SERVICE.signature(fields["token"]):
                return self.reply(500, lines(err(44, "Wrong signature")))
            return self.share(fields)
        return self.reply(404, lines(err(19, "No such action")))

    def explorer(self, path, fields):
        folder = SERVICE.folders.get(fields.get("login[0]"))
        if folder is None:
            return self.reply(500, lines(err(41, "Unknown account")))
        uri = fields.get("uri", "")
        local = local_path(folder, uri)
        if local is None:
            return self.reply(500, lines(err(19, "No such item")))
        if path == "/explorer/info":
            if not os.path.lexists(local):
                return self.reply(500, lines(err(19, "No such item")))
            item = describe(local, uri)
            if uri.strip("/"):
                item["parent"] = uri.rstrip("/").rsplit("/", 1)[0] or "/"
            return self.reply(200, lines(dict(item, status="info")))
        if path == "/explorer/list":
            if not os.path.isdir(local):
                return self.reply(500, lines(err(19, "No such folder")))
            entries = [describe(os.path.join(local, n), join_uri(uri, n)) for n in sorted(os.listdir(local))]
            return self.reply(200, lines({"status": "info", "list": entries}))
        if path == "/explorer/get":
            return self.download(local)
        if path == "/explorer/search":
            return self.search(folder, fields)
        if path in ("/explorer/add", "/explorer/replace"):
            return self.upload(path, folder, uri, local, fields)
        if path.startswith("/explorer/addfolder/foldername/"):
            name = urllib.parse.unquote(path[len("/explorer/addfolder/foldername/"):])
            target = local_path(folder, join_uri(uri, name)) if plain_name(name) else None
            if target is None or not os.path.isdir(local) or os.path.lexists(target):
                return self.reply(500, lines(err(20, "The folder cannot be made")))
            os.mkdir(target)
            return self.reply(200, lines({"status": "info", "item": describe(target, join_uri(uri, name))}))
        if path == "/explorer/rename":
            name = fields.get("filename", "")
            parent_uri = uri.rstrip("/").rsplit("/", 1)[0] or "/"
            target = local_path(folder, join_uri(parent_uri, name)) if plain_name(name) else None
            if target is None or uri.strip("/") == "" or not os.path.lexists(local) or os.path.lexists(target):
                return self.reply(500, lines(err(20, "The item cannot be renamed")))
            os.rename(local, target)
            return self.reply(200, lines({"status": "info", "item": describe(target, join_uri(parent_uri, name))}))
        if path == "/explorer/delete":
            if uri.strip("/") == "" or not os.path.lexists(local):
                return self.reply(500, lines(err(19, "No such item")))
            if os.path.isdir(local) and not os.path.islink(local):
                shutil.rmtree(local)
            else:
                os.remove(local)
            return self.reply(200, lines({"status": "info"}))
        if path in ("/explorer/copy", "/explorer/move"):
            dest_uri = mediaset_ref(fields.get("dest", ""))
            dest = local_path(folder, dest_uri) if dest_uri is not None else None
            name = os.path.basename(local.rstrip("/"))
            if dest is None or not os.path.isdir(dest) or not os.path.lexists(local) or uri.strip("/") == "":
                return self.reply(500, lines(err(20, "The item cannot be copied there")))
            target = os.path.join(dest, name)
            if os.path.lexists(target) or os.path.realpath(target).startswith(os.path.realpath(local) + os.sep):
                return self.reply(500, lines(err(20, "The item cannot be copied there")))
            if path == "/explorer/move":
                os.rename(local, target)
            elif os.path.isdir(local):
                shutil.copytree(local, target)
            else:
                shutil.copyfile(local, target)
            return self.reply(200, lines({"status": "info", "item": describe(target, join_uri(dest_uri, name))}))
        return self.reply(404, lines(err(19, "No such action")))

    def disposition_name(self):
        # The file name of the request's own "Content-Disposition" header.
        value = self.headers.get("Content-Disposition", "")
        prefix = 'form-data; name="file"; filename="'
        if not value.startswith(prefix) or not value.endswith('"'):
            return None
        return html.unescape(value[len(prefix):-1])

    def upload(self, path, folder, uri, local, fields):
        body = getattr(self, "body", b"")
        if path == "/explorer/add":
            name = fields.get("filename", "")
            target = local_path(folder, join_uri(uri, name)) if plain_name(name) else None
            if target is None or not os.path.isdir(local) or os.path.lexists(target):
                return self.reply(500, lines(err(20, "The file cannot be added")))
            target_uri = join_uri(uri, name)
        else:
            target, target_uri = local, uri
            if uri.strip("/") == "" or not os.path.isfile(local):
                return self.reply(500, lines(err(19, "No such file")))
            name = os.path.basename(local)
        if self.disposition_name() != name:
            return self.reply(500, lines(err(22, "The Content-Disposition name is not the file's name")))
        temp = target + ".upload"
        with open(temp, "wb") as f:
            f.write(body)
        os.replace(temp, target)
        item = describe(target, target_uri)
        if path == "/explorer/add":
            return self.reply(200, lines({"status": "info", "items": [item]}))
        return self.reply(200, lines(dict(item, status="info")))

    def search(self, folder, fields):
        if SERVICE.search_reply is not None:
            return self.reply(200, SERVICE.search_reply.encode("utf-8"))
        words = [w.casefold() for w in fields.get("name", "").split()]
        found = []
        for top, dirs, files in os.walk(folder):
            dirs.sort()
            for name in sorted(files):
                if all(w in name.casefold() for w in words):
                    local = os.path.join(top, name)
                    rel = os.path.relpath(local, folder).replace(os.sep, "/")
                    uri = "/" + rel
                    item = describe(local, uri)
                    item["parent"] = uri.rsplit("/", 1)[0] or "/"
                    found.append(item)
        start = int(fields.get("next") or "0")
        page = found[start:start + SERVICE.page_size]
        reply = {"status": "info", "items": page}
        if start + SERVICE.page_size < len(found):
            reply["next"] = str(start + SERVICE.page_size)
        return self.reply(200, lines(reply))

    def share(self, fields):
        if self.command == "GET":
            return self.reply(200, lines({"status": "info"}))  # a probe of the signature alone
        content_type = self.headers.get("Content-Type", "")
        head = ("Content-Type: " + content_type + "\r\nMIME-Version: 1.0\r\n\r\n").encode("latin-1")
        message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(head + getattr(self, "body", b""))
        if not message.is_multipart():
            return self.reply(500, lines(err(30, "The share is not a multipart form")))
        parts = {}
        names = {}
        request = None
        all_parts = list(message.iter_parts())
        for index, part in enumerate(all_parts):
            params = dict(part.get_params(header="content-disposition") or [])
            name = params.get("name")
            payload = part.get_payload(decode=True) or b""
            if index == len(all_parts) - 1:
                # The client's closing delimiter starts with a line break of
                # its own after the last part's: one more than the parser
                # takes away.
                if not payload.endswith(b"\r\n"):
                    return self.reply(500, lines(err(34, "The share's body does not end as the client ends it")))
                payload = payload[:-2]
            if name == "com.zv.rv.server.request":
                try:
                    request = json.loads(payload.decode("utf-8"))
                except ValueError:
                    return self.reply(500, lines(err(31, "The share's JSON part does not read")))
            elif name:
                parts[name] = payload
                names[name] = html.unescape(params.get("filename", ""))
        if not isinstance(request, dict) or request.get("token") != fields.get("token"):
            return self.reply(500, lines(err(32, "The share's JSON part lacks the token")))
        refs = []
        for entry in request.get("content", {}).get("mediaset", []):
            if entry.get("type") == "file":
                refs += [m.get("ref") for m in entry.get("media", [])]
        if any(r not in parts for r in refs):
            return self.reply(500, lines(err(33, "A local document of the share has no part")))
        if SERVICE.shares is not None:
            with SERVICE.lock:
                SERVICE.share_count += 1
                where = os.path.join(SERVICE.shares, "share-%d" % SERVICE.share_count)
            os.makedirs(where)
            with open(os.path.join(where, "request.json"), "w", encoding="utf-8") as f:
                json.dump(request, f)
            with open(os.path.join(where, "names.json"), "w", encoding="utf-8") as f:
                json.dump(names, f)
            for name, payload in parts.items():
                if plain_name(name):
                    with open(os.path.join(where, name), "wb") as f:
                        f.write(payload)
        media = sum(len(e.get("media", [])) for e in request.get("content", {}).get("mediaset", []))
        return self.reply(200, lines({"status": "info", "message": "Shared %d documents" % media}))

    def covers(self, fields):
        try:
            request = json.loads(getattr(self, "body", b"").decode("utf-8"))
        except ValueError:
            return self.reply(500, lines(err(35, "The preview request does not read")))
        if not isinstance(request, dict) or request.get("token") != fields.get("token") or \
                request.get("format") != "image/png" or "uagent" not in request:
            return self.reply(500, lines(err(36, "The preview request lacks its members")))
        size = re.fullmatch(r"(\d+)x(\d+)", str(request.get("size", "")))
        if not size:
            return self.reply(500, lines(err(37, "The preview size does not read")))
        height, width = int(size.group(1)), int(size.group(2))
        uris = []
        for entry in request.get("source", {}).get("mediaset", []):
            if entry.get("type") == "uri":
                uris += [m.get("ref") for m in entry.get("media", [])]
        if SERVICE.preview_log:
            with SERVICE.lock, open(SERVICE.preview_log, "a", encoding="utf-8") as f:
                f.write(json.dumps({"size": [width, height], "uris": uris}) + "\n")
        pages, pictures, cut = [], [], False
        for number, uri in enumerate(uris, 1):
            with SERVICE.lock:
                asked = SERVICE.preview_asked.get(uri, 0)
                SERVICE.preview_asked[uri] = asked + 1
            name = "p%d" % number
            pending = re.search(r"pending(\d*)", uri)
            cut = cut or "cut" in uri
            if "norecord" in uri:
                continue
            if pending and (not pending.group(1) or asked < int(pending.group(1))):
                pages.append({"name": name, "status": "pending", "uri": uri})
            elif "err" in uri:
                pages.append({"name": name, "status": "err", "uri": uri})
            else:
                pages.append({"name": name, "status": "done", "uri": uri})
                if "noimage" not in uri:
                    pictures.append((name, b"not a picture" if "badpng" in uri else preview_png(width, height)))
        message = email.mime.multipart.MIMEMultipart("mixed", boundary="zvpreview" + secrets.token_hex(8))
        listing = email.mime.application.MIMEApplication(lines({"pages": pages}), "json", email.encoders.encode_noop)
        message.attach(listing)
        for name, data in pictures:
            picture = email.mime.image.MIMEImage(data, "png", email.encoders.encode_noop)
            picture["Content-Description"] = name
            message.attach(picture)
        boundary = message.get_boundary()
        # The parts' headers as email writes them; their bodies as they are
        # (email's generator would turn the line breaks inside a PNG into CR LF).
        body = b""
        for index, piece in enumerate(message.get_payload()):
            head = piece.as_bytes(policy=email.policy.HTTP).split(b"\r\n\r\n", 1)[0]
            payload = piece.get_payload(decode=True)
            if cut and index == 1:
                payload = payload[:len(payload) // 2]
            body += b"--" + boundary.encode() + b"\r\n" + head + b"\r\n\r\n" + payload
            if cut and index == 1:
                break
            body += b"\r\n"
        if cut and len(message.get_payload()) == 1:
            body += b"--" + boundary.encode() + b"\r\n"
        if not cut:
            body += b"--" + boundary.encode() + b"--\r\n"
        self.send_response(200)
        self.send_header("Content-Type", message["Content-Type"])
        if cut:
            self.send_header("Connection", "close")
            self.close_connection = True
        else:
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        step = SERVICE.preview_chunk or len(body) or 1
        for at in range(0, len(body), step):
            self.wfile.write(body[at:at + step])
            self.wfile.flush()
            if SERVICE.preview_chunk:
                time.sleep(0.001)

    def download(self, local):
        if not os.path.isfile(local):
            return self.reply(500, lines(err(19, "No such file")))
        size = os.path.getsize(local)
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        if SERVICE.unsized_get:
            self.send_header("Connection", "close")
            self.close_connection = True
        else:
            self.send_header("Content-Length", str(size))
        self.end_headers()
        sent = 0
        with open(local, "rb") as f:
            while True:
                piece = f.read(65536)
                if not piece:
                    break
                if SERVICE.drop_after is not None and sent + len(piece) > SERVICE.drop_after:
                    self.wfile.write(piece[: SERVICE.drop_after - sent])
                    self.wfile.flush()
                    self.close_connection = True
                    self.connection.shutdown(2)
                    return
                self.wfile.write(piece)
                sent += len(piece)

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


# The mail relay and the attachments mailbox.
class MailService:
    def __init__(self):
        self.dir = None
        self.secret = b"MailRly1"
        self.reply = (200, b'{"status":"ok"}')
        self.mailbox = None
        self.signin = 0
        self.listing = None
        self.count = 0
        self.lock = threading.Lock()

    def log(self, line):
        if self.dir:
            with self.lock, open(os.path.join(self.dir, "requests.log"), "a", encoding="utf-8") as f:
                f.write(line + "\n")


MAIL = MailService()
MAIL_OPTIONS = ("--mail-dir", "--mail-secret", "--mail-reply", "--mailbox", "--mailbox-signin", "--mailbox-list")


def preview_png(width, height):
    raw = b"".join(b"\x00" + b"\x20\x80\xe0" * width for _ in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def mail_option(args, i):
    a = args[i]
    if a == "--mail-dir":
        MAIL.dir = args[i + 1]
    elif a == "--mail-secret":
        MAIL.secret = bytes.fromhex(args[i + 1])
    elif a == "--mail-reply":
        with open(args[i + 2], "rb") as f:
            MAIL.reply = (int(args[i + 1]), f.read())
        return i + 3
    elif a == "--mailbox":
        MAIL.mailbox = args[i + 1]
    elif a == "--mailbox-signin":
        MAIL.signin = int(args[i + 1])
    elif a == "--mailbox-list":
        with open(args[i + 1], "rb") as f:
            MAIL.listing = f.read()
    return i + 2


def mail_fields(handler):
    """The relay's fields from the path and the query, unescaped."""
    url = urllib.parse.urlsplit(handler.path)
    parts = url.path.split("/")
    fields = {"login": [], "zvcopy": False}
    i = 3  # "", "mailer", "send"
    while i < len(parts):
        name = parts[i]
        value = urllib.parse.unquote(parts[i + 1]) if i + 1 < len(parts) else ""
        if name == "login":
            fields["login"].append(value)
        elif name == "zvcopy":
            fields["zvcopy"] = value == "on"
        elif name in ("to", "from", "uncompress"):
            fields[name] = value
        i += 2
    query = urllib.parse.parse_qs(url.query, keep_blank_values=True)
    for name in ("subject", "msg", "cc", "bcc", "key", "uri"):
        if name in query:
            fields[name] = query[name][0]
    text = (fields.get("from", "") + fields.get("to", "") + fields.get("cc", "") + fields.get("bcc", "") +
            fields.get("subject", "") + fields.get("msg", ""))
    fields["keyok"] = fields.get("key") == hashlib.md5(text.encode("utf-8") + MAIL.secret).hexdigest().upper()
    return fields


def mail_answer(handler, fields, body):
    with MAIL.lock:
        MAIL.count += 1
        n = MAIL.count
    if MAIL.dir:
        if body is not None:
            with open(os.path.join(MAIL.dir, "mail-%d.body" % n), "wb") as f:
                f.write(body)
        fields = dict(fields, method=handler.command, contenttype=handler.headers.get("Content-Type", ""))
        with open(os.path.join(MAIL.dir, "mail-%d.json" % n), "w", encoding="utf-8") as f:
            json.dump(fields, f)
    if not fields["keyok"]:
        return handler.reply(200, lines(err(1, "Wrong key")))
    handler.reply(MAIL.reply[0], MAIL.reply[1], "application/json")


def mail_post(handler):
    if not handler.path.startswith("/mailer/send"):
        return False
    MAIL.log("POST " + urllib.parse.urlsplit(handler.path).path)
    length = int(handler.headers.get("Content-Length", "0"))
    body = handler.rfile.read(length) if length > 0 else b""
    mail_answer(handler, mail_fields(handler), body)
    return True


def mailbox_file(uri):
    """The file of an attachment URI "mbox://host/NAME"; None when outside."""
    if not MAIL.mailbox or not uri.startswith("mbox://"):
        return None
    name = uri[len("mbox://"):].split("/", 1)[-1]
    if not plain_name(name):
        return None
    return os.path.join(MAIL.mailbox, name)


def mail_get(handler, path, fields):
    if path.startswith("/mailer/send"):
        MAIL.log("GET " + path)
        mail_answer(handler, mail_fields(handler), None)
        return True
    uri = fields.get("uri", "")
    base, _, login = path.partition("/login/")
    mailbox = path == "/" or path.startswith("/account/") or (path.startswith("/explorer/") and uri.startswith("mbox://"))
    if not mailbox or "version" in fields:
        return False
    MAIL.log("GET " + handler.path)
    mailbox_reply(handler, path, uri, base)
    return True


def mailbox_reply(handler, path, uri, base):
    with MAIL.lock:
        signin = MAIL.signin > 0 and base.startswith("/explorer/")
        if signin:
            MAIL.signin -= 1
    if signin:
        return handler.reply(200, lines({"status": "err", "code": 1017, "ctext": "Sign in"}))
    if path == "/":
        return handler.reply(200, lines({"Preview Server Status": "OK"}))
    if path.startswith("/account/create/"):
        return handler.reply(200, lines({"account.creation": "done"}))
    if path.startswith("/account/block/"):
        return handler.reply(200, lines({"account.blocked": "done"}))
    if base == "/explorer/list" and MAIL.listing is not None:
        body = lines({"list": "start"}) + MAIL.listing.rstrip(b"\n") + b"\n" + lines({"list": "end"})
        return handler.reply(200, body)
    if base == "/explorer/list":
        entries = []
        for name in sorted(os.listdir(MAIL.mailbox)) if MAIL.mailbox else []:
            full = os.path.join(MAIL.mailbox, name)
            entries.append({"name": name, "uri": "mbox://mail/" + name, "size": os.path.getsize(full),
                            "type": "application/octet-stream", "part": 7, "description": "Subject " + name,
                            "created": "2011-05-01T10:00:00Z", "author": "a@example.org", "owner": "me"})
        return handler.reply(200, lines({"list": "start"}, *entries, {"list": "end"}))
    local = mailbox_file(uri)
    if base == "/explorer/get":
        if not local or not os.path.isfile(local):
            return handler.reply(200, lines({"status": "err", "code": 5, "ctext": "No such attachment"}))
        with open(local, "rb") as f:
            data = f.read()
        return handler.reply(200, data, "application/octet-stream")
    if base == "/explorer/delete":
        if not local or not os.path.isfile(local):
            return handler.reply(200, lines({"status": "err", "code": 5, "ctext": "No such attachment"}))
        os.remove(local)
        return handler.reply(200, lines({"delete.status": "done"}))
    handler.reply(404, lines(err(19, "No such action")))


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
        elif a == "--files":
            login, folder = args[i + 1].split("=", 1)
            SERVICE.folders[login] = folder
            i += 2
        elif a == "--drop-after":
            SERVICE.drop_after = int(args[i + 1])
            i += 2
        elif a == "--unsized-get":
            SERVICE.unsized_get = True
            i += 1
        elif a == "--services":
            with open(args[i + 1], encoding="utf-8") as f:
                SERVICE.services = json.load(f)
            i += 2
        elif a == "--page-size":
            SERVICE.page_size = int(args[i + 1])
            i += 2
        elif a == "--search-reply":
            SERVICE.search_reply = args[i + 1]
            i += 2
        elif a == "--shares":
            SERVICE.shares = args[i + 1]
            i += 2
        elif a == "--preview-log":
            SERVICE.preview_log = args[i + 1]
            i += 2
        elif a == "--preview-types":
            SERVICE.preview_types = [t for t in args[i + 1].split(",") if t]
            i += 2
        elif a == "--preview-chunk":
            SERVICE.preview_chunk = int(args[i + 1])
            i += 2
        elif a in MAIL_OPTIONS:
            i = mail_option(args, i)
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
