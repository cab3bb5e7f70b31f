# Prints the gradient properties of an .xls's XFEXT records (olefile): per
# record its kind, angle, left, right, top, bottom and the stops (position
# and colour as RRGGBB), after whether an XFCRC before them holds the XFs'
# count and checksum (a CRC over the polynomial 0xAF, as in Excel's files).
import struct
import sys
import olefile


def crc(data):
    table = []
    for i in range(256):
        v = i << 24
        for _ in range(8):
            v = ((v << 1) ^ 0xAF) if v & 0x80000000 else v << 1
        table.append(v & 0xFFFFFFFF)
    c = 0
    for b in data:
        c = ((c << 8) & 0xFFFFFFFF) ^ table[(c >> 24) ^ b]
    return c


data = olefile.OleFileIO(sys.argv[1]).openstream("Workbook").read()
at = 0
checksum = False
xfs = []
while at + 4 <= len(data):
    kind, length = struct.unpack_from("<HH", data, at)
    body = data[at + 4:at + 4 + length]
    at += 4 + length
    if kind == 0x00E0:
        xfs.append(body)
    if kind == 0x087C:
        count, stored = struct.unpack_from("<HI", body, 14)
        checksum = count == len(xfs) and stored == crc(b"".join(xfs))
    if kind != 0x087D:
        continue
    count = struct.unpack_from("<H", body, 18)[0]
    p = 20
    for _ in range(count):
        ptype, size = struct.unpack_from("<HH", body, p)
        if ptype == 6:
            g = body[p + 4:p + size]
            shade = struct.unpack_from("<I5d", g, 0)
            stops = struct.unpack_from("<I", g, 44)[0]
            text = []
            for i in range(stops):
                ctype, value, pos, tint = struct.unpack_from("<HIdd", g, 48 + 22 * i)
                text.append("%g:%06X" % (pos, ((value & 0xFF) << 16) | (value & 0xFF00) | ((value >> 16) & 0xFF)))
            print("checksum" if checksum else "no checksum", " ".join("%g" % v for v in shade), ",".join(text))
        p += size
