#!/usr/bin/python3
"""What xlrd (and olefile) say about workbooks, for the Excel record tests.

  ids                       every record id constant XL_* of xlrd.biffh (not XL_CELL_*): NAME<TAB>id
  biff FILE                 xlrd's biff_version of the file
  stream FILE NAME OUT      the stream NAME as olefile extracts it, written to OUT
  sst FILE STRINGS          compares STRINGS (one line per string: UTF-16LE hex, TAB, runs as
                            char:font,...) with xlrd's shared strings and their runs; prints OK
  unpack RECORDS COUNT EXPECTED
                            unpacks the SST and CONTINUE bodies of the record file RECORDS with
                            xlrd.book.unpack_SST_table and compares with EXPECTED (as for sst); prints OK
"""
import struct
import sys

import olefile
import xlrd
import xlrd.biffh
import xlrd.book


def read_expected(path):
    out = []
    with open(path, encoding='ascii') as f:
        for line in f:
            hexpart, runs = line.rstrip('\n').split('\t')
            text = bytes.fromhex(hexpart).decode('utf-16-le')
            runlist = [tuple(int(v) for v in r.split(':')) for r in runs.split(',') if r]
            out.append((text, runlist))
    return out


def compare(expected, strings, runmap):
    bad = []
    if len(expected) != len(strings):
        bad.append('count %d != %d' % (len(expected), len(strings)))
    for i, (text, runs) in enumerate(expected[:len(strings)]):
        if text != strings[i]:
            bad.append('string %d differs' % i)
        if runs != [tuple(r) for r in runmap.get(i, [])]:
            bad.append('runs of string %d differ: %r %r' % (i, runs, runmap.get(i)))
    print('OK' if not bad else '\n'.join(bad[:20]))


def main():
    cmd = sys.argv[1]
    if cmd == 'ids':
        for name in sorted(dir(xlrd.biffh)):
            if name.startswith('XL_') and not name.startswith('XL_CELL_'):
                value = getattr(xlrd.biffh, name)
                if isinstance(value, int):
                    print('%s\t%d' % (name, value))
    elif cmd == 'biff':
        print(xlrd.open_workbook(sys.argv[2], on_demand=True).biff_version)
    elif cmd == 'stream':
        data = olefile.OleFileIO(sys.argv[2]).openstream(sys.argv[3]).read()
        with open(sys.argv[4], 'wb') as f:
            f.write(data)
    elif cmd == 'sst':
        book = xlrd.open_workbook(sys.argv[2], formatting_info=True, on_demand=True)
        compare(read_expected(sys.argv[3]), book._sharedstrings, book._rich_text_runlist_map)
    elif cmd == 'unpack':
        data = open(sys.argv[2], 'rb').read()
        datatab = []
        pos = 0
        while pos + 4 <= len(data):
            rtype, length = struct.unpack_from('<HH', data, pos)
            body = data[pos + 4:pos + 4 + length]
            datatab.append(body)
            pos += 4 + length
        strings, runmap = xlrd.book.unpack_SST_table(datatab, int(sys.argv[3]))
        compare(read_expected(sys.argv[4]), strings, runmap)
    else:
        sys.exit('unknown command ' + cmd)


if __name__ == '__main__':
    main()
