#!/usr/bin/python3
"""Independent checks of files written by the common-record writers, with
python3-olefile.

    check_common.py copy ORIGINAL COPY   every entry of ORIGINAL is in COPY
        with the same bytes; storages and the streams inside them keep their
        class ids, top-level streams have none. Prints each difference,
        exit status 1 if any.
    check_common.py metadata FILE        title, author, company, created time
    check_common.py hlinks FILE          the "_PID_HLINKS" blob of the
        user-defined section, decoded by its layout: one line per link,
        `i1 i2 i3 i4 |first|second|`; exit status 1 when the layout is wrong.
"""
import struct
import sys

import olefile

USER_FMTID = bytes.fromhex('05d5cdd59c2e1b10939708002b2cf9ae')


def copy(original, copied):
    a, b = olefile.OleFileIO(original), olefile.OleFileIO(copied)
    problems = []
    names_b = {tuple(p) for p in b.listdir(streams=True, storages=True)}
    for path in a.listdir(streams=True, storages=True):
        if tuple(path) not in names_b:
            problems.append('missing %r' % path)
            continue
        kind = a.get_type(path)
        if kind != b.get_type(path):
            problems.append('kind of %r' % path)
            continue
        if kind == olefile.STGTY_STREAM:
            if a.openstream(path).read() != b.openstream(path).read():
                problems.append('bytes of %r' % path)
        want = a.getclsid(path) if (kind == olefile.STGTY_STORAGE or len(path) > 1) else ''
        if b.getclsid(path) != want:
            problems.append('class id of %r: %r, not %r' % (path, b.getclsid(path), want))
    if len(names_b) != len(a.listdir(streams=True, storages=True)):
        problems.append('entry counts differ')
    for p in problems:
        print(p)
    return 1 if problems else 0


def metadata(path):
    m = olefile.OleFileIO(path).get_metadata()
    for name in ('title', 'author', 'company'):
        value = getattr(m, name)
        print('%s: %s' % (name, value.decode('cp1252') if value else ''))
    print('created: %s' % (m.create_time.strftime('%Y-%m-%dT%H:%M:%SZ') if m.create_time else ''))
    return 0


def user_section(data):
    count = struct.unpack_from('<I', data, 24)[0]
    for i in range(count):
        fmtid, offset = struct.unpack_from('<16sI', data, 28 + 20 * i)
        if fmtid == USER_FMTID:
            return offset
    raise ValueError('no user-defined section')


def hlinks(path):
    data = olefile.OleFileIO(path).openstream('\x05DocumentSummaryInformation').read()
    base = user_section(data)
    _, nprops = struct.unpack_from('<II', data, base)
    offsets = dict(struct.unpack_from('<II', data, base + 8 + 8 * i) for i in range(nprops))
    # Dictionary (id 0): name -> id.
    pos = base + offsets[0]
    n = struct.unpack_from('<I', data, pos)[0]
    pos += 4
    names = {}
    for _ in range(n):
        pid, length = struct.unpack_from('<II', data, pos)
        names[data[pos + 8:pos + 8 + length].rstrip(b'\0').decode('cp1252')] = pid
        pos += 8 + length
    pos = base + offsets[names['_PID_HLINKS']]
    vt, _, size = struct.unpack_from('<HHI', data, pos)
    if vt != 65:
        print('not a blob')
        return 1
    blob = data[pos + 8:pos + 8 + size]
    elements = struct.unpack_from('<I', blob, 0)[0]
    at = 4
    for _ in range(elements // 6):
        ints = []
        for _ in range(4):
            t, v = struct.unpack_from('<Ii', blob, at)
            if t != 3:
                print('integer type %d' % t)
                return 1
            ints.append(v)
            at += 8
        texts = []
        for _ in range(2):
            t, count = struct.unpack_from('<II', blob, at)
            at += 8
            if t != 31 or count < 1:
                print('string type %d count %d' % (t, count))
                return 1
            units = blob[at:at + 2 * count]
            if units[-2:] != b'\0\0':
                print('no terminator')
                return 1
            texts.append(units[:-2].decode('utf-16-le'))
            at += 2 * count
            if count % 2:
                if blob[at:at + 2] != b'\0\0':
                    print('no padding')
                    return 1
                at += 2
        print('%d %d %d %d |%s|%s|' % tuple(ints + texts))
    if at != len(blob):
        print('blob size %d, links end at %d' % (len(blob), at))
        return 1
    return 0


if __name__ == '__main__':
    command = sys.argv[1]
    if command == 'copy':
        sys.exit(copy(sys.argv[2], sys.argv[3]))
    if command == 'metadata':
        sys.exit(metadata(sys.argv[2]))
    if command == 'hlinks':
        sys.exit(hlinks(sys.argv[2]))
    sys.exit(2)
