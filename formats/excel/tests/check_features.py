#!/usr/bin/python3
"""What xlrd and a small record decoder say about sheet features, for the Excel record tests.

  dopers RECORDS      decodes the two conditions (DOPER) of every AUTOFILTER record in the record
                      file RECORDS, as [MS-XLS] lays them out: one line per condition, "TYPE OP VALUE"
                      with numbers as float.hex(), other types as their raw 8 bytes in hex
  hyperlinks FILE     xlrd's hyperlink_list of every sheet: one line per link, tab-separated: sheet,
                      first row, first column, type, url_or_path, desc, textmark, quicktip
  validation FILE     every DV record of FILE's workbook stream (olefile), decoded as [MS-XLS] lays it
                      out: one line per rule, tab-separated: value type, operator (as stored), error
                      style, allow blank, suppress drop-down, show input message, show error message,
                      the four texts (characters outside printable ASCII as \\xNN), both formulas'
                      token bytes in hex and the ranges as "r1,r2,c1,c2" joined by ";"
  pivot FILE          every pivot record of FILE's workbook stream (olefile) with the bytes a writer
                      keeping the fields that are modelled gives back: one line per record (an SXLI
                      with its CONTINUE records as one), "OFFSET ID HEX"; then the groups, "cache
                      START END" from each SXIDSTM to the next SXIDSTM, USESELFS or BOUNDSHEET, and
                      "table START END" from each SXVIEW to the next SXVIEW, WINDOW2 or EOF
  revisions FILE      the records of FILE's "Revision Log" stream (olefile) up to EOF, "OFFSET ID" a
                      line, and after each changed-cell record (RRDChgCell of [MS-XLS]) a line "cell
                      ROW COLUMN OLD NEW": numbers as repr(float), texts as they are, "-" for none
  lists OUT           writes to OUT two list records (FEATURE11, 0x0872) laid out as [MS-XLS]
                      TableFeatureType and Feat11FieldDataItem with the fields the readers skip
                      filled with noise, then decodes them back from OUT: one line per list, "list
                      NAME R1 R2 C1 C2 HEADER TOTALS SECOND", and one per column, "column NAME
                      CAPTION TYPE TOTALS FILTER XMLMAP DECIMALS PERCENT REQUIRED MIN MAX DEFAULT
                      FORMULA" ("-" for what a column or its type does not have)
"""
import struct
import sys

import olefile
import xlrd


def rk(value):
    # [MS-XLS] RkNumber: bit 0 fX100, bit 1 fInt, the rest the number.
    if value & 2:
        number = float(value >> 2 if value < 0x80000000 else (value >> 2) - (1 << 30))
    else:
        number = struct.unpack('<d', struct.pack('<Q', (value & 0xFFFFFFFC) << 32))[0]
    return number / 100 if value & 1 else number


def dopers(path):
    data = open(path, 'rb').read()
    pos = 0
    while pos + 4 <= len(data):
        rtype, length = struct.unpack_from('<HH', data, pos)
        body = data[pos + 4:pos + 4 + length]
        pos += 4 + length
        if rtype != 0x009E:
            continue
        for at in (4, 14):
            vt, op = body[at], body[at + 1]
            rest = body[at + 2:at + 10]
            if vt == 2:
                value = rk(struct.unpack_from('<I', rest, 0)[0]).hex()
            elif vt == 4:
                value = struct.unpack('<d', rest)[0].hex()
            else:
                value = rest.hex()
            print('%d %d %s' % (vt, op, value))


def hyperlinks(path):
    book = xlrd.open_workbook(path, formatting_info=True)
    for i in range(book.nsheets):
        for link in book.sheet_by_index(i).hyperlink_list:
            print('\t'.join(str(v) for v in (i, link.frowx, link.fcolx, link.type, link.url_or_path or '',
                                              link.desc or '', link.textmark or '', link.quicktip or '')))


def printable(text):
    return ''.join(c if 32 <= ord(c) < 127 and c != '\\' else '\\x%02x' % ord(c) for c in text)


def unicode_string(body, at):
    # XLUnicodeString: 16-bit count, fHighByte, then 8-bit or UTF-16LE characters.
    count, high = struct.unpack_from('<HB', body, at)
    at += 3
    if high & 1:
        return body[at:at + 2 * count].decode('utf-16-le'), at + 2 * count
    return body[at:at + count].decode('latin-1'), at + count


def validation(path):
    ole = olefile.OleFileIO(path)
    data = ole.openstream('Workbook').read()
    pos = 0
    while pos + 4 <= len(data):
        rtype, length = struct.unpack_from('<HH', data, pos)
        body = data[pos + 4:pos + 4 + length]
        pos += 4 + length
        if rtype != 0x01BE:
            continue
        flags = struct.unpack_from('<I', body, 0)[0]
        fields = [flags & 0xF, (flags >> 20) & 0xF, (flags >> 4) & 7, (flags >> 8) & 1, (flags >> 9) & 1,
                  (flags >> 18) & 1, (flags >> 19) & 1]
        at = 4
        for _ in range(4):
            text, at = unicode_string(body, at)
            fields.append(printable(text))
        for _ in range(2):
            size = struct.unpack_from('<H', body, at)[0]
            fields.append(body[at + 4:at + 4 + size].hex())
            at += 4 + size
        count = struct.unpack_from('<H', body, at)[0]
        at += 2
        ranges = []
        for _ in range(count):
            ranges.append('%d,%d,%d,%d' % struct.unpack_from('<HHHH', body, at))
            at += 8
        fields.append(';'.join(ranges))
        print('\t'.join(str(f) for f in fields))


PIVOT_IDS = {0x00B0, 0x00B1, 0x00B2, 0x00B4, 0x00B5, 0x00C5, 0x00C6, 0x00CD, 0x00D0, 0x00D1, 0x00D2, 0x00D5,
             0x00DC, 0x00E3, 0x00F0, 0x00F1, 0x00F2, 0x00F6, 0x00F7, 0x00F8, 0x00F9, 0x00FB, 0x0100, 0x0103,
             0x0122, 0x01BB}


def masked(rtype, body):
    """The body as it comes back when only the fields [MS-XLS] gives them are kept: reserved fields
    zero, option bits without a field cleared."""
    b = bytearray(body)

    def word(at, mask=None, value=None):
        if at + 2 > len(b):
            return
        v = struct.unpack_from('<H', b, at)[0] if value is None else value
        struct.pack_into('<H', b, at, v & mask if mask is not None else v)

    if rtype == 0x00B0:  # SXVIEW: reserved word, options (fRwGrand ... fAtrProc)
        word(16, value=0)
        word(36, 0x03FB)
    elif rtype == 0x00B1:  # SXVD: subtotal options, 12 bits
        word(4, 0x0FFF)
    elif rtype == 0x00B2:  # SXVI: four flags
        word(2, 0x000F)
    elif rtype == 0x00C6:  # SXDB: grbit bits 0-5, reserved word
        word(6, 0x003F)
        word(14, value=0)
    elif rtype == 0x00D0:  # SXTBL
        word(4, 0x8001)
    elif rtype == 0x00F0:  # SXRULE: bit 8 and the reserved word
        word(2, 0xFEFF)
        word(4, value=0)
    elif rtype == 0x00F1:  # SXEX: fAcrossPageLay and cWrapPage; eight flags
        word(14, 0x001F)
        word(16, 0x00FF)
    elif rtype == 0x00F2:  # SXFILT
        word(0, 0xFFCF)
        word(2, 0x03FF)
        word(4, 0x1FFF)
    elif rtype == 0x00F6:  # SXNAME: fErrName
        word(0, 0x0002)
    elif rtype == 0x00F7:  # SXSELECT: only the first two words
        b[4:] = bytes(len(b) - 4)
    elif rtype == 0x00F8:  # SXPAIR
        word(4, value=0)
        word(6, 0x0019)
    elif rtype == 0x00FB:  # SXFORMAT
        word(0, 0x0001)
    elif rtype == 0x0100:  # SXVDEX: listed flags; the byte before the item count; zeros after
        if len(b) >= 4:
            struct.pack_into('<I', b, 0, struct.unpack_from('<I', b, 0)[0] & 0x3E9F)
        fixed = 12 if len(b) > 10 else 10
        if len(b) > 10:
            b[4] = 0
        b[fixed:] = bytes(max(0, len(b) - fixed))
    elif rtype == 0x0103:  # SXFORMULA: reserved word
        word(0, value=0)
    return bytes(b)


def pivot(path):
    ole = olefile.OleFileIO(path)
    data = ole.openstream('Workbook').read()
    records = []
    pos = 0
    while pos + 4 <= len(data):
        rtype, length = struct.unpack_from('<HH', data, pos)
        if rtype == 0:
            break
        records.append((pos, rtype, length))
        pos += 4 + length
    i = 0
    while i < len(records):
        at, rtype, length = records[i]
        if rtype not in PIVOT_IDS:
            i += 1
            continue
        out = struct.pack('<HH', rtype, length) + masked(rtype, data[at + 4:at + 4 + length])
        i += 1
        if rtype == 0x00B5:
            while i < len(records) and records[i][1] == 0x003C:
                c_at, _, c_len = records[i]
                out += data[c_at:c_at + 4 + c_len]
                i += 1
        print('%d\t0x%04X\t%s' % (at, rtype, out.hex()))
    for kind, opener, enders in (('cache', 0x00D5, (0x00D5, 0x0160, 0x0085, 0x000A)),
                                 ('table', 0x00B0, (0x00B0, 0x023E, 0x000A))):
        for i, (at, rtype, _) in enumerate(records):
            if rtype != opener:
                continue
            end = len(data)
            for later in records[i + 1:]:
                if later[1] in enders:
                    end = later[0]
                    break
            print('%s\t%d\t%d' % (kind, at, end))


def revision_value(kind, body, at):
    """A changed cell's value of a kind at a position: (text, next position)."""
    if kind == 1:  # RkNumber
        return repr(rk(struct.unpack_from('<I', body, at)[0])), at + 4
    if kind == 3:  # XLUnicodeString
        count, flags = struct.unpack_from('<HB', body, at)
        at += 3
        width = 2 if flags & 1 else 1
        raw = body[at:at + count * width]
        return (raw.decode('utf-16-le') if width == 2 else raw.decode('latin-1')), at + count * width
    if kind == 2:  # Xnum
        return repr(struct.unpack_from('<d', body, at)[0]), at + 8
    return '-', at


def revisions(path):
    ole = olefile.OleFileIO(path)
    data = ole.openstream('Revision Log').read()
    pos = 0
    while pos + 4 <= len(data):
        rtype, length = struct.unpack_from('<HH', data, pos)
        if rtype in (0, 0x000A):
            break
        body = data[pos + 4:pos + 4 + length]
        print('%d\t0x%04X' % (pos, rtype))
        if rtype == 0x013B:
            # RRD header (14 bytes), then vt / grbit, row, column, old value length, four reserved bytes.
            options, row, column, old_length = struct.unpack_from('<IHHH', body, 14)
            at = 14 + 14
            old_new = ['-', '-']
            if old_length:
                old_new[0], at = revision_value((options >> 3) & 7, body, at)
            old_new[1], at = revision_value(options & 7, body, at)
            print('cell\t%d\t%d\t%s\t%s' % (row, column, old_new[0], old_new[1]))
        pos += 4 + length


def xlstring(text):
    return struct.pack('<HB', len(text), 0) + text.encode('latin-1')


NOISE = b'\xA5'


def list_column(index, header_row, name, caption, lfdt, totals, filter_body=None, xml_map=None, fmt=b'',
                wide_id=False):
    # idField (4 bytes; its high word, when not 0, adds a dword), lfdt, lfxidt, ilta, cbFmtAgg, [a dword],
    # istnAgg, the flags (fAutoFilter bit 0, fLoadXmapi bit 2), cbFmtInsertRow, istnInsertRow,
    # strFieldName, strCaption (with a header row), the totals and insert-row format bytes, AutoFilter,
    # format, XML map.
    totals_format = NOISE * (3 if totals else 0)
    insert_row = NOISE * 5
    out = struct.pack('<HH', index + 1, 1 if wide_id else 0) + struct.pack('<I', lfdt) + NOISE * 4
    out += struct.pack('<II', totals, len(totals_format)) + (NOISE * 4 if wide_id else b'')
    flags = (1 if filter_body is not None else 0) | (4 if xml_map is not None else 0) | 0x100
    out += NOISE * 4 + struct.pack('<I', flags) + struct.pack('<I', len(insert_row)) + NOISE * 4
    out += xlstring(name) + (xlstring(caption) if header_row else b'') + totals_format + insert_row
    if filter_body is not None:
        out += struct.pack('<IH', len(filter_body), 0) + filter_body
    if lfdt:
        out += fmt
    if xml_map is not None:
        out += NOISE * 10 + xlstring(xml_map)
    return out


def list_format(decimals=0, has_formula=False, long_formula=False, percent=False, flags=0, formula=None,
                default=b''):
    a = decimals | (0x800000 if has_formula else 0) | (0x200 if long_formula else 0)
    out = NOISE * 4 + struct.pack('<III', a, 1 if percent else 0, flags)
    if formula is not None:
        out += NOISE * (13 if long_formula else 7) + xlstring(formula)
    return out + default + NOISE * 4


def list_record(name, ref, header_row, totals_row, second, columns, entry=None):
    # After the header and totals row counts: idFieldNext, cbFSData, rupBuild and a word, the option
    # word (fLoadCSPName bit 14: the SharePoint list's name follows the column count; fLoadEntryId bit
    # 20: then an entry id), then 32 bytes.
    options = 0xA5A5A5A5 & ~(1 << 14 | 1 << 20) | (1 << 14 if second is not None else 0) | (
        1 << 20 if entry is not None else 0)
    body = struct.pack('<HH', 0x0872, 0) + struct.pack('<HHHH', *ref) + NOISE * 31
    body += struct.pack('<II', 1 if header_row else 0, 1 if totals_row else 0) + NOISE * 12
    body += struct.pack('<I', options) + NOISE * 32
    body += xlstring(name) + struct.pack('<H', len(columns))
    body += (xlstring(second) if second is not None else b'') + (xlstring(entry) if entry is not None else b'')
    for c in columns:
        body += c
    return struct.pack('<HH', 0x0872, len(body)) + body


def decode_lists(data):
    pos = 0
    while pos + 4 <= len(data):
        rtype, length = struct.unpack_from('<HH', data, pos)
        body = data[pos + 4:pos + 4 + length]
        pos += 4 + length
        if rtype != 0x0872:
            continue
        at = 4
        r1, r2, c1, c2 = struct.unpack_from('<HHHH', body, at)
        at += 8 + 31
        header_row, totals_row = [v & 1 for v in struct.unpack_from('<II', body, at)]
        options = struct.unpack_from('<I', body, at + 8 + 12)[0]
        at += 8 + 48

        def string():
            nonlocal at
            count, flags = struct.unpack_from('<HB', body, at)
            at += 3
            width = 2 if flags & 1 else 1
            raw = body[at:at + count * width]
            at += count * width
            return raw.decode('utf-16-le') if width == 2 else raw.decode('latin-1')

        name = string()
        count = struct.unpack_from('<H', body, at)[0]
        at += 2
        second = string() if options >> 14 & 1 else ''
        if options >> 20 & 1:
            string()
        print('list\t%s\t%d\t%d\t%d\t%d\t%d\t%d\t%s' % (name, r1, r2, c1, c2, header_row, totals_row, second))
        for _ in range(count):
            _, wide = struct.unpack_from('<HH', body, at)
            lfdt = struct.unpack_from('<I', body, at + 4)[0]
            totals = struct.unpack_from('<I', body, at + 12)[0]
            totals_format = struct.unpack_from('<I', body, at + 16)[0]
            at += 20 + (4 if wide else 0)
            flags, skip = struct.unpack_from('<II', body, at + 4)
            at += 16
            column = string()
            caption = string() if header_row else '-'
            at += totals_format + skip
            filt = '-'
            if flags & 1:
                size = struct.unpack_from('<I', body, at)[0]
                at += 6
                if size:
                    filt = str(struct.unpack_from('<H', body, at)[0])  # AutoFilter iEntry
                at += size
            decimals = percent = required = low = high = '-'
            default = formula = '-'
            if lfdt:
                a, b, c = struct.unpack_from('<III', body, at + 4)
                at += 16
                if lfdt in (2, 6):
                    decimals, low = str(a & 0xFF), str(c >> 2 & 1)
                if lfdt == 2:
                    percent = str(b & 1)
                required = str(c >> 1 & 1)
                if lfdt != 1:
                    high = str(c >> 3 & 1)
                if lfdt in (1, 2, 3, 4, 6) and a >> 23 & 1:
                    at += 13 if a & 0x200 else 7
                    formula = string()
                if lfdt in (1, 2, 3, 4, 6, 8, 11) and c >> 4 & 1:
                    if lfdt in (1, 8, 11):
                        default = string()
                    elif lfdt == 3:
                        default = str(int(struct.unpack_from('<I', body, at)[0] != 0))
                        at += 4
                    else:
                        default = repr(struct.unpack_from('<d', body, at)[0])
                        at += 8
                at += 4
            xml = '-'
            if flags & 4:
                at += 10
                xml = string()
            print('column\t%s\t%s\t%d\t%d\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s' % (
                column, caption, lfdt, totals, filt, xml, decimals, percent, required, low, high, default,
                formula))


def lists(out):
    # An AutoFilter body: iEntry 1, grbit (simple, join and), two DOPERs (number > 2, unused).
    auto_filter = struct.pack('<HH', 1, 0x0004) + bytes([4, 4]) + struct.pack('<d', 2.0) + bytes(10)
    first = list_record('Sales', (0, 9, 0, 2), True, True, 'cache', [
        list_column(0, True, 'Amount', 'Amount (EUR)', 2, 1, filter_body=auto_filter,
                    fmt=list_format(decimals=2, has_formula=True, percent=True, flags=0x1E, formula='=1+1',
                                    default=struct.pack('<d', 3.5))),
        list_column(1, True, 'Label', 'Label', 1, 0, xml_map='ns:item',
                    fmt=list_format(flags=0x12, default=xlstring('none'))),
        list_column(2, True, 'Done', 'Done?', 3, 5, fmt=list_format(flags=0x10, default=struct.pack('<I', 1)),
                    wide_id=True),
    ])
    # A range table as Excel writes it: no SharePoint name (but an entry id).
    second = list_record('Plain', (20, 24, 3, 3), False, False, None, [list_column(0, False, 'Only', '', 0, 0)],
                         entry='{1}')
    data = first + second
    with open(out, 'wb') as f:
        f.write(data)
    decode_lists(data)


def main():
    {'dopers': dopers, 'hyperlinks': hyperlinks, 'validation': validation, 'pivot': pivot,
     'revisions': revisions, 'lists': lists}[sys.argv[1]](sys.argv[2])


if __name__ == '__main__':
    main()
