#!/usr/bin/python3
"""Compares a workbook IN with OUT, the engine's save of it:
python3 check_save.py IN OUT [IN OUT ...].
xlrd must read the same sheets, cells (type, value, XF index), merged cells,
hyperlinks, notes, column widths, formats, hidden states and outline levels,
the heights of rows of a height of their own, fonts, XFs and user formats;
every stream but "Workbook" must be byte-identical; in "Workbook" every
record the save does not make anew from the engine must come back byte for
byte (with its CONTINUEs), as often as it was there (ARRAY and TABLE records
too); every FORMULA of IN but the members of shared formulas (which the
load expands) comes back with the same cached result, flags and tokens. Prints one line per
difference and exits 1 when there is any."""
import collections
import struct
import sys

import olefile
import xlrd

GLOBALS_MADE = {
    0x0809, 0x000A,                                          # BOF, EOF
    0x00E1, 0x00C1, 0x00E2,                                  # interface
    0x0042, 0x0161, 0x01C0, 0x013D, 0x00D3, 0x01BA, 0x009C,  # document properties
    0x008C, 0x0022, 0x000E, 0x01B7, 0x00DA, 0x008D, 0x0160,
    0x0012, 0x0019, 0x0013, 0x01AF, 0x01BC, 0x0040,          # workbook protection
    0x003D, 0x0031, 0x041E, 0x00E0, 0x0092, 0x0085,          # windows, tables, sheets
    0x01AE, 0x0017, 0x0023, 0x0059, 0x005A,                  # links
    0x0018, 0x00FC, 0x00FF, 0x01C1,                          # names, strings, RECALCID
}
SHEET_MADE = {
    0x0809, 0x000A, 0x020B, 0x00D7,                          # BOF, EOF, INDEX, DBCELL
    0x000D, 0x000C, 0x000F, 0x0010, 0x0011, 0x005F,          # calculation
    0x002A, 0x002B, 0x0082, 0x0080, 0x0225, 0x0081, 0x001B,  # sheet settings
    0x001A, 0x0055, 0x0099, 0x0862, 0x01BA,
    0x007D, 0x0200, 0x0208,                                  # columns, used range, rows
    0x0201, 0x0203, 0x0204, 0x0205, 0x027E, 0x00BD, 0x00BE,  # cells
    0x00D6, 0x00FD, 0x0006, 0x0206, 0x0406, 0x0207, 0x04BC,
    0x023E, 0x00A0, 0x0041, 0x001D,                          # views
}


def units(data):
    """(substream kind, id, record bytes with its CONTINUEs): "g" globals,
    "s" a sheet, "n" inside an embedded substream, "v" a custom view."""
    out = []
    pos = 0
    depth = 0
    substreams = 0
    view = False
    last = None
    while pos + 4 <= len(data):
        rid, length = struct.unpack_from('<HH', data, pos)
        if rid == 0:
            break
        raw = data[pos:pos + 4 + length]
        pos += 4 + length
        previous, last = last, rid
        if rid == 0x003C and out:
            k, i, r = out[-1]
            out[-1] = (k, i, r + raw)
            continue
        if rid == 0x0809 and previous != 0x0809:
            depth += 1
            substreams += depth == 1
        kind = 'n' if depth > 1 else ('g' if substreams == 1 else 's')
        view = view or rid == 0x01AA
        if view:
            kind = 'v'
        view = view and rid != 0x01AB
        if rid == 0x000A:
            depth -= 1
        out.append((kind, rid, raw))
    return out


def carried(data):
    made = {'g': GLOBALS_MADE, 's': SHEET_MADE}
    return collections.Counter((k, raw) for k, rid, raw in units(data) if rid not in made.get(k, ()))


def formulas(data):
    """{(sheet, row, column): FORMULA body after the cell header} of every
    formula that is not a member of a shared formula."""
    out = {}
    shared = set()
    sheet = -1
    previous = None
    for kind, rid, raw in units(data):
        if rid == 0x0809 and kind != 'n':
            sheet += 1
        if rid == 0x0006 and kind == 's':
            row, col = struct.unpack_from('<HH', raw, 4)
            previous = (sheet, row, col)
            out[previous] = raw[10:]
            # The cached result, the flags without fShrFmla, the tokens.
            body = bytearray(raw[10:])
            body[8] &= 0xF7
            out[previous] = bytes(body[:10]) + bytes(body[14:])
            continue
        if rid == 0x04BC and previous:
            first_row, last_row, first_col, last_col = struct.unpack_from('<HHBB', raw, 4)
            shared.add((previous[0], first_row, last_row, first_col, last_col))
        previous = None if rid != 0x0207 else previous
    def member(key, body):
        if len(body) < 15 or body[12] != 0x01:
            return False
        anchor = struct.unpack_from('<HH', body, 13)
        return any(s == key[0] and (fr, fc) == anchor for s, fr, lr, fc, lc in shared)
    return {k: v for k, v in out.items() if not member(k, v)}


def view(path):
    book = xlrd.open_workbook(path, formatting_info=True)
    out = []
    for s in book.sheets():
        cells = [[(c.ctype, c.value, c.xf_index) for c in s.row(r)] for r in range(s.nrows)]
        out.append(('sheet ' + s.name, s.nrows, s.ncols, s.visibility, cells, sorted(s.merged_cells),
                    sorted((k, v.width, v.xf_index, v.hidden, v.outline_level)
                           for k, v in s.colinfo_map.items()),
                    sorted((k, v.height if v.height_mismatch else None, v.hidden, v.outline_level)
                           for k, v in s.rowinfo_map.items()),
                    [(h.frowx, h.fcolx, h.lrowx, h.lcolx, h.url_or_path, h.desc) for h in s.hyperlink_list],
                    sorted((k, v.text, v.author) for k, v in s.cell_note_map.items())))
    out.append(('fonts', [(f.name, f.height, f.weight, f.italic, f.underline_type, f.colour_index)
                          for f in book.font_list]))
    out.append(('xfs', [(x.font_index, x.format_key) for x in book.xf_list]))
    out.append(('formats', sorted((k, v.format_str) for k, v in book.format_map.items() if k >= 50)))
    return out


def streams(path):
    ole = olefile.OleFileIO(path)
    out = {'/'.join(e): ole.openstream(e).read() for e in ole.listdir(streams=True, storages=False)}
    ole.close()
    return out


def compare(src, dst):
    problems = []
    a, b = view(src), view(dst)
    for x, y in zip(a, b):
        if x != y:
            problems.append('xlrd reads %s otherwise' % x[0])
    if len(a) != len(b):
        problems.append('xlrd reads %d parts, then %d' % (len(a), len(b)))
    sa, sb = streams(src), streams(dst)
    for name in sorted(set(sa) | set(sb)):
        if name != 'Workbook' and sa.get(name) != sb.get(name):
            problems.append('stream %s differs' % name)
    fa, fb = formulas(sa['Workbook']), formulas(sb['Workbook'])
    for key in sorted(fa):
        if fa[key] != fb.get(key):
            problems.append('formula of sheet %d row %d column %d differs' % key)
    ca, cb = carried(sa['Workbook']), carried(sb['Workbook'])
    for key in sorted(set(ca) | set(cb)):
        if ca[key] != cb[key]:
            problems.append('record %s 0x%04X: %d in IN, %d in OUT' %
                            (key[0], struct.unpack_from('<H', key[1])[0], ca[key], cb[key]))
    return problems


def main():
    args = sys.argv[1:]
    failed = False
    for i in range(0, len(args) - 1, 2):
        for p in compare(args[i], args[i + 1]):
            print('%s: %s' % (args[i], p))
            failed = True
    sys.exit(1 if failed else 0)


if __name__ == '__main__':
    main()
