#!/usr/bin/python3
"""Makes RC4 CryptoAPI-protected copies of the unprotected LibreOffice
documents data/tiny.doc and data/tiny.xls, for the decryption tests, and
checks a decryption of them against those sources.

  make_cryptoapi_fixtures.py [OUTDIR]
      writes OUTDIR/cryptoapi-40.doc, cryptoapi-128.doc, cryptoapi-40.xls and
      cryptoapi-128.xls (default OUTDIR: data/office/), protected with
      PASSWORD below and 40- or 128-bit keys, and confirms each with
      msoffcrypto-tool (python3-msoffcrypto-tool).
  make_cryptoapi_fixtures.py --check DECRYPTED SOURCE
      exits 0 when DECRYPTED (a decryption of one of those files) holds the
      same streams as SOURCE (tiny.doc or tiny.xls) laid out as the
      protected copy lays them out, with the encryption marks cleared, in
      every region that was encrypted (the Word encryption header at the
      start of the table stream is not compared); else prints the first
      difference and exits 1.

The encryption is built here from the published RC4 CryptoAPI layout with
hashlib SHA-1 and python3-cryptography's ARC4:
  - header: version (major 2 to 4, minor 2), flags (fCryptoAPI, plus
    fDocProps: the property-set streams stay as they are), header size,
    header (flags, size extra, algorithm 0x6801, hash 0x8004, key size in
    bits, provider type, two reserved words, provider name), then the
    verifier (salt size 16, salt, encrypted verifier, hash size 20,
    encrypted verifier hash), the verifier and its hash encrypted by one
    RC4 state keyed for block 0;
  - block key: SHA-1(SHA-1(salt || password UTF-16LE) || LE32 block), its
    first keyBits/8 bytes; for 40 bits those 5 bytes and 11 zero bytes;
  - Word: the header is put at offset 0 of the table stream (every FIB
    offset into the table stream moves by its size), the FIB gets
    fEncrypted and lKey = header size; WordDocument from byte 68 and the
    table stream after the header are encrypted in 512-byte blocks counted
    from the start of each stream;
  - Excel: a FILEPASS record of type 1 is put right after the first BOF
    (stream positions held in BOUNDSHEET8, INDEX and EXTSST move by its
    size); after it every record body is encrypted with the key stream of
    its stream offset in 1024-byte blocks, except the bodies of BOF,
    FILEPASS, INTERFACEHDR, RRDHEAD, USREXCL, FILELOCK and RRDINFO and the
    first 4 bytes of BOUNDSHEET8.
The compound files are assembled by `gsf createole` (libgsf-bin) from the
streams, not by our writer. Salts come from a seeded generator, so a new
run writes the same streams (gsf's time stamps aside).
"""
import hashlib
import os
import random
import struct
import subprocess
import sys
import tempfile

import olefile

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "data")
PASSWORD = "Zelvane-CryptoAPI"

PROVIDERS = {40: "Microsoft Base Cryptographic Provider v1.0",
             128: "Microsoft Enhanced Cryptographic Provider v1.0"}
FLAGS = 0x04 | 0x08  # fCryptoAPI, fDocProps


def block_key(password, salt, key_bits, block):
    h0 = hashlib.sha1(salt + password.encode("utf-16-le")).digest()
    h = hashlib.sha1(h0 + struct.pack("<I", block)).digest()
    return h[:5] + bytes(11) if key_bits == 40 else h[:key_bits // 8]


def rc4(key, data):
    from cryptography.hazmat.primitives.ciphers import Cipher, algorithms
    return Cipher(algorithms.ARC4(key), mode=None).encryptor().update(data)


def key_stream(password, salt, key_bits, length, block_size):
    """The key stream over `length` stream bytes, restarted every block."""
    out = bytearray()
    for block in range((length + block_size - 1) // block_size):
        out += rc4(block_key(password, salt, key_bits, block), bytes(block_size))
    return bytes(out[:length])


def encryption_header(password, salt, key_bits, major):
    provider = (PROVIDERS[key_bits] + "\0").encode("utf-16-le")
    header = struct.pack("<8I", FLAGS, 0, 0x6801, 0x8004, key_bits, 1, 0, 0) + provider
    verifier = random.Random(salt).randbytes(16)
    encrypted = rc4(block_key(password, salt, key_bits, 0), verifier + hashlib.sha1(verifier).digest())
    return (struct.pack("<HHII", major, 2, FLAGS, len(header)) + header + struct.pack("<I", 16) + salt +
            encrypted[:16] + struct.pack("<I", 20) + encrypted[16:])


def read_streams(path):
    ole = olefile.OleFileIO(path)
    streams = {}
    for entry in ole.listdir(streams=True, storages=True):
        if len(entry) != 1 or ole.get_type(entry[0]) != olefile.STGTY_STREAM:
            raise SystemExit("%s: only top-level streams are handled" % path)
        streams[entry[0]] = ole.openstream(entry[0]).read()
    ole.close()
    return streams


# --- Word ---------------------------------------------------------------

def fib_pairs(word):
    """Offset of the FIB's (fc, lcb) array and its number of pairs."""
    csw = struct.unpack_from("<H", word, 32)[0]
    p = 34 + 2 * csw
    cslw = struct.unpack_from("<H", word, p)[0]
    p += 2 + 4 * cslw
    return p + 2, struct.unpack_from("<H", word, p)[0]


def word_layout(streams, header_size):
    """The plain streams of the protected .doc: the table stream starts with
    header_size bytes for the encryption header and the FIB points past
    them; the FIB marks are left to the caller."""
    word = bytearray(streams["WordDocument"])
    flags = struct.unpack_from("<H", word, 10)[0]
    table_name = "1Table" if flags & 0x0200 else "0Table"
    table = streams[table_name]
    start, count = fib_pairs(word)
    for i in range(count):
        fc, lcb = struct.unpack_from("<II", word, start + 8 * i)
        # Moved: every structure and every position inside the table stream
        # (an empty structure's fc may be any value; values beyond the
        # stream are kept as they are).
        if lcb or 0 < fc <= len(table):
            struct.pack_into("<I", word, start + 8 * i, fc + header_size)
    out = dict(streams)
    out["WordDocument"] = word
    out[table_name] = bytes(header_size) + table
    return out, table_name


def protect_word(streams, key_bits, major, salt):
    header = encryption_header(PASSWORD, salt, key_bits, major)
    out, table_name = word_layout(streams, len(header))
    word = out["WordDocument"]
    flags = struct.unpack_from("<H", word, 10)[0]
    struct.pack_into("<HHI", word, 10, flags | 0x0100, struct.unpack_from("<H", word, 12)[0], len(header))
    ks = key_stream(PASSWORD, salt, key_bits, len(word), 512)
    out["WordDocument"] = bytes(word[:68]) + bytes(a ^ b for a, b in zip(word[68:], ks[68:]))
    table = out[table_name]
    ks = key_stream(PASSWORD, salt, key_bits, len(table), 512)
    out[table_name] = header + bytes(a ^ b for a, b in zip(table[len(header):], ks[len(header):]))
    if "Data" in out:
        ks = key_stream(PASSWORD, salt, key_bits, len(out["Data"]), 512)
        out["Data"] = bytes(a ^ b for a, b in zip(out["Data"], ks))
    return out


# --- Excel --------------------------------------------------------------

NEVER_ENCRYPTED = {0x0809, 0x002F, 0x00E1, 0x0138, 0x0194, 0x0195, 0x0196}


def records(book):
    pos = 0
    while pos + 4 <= len(book):
        rid, length = struct.unpack_from("<HH", book, pos)
        yield rid, pos, length
        pos += 4 + length
    if pos != len(book):
        raise SystemExit("the workbook stream does not end on a record")


def excel_layout(streams, filepass_id, filepass_body):
    """The plain Workbook of the protected .xls: FILEPASS (id and body as
    given) right after the first BOF, with the stream positions that the
    workbook holds moved by its size."""
    book = streams["Workbook"]
    bof_end = 4 + struct.unpack_from("<H", book, 2)[0]
    delta = 4 + len(filepass_body)
    out = bytearray(book[:bof_end] + struct.pack("<HH", filepass_id, len(filepass_body)) + filepass_body +
                    book[bof_end:])

    def move(at):
        struct.pack_into("<I", out, at, struct.unpack_from("<I", out, at)[0] + delta)

    for rid, pos, length in records(bytes(out)):
        body = pos + 4
        if rid == 0x0085:  # BOUNDSHEET8: lbPlyPos
            move(body)
        elif rid == 0x020B:  # INDEX: DEFCOLWIDTH position, DBCELL positions
            if struct.unpack_from("<I", out, body + 12)[0]:
                move(body + 12)
            for at in range(body + 16, body + length, 4):
                move(at)
        elif rid == 0x00FF:  # EXTSST: stream position of each bucket
            for at in range(body + 2, body + length, 8):
                move(at)
    result = dict(streams)
    result["Workbook"] = bytes(out)
    return result


def protect_excel(streams, key_bits, major, salt):
    filepass = struct.pack("<H", 1) + encryption_header(PASSWORD, salt, key_bits, major)
    out = excel_layout(streams, 0x002F, filepass)
    book = bytearray(out["Workbook"])
    ks = key_stream(PASSWORD, salt, key_bits, len(book), 1024)
    seen_filepass = False
    for rid, pos, length in records(bytes(book)):
        if rid == 0x002F:
            seen_filepass = True
        if not seen_filepass or rid in NEVER_ENCRYPTED:
            continue
        start = pos + 4 + (min(4, length) if rid == 0x0085 else 0)
        for i in range(start, pos + 4 + length):
            book[i] ^= ks[i]
    out["Workbook"] = bytes(book)
    return out


# --- assembling, confirming and checking ----------------------------------

def assemble(path, streams):
    with tempfile.TemporaryDirectory() as d:
        files = []
        for name, data in streams.items():
            files.append(os.path.join(d, name))
            with open(files[-1], "wb") as f:
                f.write(data)
        subprocess.run(["gsf", "createole", path] + files, check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
    if read_streams(path) != {k: bytes(v) for k, v in streams.items()}:
        raise SystemExit("%s: gsf wrote other streams" % path)


def confirm(path):
    """msoffcrypto-tool accepts the password, refuses another one, and its
    decryption holds the source's bytes where they are encrypted."""
    with tempfile.TemporaryDirectory() as d:
        out = os.path.join(d, "out")
        r = subprocess.run(["msoffcrypto-tool", "-p", PASSWORD, path, out], capture_output=True)
        if r.returncode != 0:
            raise SystemExit("%s: msoffcrypto-tool failed: %s" % (path, r.stderr.decode()))
        r = subprocess.run(["msoffcrypto-tool", "-p", PASSWORD + "x", path, os.path.join(d, "wrong")],
                           capture_output=True)
        if r.returncode == 0:
            raise SystemExit("%s: msoffcrypto-tool took a wrong password" % path)
        source = os.path.join(DATA, "tiny" + os.path.splitext(path)[1])
        problem = check(out, source, msoffcrypto=True)
        if problem:
            raise SystemExit("%s: msoffcrypto-tool's decryption: %s" % (path, problem))


def check(decrypted, source, msoffcrypto=False):
    """None when `decrypted` matches the source; else the first difference.
    The Word encryption header is not compared (it is not decrypted), nor,
    for msoffcrypto-tool, which keeps some FIB bits differently, the 68
    bytes of the FIB that are never encrypted."""
    got, plain = read_streams(decrypted), read_streams(source)
    if sorted(got) != sorted(plain):
        return "different streams: %s" % sorted(got)
    if "WordDocument" in plain:
        table = "1Table" if struct.unpack_from("<H", plain["WordDocument"], 10)[0] & 0x0200 else "0Table"
        header_size = len(got[table]) - len(plain[table])
        if header_size <= 0:
            return "the table stream did not grow"
        want, _ = word_layout(plain, header_size)
        # The encryption header is kept as stored: not a decrypted region.
        got[table] = bytes(header_size) + got[table][header_size:]
        if msoffcrypto:
            got["WordDocument"] = bytes(want["WordDocument"][:68]) + got["WordDocument"][68:]
    else:
        filepass_length = len(got["Workbook"]) - len(plain["Workbook"]) - 4
        if filepass_length <= 0:
            return "the workbook stream did not grow"
        # FILEPASS is blanked: id 0, zero body.
        want = excel_layout(plain, 0, bytes(filepass_length))
    for name in sorted(plain):
        if bytes(got[name]) != bytes(want[name]):
            a, b = bytes(got[name]), bytes(want[name])
            at = next((i for i in range(min(len(a), len(b))) if a[i] != b[i]), min(len(a), len(b)))
            return "stream %r differs at byte %d" % (name, at)
    return None


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--check":
        problem = check(sys.argv[2], sys.argv[3])
        if problem:
            print(problem)
            sys.exit(1)
        return
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(DATA, "office")
    os.makedirs(out, exist_ok=True)
    rng = random.Random(20240617)
    doc, xls = read_streams(os.path.join(DATA, "tiny.doc")), read_streams(os.path.join(DATA, "tiny.xls"))
    for key_bits, major in ((40, 2), (128, 4)):
        for ext, source, protect in (("doc", doc, protect_word), ("xls", xls, protect_excel)):
            path = os.path.join(out, "cryptoapi-%d.%s" % (key_bits, ext))
            assemble(path, protect(source, key_bits, major, rng.randbytes(16)))
            confirm(path)


if __name__ == "__main__":
    main()
