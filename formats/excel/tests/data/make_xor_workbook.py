#!/usr/bin/python3
"""Makes xor.xls, an XOR-obfuscated copy of formats/storage/tests/data/tiny.xls
(a LibreOffice workbook), following the Excel XOR obfuscation of
[MS-OFFCRYPTO] and [MS-XLS] (method 1):

    make_xor_workbook.py [OUT]        (default: xor.xls beside this script)

- FILEPASS of type 0 right after the first BOF: the method-1 XOR key, then the
  method-1 password verifier, both from PASSWORD one byte a character; the
  stream positions held in BOUNDSHEET8, INDEX and EXTSST move by its size;
- the XOR array: the password bytes, then the pad bytes from their start, to
  16; each byte XORed with the key's low byte (even positions) or high byte
  (odd positions) and rotated right by 1 bit;
- every record body after FILEPASS, except those of BOF, FILEPASS, INTERFACEHDR,
  RRDHEAD, USREXCL, FILELOCK and RRDINFO and the first 4 bytes of BOUNDSHEET8:
  each byte at stream offset i of a record of n body bytes is rotated left by
  5 bits, then XORed with array[(i + n) mod 16];
- the compound file is assembled by `gsf createole` (libgsf-bin).
The key tables and verifier come from formats/word/tests/make_xor_doc.py, the
layout and assembling from formats/storage/tests/make_cryptoapi_fixtures.py.
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..", "..", "..")
sys.path.insert(0, os.path.join(ROOT, "formats", "word", "tests"))
sys.path.insert(0, os.path.join(ROOT, "formats", "storage", "tests"))
import make_cryptoapi_fixtures as cfb  # noqa: E402
import make_xor_doc as xor  # noqa: E402

PASSWORD = "Zelvane-XOR"
NEVER_ENCRYPTED = {0x0809, 0x002F, 0x00E1, 0x0138, 0x0194, 0x0195, 0x0196}


def rotate_left(b, n):
    return ((b << n) | (b >> (8 - n))) & 0xFF


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "xor.xls")
    pw = xor.password_bytes(PASSWORD)
    key = xor.xor_key(pw)
    array = xor.xor_array(pw)
    streams = cfb.read_streams(os.path.join(ROOT, "formats", "storage", "tests", "data", "tiny.xls"))
    filepass = struct.pack("<HHH", 0, key, xor.verifier(pw))
    laid = cfb.excel_layout(streams, 0x002F, filepass)
    book = bytearray(laid["Workbook"])
    seen = False
    for rid, pos, length in cfb.records(bytes(book)):
        if rid == 0x002F:
            seen = True
        if not seen or rid in NEVER_ENCRYPTED:
            continue
        start = pos + 4 + (min(4, length) if rid == 0x0085 else 0)
        for i in range(start, pos + 4 + length):
            book[i] = rotate_left(book[i], 5) ^ array[(i + length) % 16]
    laid["Workbook"] = bytes(book)
    cfb.assemble(out, laid)


if __name__ == "__main__":
    main()
