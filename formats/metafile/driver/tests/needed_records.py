#!/usr/bin/python3
"""Checks that metafiles hold the records a test relies on.

    needed_records.py FILE:TYPE,TYPE... ...

TYPE is an EMF record type (FILE.emf) or a WMF function number (FILE.wmf).
Prints each file's record counts; exit status 1 when a file cannot be walked
or lacks one of the types.
"""
import struct
import sys
from collections import Counter


def emf_counts(data):
    counts = Counter()
    pos = 0
    while pos + 8 <= len(data):
        rtype, size = struct.unpack_from("<II", data, pos)
        if size < 8 or pos + size > len(data):
            raise ValueError(f"record at {pos} runs past the end")
        counts[rtype] += 1
        pos += size
        if rtype == 14:
            break
    return counts


def wmf_counts(data):
    pos = 22 if data[:4] == b"\xd7\xcd\xc6\x9a" else 0
    pos += 18  # the standard header
    counts = Counter()
    while pos + 6 <= len(data):
        words, function = struct.unpack_from("<IH", data, pos)
        if words < 3 or pos + 2 * words > len(data):
            raise ValueError(f"record at {pos} runs past the end")
        counts[function] += 1
        pos += 2 * words
        if function == 0:
            break
    return counts


def main():
    bad = False
    for arg in sys.argv[1:]:
        path, types = arg.rsplit(":", 1)
        data = open(path, "rb").read()
        try:
            counts = emf_counts(data) if path.endswith(".emf") else wmf_counts(data)
        except ValueError as e:
            print(f"{path}: {e}")
            bad = True
            continue
        missing = [t for t in map(int, types.split(",")) if counts[t] == 0]
        print(path.split("/")[-1] + ": " + " ".join(f"{t}:{counts[t]}" for t in sorted(counts)))
        if missing:
            print(f"{path}: lacks {missing}")
            bad = True
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
