#!/usr/bin/python3
"""Makes an XOR-obfuscated copy of a .doc, following the Word XOR obfuscation
of [MS-OFFCRYPTO] (method 1 key and verifier, XOR array, skip-zero XOR):

    make_xor_doc.py IN.doc OUT.doc PASSWORD

The password is taken one byte a character and cut to 15 characters. The FIB
gets fEncrypted and fObfuscated and the verifier (XOR key in the high word)
in lKey; every byte of "WordDocument" from offset 68, and of the table stream
and "Data" from 0, that is neither 0 nor equal to its key byte is XORed with
the key byte of its offset modulo 16. The compound file is rebuilt with the
storage tests' writer.
"""
import os
import struct
import sys

import olefile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "storage", "tests"))
import make_cfb  # noqa: E402

INITIAL_CODE = [0xE1F0, 0x1D0F, 0xCC9C, 0x84C0, 0x110C, 0x0E10, 0xF1CE, 0x313E,
                0x1872, 0xE139, 0xD40F, 0x84F9, 0x280C, 0xA96A, 0x4EC3]
XOR_MATRIX = [0xAEFC, 0x4DD9, 0x9BB2, 0x2745, 0x4E8A, 0x9D14, 0x2A09,
              0x7B61, 0xF6C2, 0xFDA5, 0xEB6B, 0xC6F7, 0x9DCF, 0x2BBF,
              0x4563, 0x8AC6, 0x05AD, 0x0B5A, 0x16B4, 0x2D68, 0x5AD0,
              0x0375, 0x06EA, 0x0DD4, 0x1BA8, 0x3750, 0x6EA0, 0xDD40,
              0xD849, 0xA0B3, 0x5147, 0xA28E, 0x553D, 0xAA7A, 0x44D5,
              0x6F45, 0xDE8A, 0xAD35, 0x4A4B, 0x9496, 0x390D, 0x721A,
              0xEB23, 0xC667, 0x9CEF, 0x29FF, 0x53FE, 0xA7FC, 0x5FD9,
              0x47D3, 0x8FA6, 0x0F6D, 0x1EDA, 0x3DB4, 0x7B68, 0xF6D0,
              0xB861, 0x60E3, 0xC1C6, 0x93AD, 0x377B, 0x6EF6, 0xDDEC,
              0x45A0, 0x8B40, 0x06A1, 0x0D42, 0x1A84, 0x3508, 0x6A10,
              0xAA51, 0x4483, 0x8906, 0x022D, 0x045A, 0x08B4, 0x1168,
              0x76B4, 0xED68, 0xCAF1, 0x85C3, 0x1BA7, 0x374E, 0x6E9C,
              0x3730, 0x6E60, 0xDCC0, 0xA9A1, 0x4363, 0x86C6, 0x1DAD,
              0x3331, 0x6662, 0xCCC4, 0x89A9, 0x0373, 0x06E6, 0x0DCC,
              0x1021, 0x2042, 0x4084, 0x8108, 0x1231, 0x2462, 0x48C4]
PAD_ARRAY = [0xBB, 0xFF, 0xFF, 0xBA, 0xFF, 0xFF, 0xB9, 0x80, 0x00, 0xBE, 0x0F, 0x00, 0xBF, 0x0F, 0x00]


def password_bytes(password):
    out = []
    for ch in password[:15]:
        c = ord(ch)
        out.append(c & 0xFF if c & 0xFF else (c >> 8) & 0xFF)
    return out


def xor_key(pw):
    key = INITIAL_CODE[len(pw) - 1]
    element = 0x68
    for ch in reversed(pw):
        for _ in range(7):
            if ch & 0x40:
                key ^= XOR_MATRIX[element]
            ch = (ch << 1) & 0xFF
            element -= 1
    return key


def verifier(pw):
    v = 0
    for b in reversed([len(pw)] + pw):
        v = ((((v >> 14) & 1) | ((v << 1) & 0x7FFF)) ^ b)
    return v ^ 0xCE4B


def xor_ror(a, b):
    x = a ^ b
    return ((x >> 1) | (x << 7)) & 0xFF


def xor_array(pw):
    key = xor_key(pw)
    high, low = key >> 8, key & 0xFF
    out = [0] * 16
    index = len(pw)
    if index % 2 == 1:
        out[index] = xor_ror(PAD_ARRAY[0], high)
        index -= 1
        out[index] = xor_ror(pw[-1], low)
    while index > 0:
        index -= 1
        out[index] = xor_ror(pw[index], high)
        index -= 1
        out[index] = xor_ror(pw[index], low)
    index = 15
    pad = 15 - len(pw)
    while pad > 0:
        out[index] = xor_ror(PAD_ARRAY[pad], high)
        index -= 1
        pad -= 1
        out[index] = xor_ror(PAD_ARRAY[pad], low)
        index -= 1
        pad -= 1
    return out


def obfuscate(data, start, key):
    b = bytearray(data)
    for i in range(start, len(b)):
        k = key[i % 16]
        if b[i] != 0 and b[i] != k:
            b[i] ^= k
    return bytes(b)


def main():
    src, out, password = sys.argv[1], sys.argv[2], sys.argv[3]
    pw = password_bytes(password)
    key = xor_array(pw)
    ole = olefile.OleFileIO(src)
    streams = {"/".join(p): ole.openstream(p).read() for p in ole.listdir(streams=True, storages=False)}
    ole.close()
    wd = bytearray(streams["WordDocument"])
    flags = struct.unpack_from("<H", wd, 10)[0]
    table = "1Table" if flags & 0x0200 else "0Table"
    struct.pack_into("<H", wd, 10, flags | 0x0100 | 0x8000)
    struct.pack_into("<I", wd, 14, (xor_key(pw) << 16) | verifier(pw))
    streams["WordDocument"] = obfuscate(bytes(wd), 68, key)
    streams[table] = obfuscate(streams[table], 0, key)
    if "Data" in streams:
        streams["Data"] = obfuscate(streams["Data"], 0, key)
    nodes = [make_cfb.stream(name, data) for name, data in sorted(streams.items()) if "/" not in name]
    with open(out, "wb") as f:
        f.write(make_cfb.Cfb(nodes).bytes)


if __name__ == "__main__":
    main()
