#!/usr/bin/python3
"""Compares a workbook IN with its round trip OUT: python3 check_roundtrip.py IN OUT.
xlrd must read the same sheets, cells, XF indexes, fonts, formats, merged cells,
hyperlinks, notes, column widths and row heights; every stream but "Workbook"
must be byte-identical; the multiset of record ids in "Workbook" must agree
but for the records the writer encodes anew, and the records copied as they
are (drawings, objects, pictures, records no table reads) must come back
byte for byte. Prints one line per difference and exits 1 when there is any.
python3 check_roundtrip.py --same-workbook A B: the "Workbook" streams of A
and B are byte-identical."""
import collections
import struct
import sys

import olefile
import xlrd

# Made anew by the writer: row-block index and cell offsets; FILEPASS is dropped.
RECOMPUTED = {0x020B, 0x00D7, 0x002F}
# Encoded anew: cell values (RK, MULRK, NUMBER, BLANK, MULBLANK, RSTRING,
# LABEL go out as NUMBER, BLANK, LABELSST), the shared strings, number
# formats (every built-in id is written), and settings the writer writes
# only when they differ from their defaults or always writes with them
# (calculation mode, protection records, phonetic settings, header and
# footer, RECALCID, page breaks, margins, sheet-protection feature header,
# default column width, country, the STRING of an empty formula result).
ENCODED = {0x00BD, 0x027E, 0x0203, 0x0201, 0x00BE, 0x00D6, 0x0204, 0x00FC, 0x00FF, 0x041E,
           0x000D, 0x0012, 0x0013, 0x0019, 0x0063, 0x00DD, 0x00EF, 0x0014, 0x0015, 0x01C1,
           0x001A, 0x001B, 0x0026, 0x0027, 0x0028, 0x0029, 0x0867, 0x0055, 0x008C, 0x0207}
# Copied as they are: drawing records, objects, text boxes, pictures and
# their CONTINUEs, background pictures, records no table reads.
COPIED = {0x00EB, 0x00EC, 0x005D, 0x01B6, 0x003C, 0x007F, 0x00E9,
          0x004D, 0x00AB, 0x015F, 0x0863, 0x0866, 0x0872, 0x087C, 0x087D, 0x088B, 0x088C,
          0x0892, 0x0894, 0x0896, 0x089A}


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
    # Built-in formats are written with their own texts; the others keep theirs.
    out.append(('formats', sorted((k, v.format_str) for k, v in book.format_map.items() if k >= 50)))
    out.append(('names', [(n.name, n.raw_formula) for n in book.name_obj_list]))
    return out


def streams(path):
    ole = olefile.OleFileIO(path)
    out = {}
    for entry in ole.listdir(streams=True, storages=False):
        out['/'.join(entry)] = ole.openstream(entry).read()
    ole.close()
    return out


def records(data):
    ids = collections.Counter()
    copied = collections.Counter()
    pos = 0
    while pos + 4 <= len(data):
        rtype, length = struct.unpack_from('<HH', data, pos)
        if rtype == 0:
            break
        if rtype not in RECOMPUTED and rtype not in ENCODED:
            ids[rtype] += 1
        if rtype in COPIED:
            copied[data[pos:pos + 4 + length]] += 1
        pos += 4 + length
    return ids, copied


def same_workbook(a, b):
    if streams(a)['Workbook'] != streams(b)['Workbook']:
        print('the Workbook streams differ')
        sys.exit(1)


def main():
    if sys.argv[1] == '--same-workbook':
        same_workbook(sys.argv[2], sys.argv[3])
        return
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
    (ia, ca), (ib, cb) = records(sa['Workbook']), records(sb['Workbook'])
    for rid in sorted(set(ia) | set(ib)):
        if ia[rid] != ib[rid]:
            problems.append('record 0x%04X: %d in IN, %d in OUT' % (rid, ia[rid], ib[rid]))
    for rec in sorted(set(ca) | set(cb)):
        if ca[rec] != cb[rec]:
            problems.append('copied record 0x%04X not byte-identical' % struct.unpack_from('<H', rec)[0])
    for p in problems:
        print(p)
    sys.exit(1 if problems else 0)


main()
