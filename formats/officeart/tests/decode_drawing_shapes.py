#!/usr/bin/python3
"""Decodes the shapes of a PowerPoint document stream on its own, from the
published OfficeArt record layouts, for comparison with the drawing model.

Records: an 8-byte header (16-bit word: version in bits 0-3, instance in bits
4-15; 16-bit record type; 32-bit length); version 0xF marks a container whose
body is more records. In a shape container (0xF004) the shape record (0xF00A,
instance = shape type) holds the shape id and a flag word (bit 6 fFlipH); the
property table (0xF00B, instance = number of entries) holds 6-byte entries: a
16-bit word (id in bits 0-13, bit 14 blip id, bit 15 complex) and a 32-bit
operand; complex data follows the entries. Used here:
  0x0004 rotation, 16.16 fixed point degrees (signed)
  0x0181 fillColor, a colour reference (bytes red, green, blue, flags)
  0x01BF fill Boolean word: fFilled is bit 4, its use flag bit 20
  0x01FF line Boolean word: fLine is bit 3, its use flag bit 19

Prints one line per shape that has a property table:
  <shape id> <shape type> fill=<rrggbb or none> filled=<0, 1 or unset>
  line=<0, 1 or unset> rotation=<degrees> flipH=<0 or 1>

Run: /usr/bin/python3 decode_drawing_shapes.py STREAMFILE
"""
import struct
import sys


def records(data, start, end):
    pos = start
    while pos + 8 <= end:
        word, rtype, length = struct.unpack_from("<HHI", data, pos)
        body = pos + 8
        stop = min(body + length, end)
        yield word & 0xF, word >> 4, rtype, body, stop
        pos = body + length


def decode_opt(data, body, stop, count):
    props = {}
    for i in range(count):
        at = body + 6 * i
        if at + 6 > stop:
            break
        word, operand = struct.unpack_from("<HI", data, at)
        props[word & 0x3FFF] = operand
    return props


def boolean(props, word_id, bit):
    if word_id not in props:
        return "unset"
    value = props[word_id]
    if not (value >> (16 + bit)) & 1:
        return "unset"
    return str((value >> bit) & 1)


def shapes(data, start, end, out):
    for version, instance, rtype, body, stop in records(data, start, end):
        if rtype == 0xF004:
            shape = {}
            for v, inst, t, b, s in records(data, body, stop):
                if t == 0xF00A:
                    spid, flags = struct.unpack_from("<II", data, b)
                    shape["id"], shape["type"], shape["flipH"] = spid, inst, (flags >> 6) & 1
                elif t == 0xF00B:
                    shape["props"] = decode_opt(data, b, s, inst)
            if "id" in shape and "props" in shape:
                out.append(shape)
        elif version == 0xF:
            shapes(data, body, stop, out)


def main():
    data = open(sys.argv[1], "rb").read()
    found = []
    shapes(data, 0, len(data), found)
    for shape in found:
        props = shape["props"]
        fill = "none"
        if 0x181 in props:
            ref = props[0x181]
            if ref >> 24 == 0:
                fill = "%02x%02x%02x" % (ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF)
            else:
                fill = "ref%08x" % ref
        rotation = 0.0
        if 0x0004 in props:
            rotation = struct.unpack("<i", struct.pack("<I", props[0x0004]))[0] / 65536.0
        print("%d %d fill=%s filled=%s line=%s rotation=%g flipH=%d" % (
            shape["id"], shape["type"], fill, boolean(props, 0x1BF, 4), boolean(props, 0x1FF, 3), rotation,
            shape["flipH"]))


if __name__ == "__main__":
    main()
