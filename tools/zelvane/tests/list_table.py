#!/usr/bin/python3
"""Tables of an .xls workbook stream, as Excel stores them: a FEATHDR11, a
FEAT11 record (a range table with a header row, one field per column) and a
LIST12 of the table's name at the end of a sheet.

  list_table.py add IN OUT SHEET FIRSTROW LASTROW FIRSTCOL LASTCOL NAME COLUMN...
      writes IN (a workbook stream) with the table put before the EOF of the
      sheet (0 the first), the later sheets' BOUNDSHEET positions moved on
  list_table.py list FILE
      prints each table of a compound file's Workbook stream: "table SHEET
      FIRSTROW LASTROW FIRSTCOL LASTCOL" from the record's header, then the
      areas of its list ("area ..."), then "fields HEADER TOTALS ID NEXT
      NAME,..." (its header and totals row counts, its table id, the next
      field id and the names of its fields, each with its caption where the
      table has a header row: "Name/Caption"), and each LIST12 record's
      table id and kind: "list12 ID KIND [NAME]" (the name of kind 2), a
      style's (kind 1) "list12 ID 1 FLAGS STYLE"
"""
import struct
import sys


def records(data):
    i = 0
    while i + 4 <= len(data):
        rid, n = struct.unpack_from('<HH', data, i)
        yield i, rid, data[i + 4:i + 4 + n]
        i += 4 + n


def text(s):
    return struct.pack('<HB', len(s), 0) + s.encode('latin-1')


def feat11(area, name, columns):
    ref = struct.pack('<HHHH', *area)
    table = struct.pack('<IIIIII', 0, 1, 1, 0, len(columns) + 1, 0x40)  # range table, id 1, a header row
    table += struct.pack('<HHI', 0, 0, 0x0006 | (0xC << 16))  # autofilter shown, written by version 12
    table += b'\0' * 32 + text(name) + struct.pack('<H', len(columns))
    for k, column in enumerate(columns):
        table += struct.pack('<9I', k + 1, 0, 0, 0, 0, 0xFFFFFFFF, 0, 0, 0xFFFFFFFF)
        table += text(column) + text(column)
    body = struct.pack('<HH', 0x0872, 1) + ref + struct.pack('<HBIHIH', 5, 0, 0, 1, len(table), 0) + ref + table
    return struct.pack('<HH', 0x0872, len(body)) + body


def feathdr11():
    body = struct.pack('<HH', 0x0871, 0) + b'\0' * 8 + struct.pack('<HBIIH', 5, 1, 0xFFFFFFFF, 2, 0)
    return struct.pack('<HH', 0x0871, len(body)) + body


def list12(ident, name):
    body = struct.pack('<HH', 0x0877, 0) + b'\0' * 8 + struct.pack('<HI', 2, ident) + text(name) + text('')
    return struct.pack('<HH', 0x0877, len(body)) + body


def add(args):
    data = open(args[0], 'rb').read()
    sheet = int(args[2])
    area = [int(a) for a in args[3:7]]
    bofs = [i for i, rid, _ in records(data) if rid == 0x0809]
    eof = next(i for i, rid, _ in records(data) if rid == 0x000A and i > bofs[sheet + 1])
    extra = feathdr11() + feat11(area, args[7], args[8:]) + list12(1, args[7])
    out = bytearray(data[:eof] + extra + data[eof:])
    for i, rid, body in records(bytes(out)):
        if rid == 0x0085:
            at = struct.unpack_from('<I', body)[0]
            if at > eof:
                struct.pack_into('<I', out, i + 4, at + len(extra))
    open(args[1], 'wb').write(bytes(out))


def read_text(data, at):
    n, wide = struct.unpack_from('<HB', data, at)
    at += 3
    size = n * (2 if wide & 1 else 1)
    raw = data[at:at + size]
    return raw.decode('utf-16-le' if wide & 1 else 'latin-1'), at + size


def fields(body):
    table = 27 + 8 * struct.unpack_from('<H', body, 19)[0]
    _, ident, header, totals, next_id = struct.unpack_from('<5I', body, table)
    options = struct.unpack_from('<I', body, table + 28)[0]
    _, at = read_text(body, table + 64)
    count = struct.unpack_from('<H', body, at)[0]
    at += 2
    for bit in (14, 20):
        if options & (1 << bit):
            _, at = read_text(body, at)
    names = []
    for _ in range(count):
        agg, flags, insert = struct.unpack_from('<I', body, at + 16)[0], *struct.unpack_from('<II', body, at + 24)
        name, at = read_text(body, at + 36)
        if header:
            caption, at = read_text(body, at)
            name += '/' + caption
        at += agg + insert
        if flags & 1:
            at += 6 + struct.unpack_from('<I', body, at)[0]
        names.append(name)
    return 'fields %d %d %d %d %s' % (header, totals, ident, next_id, ','.join(names))


def list_tables(path):
    import olefile
    data = olefile.OleFileIO(path).openstream('Workbook').read()
    sheet = -1
    for _, rid, body in records(data):
        if rid == 0x0809:
            sheet += 1
        elif rid == 0x0872:
            print('table %d %d %d %d %d' % ((sheet - 1,) + struct.unpack_from('<HHHH', body, 4)))
            for k in range(struct.unpack_from('<H', body, 19)[0]):
                print('area %d %d %d %d' % struct.unpack_from('<HHHH', body, 27 + 8 * k))
            print(fields(body))
        elif rid == 0x0877:
            kind, ident = struct.unpack_from('<HI', body, 12)
            if kind == 1:
                flags = struct.unpack_from('<H', body, 18)[0]
                print('list12 %d 1 %d %s' % (ident, flags, read_text(body, 20)[0]))
            else:
                print('list12 %d %d%s' % (ident, kind, ' ' + read_text(body, 18)[0] if kind == 2 else ''))


if __name__ == '__main__':
    if sys.argv[1] == 'add':
        add(sys.argv[2:])
    else:
        list_tables(sys.argv[2])
