#!/usr/bin/python3
"""What xlrd (and olefile) say about workbooks, for the Excel record tests.

  ids                       every record id constant XL_* of xlrd.biffh (not XL_CELL_*): NAME<TAB>id
  biff FILE                 xlrd's biff_version of the file
  stream FILE NAME OUT      the stream NAME as olefile extracts it, written to OUT
  sst FILE STRINGS          compares STRINGS (one line per string: UTF-16LE hex, TAB, runs as
                            char:font,...) with xlrd's shared strings and their runs; prints OK
  rk OUT N                  N random 32-bit RK values and known examples with xlrd.sheet.unpack_RK of
                            each, as little-endian (uint32, double) pairs in OUT
  cells FILE DUMP           compares DUMP (sheet, row, column, XF, kind, value per line) with xlrd's
                            cell_type, value and xf_index; prints OK
  rows FILE DUMP            compares DUMP (sheet, row, height, hidden, outline level, XF per line) with
                            xlrd's rowinfo_map; prints OK
  rewrite FILE STREAM WRITTEN
                            walks the stream as olefile extracts it and WRITTEN (the stream written back
                            record by record) side by side; records may differ only in the bytes the
                            writers normalise (BOF flags, ROW, FORMULA, SHRFMLA, INDEX, DIMENSIONS, FONT,
                            XF, WRITEACCESS, WSBOOL, COLINFO, SETUP, PLS, WINDOW2, UNCALCED, SHEETEXT);
                            prints OK
  defaults OUT              xlrd's default palettes (BIFF8 then BIFF5, as 0x00BBGGRR) and its built-in format
                            strings (id, text in UTF-8 hex), one per line
  formats FILE DUMP         compares DUMP (FONT, XF, FORMAT, STYLE, PALETTE lines) with xlrd's font_list,
                            xf_list, format_map, style_name_map and palette_record; prints OK
  sstcopies FILE OUTDIR     the workbook stream of FILE as is (same.bin), without its EXTSST (noext.bin) and
                            with every EXTSST position shifted by 1000 (shifted.bin)
  sstrewrite FILE WRITTEN   unpacks the SST group in WRITTEN with xlrd.book.unpack_SST_table and compares it
                            with the shared strings of FILE; prints OK
  names FILE DUMP           compares DUMP (NAME lines: text or built-in code, scope, built-in, hidden,
                            the expression's bytes in hex; XTI lines: index, book kind, first and last
                            sheet; SETTINGS: code page, countries, 1904) with xlrd; prints OK
  unpack RECORDS COUNT EXPECTED
                            unpacks the SST and CONTINUE bodies of the record file RECORDS with
                            xlrd.book.unpack_SST_table and compares with EXPECTED (as for sst); prints OK
"""
import random
import struct
import sys

import olefile
import xlrd
import xlrd.biffh
import xlrd.book
import xlrd.formatting
import xlrd.sheet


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


def walk(data):
    pos = 0
    while pos + 4 <= len(data):
        rtype, length = struct.unpack_from('<HH', data, pos)
        if rtype == 0:
            return
        yield rtype, data[pos + 4:pos + 4 + length]
        pos += 4 + length


def normalised(rtype, body):
    """The body as the writers give it back."""
    b = bytearray(body)
    if rtype == 0x0809 and len(b) == 16:
        struct.pack_into('<I', b, 8, struct.unpack_from('<I', b, 8)[0] & 0x17F)
    elif rtype == 0x0208 and len(b) == 16:
        b[8:12] = b'\0\0\0\0'
        b[12] &= 0xF7  # option word: bits 3 and 9-15 are not kept, bit 8 is always set
        b[13] = 0x01
        b[15] &= 0x7F
    elif rtype == 0x0031 and len(b) >= 14:
        attributes, = struct.unpack_from('<H', b, 2)
        weight, = struct.unpack_from('<H', b, 6)
        if b[10] == 0x23:
            b[10] = 1
        attributes &= 0x3F
        if weight > 400:
            attributes |= 1
        if b[10]:
            attributes |= 4
        struct.pack_into('<H', b, 2, attributes)
    elif rtype == 0x00E0 and len(b) == 20:
        b[17] &= 0xFD  # bit 25 of the border and fill word
    elif rtype == 0x005C and len(b) >= 3 and struct.unpack_from('<H', b, 0)[0] > 112:
        # A name without count comes back as a counted string, padded alike.
        text = bytes(b).rstrip(b' ')
        b = bytearray((struct.pack('<HB', len(text), 0) + text).ljust(len(b), b' '))
    elif rtype == 0x0006 and len(b) >= 22:
        options = struct.unpack_from('<H', b, 14)[0] & 0x2B
        struct.pack_into('<HI', b, 14, options, 0)
    elif rtype == 0x04BC and len(b) >= 10:
        b[6:8] = b'\0\0'
    elif rtype == 0x020B and len(b) >= 16:
        b[12:16] = b'\0\0\0\0'
    elif rtype == 0x0200 and len(b) == 14:
        first_row, row_limit, first_col, col_limit = struct.unpack_from('<iiHH', b, 0)
        struct.pack_into('<iiHHH', b, 0, first_row, max(row_limit, first_row + 1), first_col,
                         max(col_limit, first_col + 1), 0)
    elif rtype == 0x0081 and len(b) == 2:  # WSBOOL: the listed option bits only
        b[0] &= 0xF1
        b[1] &= 0xC5
    elif rtype == 0x007D and len(b) >= 10:  # COLINFO: listed options, trailing word 0
        b = b[:10] + b'\0\0'
        b[8] &= 0x07
        b[9] &= 0x17
    elif rtype == 0x00A1 and len(b) == 34:  # SETUP: option bits 8-15
        b[11] = 0
    elif rtype == 0x004D and len(b) >= 2:  # PLS: the environment bit
        b[0] &= 0x01
        b[1] = 0
    elif rtype == 0x023E and len(b) == 18:  # WINDOW2: reserved bytes
        b[0:2] = struct.pack('<H', struct.unpack_from('<H', b, 0)[0] & 0x0FFF)
        b[14:18] = b'\0\0\0\0'
    elif rtype == 0x005E:  # UNCALCED: its value
        b = bytearray(2)
    elif rtype == 0x0862 and len(b) >= 18:  # SHEETEXT: 20 bytes, the colour index only
        colour = struct.unpack_from('<H', b, 16)[0] & 0x7F
        b = bytearray(struct.pack('<IIIIHH', 0x0862, 0, 0, 20, colour, 0))
    return bytes(b)


def compare_rewrite(source, written):
    a = list(walk(source))
    b = list(walk(written))
    if len(a) != len(b):
        return 'record count %d != %d' % (len(a), len(b))
    bad = []
    for i, ((ta, ba), (tb, bb)) in enumerate(zip(a, b)):
        if ta != tb or normalised(ta, ba) != bb:
            bad.append('record %d (0x%04X) differs' % (i, ta))
    return 'OK' if not bad else '\n'.join(bad[:20])


def compare_formats(path, dump):
    book = xlrd.open_workbook(path, formatting_info=True, on_demand=True)
    bad = []
    seen = {'FONT': 0, 'XF': 0}
    for line in open(dump, encoding='ascii'):
        f = line.rstrip('\n').split('\t')
        kind = f[0]
        if kind == 'FONT':
            i = int(f[1])
            font = book.font_list[i]
            got = (bytes.fromhex(f[2]).decode('utf-16-le'), int(f[3]), int(f[4]), int(f[5]), int(f[6]), int(f[7]),
                   int(f[8]), int(f[9]), int(f[10]), int(f[11]))
            want = (font.name, font.height, font.colour_index, font.weight, font.escapement, font.underline_type,
                    font.family, font.character_set, int(font.italic), int(font.struck_out))
            seen['FONT'] += 1
        elif kind == 'XF':
            i = int(f[1])
            xf = book.xf_list[i]
            got = tuple(int(v) for v in f[2:])
            a, b, p, pr = xf.alignment, xf.border, xf.background, xf.protection
            want = (xf.font_index, xf.format_key, xf.parent_style_index, int(xf.is_style), a.hor_align, a.vert_align,
                    a.rotation, a.indent_level, int(a.text_wrapped), int(a.shrink_to_fit), a.text_direction,
                    b.left_line_style, b.right_line_style, b.top_line_style, b.bottom_line_style,
                    b.left_colour_index, b.right_colour_index, b.top_colour_index, b.bottom_colour_index,
                    b.diag_colour_index, b.diag_line_style, int(b.diag_down), int(b.diag_up),
                    p.fill_pattern, p.pattern_colour_index, p.background_colour_index,
                    int(pr.cell_locked), int(pr.formula_hidden))
            seen['XF'] += 1
        elif kind == 'FORMAT':
            i = int(f[1])
            got = bytes.fromhex(f[2]).decode('utf-16-le')
            want = book.format_map[i].format_str if i in book.format_map else None
        elif kind == 'STYLE':
            got = (int(f[2]), int(f[3]))
            if f[1].startswith('#'):
                ident, level = (int(v) for v in f[1][1:].split(':'))
                name = xlrd.formatting.built_in_style_names[ident]
                if ident in (1, 2):
                    name += str(level + 1)
            else:
                name = bytes.fromhex(f[1]).decode('utf-16-le')
            want = tuple(book.style_name_map.get(name, (None, None)))
        elif kind == 'PALETTE':
            got = [int(v) for v in f[1:]]
            want = [r | g << 8 | b << 16 for r, g, b in (book.colour_map[i] for i in range(8, 8 + len(got)))]
        else:
            continue
        if got != want:
            bad.append('%s: xlrd %r' % (line.strip(), want))
    if seen['FONT'] != len(book.font_list) - (1 if len(book.font_list) > 4 else 0) or seen['XF'] != len(book.xf_list):
        bad.append('counts: %r, xlrd %d fonts %d XFs' % (seen, len(book.font_list), len(book.xf_list)))
    return 'OK' if not bad else '\n'.join(bad[:20])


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
    elif cmd == 'rk':
        rng = random.Random(30)
        values = [2, 0x3FF00000, 0x3FF00001, 0xFFFFFFFE, 0x327, 0x00800007]
        values += [rng.getrandbits(32) for _ in range(int(sys.argv[3]))]
        with open(sys.argv[2], 'wb') as f:
            for v in values:
                f.write(struct.pack('<Id', v, xlrd.sheet.unpack_RK(struct.pack('<I', v))))
    elif cmd == 'cells':
        book = xlrd.open_workbook(sys.argv[2], formatting_info=True)
        kinds = {'number': (xlrd.XL_CELL_NUMBER, xlrd.XL_CELL_DATE), 'text': (xlrd.XL_CELL_TEXT,),
                 'bool': (xlrd.XL_CELL_BOOLEAN,), 'error': (xlrd.XL_CELL_ERROR,), 'blank': (xlrd.XL_CELL_BLANK,)}
        bad = []
        count = 0
        for line in open(sys.argv[3], encoding='ascii'):
            sheet, row, col, xf, kind, value = line.rstrip('\n').split('\t')
            sh = book.sheet_by_index(int(sheet))
            cell = sh.cell(int(row), int(col))
            count += 1
            if kind == 'number':
                want = float(value)
            elif kind == 'text':
                want = bytes.fromhex(value).decode('utf-16-le')
            elif kind in ('bool', 'error'):
                want = int(value)
            else:
                want = ''
            if cell.ctype not in kinds[kind] or cell.value != want or cell.xf_index != int(xf):
                bad.append('%s: xlrd %r %r xf %r' % (line.strip(), cell.ctype, cell.value, cell.xf_index))
        total = sum(1 for sh in book.sheets() for r in range(sh.nrows) for c in range(sh.ncols)
                    if sh.cell_type(r, c) != xlrd.XL_CELL_EMPTY)
        if total != count:
            bad.append('xlrd has %d cells, the dump %d' % (total, count))
        print('OK' if not bad else '\n'.join(bad[:20]))
    elif cmd == 'rows':
        book = xlrd.open_workbook(sys.argv[2], formatting_info=True)
        bad = []
        count = 0
        for line in open(sys.argv[3], encoding='ascii'):
            sheet, row, height, hidden, level, xf = (int(v) for v in line.split('\t'))
            info = book.sheet_by_index(sheet).rowinfo_map.get(row)
            count += 1
            got = (info.height, int(info.hidden), info.outline_level, info.xf_index) if info else None
            if got != (height, hidden, level, xf):
                bad.append('%s: xlrd %r' % (line.strip(), got))
        total = sum(len(sh.rowinfo_map) for sh in book.sheets())
        if total != count:
            bad.append('xlrd has %d rows, the dump %d' % (total, count))
        print('OK' if not bad else '\n'.join(bad[:20]))
    elif cmd == 'defaults':
        fm = xlrd.formatting
        with open(sys.argv[2], 'w') as f:
            for name in ('excel_default_palette_b8', 'excel_default_palette_b5'):
                f.write(' '.join('%d' % (r | g << 8 | b << 16) for r, g, b in getattr(fm, name)) + '\n')
            for k, v in sorted(fm.std_format_strings.items()):
                f.write('%d %s\n' % (k, v.encode('utf-8').hex()))
    elif cmd == 'formats':
        print(compare_formats(sys.argv[2], sys.argv[3]))
    elif cmd == 'sstcopies':
        data = olefile.OleFileIO(sys.argv[2]).openstream('Workbook').read()
        out = sys.argv[3]
        noext = bytearray()
        shifted = bytearray()
        for rtype, body in walk(data):
            rec = struct.pack('<HH', rtype, len(body)) + body
            if rtype == 0x00FF:
                b = bytearray(body)
                for i in range((len(b) - 2) // 8):
                    struct.pack_into('<I', b, 2 + 8 * i, struct.unpack_from('<I', b, 2 + 8 * i)[0] + 1000)
                shifted += struct.pack('<HH', rtype, len(b)) + b
                continue
            noext += rec
            shifted += rec
        open(out + '/same.bin', 'wb').write(data)
        open(out + '/noext.bin', 'wb').write(bytes(noext))
        open(out + '/shifted.bin', 'wb').write(bytes(shifted))
    elif cmd == 'sstrewrite':
        book = xlrd.open_workbook(sys.argv[2], on_demand=True)
        written = open(sys.argv[3], 'rb').read()
        datatab = [body for rtype, body in walk(written) if rtype in (0x00FC, 0x003C)]
        strings, _ = xlrd.book.unpack_SST_table(datatab, len(book._sharedstrings))
        print('OK' if strings == book._sharedstrings else 'strings differ')
    elif cmd == 'names':
        book = xlrd.open_workbook(sys.argv[2], formatting_info=True, on_demand=True)
        bad = []
        names = 0
        for line in open(sys.argv[3], encoding='ascii'):
            f = line.rstrip('\n').split('\t')
            if f[0] == 'NAME':
                n = book.name_obj_list[names]
                names += 1
                text = (xlrd.book.builtin_name_from_code[chr(int(f[1][1:]))] if f[1].startswith('#')
                        else bytes.fromhex(f[1]).decode('utf-16-le'))
                got = (text, int(f[2]), int(f[3]), int(f[4]), f[5])
                want = (n.name, n.scope, n.builtin, n.hidden, n.raw_formula.hex())
            elif f[0] == 'XTI':
                i = int(f[1])
                book_index, first, last = book._externsheet_info[i]
                got = (int(f[2]), int(f[3]), int(f[4]))
                want = (book._supbook_types[book_index], first, last)
            elif f[0] == 'SETTINGS':
                got = (int(f[1]), int(f[2]), int(f[3]), int(f[4]))
                want = (book.codepage, book.countries[0], book.countries[1], book.datemode)
            else:
                continue
            if got != want:
                bad.append('%s: xlrd %r' % (line.strip(), want))
        if names != len(book.name_obj_list):
            bad.append('%d names, xlrd %d' % (names, len(book.name_obj_list)))
        print('OK' if not bad else '\n'.join(bad[:20]))
    elif cmd == 'rewrite':
        print(compare_rewrite(olefile.OleFileIO(sys.argv[2]).openstream(sys.argv[3]).read(),
                              open(sys.argv[4], 'rb').read()))
    else:
        sys.exit('unknown command ' + cmd)


if __name__ == '__main__':
    main()
