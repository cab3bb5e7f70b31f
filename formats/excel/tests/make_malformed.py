#!/usr/bin/python3
"""Derives malformed workbook streams from the Workbook stream of data/xlwt.xls:
python3 make_malformed.py OUTDIR. Writes NAME.bin per variant and cases.txt with one line per
variant: NAME, the CsException code it must end with, and how it is read ("walk": the whole
stream record by record; "string": a string at the start of the first record's body)."""
import os
import struct
import sys

import olefile

HERE = os.path.dirname(os.path.abspath(__file__))


def records(data):
    out = []
    pos = 0
    while pos + 4 <= len(data):
        rtype, length = struct.unpack_from('<HH', data, pos)
        out.append((pos, rtype, length))
        pos += 4 + length
    return out


def rec(rtype, body):
    return struct.pack('<HH', rtype, len(body)) + body


def main():
    outdir = sys.argv[1]
    os.makedirs(outdir, exist_ok=True)
    stream = olefile.OleFileIO(os.path.join(HERE, 'data', 'xlwt.xls')).openstream('Workbook').read()
    last_eof = [p for p, t, _ in records(stream) if t == 0x000A][-1]
    inner = rec(0x0867, b'\x01' * 20)
    cases = [
        ('header_cut_short', stream[:last_eof + 2], 3002, 'walk'),
        ('length_past_end', stream[:last_eof] + struct.pack('<HH', 0x000A, 16), 3002, 'walk'),
        ('frtwrapper_inner_too_long',
         stream[:last_eof] + rec(0x0851, b'\x51\x08\x00\x00' + inner[:12]) + stream[last_eof:], 3002, 'walk'),
        ('string_past_record',
         rec(0x00FC, struct.pack('<HB', 10, 0) + b'abcd') + rec(0x00FF, b'\x08\x00'), 3003, 'string'),
        ('run_count_ffff', rec(0x00FC, struct.pack('<HBH', 1, 8, 0xFFFF) + b'a'), 3002, 'string'),
        ('extended_length_7fffffff', rec(0x00FC, struct.pack('<HBI', 1, 4, 0x7FFFFFFF) + b'a'), 3002, 'string'),
    ]
    with open(os.path.join(outdir, 'cases.txt'), 'w') as f:
        for name, data, code, mode in cases:
            with open(os.path.join(outdir, name + '.bin'), 'wb') as g:
                g.write(data)
            f.write('%s %d %s\n' % (name, code, mode))


if __name__ == '__main__':
    main()
