#!/usr/bin/python3
"""Builds property-set streams with struct and packs them into compound
files with `gsf createole`, for the summary tests and fuzz seeds.

    make_summary_files.py OUTDIR

writes OUTDIR/no_docsummary.cfb (a "\\x05SummaryInformation" stream with a
title, an author and a thumbnail, and one other stream) and OUTDIR/full.cfb
(the same with a "\\x05DocumentSummaryInformation" stream holding a company,
a hyperlink list, a hyperlink base and two custom properties), and
OUTDIR/unicode.cfb (sets of code page 1200, whose strings and dictionary names
are UTF-16: a title, an author, a company and one custom property).
"""
import os
import struct
import subprocess
import sys
import tempfile

FMTID_SUMMARY = bytes.fromhex('e0859ff2f94f6810ab9108002b27b3d9')
FMTID_DOCSUMMARY = bytes.fromhex('02d5cdd59c2e1b10939708002b2cf9ae')
FMTID_USER = bytes.fromhex('05d5cdd59c2e1b10939708002b2cf9ae')


def pad4(b):
    return b + bytes(-len(b) % 4)


def lpstr(s):
    raw = s.encode('cp1252') + b'\0'
    return struct.pack('<HHI', 30, 0, len(raw)) + pad4(raw)


def i2(v):
    return struct.pack('<HHhH', 2, 0, v, 0)


def i4(v):
    return struct.pack('<HHi', 3, 0, v)


def blob(b):
    return struct.pack('<HHI', 65, 0, len(b)) + pad4(b)


def clipboard(tag, data):
    return struct.pack('<HHIi', 71, 0, len(data) + 4, tag) + pad4(data)


def dictionary(names):
    out = struct.pack('<I', len(names))
    for pid, name in names:
        raw = name.encode('cp1252') + b'\0'
        out += struct.pack('<II', pid, len(raw)) + raw
    return pad4(out)


def section(props):
    """props: list of (id, encoded value)."""
    header = 8 + 8 * len(props)
    offsets, body = [], b''
    for pid, value in props:
        offsets.append((pid, header + len(body)))
        body += value
    out = struct.pack('<II', header + len(body), len(props))
    for pid, off in offsets:
        out += struct.pack('<II', pid, off)
    return out + body


def stream(sections):
    """sections: list of (fmtid, section bytes)."""
    out = struct.pack('<HHI16sI', 0xFFFE, 0, 0x00020006, bytes(16), len(sections))
    offset = len(out) + 20 * len(sections)
    table, body = b'', b''
    for fmtid, sec in sections:
        table += fmtid + struct.pack('<I', offset + len(body))
        body += sec
    return out + table + body


def hyperlinks(links):
    out = struct.pack('<I', 6 * len(links))
    for ints, strings in links:
        for v in ints:
            out += struct.pack('<Ii', 3, v)
        for s in strings:
            units = s.encode('utf-16-le') + b'\0\0'
            count = len(s) + 1
            out += struct.pack('<II', 31, count) + units + (b'\0\0' if count % 2 else b'')
    return out


def summary_stream():
    return stream([(FMTID_SUMMARY, section([
        (1, i2(1252)), (2, lpstr('Made with gsf')), (4, lpstr('Grace Hopper')),
        (17, clipboard(3, b'picture-bytes'))]))])


def docsummary_stream():
    user = section([
        (0, dictionary([(2, 'Project'), (3, 'Count'), (0x1000, '_PID_LINKBASE'), (0x1001, '_PID_HLINKS')])),
        (1, i2(1252)), (2, lpstr('Atlas')), (3, i4(42)),
        (0x1000, blob('http://base/'.encode('utf-16-le'))),
        (0x1001, blob(hyperlinks([((1, 2, 3, 4), ('abc', 'wxyz')), ((5, 6, 7, 8), ('', 'ab'))])))])
    first = section([(1, i2(1252)), (15, lpstr('Zelvane Test Works'))])
    return stream([(FMTID_DOCSUMMARY, first), (FMTID_USER, user)])


def createole(out, streams):
    with tempfile.TemporaryDirectory() as d:
        for name, data in streams.items():
            with open(os.path.join(d, name), 'wb') as f:
                f.write(data)
        if os.path.exists(out):
            os.remove(out)
        # Names given one by one land at the root of the new file.
        subprocess.run(['gsf', 'createole', os.path.abspath(out)] + sorted(streams), check=True, cwd=d,
                       stdout=subprocess.DEVNULL)


def wide(s):
    """A string of a set of code page 1200: its byte count, UTF-16 units."""
    raw = s.encode('utf-16-le') + b'\0\0'
    return struct.pack('<HHI', 30, 0, len(raw)) + pad4(raw)


def wide_dictionary(names):
    """Names of a set of code page 1200: a count of characters, UTF-16
    units, each name padded to 4 bytes."""
    out = struct.pack('<I', len(names))
    for pid, name in names:
        raw = name.encode('utf-16-le') + b'\0\0'
        out += struct.pack('<II', pid, len(name) + 1) + pad4(raw)
    return out


def unicode_streams():
    summary = stream([(FMTID_SUMMARY, section([
        (1, i2(1200)), (2, wide('Z\u00fcrich \u2014 \u03a9')), (4, wide('Grace Hopper'))]))])
    first = section([(1, i2(1200)), (15, wide('Soci\u00e9t\u00e9 \u20ac'))])
    user = section([(0, wide_dictionary([(2, 'Farbe')])), (1, i2(1200)), (2, wide('Gr\u00fcn'))])
    return {'\x05SummaryInformation': summary,
            '\x05DocumentSummaryInformation': stream([(FMTID_DOCSUMMARY, first), (FMTID_USER, user)]),
            'WordDocument': b'other stream'}


def main(outdir):
    createole(os.path.join(outdir, 'no_docsummary.cfb'),
              {'\x05SummaryInformation': summary_stream(), 'WordDocument': b'other stream'})
    createole(os.path.join(outdir, 'full.cfb'),
              {'\x05SummaryInformation': summary_stream(),
               '\x05DocumentSummaryInformation': docsummary_stream(), 'WordDocument': b'other stream'})
    createole(os.path.join(outdir, 'unicode.cfb'), unicode_streams())


if __name__ == '__main__':
    main(sys.argv[1])
