#!/usr/bin/python3
"""Compares a .doc with its copy saved by `zelvane doc-roundtrip`, from the
published .doc layout with olefile and struct:

    doc_compare.py IN OUT [--except N,N...]

(--except leaves out the pairs named by index.)

- every non-empty file-information pair of IN that the project reads is
  non-empty in OUT;
- the pairs carried over whole (printer driver and environments, AutoText
  names and positions, revision save ids, routing slip, customizations,
  variables) hold the same bytes;
- the CP arrays of the position tables are equal (but for their closing
  CP, which the writer gives from the lengths it wrote), and so are the strings
  (with their extra data) of the string tables;
- "ObjectPool", "Macros", the summary streams and every stream the reader
  does not know are byte-equal.

Prints "ok", or one line per difference and exits 1.
"""
import struct
import sys

import olefile

# Pairs the reader reads (index: name).
READ = {1: "Stshf", 2: "PlcffndRef", 3: "PlcffndTxt", 4: "PlcfandRef", 5: "PlcfandTxt", 6: "PlcfSed",
        11: "PlcfHdd", 12: "PlcfBteChpx", 13: "PlcfBtePapx", 15: "SttbfFfn", 16: "PlcfFldMom",
        17: "PlcfFldHdr", 18: "PlcfFldFtn", 19: "PlcfFldAtn", 21: "SttbfBkmk", 22: "PlcfBkf", 23: "PlcfBkl",
        31: "Dop", 32: "SttbfAssoc", 33: "Clx", 36: "GrpXstAtnOwners", 37: "SttbfAtnBkmk",
        40: "PlcSpaMom", 41: "PlcSpaHdr", 42: "PlcfAtnBkf", 43: "PlcfAtnBkl", 46: "PlcfendRef",
        47: "PlcfendTxt", 48: "PlcfFldEdn", 50: "DggInfo", 51: "SttbfRMark", 56: "PlcftxbxTxt",
        57: "PlcfFldTxbx", 58: "PlcfHdrtxbxTxt", 59: "PlcffldHdrTxbx", 61: "SttbTtmbd", 72: "SttbFnm",
        73: "PlfLst", 74: "PlfLfo", 75: "PlcfTxbxBkd", 76: "PlcfTxbxHdrBkd", 91: "SttbListNames",
        97: "MsoEnvelope", 99: "RgDofr", 144: "SttbProtUser"}
# Carried over whole: the same bytes.
CARRIED = {9: "SttbfGlsy", 10: "PlcfGlsy", 24: "Cmds", 27: "PrDrvr", 28: "PrEnvPort", 29: "PrEnvLand",
           60: "StwUser", 70: "RouteSlip", 113: "Plrsid"}
# Position tables: data size per entry.
PLC = {2: 2, 3: 0, 4: 30, 5: 0, 6: 12, 11: 0, 16: 2, 17: 2, 18: 2, 19: 2, 22: 4, 23: 0, 40: 26, 41: 26,
       42: 10, 43: 0, 46: 2, 47: 0, 48: 2, 56: 22, 57: 2, 58: 22, 59: 2}
STTB = (21, 32, 37, 51, 72, 91, 144)
KNOWN = ("WordDocument", "0Table", "1Table", "Data")


def pairs(ole):
    doc = ole.openstream("WordDocument").read()
    at = 32
    csw = struct.unpack_from("<H", doc, at)[0]
    at += 2 + 2 * csw
    cslw = struct.unpack_from("<H", doc, at)[0]
    at += 2 + 4 * cslw
    count = struct.unpack_from("<H", doc, at)[0]
    at += 2
    table = "1Table" if struct.unpack_from("<H", doc, 10)[0] & 0x200 else "0Table"
    data = ole.openstream(table).read() if ole.exists(table) else b""
    out = {}
    for i in range(count):
        if at + 8 * i + 8 > len(doc):
            break
        fc, lcb = struct.unpack_from("<II", doc, at + 8 * i)
        if lcb and fc + lcb <= len(data):
            out[i] = data[fc:fc + lcb]
    return out


def cps(block, size):
    n = (len(block) - 4) // (4 + size)
    return list(struct.unpack_from("<%di" % n, block, 0)) if n > 0 else []


def strings(block):
    if len(block) < 6:
        return None
    at = 0
    wide = struct.unpack_from("<H", block, 0)[0] == 0xFFFF
    if wide:
        at = 2
    count, extra = struct.unpack_from("<HH", block, at)
    at += 4
    out = []
    for _ in range(count):
        if wide:
            n = struct.unpack_from("<H", block, at)[0]
            s = block[at + 2:at + 2 + 2 * n].decode("utf-16-le", "replace")
            at += 2 + 2 * n
        else:
            n = block[at]
            s = block[at + 1:at + 1 + n].decode("cp1252", "replace")
            at += 1 + n
        out.append((s, block[at:at + extra]))
        at += extra
    return out


def streams(ole):
    out = {}
    for path in ole.listdir(streams=True, storages=False):
        name = "/".join(path)
        if path[0] in KNOWN:
            continue
        out[name] = ole.openstream(path).read()
    return out


def main():
    a = olefile.OleFileIO(sys.argv[1])
    b = olefile.OleFileIO(sys.argv[2])
    pa, pb = pairs(a), pairs(b)
    if len(sys.argv) > 4 and sys.argv[3] == "--except":
        for i in sys.argv[4].split(","):
            pa.pop(int(i), None)
            pb.pop(int(i), None)
    problems = []
    for i, name in sorted(READ.items()):
        if i in pa and i not in pb:
            problems.append("pair %d %s empty in OUT" % (i, name))
    for i, name in sorted(CARRIED.items()):
        if pa.get(i) != pb.get(i):
            problems.append("pair %d %s differs" % (i, name))
    for i, size in sorted(PLC.items()):
        if i in pa and i in pb and cps(pa[i], size) != cps(pb[i], size):
            problems.append("pair %d %s: CPs differ" % (i, READ[i]))
    for i in STTB:
        if i in pa and i in pb and strings(pa[i]) != strings(pb[i]):
            problems.append("pair %d %s: strings differ" % (i, READ[i]))
    sa, sb = streams(a), streams(b)
    for name in sorted(set(sa) | set(sb)):
        if sa.get(name) != sb.get(name):
            problems.append("stream %s differs" % name.replace("\x05", "\\x05").replace("\x01", "\\x01"))
    print("\n".join(problems) if problems else "ok")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
