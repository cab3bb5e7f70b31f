#!/usr/bin/python3
"""Compares a workbook IN with its round trip OUT: python3 check_roundtrip.py IN OUT.
xlrd must read the same sheets, cells, XF indexes, fonts, formats, merged cells,
hyperlinks, notes, column widths and row heights; every stream but "Workbook"
must be byte-identical; in "Workbook" the records the writer makes from the
record model must keep their ids (but for those it encodes anew), and every
other record, carried from IN, must come back byte for byte, as often as it
was there. Prints one line per difference and exits 1 when there is any.
python3 check_roundtrip.py --same-workbook A B: the "Workbook" streams of A
and B are byte-identical."""
import collections
import struct
import sys

import olefile
import xlrd

# Records the writer makes from the record model, by substream: "g" the
# globals, "s" a sheet. Every other record (and its CONTINUEs) is carried:
# it must come back byte for byte. Records inside a custom view block and
# inside a chart of a drawing are always carried.
MODEL = {
    'g': {0x0809, 0x000A, 0x002F, 0x00E1, 0x00C1, 0x00E2, 0x0042, 0x0161, 0x01C0, 0x013D, 0x00D3,
          0x01BA, 0x009C, 0x0040, 0x008D, 0x0022, 0x000E, 0x01B7, 0x00DA, 0x008C, 0x0160, 0x01C1,
          0x0019, 0x0012, 0x0013, 0x01AF, 0x01BC, 0x003D, 0x0031, 0x0231, 0x041E, 0x001E, 0x00E0,
          0x0443, 0x0092, 0x0085, 0x01AE, 0x0023, 0x0059, 0x005A, 0x0017, 0x0018, 0x0218, 0x00FC,
          0x00FF},
    's': {0x0809, 0x000A, 0x020B, 0x000C, 0x000D, 0x000F, 0x0010, 0x0011, 0x005F, 0x002A, 0x002B,
          0x0082, 0x0080, 0x0225, 0x0025, 0x0081, 0x001B, 0x001A, 0x0055, 0x0099, 0x0862, 0x01BA,
          0x007D, 0x0200, 0x0208, 0x0201, 0x0203, 0x0204, 0x0004, 0x0205, 0x027E, 0x00BD, 0x00BE,
          0x00FD, 0x00D6, 0x0006, 0x0206, 0x0406, 0x0207, 0x04BC, 0x0221, 0x0236, 0x00D7, 0x023E,
          0x003E, 0x00A0, 0x0041, 0x001D, 0x00ED},
}
# Of those, made anew so that even their number may change: the row-block
# index and cell offsets; cell values (RK, MULRK, NUMBER, BLANK, MULBLANK,
# RSTRING, LABEL go out as NUMBER, BLANK, LABELSST); the shared strings;
# number formats (every built-in id is written); settings the writer writes
# only when they differ from their defaults or always writes (workbook
# protection, country, RECALCID, calculation mode, page breaks, default
# column width, the STRING of an empty formula result).
ENCODED = {
    'g': {0x002F, 0x00FC, 0x00FF, 0x041E, 0x0012, 0x0013, 0x0019, 0x008C, 0x01C1},
    's': {0x020B, 0x00D7, 0x00BD, 0x027E, 0x0203, 0x0201, 0x00BE, 0x00D6, 0x0204, 0x000D, 0x001A,
          0x001B, 0x0055, 0x0207},
}


def units(data):
    """(substream kind, record id, bytes with the CONTINUEs after it) in
    stream order."""
    out = []
    pos = 0
    depth = 0
    sheets = 0
    in_view = False
    before = None
    while pos + 4 <= len(data):
        rtype, length = struct.unpack_from('<HH', data, pos)
        if rtype == 0:
            break
        raw = data[pos:pos + 4 + length]
        pos += 4 + length
        previous, before = before, rtype
        if rtype == 0x003C and out:
            kind, rid, body = out[-1]
            out[-1] = (kind, rid, body + raw)
            continue
        # A BOF right after a BOF repeats it (Gnumeric writes a chart
        # sheet's BOF twice).
        if rtype == 0x0809 and previous != 0x0809:
            depth += 1
            if depth == 1:
                sheets += 1
        kind = 'n' if depth > 1 else ('g' if sheets == 1 else 's')
        if rtype == 0x01AA:
            in_view = True
        if in_view:
            kind = 'v'
        if rtype == 0x01AB:
            in_view = False
        if rtype == 0x000A:
            depth -= 1
        out.append((kind, rtype, raw))
    return out


def records(data):
    ids = collections.Counter()
    copied = collections.Counter()
    for kind, rid, raw in units(data):
        if rid in MODEL.get(kind, ()):
            if rid not in ENCODED[kind]:
                ids[(kind, rid)] += 1
        else:
            copied[(kind, raw)] += 1
    return ids, copied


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
    for key in sorted(set(ia) | set(ib)):
        if ia[key] != ib[key]:
            problems.append('record %s 0x%04X: %d in IN, %d in OUT' % (key[0], key[1], ia[key], ib[key]))
    for key in sorted(set(ca) | set(cb)):
        if ca[key] != cb[key]:
            problems.append('carried record %s 0x%04X: %d in IN, %d in OUT' %
                            (key[0], struct.unpack_from('<H', key[1])[0], ca[key], cb[key]))
    for p in problems:
        print(p)
    sys.exit(1 if problems else 0)


main()
