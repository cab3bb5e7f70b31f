#!/usr/bin/python3
"""Decodes one OfficeArt property-table record (OfficeArtFOPT, record type
0xF00B, or OfficeArtTertiaryFOPT, 0xF122) written by the tests and prints
what it holds, one line a property, so that the test can compare it with the
table it wrote.

The layout, from the OfficeArt binary format: an 8-byte record header
(version in bits 0-3 and instance in bits 4-15 of the first 16-bit word,
record type, 32-bit length of the body). The instance counts the
OfficeArtFOPTE entries at the start of the body, 6 bytes each: a 16-bit
opid (property id in bits 0-13, fBid bit 14, fComplex bit 15) and a 32-bit
op. The complex data follows the entries, in entry order; each complex
entry's op is the byte length of its part, so the parts fill the rest of the
body exactly. A boolean property set (property id with the low 6 bits all
set) carries 16 values in bits 0-15 of its op and 16 use flags in bits 16-31.

Output lines:
  header <version> <instance> <record type hex>
  entry <pid hex> <fBid> <fComplex> <op hex>          (simple entries)
  bools <pid hex> use=<bits> value=<bits>             (bits as comma lists)
  complex <pid hex> <fBid> <hex bytes>                (complex entries)
  string <pid hex> <text>                             (complex entries named
                                                       on the command line,
                                                       UTF-16LE ending 00 00)

Usage: decode_opt.py RECORD_FILE [STRING_PID_HEX ...]
Exit status 1 with a message on stderr when the record is inconsistent.
"""
import struct
import sys


def fail(message):
    sys.stderr.write("decode_opt: %s\n" % message)
    sys.exit(1)


def bits(word):
    return ",".join(str(b) for b in range(16) if word & (1 << b)) or "-"


def main():
    if len(sys.argv) < 2:
        fail("usage: decode_opt.py RECORD_FILE [STRING_PID_HEX ...]")
    data = open(sys.argv[1], "rb").read()
    string_pids = {int(a, 16) for a in sys.argv[2:]}
    if len(data) < 8:
        fail("no record header")
    word, rtype, length = struct.unpack_from("<HHI", data, 0)
    version, instance = word & 0xF, word >> 4
    if rtype not in (0xF00B, 0xF122):
        fail("record type %04x is not a property table" % rtype)
    body = data[8:]
    if len(body) != length:
        fail("length %d but %d body bytes" % (length, len(body)))
    if 6 * instance > length:
        fail("%d entries do not fit in %d bytes" % (instance, length))
    print("header %d %d %04x" % (version, instance, rtype))
    complex_at = 6 * instance
    complex_total = 0
    for i in range(instance):
        opid, op = struct.unpack_from("<HI", body, 6 * i)
        pid, fbid, fcomplex = opid & 0x3FFF, (opid >> 14) & 1, opid >> 15
        if fcomplex:
            part = body[complex_at:complex_at + op]
            if len(part) != op:
                fail("complex part of %04x runs past the record" % pid)
            complex_at += op
            complex_total += op
            if pid in string_pids:
                if op < 2 or op % 2 or part[-2:] != b"\0\0":
                    fail("string %04x is not UTF-16LE ending in 00 00" % pid)
                print("string %04x %s" % (pid, part[:-2].decode("utf-16-le")))
            else:
                print("complex %04x %d %s" % (pid, fbid, part.hex()))
        elif pid & 0x3F == 0x3F:
            if fbid:
                fail("boolean set %04x marked as a blip id" % pid)
            print("bools %04x use=%s value=%s" % (pid, bits(op >> 16), bits(op & 0xFFFF)))
        else:
            print("entry %04x %d %d %08x" % (pid, fbid, fcomplex, op))
    if complex_total != length - 6 * instance:
        fail("complex parts add up to %d, not %d" % (complex_total, length - 6 * instance))


main()
