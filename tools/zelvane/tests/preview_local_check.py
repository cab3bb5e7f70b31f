#!/usr/bin/python3
"""zelvane preview-local across a crash: HOST FOLDER.

A first run (ZELVANE_TEST_HANDLERS=1) dies in the crash stand-in's handler
with status 139 after the first picture; the second run reports 1004 for
that file and renders the others; sqlite3 shows one CrasherDatabaseItem row
with the file's size; a run without the stand-in still skips it; after
touch the next run renders it and the row is gone. Every PNG written is
read here with zlib and struct: chunk CRCs, IHDR size, the inflated rows.
"""
import os
import struct
import subprocess
import sys
import time
import zlib


def png_bytes(width, height, rgb):
    raw = b"".join(b"\x00" + bytes(rgb) * width for _ in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def png_size(path):
    """Width and height of a whole, well-formed PNG (every chunk checked)."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        (crc,) = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        assert crc == zlib.crc32(kind + body) & 0xFFFFFFFF, (path, kind)
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
        if kind == b"IEND":
            break
    width, height, depth, colour = header[0], header[1], header[2], header[3]
    channels = {0: 1, 2: 3, 4: 2, 6: 4}[colour]
    rows = zlib.decompress(idat)
    assert len(rows) == height * (1 + width * channels * depth // 8), (path, len(rows))
    return width, height


def main(host, folder):
    root, out, home = (os.path.join(folder, n) for n in ("root", "out", "home"))
    for d in (root, out, home):
        os.makedirs(d, exist_ok=True)
    open(os.path.join(root, "a.png"), "wb").write(png_bytes(600, 300, (255, 0, 0)))
    open(os.path.join(root, "crash.png"), "wb").write(png_bytes(40, 30, (0, 255, 0)))
    open(os.path.join(root, "c.png"), "wb").write(png_bytes(100, 80, (0, 0, 255)))
    uris = ["/a.png", "/crash.png", "/c.png"]
    store = os.path.join(home, "Library/Application Support/Zelvane/CachedFiles/PreviewCrasherDatabase.sqlite3")

    def run(*uris_, test_handlers=True):
        env = dict(os.environ)
        env.pop("ZELVANE_TEST_HANDLERS", None)
        if test_handlers:
            env["ZELVANE_TEST_HANDLERS"] = "1"
        p = subprocess.run([host, "preview-local", "--root", root, "--out", out, "--home", home, "--size", "128x96"] +
                           list(uris_), env=env, capture_output=True, text=True, timeout=600)
        return p.returncode, p.stdout, p.stderr

    def rows():
        p = subprocess.run(["/usr/bin/sqlite3", store, "SELECT itemURI, fileSize FROM CrasherDatabaseItem"],
                           capture_output=True, text=True, check=True)
        return p.stdout.split()

    status, stdout, stderr = run(*uris)
    assert status == 139, (status, stdout, stderr)
    assert stdout == "/a.png 128x64\n", stdout
    assert png_size(os.path.join(out, "a.png.png")) == (128, 64)
    assert not os.path.exists(os.path.join(out, "c.png.png"))

    status, stdout, stderr = run(*uris)
    assert status == 1, (status, stdout, stderr)
    assert stdout == ("/a.png 128x64\n/crash.png failed LocalFilePreviewHandlerErrorDomain 1004\n"
                      "/c.png 100x80\n"), stdout
    assert png_size(os.path.join(out, "c.png.png")) == (100, 80)
    assert not os.path.exists(os.path.join(out, "crash.png.png"))
    size = os.path.getsize(os.path.join(root, "crash.png"))
    assert rows() == ["/crash.png|%d" % size], rows()

    # The record holds for the file as it is, whichever handler would run.
    status, stdout, _ = run("/crash.png", test_handlers=False)
    assert (status, stdout) == (1, "/crash.png failed LocalFilePreviewHandlerErrorDomain 1004\n"), stdout

    subprocess.run(["touch", os.path.join(root, "crash.png")], check=True)
    status, stdout, stderr = run("/crash.png", test_handlers=False)
    assert (status, stdout) == (0, "/crash.png 40x30\n"), (status, stdout, stderr)
    assert png_size(os.path.join(out, "crash.png.png")) == (40, 30)
    assert rows() == [], rows()

    # Errors name the verb and end with status 2.
    for args, text in ((["--root", os.path.join(folder, "none"), "/a.png"], "not a folder"),
                       (["--root", root, "--size", "12", "/a.png"], "bad size 12"),
                       (["--root", root, "a.png"], "not an item URI"),
                       (["--root", root, "/a.png", "/x/a.png"], "a second item named a.png")):
        p = subprocess.run([host, "preview-local"] + args, capture_output=True, text=True)
        assert p.returncode == 2 and p.stderr.startswith("zelvane: preview-local: ") and text in p.stderr, \
            (args, p.returncode, p.stderr)
    p = subprocess.run([host, "preview-local", "--root", root], capture_output=True, text=True)
    assert p.returncode == 2 and "usage: zelvane preview-local" in p.stderr, p.stderr
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
