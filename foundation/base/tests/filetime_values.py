#!/usr/bin/python3
"""Prints COUNT random Windows file times between 1901-12-13 and 2038-01-19
(the range of a signed 32-bit time in seconds), seeded with SEED, one a line:
the file time v, the expected signed 32-bit time and the file time that the
round trip must give back (v cut down to whole seconds)."""
import random
import sys

EPOCH = 116444736000000000
count, seed = int(sys.argv[1]), int(sys.argv[2])
rng = random.Random(seed)
low = EPOCH + (-2**31) * 10**7
high = EPOCH + (2**31) * 10**7 - 1
for _ in range(count):
    v = rng.randint(low, high)
    t = ((v - EPOCH) // 10**7 + 2**31) % 2**32 - 2**31
    back = EPOCH + ((v - EPOCH) // 10**7) * 10**7
    print(v, t, back)
