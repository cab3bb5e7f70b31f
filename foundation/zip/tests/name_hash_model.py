#!/usr/bin/python3
"""An independent model of the zip member-name hash.

Prints 1,000 random names (bytes 0x01 to 0xFF, many of them 0x80 or above),
one per line as "HEXBYTES HASH" with the hash in hexadecimal, after checking
the model against the three known vectors. The seed is fixed.
"""
import random


def name_hash(name: bytes) -> int:
    c, a, b = 0, 65535, 65535
    for byte in name:
        d = byte | 0xFF00 if byte & 0x80 else byte        # signed byte widened to 16 bits
        t = (((c << 8) | (c >> 8)) & 0xFFFF) ^ d           # bytes of c swapped
        t ^= (t & 0xFF) >> 4
        t = (t ^ (t << 12)) & 0xFFFF
        t = (t ^ ((t & 0xFF) << 5)) & 0xFFFF
        c = t
        a = (a + (c ^ d) % 65535) & 0xFFFFFFFF
        b = (b + a % 65535) & 0xFFFFFFFF
    return ((b & 0xFF) << 24) | ((a & 0xFFF) << 12) | (c & 0xFFF)


def main():
    assert name_hash(b"") == 0xFFFFF000
    assert name_hash(b"abc") == 0xA1F37DD6
    assert name_hash(b"[Content_Types].xml") == 0xD720B33D
    rng = random.Random(20110630)
    for i in range(1000):
        n = rng.randint(0, 300 if i % 50 == 0 else 40)
        high = i % 2 == 0
        name = bytes(rng.randint(0x80 if high and k % 3 == 0 else 1, 0xFF) for k in range(n))
        print(name.hex(), format(name_hash(name), "08x"))


if __name__ == "__main__":
    main()
