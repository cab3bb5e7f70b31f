#!/usr/bin/python3
"""ppt_builds.py FILE.ppt: reads the PowerPoint Document stream with
olefile and prints one line per shape that has a build in the older
per-shape animation form (an animation info atom, 0x0FF1, in an animation
info container, 0x1014, of the shape's client data): the number of its
slide (slide containers in stream order, from 1), the first line of the
shape's text, then the atom's order, build type, effect, direction, flags
(hex), delay in milliseconds and after effect. Shapes in stream order."""
import struct
import sys

import olefile


def records(data, start, end):
    while start + 8 <= end:
        head, kind, length = struct.unpack_from('<HHI', data, start)
        body = start + 8
        stop = min(body + length, end)
        yield head & 0xF, kind, body, stop
        start = body + length


def find(data, start, end, kind):
    for ver, k, body, stop in records(data, start, end):
        if k == kind:
            return body, stop
    return None


def shape_line(data, body, stop):
    build = text = None
    for ver, kind, b, s in records(data, body, stop):
        if kind == 0xF011:
            info = find(data, b, s, 0x1014)
            atom = find(data, info[0], info[1], 0x0FF1) if info else None
            if atom and atom[1] - atom[0] >= 28:
                build = struct.unpack_from('<IIIIHHBBBBBB', data, atom[0])
        elif kind == 0xF00D:
            chars = find(data, b, s, 0x0FA0)
            if chars:
                text = data[chars[0]:chars[1]].decode('utf-16-le', 'replace').split('\r')[0]
    if build is None:
        return None
    dim, flags, sound, delay, order, count, btype, effect, direction, after, sub, verb = build
    return '%s\torder %d build %d effect %d direction %d flags %x delay %d after %d' % (
        text, order, btype, effect, direction, flags, delay, after)


def walk(data, start, end, out, slide):
    for ver, kind, body, stop in records(data, start, end):
        if kind == 0x03EE:
            slide[0] += 1
        if kind == 0xF004:
            line = shape_line(data, body, stop)
            if line:
                out.append('%d\t%s' % (slide[0], line))
        elif ver == 0xF:
            walk(data, body, stop, out, slide)


def main(path):
    data = olefile.OleFileIO(path).openstream('PowerPoint Document').read()
    out = []
    walk(data, 0, len(data), out, [0])
    print('\n'.join(out))
    return 0


if __name__ == '__main__':
    sys.exit(main(*sys.argv[1:]))
