#!/usr/bin/python3
"""Writes small compound files with property streams, well formed and
damaged, as seeds for the property-set fuzz target.

    make_property_seeds.py OUTDIR
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_cfb import Cfb, stream  # noqa: E402

SUMMARY = bytes.fromhex('e0859ff2f94f6810ab9108002b27b3d9')
DOCSUM = bytes.fromhex('02d5cdd59c2e1b10939708002b2cf9ae')
USER = bytes.fromhex('05d5cdd59c2e1b10939708002b2cf9ae')


def lpstr(text):
    raw = text.encode('cp1252') + b'\0'
    v = struct.pack('<II', 30, len(raw)) + raw
    return v + b'\0' * (-len(v) % 4)


def dictionary(pairs):
    out = struct.pack('<I', len(pairs))
    for pid, name in pairs:
        raw = name.encode() + b'\0'
        out += struct.pack('<II', pid, len(raw)) + raw
    return out + b'\0' * (-len(out) % 4)


def section(props):
    table, values = b'', b''
    offset = 8 + 8 * len(props)
    for pid, value in props:
        table += struct.pack('<II', pid, offset + len(values))
        values += value
    body = table + values
    return struct.pack('<II', 8 + len(body), len(props)) + body


def property_stream(sets):
    out = struct.pack('<HHI', 0xFFFE, 0, 0x00020005) + b'\0' * 16 + struct.pack('<I', len(sets))
    offset = 28 + 20 * len(sets)
    bodies = b''
    for fmtid, props in sets:
        body = section(props)
        out += fmtid + struct.pack('<I', offset + len(bodies))
        bodies += body
    return out + bodies


def main(outdir):
    os.makedirs(outdir, exist_ok=True)
    codepage = struct.pack('<IhH', 2, 1252, 0)
    summary = property_stream([(SUMMARY, [(1, codepage), (2, lpstr('Title')), (4, lpstr('Author')),
                                          (12, struct.pack('<III', 64, 0xD53E8000, 0x01A8E79F)),
                                          (15, struct.pack('<Ii', 3, 42)),
                                          (17, struct.pack('<IIi', 71, 6, -1) + b'\x01\x02\0\0')])])
    docsum = property_stream([(DOCSUM, [(1, codepage), (15, lpstr('Company')),
                                        (11, struct.pack('<IHH', 11, 0xFFFF, 0))]),
                              (USER, [(0, dictionary([(2, 'Colour'), (3, 'Size')])), (1, codepage),
                                      (2, lpstr('Blue')), (3, struct.pack('<Id', 5, 2.5)),
                                      (4, struct.pack('<II', 65, 3) + b'abc\0')])])
    damaged = bytearray(summary)
    struct.pack_into('<I', damaged, 48 + 4, 41)
    seeds = {
        'sets': [('\x05SummaryInformation', summary), ('\x05DocumentSummaryInformation', docsum)],
        'damaged': [('\x05SummaryInformation', bytes(damaged)),
                    ('\x05DocumentSummaryInformation', docsum[:len(docsum) - 20])],
    }
    for name, streams in seeds.items():
        with open(os.path.join(outdir, name + '.cfb'), 'wb') as f:
            f.write(Cfb([stream(n, data) for n, data in streams]).bytes)


if __name__ == '__main__':
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
