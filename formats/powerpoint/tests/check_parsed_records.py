#!/usr/bin/python3
"""Decodes, with olefile and struct alone, records of a .ppt's "PowerPoint
Document" stream as [MS-PPT] lays them out (containers = version 0xF), one
line each, numbers in decimal:

  text OFFSET UNITS       TextCharsAtom, TextBytesAtom, CString: the UTF-16
                          units (bytes of a TextBytesAtom) in hex, up to and
                          including the first 0 unit
  document OFFSET SX SY NX NY NOTES HANDOUT FIRST TYPE FONTS OMIT COMMENTS
                          DocumentAtom (the server zoom and right-to-left
                          byte left out)
  slideshow OFFSET TIME SOUND DIRECTION EFFECT FLAGS SPEED
                          SlideShowSlideInfoAtom
  showdoc OFFSET RED GREEN BLUE INDEX START END NAME FLAGS
                          SlideShowDocInfoAtom (NAME: units in hex, '-' if
                          empty)
  font OFFSET NAME CHARSET PITCH
                          FontEntityAtom (NAME: units in hex up to the first
                          0 of the 64-byte field)

Usage: check_parsed_records.py FILE"""
import struct
import sys

import olefile


def walk(data, start, end):
    p = start
    while p + 8 <= end:
        word, rtype, length = struct.unpack_from("<HHi", data, p)
        if length < 0 or p + 8 + length > end:
            return
        yield p, rtype, length
        if word & 0xF == 0xF:
            yield from walk(data, p + 8, p + 8 + length)
        p += 8 + length


def units(data, start, count, stop_at_zero):
    out = []
    for i in range(count):
        u = struct.unpack_from("<H", data, start + 2 * i)[0]
        if u == 0 and not stop_at_zero:
            break
        out.append("%04x" % u)
        if u == 0:
            break
    return " ".join(out) if out else "-"


with olefile.OleFileIO(sys.argv[1]) as ole:
    data = ole.openstream("PowerPoint Document").read()
for p, rtype, length in walk(data, 0, len(data)):
    body = p + 8
    if rtype in (0x0FA0, 0x0FBA):
        print("text %d %s" % (p, units(data, body, length // 2, True)))
    elif rtype == 0x0FA8:
        print("text %d %s" % (p, " ".join("%04x" % b for b in data[body:body + length]) or "-"))
    elif rtype == 0x03E9 and length >= 40:
        sx, sy, nx, ny = struct.unpack_from("<iiii", data, body)
        notes, handout, first, kind, fonts, omit, _, comments = struct.unpack_from("<IIHHBBBB", data, body + 24)
        print("document %d %d %d %d %d %d %d %d %d %d %d %d" % (p, sx, sy, nx, ny, notes, handout, first, kind,
                                                               fonts, omit, comments))
    elif rtype == 0x03F9 and length >= 16:
        time, sound, direction, effect, flags, speed = struct.unpack_from("<iIBBHB", data, body)
        print("slideshow %d %d %d %d %d %d %d" % (p, time, sound, direction, effect, flags, speed))
    elif rtype == 0x0401 and length >= 80:
        red, green, blue, index = struct.unpack_from("<BBBB", data, body)
        start, end = struct.unpack_from("<HH", data, body + 8)
        name = units(data, body + 12, 32, False)
        flags = struct.unpack_from("<H", data, body + 76)[0]
        print("showdoc %d %d %d %d %d %d %d %s %d" % (p, red, green, blue, index, start, end, name, flags))
    elif rtype == 0x0FB7 and length >= 68:
        name = units(data, body, 32, False)
        print("font %d %s %d %d" % (p, name, data[body + 64], data[body + 67]))
