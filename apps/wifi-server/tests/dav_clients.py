"""Python clients of the Wi-Fi server: the upload form posted by requests,
a document read back by urllib, the folder page read by html.parser, and
2 MB uploads whose first attempt is answered 401 before its body.

dav_clients.py URL USER PASSWORD FOLDER: FOLDER is the served folder on
disk; prints one line per check and exits 1 on the first failure."""
import html.parser
import os
import sys
import urllib.parse
import urllib.request

import requests
from requests.auth import HTTPDigestAuth


def fail(text):
    print("FAIL " + text)
    sys.exit(1)


class Names(html.parser.HTMLParser):
    """The texts of the page's file rows and breadcrumb."""

    def __init__(self):
        super().__init__()
        self.texts = []

    def handle_data(self, data):
        self.texts.append(data.strip())


def main():
    url, user, password, folder = sys.argv[1:5]
    auth = HTTPDigestAuth(user, password)
    # The upload form: the names part first, then the files.
    names = ["<b>&amp; one.txt", "été.txt"]
    encoded = "\n".join(urllib.parse.quote(n, safe="") for n in names)
    files = [("encoded_file_names", (None, encoded)),
             ("datafile[]", ("ignored1", b"first\x00bytes")),
             ("datafile[]", ("ignored2", "zweite".encode()))]
    r = requests.post(url + "Up/", files=files, auth=auth, timeout=60)
    if r.status_code != 200:
        fail("post answered %d" % r.status_code)
    with open(os.path.join(folder, "Up", names[0]), "rb") as f:
        if f.read() != b"first\x00bytes":
            fail("first upload differs")
    with open(os.path.join(folder, "Up", names[1]), "rb") as f:
        if f.read() != "zweite".encode():
            fail("second upload differs")
    print("requests: form posted")
    # The page answered: the names as text, never as markup.
    parser = Names()
    parser.feed(r.text)
    if names[0] not in parser.texts and not any(names[0] in t for t in parser.texts):
        fail("escaped name not found in %r" % parser.texts)
    if "<b>" in r.text:
        fail("raw markup in the page")
    print("html.parser: names found")
    # A document read back byte for byte with urllib's Digest handler.
    manager = urllib.request.HTTPPasswordMgrWithDefaultRealm()
    manager.add_password(None, url, user, password)
    opener = urllib.request.build_opener(urllib.request.HTTPDigestAuthHandler(manager))
    with opener.open(url + "doc.bin", timeout=60) as response:
        body = response.read()
    with open(os.path.join(folder, "doc.bin"), "rb") as f:
        if f.read() != body:
            fail("urllib read differs")
    print("urllib: document read")
    # Bodies larger than what the server skips, sent before the challenge
    # comes: the 401 is read, not a reset, and the retry goes through.
    big = bytes(range(256)) * 8192
    r = requests.put(url + "big.bin", data=big, auth=HTTPDigestAuth(user, password), timeout=60)
    if r.status_code not in (200, 201, 204):
        fail("2 MB put answered %d" % r.status_code)
    with open(os.path.join(folder, "big.bin"), "rb") as f:
        if f.read() != big:
            fail("2 MB put differs")
    r = requests.post(url + "Up/", files=[("datafile[]", ("big-form.bin", big))],
                      auth=HTTPDigestAuth(user, password), timeout=60)
    if r.status_code != 200:
        fail("2 MB form answered %d" % r.status_code)
    with open(os.path.join(folder, "Up", "big-form.bin"), "rb") as f:
        if f.read() != big:
            fail("2 MB form differs")
    print("requests: 2 MB put and form after their challenge")


main()
