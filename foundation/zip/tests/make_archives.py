#!/usr/bin/python3
"""Makes the small archives under data/ that the zip tests read.

Run from anywhere: /usr/bin/python3 make_archives.py
The archives are made with Python's zipfile and then, for the malformed
ones, patched at known offsets. Dates are fixed so that the output depends
only on zlib.
"""
import io
import os
import struct
import warnings
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "data")
WHEN = (2011, 6, 30, 14, 5, 8)


def info(name, method):
    i = zipfile.ZipInfo(name, WHEN)
    i.compress_type = method
    i.external_attr = 0o644 << 16
    return i


def build(members):
    buf = io.BytesIO()
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")  # the duplicate name is on purpose
        with zipfile.ZipFile(buf, "w") as z:
            for name, method, data in members:
                z.writestr(info(name, method), data)
    return bytearray(buf.getvalue())


def eocd(data):
    at = data.rfind(b"PK\x05\x06")
    assert at >= 0
    return at


def central_entries(data):
    """Offsets of each central-directory entry and of each local header."""
    at = eocd(data)
    count, cd_size, cd_offset = struct.unpack_from("<HII", data, at + 10)
    out, p = [], cd_offset
    for _ in range(count):
        assert data[p:p + 4] == b"PK\x01\x02"
        n, m, k = struct.unpack_from("<HHH", data, p + 28)
        local = struct.unpack_from("<I", data, p + 42)[0]
        out.append((p, local))
        p += 46 + n + m + k
    return out


DEFLATED, STORED = zipfile.ZIP_DEFLATED, zipfile.ZIP_STORED
LONG_NAME = "long/" + "n" * 291 + ".xml"  # 300 bytes
assert len(LONG_NAME) == 300

SAMPLE = [
    ("[Content_Types].xml", DEFLATED,
     b'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<Types/>'),
    ("word/document.xml", DEFLATED, b"<w:document>" + b"<w:p>words</w:p>" * 300 + b"</w:document>"),
    ("media/image1.bin", STORED, bytes(range(256)) * 4),
    ("dup.txt", DEFLATED, b"first copy\n"),
    (LONG_NAME, STORED, b"a member with a long name\n"),
    ("dup.txt", DEFLATED, b"second copy, the later entry\n"),
    ("empty.txt", DEFLATED, b""),
    ("docs/r\u00e9sum\u00e9.txt", DEFLATED, "caf\u00e9\n".encode("utf-8") * 20),
]


def write(name, data):
    with open(os.path.join(DATA, name), "wb") as f:
        f.write(data)


def main():
    os.makedirs(DATA, exist_ok=True)
    sample = build(SAMPLE)
    write("sample.zip", sample)

    # Malformed variants.
    write("empty.zip", b"")
    write("truncated.zip", sample[: len(sample) // 2])

    bad = bytearray(sample)
    struct.pack_into("<I", bad, eocd(bad) + 16, len(bad) + 1000)  # central directory offset
    write("cd_past_end.zip", bad)

    one = build([("part.xml", DEFLATED, b"<a>" + b"text " * 200 + b"</a>")])
    (cd, local), = central_entries(one)
    huge = len(one) + 100000
    struct.pack_into("<I", one, cd + 20, huge)     # compressed size, central entry
    struct.pack_into("<I", one, local + 18, huge)  # and the local header
    write("lying_size.zip", one)

    stored = build([("a.txt", DEFLATED, b"alpha\n"), ("b.bin", STORED, b"0123456789" * 10)])
    _, local = central_entries(stored)[1]
    n, m = struct.unpack_from("<HH", stored, local + 26)
    stored[local + 30 + n + m + 5] ^= 0x01  # one data byte of the stored member
    write("flipped_stored.zip", stored)

    write("no_entries.zip", build([]))


if __name__ == "__main__":
    main()
