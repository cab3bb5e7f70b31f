#!/usr/bin/python3
"""Walks the "Workbook" stream of a workbook (read with olefile) and checks the
positions the writer keeps: BOUNDSHEET offsets, the SST and its EXTSST
buckets, every sheet's INDEX with its DBCELL slots and the DBCELL offsets.

python3 check_workbook.py FILE prints tab-separated lines:
  globals <ids>            record ids of the globals substream (hex)
  sheet<N> <ids>           record ids of sheet N's substream
  calcmode<N> / refmode<N> the values in sheet N
  writeaccess <text> <length> <padded|unpadded>
  sst <total> <unique> <strings parsed>
  extsst <strings per bucket> <buckets>
  index<N> <rwMic> <rwMac> <slots> <DBCELL records in the sheet>
  dimensions<N> <first row> <row limit> <first column> <column limit>
  error <text>             one line per inconsistency found
"""
import struct
import sys

import olefile

CELL_WITH_ROW = {0x0201, 0x0205, 0x0203, 0x0204, 0x00FD, 0x027E, 0x00BD, 0x00BE, 0x0006, 0x00D6}
CELL_COMPANIONS = {0x0207, 0x04BC, 0x0221, 0x0236}

errors = []


def error(text):
    errors.append(text)


def records(data):
    out = []
    pos = 0
    while pos + 4 <= len(data):
        rid, length = struct.unpack_from('<HH', data, pos)
        if pos + 4 + length > len(data):
            error('record 0x%04X at %d runs past the stream' % (rid, pos))
            break
        out.append((pos, rid, length))
        pos += 4 + length
    return out


def substreams(recs):
    groups = []
    current = None
    for r in recs:
        if r[1] == 0x0809:
            current = []
            groups.append(current)
        if current is None:
            error('record 0x%04X at %d outside a substream' % (r[1], r[0]))
            continue
        current.append(r)
        if r[1] == 0x000A:
            current = None
    return groups


class Segments:
    """The data of an SST and its CONTINUE records, read across them."""

    def __init__(self, data, recs):
        self.data = data
        self.segs = []  # (header position, data start, data end)
        for pos, rid, length in recs:
            self.segs.append((pos, pos + 4, pos + 4 + length))
        self.seg = 0
        self.off = self.segs[0][1] if self.segs else 0

    def at_segment_end(self):
        return self.off >= self.segs[self.seg][2]

    def advance(self):
        self.seg += 1
        if self.seg >= len(self.segs):
            raise ValueError('SST ends inside a string')
        self.off = self.segs[self.seg][1]

    def read(self, n):
        out = b''
        while n:
            if self.at_segment_end():
                self.advance()
            take = min(n, self.segs[self.seg][2] - self.off)
            out += self.data[self.off:self.off + take]
            self.off += take
            n -= take
        return out

    def header_of_position(self, position):
        for header, start, end in self.segs:
            if start <= position <= end:
                return header
        return None


def read_string(seg):
    if seg.at_segment_end():
        seg.advance()
    start = seg.off
    cch, flags = struct.unpack('<HB', seg.read(3))
    runs = struct.unpack('<H', seg.read(2))[0] if flags & 8 else 0
    ext = struct.unpack('<I', seg.read(4))[0] if flags & 4 else 0
    wide = flags & 1
    chars = []
    left = cch
    while left:
        if seg.at_segment_end():
            seg.advance()
            wide = seg.read(1)[0] & 1
        room = seg.segs[seg.seg][2] - seg.off
        take = min(left, room // (2 if wide else 1))
        if take == 0:
            # an odd byte left in a record before 16-bit characters
            seg.off = seg.segs[seg.seg][2]
            continue
        raw = seg.data[seg.off:seg.off + take * (2 if wide else 1)]
        seg.off += len(raw)
        chars.append(raw.decode('utf-16-le') if wide else raw.decode('latin-1'))
        left -= take
    seg.read(4 * runs)
    seg.read(ext)
    return start, ''.join(chars)


def check_sst(data, glob):
    ids = [r[1] for r in glob]
    if 0x00FC not in ids:
        return
    i = ids.index(0x00FC)
    part = [glob[i]]
    j = i + 1
    while j < len(glob) and glob[j][1] == 0x003C:
        part.append(glob[j])
        j += 1
    if j >= len(glob) or glob[j][1] != 0x00FF:
        error('SST not followed by EXTSST')
        return
    seg = Segments(data, part)
    total, unique = struct.unpack('<II', seg.read(8))
    ends = []  # (position where the previous string ended)
    starts = []
    strings = 0
    try:
        for _ in range(unique):
            ends.append(seg.off)
            start, text = read_string(seg)
            starts.append(start)
            strings += 1
    except (ValueError, struct.error, UnicodeDecodeError) as e:
        error('SST: %s' % e)
    print('sst\t%d\t%d\t%d' % (total, unique, strings))
    if seg.seg != len(seg.segs) - 1 or seg.off != seg.segs[-1][2]:
        error('SST has bytes after its last string')

    pos, rid, length = glob[j]
    body = data[pos + 4:pos + 4 + length]
    size = struct.unpack_from('<H', body, 0)[0]
    buckets = (length - 2) // 8
    print('extsst\t%d\t%d' % (size, buckets))
    want_size = 8
    while unique // want_size > 1026:
        want_size += 1
    if size != want_size:
        error('EXTSST: %d strings per bucket, expected %d' % (size, want_size))
    want_buckets = unique // size + 1 if unique else 0
    if buckets != want_buckets:
        error('EXTSST: %d buckets, expected %d' % (buckets, want_buckets))
    for k in range(buckets):
        position, offset = struct.unpack_from('<IH', body, 2 + 8 * k)
        first = k * size
        if first >= strings:
            if (position or offset) and first >= unique:
                error('EXTSST bucket %d beyond the strings is not zero' % k)
            continue
        # The position where the bucket's first string begins, or where the
        # string before it ended when the record ended there.
        expected = ends[first]
        header = seg.header_of_position(expected)
        if position != expected:
            error('EXTSST bucket %d: position %d, expected %d' % (k, position, expected))
        elif header is None or offset != expected - header:
            error('EXTSST bucket %d: offset %d, expected %d' % (k, offset, expected - (header or 0)))
        if starts[first] != expected:
            # the string began in the next CONTINUE: the bucket stands at the
            # end of the record before it
            nxt = [s for s in seg.segs if s[1] == starts[first]]
            if not nxt or nxt[0][0] != expected:
                error('EXTSST bucket %d: string %d begins at %d, not at %d' % (k, first, starts[first], expected))


def check_sheet(n, data, sheet):
    ids = [r[1] for r in sheet]
    print('sheet%d\t%s' % (n, ' '.join('%04X' % i for i in ids)))
    for pos, rid, length in sheet:
        body = data[pos + 4:pos + 4 + length]
        if rid == 0x000D:
            print('calcmode%d\t%d' % (n, struct.unpack_from('<h', body)[0]))
        elif rid == 0x000F:
            print('refmode%d\t%d' % (n, struct.unpack_from('<H', body)[0]))
        elif rid == 0x0200:
            r1, r2, c1, c2 = struct.unpack_from('<IIHH', body)
            print('dimensions%d\t%d\t%d\t%d\t%d' % (n, r1, r2, c1, c2))
    if len(sheet) < 2 or sheet[1][1] != 0x020B:
        return
    pos, rid, length = sheet[1]
    body = data[pos + 4:pos + 4 + length]
    rw_mic, rw_mac = struct.unpack_from('<II', body, 4)
    slots = list(struct.unpack_from('<%dI' % ((length - 16) // 4), body, 16))
    dbcells = [r for r in sheet if r[1] == 0x00D7]
    print('index%d\t%d\t%d\t%d\t%d' % (n, rw_mic, rw_mac, len(slots), len(dbcells)))
    rows = [struct.unpack_from('<H', data, r[0] + 4)[0] for r in sheet if r[1] == 0x0208]
    if rows:
        if rw_mic != min(rows) or rw_mac != max(rows) + 1:
            error('INDEX %d: rows %d-%d, expected %d-%d' % (n, rw_mic, rw_mac, min(rows), max(rows) + 1))
    for k, slot in enumerate(slots):
        if k < len(dbcells) and slot != dbcells[k][0]:
            error('INDEX %d slot %d: %d, DBCELL at %d' % (n, k, slot, dbcells[k][0]))
    if len(dbcells) > len(slots):
        error('sheet %d: %d DBCELL records for %d slots' % (n, len(dbcells), len(slots)))
    # Each DBCELL against its block.
    where = {r[0]: i for i, r in enumerate(sheet)}
    for dbpos, rid, length in dbcells:
        body = data[dbpos + 4:dbpos + 4 + length]
        first_row = dbpos - struct.unpack_from('<I', body)[0]
        offsets = struct.unpack_from('<%dH' % ((length - 4) // 2), body, 4)
        if first_row not in where or sheet[where[first_row]][1] != 0x0208:
            error('DBCELL at %d: first row offset points at no ROW' % dbpos)
            continue
        i = where[first_row]
        block_rows = []
        while sheet[i][1] == 0x0208:
            block_rows.append(sheet[i])
            i += 1
        reference = block_rows[0][0] + 4 + block_rows[0][2]
        p = i
        expected = []
        for r in block_rows:
            number = struct.unpack_from('<H', data, r[0] + 4)[0]
            start = sheet[p][0]
            expected.append(start - reference)
            reference = start
            while sheet[p][1] in CELL_WITH_ROW | CELL_COMPANIONS:
                rid_p = sheet[p][1]
                if rid_p in CELL_WITH_ROW and struct.unpack_from('<H', data, sheet[p][0] + 4)[0] != number:
                    break
                p += 1
        if sheet[p][0] != dbpos:
            error('DBCELL at %d: cells of the block end at %d' % (dbpos, sheet[p][0]))
        if list(offsets) != expected:
            error('DBCELL at %d: offsets %s, expected %s' % (dbpos, list(offsets)[:8], expected[:8]))


def main():
    ole = olefile.OleFileIO(sys.argv[1])
    data = ole.openstream('Workbook').read()
    recs = records(data)
    groups = substreams(recs)
    if not groups:
        error('no substream')
        return
    glob = groups[0]
    print('globals\t%s' % ' '.join('%04X' % r[1] for r in glob))
    sheet_positions = []
    for pos, rid, length in glob:
        body = data[pos + 4:pos + 4 + length]
        if rid == 0x005C:
            cch, flags = struct.unpack_from('<HB', body)
            width = 2 if flags & 1 else 1
            raw = body[3:3 + cch * width]
            text = raw.decode('utf-16-le' if width == 2 else 'latin-1')
            rest = body[3 + cch * width:]
            print('writeaccess\t%s\t%d\t%s' % (text, length, 'padded' if rest == b' ' * len(rest) else 'unpadded'))
        elif rid == 0x0085:
            sheet_positions.append(struct.unpack_from('<I', body)[0])
    check_sst(data, glob)
    sheets = groups[1:]
    for n, sheet in enumerate(sheets):
        if n >= len(sheet_positions) or sheet_positions[n] != sheet[0][0]:
            error('BOUNDSHEET %d does not point at its BOF' % n)
        check_sheet(n, data, sheet)
    if len(sheet_positions) != len(sheets):
        error('%d BOUNDSHEET records for %d sheets' % (len(sheet_positions), len(sheets)))


main()
for e in errors:
    print('error\t%s' % e)
