#!/usr/bin/python3
"""Lists, with olefile and struct alone, the effect bytes of every
AnimationInfoAtom (0x0FF1: effect at body offset 21, direction at 22, after
dim colour, flags, sound reference, delay, order, slide count and build type)
and the action bytes of every InteractiveInfoAtom (0x0FF3: action at 8, jump
at 10) of a .ppt's "PowerPoint Document" stream (containers = version 0xF):

  animation OFFSET EFFECT DIRECTION
  interactive OFFSET ACTION JUMP

Usage: check_action_records.py FILE"""
import struct
import sys

import olefile


def walk(data, start, end):
    p = start
    while p + 8 <= end:
        word, rtype, length = struct.unpack_from("<HHi", data, p)
        yield p, word & 0xF, rtype, length
        if word & 0xF == 0xF:
            yield from walk(data, p + 8, p + 8 + length)
        p += 8 + length


with olefile.OleFileIO(sys.argv[1]) as ole:
    data = ole.openstream("PowerPoint Document").read()
for p, version, rtype, length in walk(data, 0, len(data)):
    body = p + 8
    if rtype == 0x0FF1 and version != 0xF and length >= 28:
        print("animation %d %d %d" % (p, data[body + 21], data[body + 22]))
    elif rtype == 0x0FF3 and version != 0xF and length >= 16:
        print("interactive %d %d %d" % (p, data[body + 8], data[body + 10]))
