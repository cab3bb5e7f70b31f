#!/usr/bin/python3
"""Writes damaged variants of the LibreOffice-made RC4 fixtures into OUTDIR
(formats/storage/tests/data/office/rc4.doc and rc4.xls), each changed in
place with python3-olefile (same stream sizes), and lists them in
OUTDIR/manifest.txt as "<file> <words of the expected message>".

Run with Debian's /usr/bin/python3: make_damaged_encrypted.py OUTDIR
"""
import os
import shutil
import struct
import sys

import olefile

OFFICE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "formats", "storage", "tests",
                      "data", "office")
out = sys.argv[1]
os.makedirs(out, exist_ok=True)
manifest = []


def variant(source, name, stream, change, expected):
    path = os.path.join(out, name)
    shutil.copy(os.path.join(OFFICE, source), path)
    ole = olefile.OleFileIO(path, write_mode=True)
    data = bytearray(ole.openstream(stream).read())
    change(data)
    ole.write_stream(stream, bytes(data))
    ole.close()
    manifest.append((name, expected))


def set32(data, at, value):
    data[at:at + 4] = struct.pack("<I", value)


def cryptoapi_header(header_size=None, key_bits=128, hash_size=20):
    csp = "Microsoft Base Cryptographic Provider v1.0\0".encode("utf-16-le")
    header = struct.pack("<8I", 0x04, 0, 0x6801, 0x8004, key_bits, 1, 0, 0) + csp
    h = len(header) if header_size is None else header_size
    return (struct.pack("<HHII", 4, 2, 0x04, h) + header + struct.pack("<I", 16) + b"\1" * 32 +
            struct.pack("<I", hash_size) + b"\2" * 20)


# Word: lKey (offset 14 of the FIB) past the table stream.
variant("rc4.doc", "lkey-past.doc", "WordDocument", lambda d: set32(d, 14, 0x10000), "damaged encryption header")
# Word: a table stream header of RC4 CryptoAPI with a verifier-hash size of 200,
# with a header size past the stream, and with a 44-bit key.
for name, header, expected in (("hash200.doc", cryptoapi_header(hash_size=200), "unsupported encryption"),
                               ("hsize-past.doc", cryptoapi_header(header_size=0x7FFFFFF0), "damaged encryption header"),
                               ("key44.doc", cryptoapi_header(key_bits=44), "unsupported encryption")):
    def put(d, header=header):
        d[0:len(header)] = header
    variant("rc4.doc", name, "1Table", put, expected)
    ole = olefile.OleFileIO(os.path.join(out, name), write_mode=True)
    fib = bytearray(ole.openstream("WordDocument").read())
    set32(fib, 14, len(header))
    ole.write_stream("WordDocument", bytes(fib))
    ole.close()
# Word: XOR obfuscation flag on an RC4 document: the verifier in lKey does not match.
variant("rc4.doc", "obfuscated.doc", "WordDocument", lambda d: d.__setitem__(11, d[11] | 0x80), "wrong password")


def find_filepass(d):
    pos = 0
    while True:
        rid, length = struct.unpack_from("<HH", d, pos)
        if rid == 0x2F:
            return pos
        pos += 4 + length


def cut_filepass(d):
    d[find_filepass(d) + 2:find_filepass(d) + 4] = struct.pack("<H", 10)


def xor_filepass(d):
    p = find_filepass(d)
    d[p + 4:p + 6] = b"\0\0"


def record_past_end(d):
    d[2:4] = struct.pack("<H", 0xFFFF)


def type2_filepass(d):
    p = find_filepass(d)
    d[p + 4:p + 6] = b"\2\0"


variant("rc4.xls", "filepass-cut.xls", "Workbook", cut_filepass, "damaged workbook")
# An RC4 FILEPASS read as XOR obfuscation: its verifier does not match.
variant("rc4.xls", "xor.xls", "Workbook", xor_filepass, "wrong password")
variant("rc4.xls", "type2.xls", "Workbook", type2_filepass, "unsupported encryption")
variant("rc4.xls", "record-past.xls", "Workbook", record_past_end, "damaged workbook")

with open(os.path.join(out, "manifest.txt"), "w") as f:
    for name, expected in manifest:
        f.write("%s %s\n" % (name, expected))
