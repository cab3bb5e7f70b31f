#!/usr/bin/python3
"""Checks an .xls made from metafiles.xlsx: prints the kinds of the blips
in its picture store (olefile), then whether LibreOffice's first PDF page
of the .xls shows what its page of the .xlsx shows (pdftoppm at 50 dpi;
the share of pixels off by more than 32 in any channel, at most 0.5 %).

    metafile_check.py XLS XLSX WORKDIR
"""
import os
import struct
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "testsupport"))
import zvtools  # noqa: E402

zvtools.require_tool("python3-olefile")
zvtools.require_tool("python3-PIL")
zvtools.require_tool("soffice")
import olefile  # noqa: E402
from PIL import Image  # noqa: E402

xls, xlsx, work = sys.argv[1:4]
data = olefile.OleFileIO(xls).openstream("Workbook").read()
art = b""
at = 0
while at + 4 <= len(data):
    kind, length = struct.unpack_from("<HH", data, at)
    if kind == 0x00EB:  # MSODRAWINGGROUP (its CONTINUE records are not needed here)
        art += data[at + 4:at + 4 + length]
    at += 4 + length
kinds = []


def walk(start, end):
    while start + 8 <= end:
        ver_inst, rtype, length = struct.unpack_from("<HHI", art, start)
        if rtype in (0xF000, 0xF001):
            walk(start + 8, start + 8 + length)
        elif rtype == 0xF007:
            walk(start + 8 + 36, start + 8 + length)
        elif 0xF018 <= rtype <= 0xF117:
            kinds.append({0xF01A: "emf", 0xF01B: "wmf", 0xF01D: "jpeg", 0xF01E: "png"}.get(rtype, hex(rtype)))
        start += 8 + length


walk(0, len(art))
print("blips", " ".join(kinds))
pages = []
for path in (xls, xlsx):
    out = os.path.join(work, os.path.basename(path) + ".lo")
    pdf = zvtools.convert(path, "pdf", out)
    subprocess.run(["pdftoppm", "-r", "50", "-f", "1", "-l", "1", "-png", pdf, os.path.join(out, "page")], check=True)
    pages.append(Image.open(os.path.join(out, sorted(n for n in os.listdir(out) if n.endswith(".png"))[0])).convert("RGB"))
a, b = pages
if a.size != b.size:
    print("pages differ in size", a.size, b.size)
    sys.exit(0)
off = sum(1 for p, q in zip(a.getdata(), b.getdata()) if max(abs(x - y) for x, y in zip(p, q)) > 32)
share = off / (a.size[0] * a.size[1])
print("pages alike" if share <= 0.005 else "pages differ: %.2f %% off" % (100 * share))
