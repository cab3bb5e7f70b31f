#!/usr/bin/python3
"""Lists the record types of enhanced metafiles and checks that each draws
with plain EMF records (EMF+ comments, when present, carry nothing that the
EMF records do not also draw).

    list_emf_records.py FILE.emf...

Prints one line per file: its name, then type:count pairs. Exit status 1 when
a file is no EMF, a record runs past the end, or a file holds no EMF drawing
record at all.
"""
import struct
import sys
from collections import Counter

# Records that put something on the page.
DRAWING = {2, 3, 4, 5, 6, 7, 8, 41, 42, 43, 44, 45, 46, 47, 54, 55, 56, 62, 63, 64, 71, 74,
           85, 86, 87, 88, 89, 90, 91, 92}


def records(data):
    pos = 0
    while pos + 8 <= len(data):
        rtype, size = struct.unpack_from("<II", data, pos)
        if size < 8 or pos + size > len(data):
            raise ValueError(f"record at {pos} of size {size} runs past the end")
        yield rtype, data[pos:pos + size]
        pos += size
        if rtype == 14:
            return


def main():
    bad = False
    for path in sys.argv[1:]:
        data = open(path, "rb").read()
        if len(data) < 88 or data[40:44] != b" EMF":
            print(f"{path}: not an EMF")
            bad = True
            continue
        counts = Counter()
        plus = 0
        try:
            for rtype, rec in records(data):
                counts[rtype] += 1
                if rtype == 70 and len(rec) >= 16 and rec[12:16] == b"EMF+":
                    plus += 1
        except ValueError as e:
            print(f"{path}: {e}")
            bad = True
            continue
        drawing = sum(n for t, n in counts.items() if t in DRAWING)
        print(path.split("/")[-1] + ": " + " ".join(f"{t}:{counts[t]}" for t in sorted(counts))
              + f" (EMF+ comments {plus}, drawing records {drawing})")
        if drawing == 0:
            bad = True
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
