#!/usr/bin/python3
"""Writes data/ms2007_hashes.txt: the iterated SHA-1 hash of open-XML write
protection, modelled with hashlib from the algorithm's steps, for a table of
passwords and salts. One case a line: "<password as UTF-16LE hex or -> <salt
Base64> <hash Base64>".

Steps: salt = Base64-decode of 24 characters (16 bytes); H = SHA-1(salt ||
password as UTF-16LE); 50,000 times H = SHA-1(H || i as 4 bytes little-endian)
(the counter follows the hash); the result is H in Base64 (28 characters).
Run with Debian's /usr/bin/python3; the output is deterministic.
"""
import base64
import hashlib
import os
import random
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
rng = random.Random(20240601)


def ms2007_hash(password, salt):
    h = hashlib.sha1(salt + password.encode("utf-16-le")).digest()
    for i in range(50000):
        h = hashlib.sha1(h + struct.pack("<I", i)).digest()
    return base64.b64encode(h).decode()


passwords = ["", "a", "Password1234_", "VelvetSweatshop", "\u00e9t\u00e9 \u4e2d\u6587", "\U0001F600x",
             "a-much-longer-password-of-forty-characters"]
rows = []
for pw in passwords:
    salt = bytes(rng.randrange(256) for _ in range(16))
    rows.append("%s %s %s" % (pw.encode("utf-16-le").hex() or "-", base64.b64encode(salt).decode(),
                              ms2007_hash(pw, salt)))
with open(os.path.join(HERE, "data", "ms2007_hashes.txt"), "w") as f:
    f.write("\n".join(rows) + "\n")
