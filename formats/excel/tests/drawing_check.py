#!/usr/bin/python3
"""Independent views of a workbook's drawings, from olefile and xlrd:

  drawing_check.py joined FILE OUTDIR   the drawing group's bytes (MSODRAWINGGROUP bodies and the
                                        CONTINUE or MSODRAWINGGROUP records after them) as
                                        OUTDIR/group.bin, and each sheet's drawing (the bodies of its
                                        MSODRAWING records and the CONTINUE records right after them)
                                        as OUTDIR/sheetN.bin
  drawing_check.py dump FILE            one line per OfficeArt record of those bytes: drawing, depth,
                                        type, instance, version, length (containers of version 15
                                        entered except 0x36B3, regroup items 0xF118 left out); a client
                                        anchor of 18 bytes adds flags, cells and offsets
  drawing_check.py notes FILE           xlrd's comments: sheet, row, column, author, text, shown
  drawing_check.py records RAW          id and length of each record of a raw record stream
  drawing_check.py objects FILE         per sheet with a drawing: its drawing id, shape count and
                                        last shape id (its FDG), its shapes' ids, its objects (OBJ
                                        type:id) and the object ids its NOTE records name; then the
                                        drawing group's saved shapes and clusters (drawing:ids
                                        used); then "consistent", or each count that disagrees with
                                        what the drawings hold
"""
import os
import struct
import sys

import olefile
import xlrd

BOF, EOF, CONTINUE = 0x0809, 0x000A, 0x003C
DRAWING_GROUP, DRAWING = 0x00EB, 0x00EC


def workbook_stream(path):
    ole = olefile.OleFileIO(path)
    name = 'Workbook' if ole.exists('Workbook') else 'Book'
    return ole.openstream(name).read()


def records(data):
    pos = 0
    while pos + 4 <= len(data):
        rtype, length = struct.unpack_from('<HH', data, pos)
        if rtype == 0:
            break
        yield rtype, data[pos + 4:pos + 4 + length]
        pos += 4 + length


def joined(data):
    """{'group': bytes, 0: bytes, 1: bytes, ...}"""
    out = {}
    depth = 0
    sheet = -2
    previous = None  # the kind of drawing the last record carried
    for rtype, body in records(data):
        if rtype == BOF:
            if depth == 0:
                sheet += 1
            depth += 1
            previous = None
            continue
        if rtype == EOF:
            depth -= 1
            previous = None
            continue
        if depth != 1:
            previous = None
            continue
        key = 'group' if sheet < 0 else sheet
        if sheet < 0 and rtype == DRAWING_GROUP:
            out[key] = out.get(key, b'') + body
            previous = 'group'
        elif sheet >= 0 and rtype == DRAWING:
            out[key] = out.get(key, b'') + body
            previous = 'sheet'
        elif rtype == CONTINUE and previous is not None:
            out[key] = out.get(key, b'') + body
        else:
            previous = None
    return out


def dump(name, data):
    lines = []
    pos = 0
    if len(data) >= 8 and struct.unpack_from('<H', data, 2)[0] == 0xF122:
        pos = 8 + struct.unpack_from('<I', data, 4)[0]
    depth = 0
    ends = []
    while True:
        while ends and pos >= ends[-1]:
            ends.pop()
        if pos + 8 > len(data) or (not ends and lines):
            break
        ver_inst, rtype, length = struct.unpack_from('<HHI', data, pos)
        version, instance = ver_inst & 0xF, ver_inst >> 4
        if instance >= 0x800:
            instance -= 0x1000
        depth = len(ends)
        if rtype != 0xF118:
            line = '%s\t%d\t0x%04X\t%d\t%d\t%d' % (name, depth, rtype, instance, version, length)
            if rtype == 0xF010 and length == 18:
                v = struct.unpack_from('<H8h', data, pos + 8)
                line += '\t0x%04X\t%d %d %d %d\t%d %d %d %d' % (v[0], v[1], v[3], v[5], v[7], v[2], v[4], v[6], v[8])
            lines.append(line)
        if version == 15 and rtype != 0x36B3:
            ends.append(pos + 8 + length)
            pos += 8
        else:
            pos += 8 + length
    return lines


def art_records(data):
    """(type, instance, offset, length) of each OfficeArt record, containers entered."""
    pos = 0
    while pos + 8 <= len(data):
        ver_inst, rtype, length = struct.unpack_from('<HHI', data, pos)
        yield rtype, ver_inst >> 4, pos, length
        pos += 8 if (ver_inst & 0xF) == 15 else 8 + length


def objects(path):
    data = workbook_stream(path)
    parts = joined(data)
    sheets = {}
    depth, sheet = 0, -2
    for rtype, body in records(data):
        if rtype == BOF:
            if depth == 0:
                sheet += 1
            depth += 1
        elif rtype == EOF:
            depth -= 1
        elif depth == 1 and sheet >= 0 and rtype == 0x005D and len(body) >= 8:
            sheets.setdefault(sheet, {'objects': [], 'notes': []})['objects'].append(
                struct.unpack_from('<HH', body, 4))
        elif depth == 1 and sheet >= 0 and rtype == 0x001C and len(body) >= 8:
            sheets.setdefault(sheet, {'objects': [], 'notes': []})['notes'].append(struct.unpack_from('<H', body, 6)[0])
    lines, problems = [], []
    drawings = {}
    for key in sorted(k for k in parts if k != 'group'):
        fdg, spids = None, []
        for rtype, instance, pos, length in art_records(parts[key]):
            if rtype == 0xF008 and length == 8:
                fdg = (instance,) + struct.unpack_from('<II', parts[key], pos + 8)
            elif rtype == 0xF00A and length == 8:
                spids.append(struct.unpack_from('<I', parts[key], pos + 8)[0])
        info = sheets.get(key, {'objects': [], 'notes': []})
        lines.append('sheet %d drawing %s shapes %s last %s ids %s objects %s notes %s' % (
            key, fdg[0] if fdg else '-', fdg[1] if fdg else '-', fdg[2] if fdg else '-',
            ' '.join(map(str, spids)), ' '.join('%d:%d' % o for o in info['objects']),
            ' '.join(map(str, info['notes']))))
        if fdg:
            drawings[fdg[0]] = spids
            if fdg[1] != len(spids) or (spids and fdg[2] != max(spids)) or len(set(spids)) != len(spids):
                problems.append('sheet %d: the drawing counts %d shapes up to id %d' % (key, fdg[1], fdg[2]))
        notes = sorted(i for t, i in info['objects'] if t == 25)
        if notes != sorted(info['notes']):
            problems.append('sheet %d: note objects %s, notes %s' % (key, notes, sorted(info['notes'])))
    group = parts.get('group')
    if group:
        for rtype, instance, pos, length in art_records(group):
            if rtype != 0xF006 or length < 16:
                continue
            spid_max, cidcl, saved, _ = struct.unpack_from('<IIII', group, pos + 8)
            clusters = [struct.unpack_from('<II', group, pos + 24 + 8 * i) for i in range(min(cidcl - 1, (length - 16) // 8))]
            lines.append('group saved %d clusters %s' % (saved, ' '.join('%d:%d' % c for c in clusters)))
            if saved != sum(len(s) for s in drawings.values()):
                problems.append('group: %d shapes saved' % saved)
            for number, (dg, used) in enumerate(clusters, 1):
                held = [i for i in drawings.get(dg, []) if i >> 10 == number]
                if dg in drawings and used != len(held):
                    problems.append('group: cluster %d of drawing %d uses %d ids' % (number, dg, used))
            break
    return lines + (problems or ['consistent'])


def main():
    mode = sys.argv[1]
    if mode == 'joined':
        os.makedirs(sys.argv[3], exist_ok=True)
        for key, data in joined(workbook_stream(sys.argv[2])).items():
            name = 'group.bin' if key == 'group' else 'sheet%d.bin' % key
            with open(os.path.join(sys.argv[3], name), 'wb') as f:
                f.write(data)
    elif mode == 'dump':
        parts = joined(workbook_stream(sys.argv[2]))
        keys = (['group'] if 'group' in parts else []) + sorted(k for k in parts if k != 'group')
        for key in keys:
            for line in dump(str(key), parts[key]):
                print(line)
    elif mode == 'notes':
        book = xlrd.open_workbook(sys.argv[2])
        for index, sheet in enumerate(book.sheets()):
            for (row, col), note in sorted(sheet.cell_note_map.items()):
                print('%d\t%d\t%d\t%s\t%s\t%d' % (index, row, col, note.author, note.text, note.show))
    elif mode == 'objects':
        for line in objects(sys.argv[2]):
            print(line)
    elif mode == 'records':
        with open(sys.argv[2], 'rb') as f:
            for rtype, body in records(f.read()):
                print('0x%04X\t%d' % (rtype, len(body)))
    else:
        sys.exit('unknown mode ' + mode)


if __name__ == '__main__':
    main()
