#!/usr/bin/python3
"""Compares two decryptions of a .doc or .xls stream by stream with
python3-olefile: OURS THEORS [SKIP]. Both must list the same storages and
streams with the same sizes and bytes, except the first SKIP bytes of the
Word table stream (the encryption header, which is not a decrypted region).
Prints the first difference and exits 1, or exits 0.
"""
import sys

import olefile

ours, theirs = olefile.OleFileIO(sys.argv[1]), olefile.OleFileIO(sys.argv[2])
skip = int(sys.argv[3]) if len(sys.argv) > 3 else 0
names = sorted("/".join(p) for p in ours.listdir(streams=True, storages=True))
if names != sorted("/".join(p) for p in theirs.listdir(streams=True, storages=True)):
    print("different entries")
    sys.exit(1)
for name in names:
    a, b = ours.openstream(name).read(), theirs.openstream(name).read()
    if name in ("0Table", "1Table"):
        a, b = a[skip:], b[skip:]
    if a != b:
        print("stream %s differs" % name)
        sys.exit(1)
