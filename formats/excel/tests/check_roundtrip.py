#!/usr/bin/python3
"""Compares a workbook IN with its round trip OUT: python3 check_roundtrip.py IN OUT.
xlrd must read the same sheets, cells, XF indexes, fonts, formats, merged cells,
hyperlinks, notes, column widths and row heights; every stream but "Workbook"
must be byte-identical; the multiset of record ids in "Workbook" must agree
(FILEPASS and the records the writer makes anew aside). Prints one line per
difference and exits 1 when there is any."""
import collections
import struct
import sys

import olefile
import xlrd

# Made anew by the writer: row-block index and cell offsets; FILEPASS is dropped.
RECOMPUTED = {0x020B, 0x00D7, 0x002F}


def xlrd_view(path):
    book = xlrd.open_workbook(path, formatting_info=True)
    out = []
    for s in book.sheets():
        cells = [[(c.ctype, c.value, c.xf_index) for c in s.row(r)] for r in range(s.nrows)]
        out.append(('sheet', s.name, s.nrows, s.ncols, cells, sorted(s.merged_cells),
                    sorted((k, v.width, v.xf_index, v.hidden) for k, v in s.colinfo_map.items()),
                    sorted((k, v.height, v.has_default_height) for k, v in s.rowinfo_map.items()),
                    [(h.frowx, h.fcolx, h.lrowx, h.lcolx, h.url_or_path, h.desc) for h in s.hyperlink_list],
                    sorted((k, v.text, v.author) for k, v in s.cell_note_map.items())))
    out.append(('fonts', [(f.name, f.height, f.weight, f.italic, f.colour_index) for f in book.font_list]))
    out.append(('xfs', [(x.font_index, x.format_key, x.parent_style_index) for x in book.xf_list]))
    out.append(('formats', sorted((k, v.format_str) for k, v in book.format_map.items())))
    out.append(('names', [(n.name, n.raw_formula) for n in book.name_obj_list]))
    return out


def streams(path):
    ole = olefile.OleFileIO(path)
    out = {}
    for entry in ole.listdir(streams=True, storages=False):
        out['/'.join(entry)] = ole.openstream(entry).read()
    ole.close()
    return out


def record_ids(data):
    ids = collections.Counter()
    pos = 0
    while pos + 4 <= len(data):
        rtype, length = struct.unpack_from('<HH', data, pos)
        if rtype == 0:
            break
        if rtype not in RECOMPUTED:
            ids[rtype] += 1
        pos += 4 + length
    return ids


def main():
    src, dst = sys.argv[1], sys.argv[2]
    problems = []
    a, b = xlrd_view(src), xlrd_view(dst)
    for x, y in zip(a, b):
        if x != y:
            problems.append('xlrd differs: %s' % (x[0] if x[0] != 'sheet' else 'sheet ' + x[1]))
    if len(a) != len(b):
        problems.append('xlrd: %d parts against %d' % (len(a), len(b)))
    sa, sb = streams(src), streams(dst)
    for name in sorted(set(sa) | set(sb)):
        if name == 'Workbook':
            continue
        if sa.get(name) != sb.get(name):
            problems.append('stream %s differs' % name)
    ia, ib = record_ids(sa['Workbook']), record_ids(sb['Workbook'])
    for rid in sorted(set(ia) | set(ib)):
        if ia[rid] != ib[rid]:
            problems.append('record 0x%04X: %d in IN, %d in OUT' % (rid, ia[rid], ib[rid]))
    for p in problems:
        print(p)
    sys.exit(1 if problems else 0)


main()
