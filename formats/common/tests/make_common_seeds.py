#!/usr/bin/python3
"""Writes the fuzz seeds of the common records under fuzz/seeds/ (run from
the repository root; `gsf` from libgsf-bin is needed for the compound files):
mso_envelope/default, /full and /mail (the envelope of
formats/word/tests/make_mail_envelope.py), hyperlink_blob/two_links, and
oc_summary/full.cfb and /no_docsummary.cfb."""
import importlib
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def load(name):
    # The scripts beside this one are imported as modules of their own.
    if HERE not in sys.path:
        sys.path.insert(0, HERE)
    return importlib.import_module(name)


def u16(s):
    return s.encode('utf-16-le')


def full_envelope():
    r = b'\x1a\xf0' + bytes(18) + struct.pack('<III', 0x11, 2, 1000) + struct.pack('<H', 2) + u16('Hi')
    r += struct.pack('<I', 34) + bytes(4) + bytes(range(16)) + struct.pack('<HH', 0, 0x1000) + u16('Sam S')
    r += struct.pack('<H', 3) + u16('two') + struct.pack('<H', 1)
    r += struct.pack('<II', 2000, 3000) + bytes(8) + struct.pack('<II', 7, 8)
    r += struct.pack('<H', 1) + u16('a') + bytes(4) + struct.pack('<IH', 5, 0) + struct.pack('<H', 2) + b'xy'
    r += bytes(8) + struct.pack('<III', 1, 4, 0)
    r += struct.pack('<BBHi', 3, 0, 0x3001, -2) + struct.pack('<BBHH', 2, 0, 0x300B, 3) + b'abc'
    r += struct.pack('<BBHH', 31, 0, 1, 6) + u16('uvw') + struct.pack('<BBHH', 0, 0, 0, 0)
    r += bytes(8) + struct.pack('<I', 0) + bytes(8) + struct.pack('<I', 0)
    r += struct.pack('<IIB', 1, 0, 3) + u16('a.b') + struct.pack('<II', 4, 0) + b'\xef\xbe\xad\xde'
    r += struct.pack('<I', 3) + b'Hey' + b'\x5a\x5b'
    return r


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data)


def main():
    seeds = os.path.join('fuzz', 'seeds')
    write(os.path.join(seeds, 'mso_envelope', 'default'), load('make_envelope_record').record(7))
    write(os.path.join(seeds, 'mso_envelope', 'full'), full_envelope())
    sys.path.insert(0, os.path.join(HERE, '..', '..', 'word', 'tests'))
    write(os.path.join(seeds, 'mso_envelope', 'mail'), importlib.import_module('make_mail_envelope').envelope())
    summary = load('make_summary_files')
    write(os.path.join(seeds, 'hyperlink_blob', 'two_links'),
          summary.hyperlinks([((1, 2, 3, 4), ('abc', 'wxyz')), ((5, 6, 7, 8), ('', 'ab'))]))
    os.makedirs(os.path.join(seeds, 'oc_summary'), exist_ok=True)
    summary.main(os.path.join(seeds, 'oc_summary'))


if __name__ == '__main__':
    main()
