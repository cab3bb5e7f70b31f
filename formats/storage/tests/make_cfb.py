#!/usr/bin/python3
"""Writes compound files for the storage tests, from the published layout of
the format: a 512-byte header, sectors of 512 or 4096 bytes, a FAT (with a
DIFAT when it needs more than 109 sectors), a mini FAT and mini stream for
streams below 4096 bytes, and a directory of 128-byte entries whose siblings
form binary search trees.

    make_cfb.py OUTDIR            fixtures, malformed variants and manifest.txt
    make_cfb.py --big OUTDIR      big.cfb: an 8 MiB stream, FAT read through the DIFAT
    make_cfb.py --seeds OUTDIR    a few small files for the fuzz target
    make_cfb.py --lying OUTDIR NAME   files whose stream NAME declares more than
                                  it holds: lying-regular.cfb, lying-mini.cfb,
                                  lying-past-end.cfb

manifest.txt lists for each fixture the lines `zelvane cfb-list` must print
(computed here from what was written) and for each malformed variant the
result code its reading must end with.
"""
import hashlib
import os
import struct
import sys
import zlib

ENDOFCHAIN = 0xFFFFFFFE
FREESECT = 0xFFFFFFFF
FATSECT = 0xFFFFFFFD
DIFSECT = 0xFFFFFFFC
NOSTREAM = 0xFFFFFFFF
CUTOFF = 4096
MINI = 64
SIGNATURE = bytes([0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1])


def payload(seed, n):
    """Deterministic bytes: SHA-256 in counter mode."""
    out = bytearray()
    i = 0
    while len(out) < n:
        out += hashlib.sha256(b"%s:%d" % (seed.encode(), i)).digest()
        i += 1
    return bytes(out[:n])


class Node:
    def __init__(self, kind, name, data=b"", children=(), ctime=0, mtime=0):
        self.kind = kind  # 'storage' or 'stream'
        self.name = name
        self.data = data
        self.children = list(children)
        self.ctime = ctime
        self.mtime = mtime
        self.index = None
        self.left = self.right = self.child = NOSTREAM
        self.start = ENDOFCHAIN
        self.size = len(data) if kind == 'stream' else 0


def stream(name, data):
    return Node('stream', name, data)


def storage(name, *children, **kw):
    return Node('storage', name, children=children, **kw)


def units(name):
    return list(struct.unpack('<%dH' % (len(name.encode('utf-16-le')) // 2), name.encode('utf-16-le')))


def sort_key(name):
    """The reader's order: fewer units first, then units with a-z folded."""
    u = [c - 32 if 0x61 <= c <= 0x7A else c for c in units(name)]
    return (len(u), u)


def escape(name):
    out = []
    for c in name:
        o = ord(c)
        if o < 0x20 or c in '\\/':
            out.append('\\x%02X' % o)
        else:
            out.append(c)
    return ''.join(out)


class Cfb:
    def __init__(self, children, version=3, fat_sectors=0, bad_tree=False, trim_tail=False):
        self.ss = 512 if version == 3 else 4096
        self.version = version
        self.root = Node('root', 'Root Entry', children=children)
        self.min_fat = fat_sectors
        self.bad_tree = bad_tree
        self.trim_tail = trim_tail
        self.listing = []
        self.crc_listing = []
        self.build()

    # Directory: indexes in pre-order of the storage tree, siblings as trees.
    def assign(self, node, entries):
        node.index = len(entries)
        entries.append(node)
        for c in node.children:
            self.assign(c, entries)

    def link_siblings(self, node):
        kids = sorted(node.children, key=lambda n: sort_key(n.name))
        if not kids:
            return
        if self.bad_tree:
            # A list along right links in descending order: a tree search for
            # anything but the first name fails, only a scan finds them.
            kids.reverse()
            for a, b in zip(kids, kids[1:]):
                a.right = b.index
            node.child = kids[0].index
        else:
            def build(lo, hi):
                if lo >= hi:
                    return NOSTREAM
                mid = (lo + hi) // 2
                kids[mid].left = build(lo, mid)
                kids[mid].right = build(mid + 1, hi)
                return kids[mid].index
            node.child = build(0, len(kids))
        for c in node.children:
            self.link_siblings(c)

    def listing_of(self, node, prefix):
        """Lines in the walk's order: each sibling tree in pre-order."""
        by_index = {n.index: n for n in self.entries}

        def pre(i):
            if i == NOSTREAM:
                return
            n = by_index[i]
            yield n
            yield from pre(n.left)
            yield from pre(n.right)

        for n in pre(node.child):
            path = prefix + [escape(n.name)]
            if n.kind == 'stream':
                self.listing.append('stream\t%d\t%s\t%s' % (len(n.data), hashlib.sha256(n.data).hexdigest(), '/'.join(path)))
                self.crc_listing.append('stream\t%d\t%08x\t%s' % (len(n.data), zlib.crc32(n.data), '/'.join(path)))
            else:
                self.listing.append('storage\t0\t-\t%s' % '/'.join(path))
                self.crc_listing.append('storage\t0\t-\t%s' % '/'.join(path))
                self.listing_of(n, path)

    def build(self):
        ss = self.ss
        self.entries = []
        self.assign(self.root, self.entries)
        self.link_siblings(self.root)
        self.listing_of(self.root, [])

        streams = [n for n in self.entries if n.kind == 'stream']
        small = [n for n in streams if 0 < len(n.data) < CUTOFF]
        large = [n for n in streams if len(n.data) >= CUTOFF]

        # Mini stream and mini FAT.
        ministream = bytearray()
        minifat = []
        for n in small:
            count = (len(n.data) + MINI - 1) // MINI
            first = len(ministream) // MINI
            n.start = first
            minifat += [first + k + 1 for k in range(count - 1)] + [ENDOFCHAIN]
            ministream += n.data + b'\0' * (count * MINI - len(n.data))
        self.root.size = len(ministream)

        per = ss // 4
        n_dir = (len(self.entries) * 128 + ss - 1) // ss
        n_minifat = (len(minifat) * 4 + ss - 1) // ss
        n_mini = (len(ministream) + ss - 1) // ss
        n_large = [(len(n.data) + ss - 1) // ss for n in large]
        n_data = n_dir + n_minifat + n_mini + sum(n_large)
        f, d = 1, 0
        while True:
            f2 = max(self.min_fat, (n_data + f + d + per - 1) // per)
            d2 = 0 if f2 <= 109 else (f2 - 109 + per - 2) // (per - 1)
            if (f2, d2) == (f, d):
                break
            f, d = f2, d2
        self.n_fat, self.n_difat = f, d

        fat = [FREESECT] * (f * per)
        sector = 0
        self.fat_sectors = list(range(sector, sector + f))
        for s in self.fat_sectors:
            fat[s] = FATSECT
        sector += f
        self.difat_sectors = list(range(sector, sector + d))
        for s in self.difat_sectors:
            fat[s] = DIFSECT
        sector += d

        def chain(count):
            nonlocal sector
            first = sector
            for k in range(count):
                fat[first + k] = first + k + 1 if k + 1 < count else ENDOFCHAIN
            sector += count
            return first if count else ENDOFCHAIN

        self.dir_start = chain(n_dir)
        self.dir_sectors = list(range(self.dir_start, self.dir_start + n_dir))
        self.minifat_start = chain(n_minifat)
        self.root.start = chain(n_mini)
        for n, count in zip(large, n_large):
            n.start = chain(count)
        total_sectors = sector

        out = bytearray(ss * (1 + total_sectors))

        def put_sector(s, data):
            out[(s + 1) * ss:(s + 1) * ss + len(data)] = data

        # Header.
        difat_head = self.fat_sectors[:109] + [FREESECT] * (109 - min(f, 109))
        header = SIGNATURE + b'\0' * 16 + struct.pack(
            '<HHHHH6sIIIIIIIII', 0x3E, self.version, 0xFFFE, 9 if ss == 512 else 12, 6, b'\0' * 6,
            n_dir if self.version == 4 else 0, f, self.dir_start, 0, CUTOFF,
            self.minifat_start if n_minifat else ENDOFCHAIN, n_minifat,
            self.difat_sectors[0] if d else ENDOFCHAIN, d) + struct.pack('<109I', *difat_head)
        out[0:512] = header

        # DIFAT sectors.
        rest = self.fat_sectors[109:]
        for k, s in enumerate(self.difat_sectors):
            nums = rest[k * (per - 1):(k + 1) * (per - 1)]
            nums += [FREESECT] * (per - 1 - len(nums))
            nxt = self.difat_sectors[k + 1] if k + 1 < d else ENDOFCHAIN
            put_sector(s, struct.pack('<%dI' % per, *(nums + [nxt])))
        # FAT.
        for k, s in enumerate(self.fat_sectors):
            put_sector(s, struct.pack('<%dI' % per, *fat[k * per:(k + 1) * per]))
        # Directory.
        raw = bytearray()
        for n in self.entries:
            raw += self.entry_bytes(n)
        while len(raw) < n_dir * ss:
            raw += b'\0' * 64 + struct.pack('<HBBIII', 0, 0, 0, NOSTREAM, NOSTREAM, NOSTREAM) + b'\0' * 48
        for k, s in enumerate(self.dir_sectors):
            put_sector(s, raw[k * ss:(k + 1) * ss])
        # Mini FAT and mini stream.
        mf = struct.pack('<%dI' % len(minifat), *minifat) + b'\xff' * (n_minifat * ss - 4 * len(minifat))
        for k in range(n_minifat):
            put_sector(self.minifat_start + k, mf[k * ss:(k + 1) * ss])
        for k in range(n_mini):
            put_sector(self.root.start + k, ministream[k * ss:(k + 1) * ss])
        for n in large:
            for k in range((len(n.data) + ss - 1) // ss):
                put_sector(n.start + k, n.data[k * ss:(k + 1) * ss])
        if self.trim_tail and large:
            last = large[-1]
            out = out[:(last.start + 1) * ss + len(last.data)]
        self.bytes = bytes(out)

    def entry_bytes(self, n):
        name = n.name.encode('utf-16-le')
        assert len(name) <= 62
        typ = {'root': 5, 'storage': 1, 'stream': 2}[n.kind]
        size = len(n.data) if n.kind == 'stream' else (self.root.size if n.kind == 'root' else 0)
        start = n.start if (n.kind == 'root' and size) or (n.kind == 'stream' and size) else ENDOFCHAIN
        if n.kind == 'storage':
            start = 0
        return (name + b'\0' * (64 - len(name)) +
                struct.pack('<HBBIII', len(name) + 2, typ, 1, n.left, n.right, n.child) +
                b'\0' * 16 + struct.pack('<IQQIQ', 0, n.ctime, n.mtime, start, size))

    # Offsets used to derive damaged variants.
    def entry_offset(self, index):
        per = self.ss // 128
        return (self.dir_sectors[index // per] + 1) * self.ss + (index % per) * 128

    def fat_entry_offset(self, sector):
        per = self.ss // 4
        return (self.fat_sectors[sector // per] + 1) * self.ss + (sector % per) * 4

    def find(self, name):
        return next(n for n in self.entries if n.name == name)


def patched(data, *edits):
    b = bytearray(data)
    for offset, value in edits:
        b[offset:offset + len(value)] = value
    return bytes(b)


def u32(v):
    return struct.pack('<I', v & 0xFFFFFFFF)


def fixtures():
    # 2020-01-01T00:00:00Z as a FILETIME.
    t2020 = 1577836800 * 10000000 + 116444736000000000
    main = Cfb([
        stream('\x05SummaryInformation', payload('summary', 200)),
        storage('Alpha', stream('Data', payload('data', 5000)), stream('Small', payload('small', 100)),
                storage('Inner', stream('Deep', payload('deep', 4095))), ctime=t2020, mtime=t2020),
        stream('Edge4096', payload('edge', 4096)),
        stream('Empty', b''),
        stream('WordDocument', payload('word', 1500)),
        storage('EmptyStorage'),
        stream('back\\slash', payload('slash', 10)),
        stream('R\u00e9sum\u00e9', payload('resume', 64)),
        stream('abc', b'abc'),
    ])
    v4 = Cfb([
        stream('Big', payload('big', 20000)),
        stream('Mini', payload('mini', 300)),
        storage('S', stream('T', payload('t', 4096))),
    ], version=4)
    difat = Cfb([stream('One', payload('one', 700)), stream('Two', payload('two', 100))], fat_sectors=240)
    lookup = Cfb([
        stream('Zeta', payload('zeta', 10)),
        stream('beta', payload('beta', 20)),
        storage('Alpha', stream('Data', payload('alphadata', 30))),
        stream('\u00e9t\u00e9', payload('ete', 40)),
    ], bad_tree=True)
    trimmed = Cfb([stream('Small', payload('s', 100)), stream('Tail', payload('tail', 5000))], trim_tail=True)
    return main, v4, difat, lookup, trimmed


def lying(name):
    """Files in which stream `name` declares a size it cannot hold, with the
    reading result each must end with (8: corrupt FAT):
    - regular: a 5000-byte stream whose entry says 2**64 - 1, read as 8 bytes
      since the header says major version 4 (its sectors stay 512 bytes);
    - mini: a 1000-byte small stream whose mini chain loops back to its start,
      saying it holds 8192 bytes, kept in the mini stream by a header cutoff
      of 0xFFFFFFFF;
    - past-end: a stream whose chain goes on through FAT entries past the end
      of the file, with a size that covers that chain, more than the file."""
    out = []
    regular = Cfb([stream(name, payload('lying', 5000)), stream('Other', payload('other', 100))])
    n = regular.find(name)
    out.append(('regular', patched(regular.bytes, (26, struct.pack('<H', 4)),
                                   (regular.entry_offset(n.index) + 120, b'\xff' * 8)), 8))

    mini = Cfb([stream(name, payload('lying', 1000)), stream('Other', payload('other', 100))])
    n = mini.find(name)
    count = (len(n.data) + MINI - 1) // MINI
    minifat = (mini.minifat_start + 1) * mini.ss
    out.append(('mini', patched(mini.bytes, (56, u32(0xFFFFFFFF)),
                                (minifat + 4 * (n.start + count - 1), u32(n.start)),
                                (minifat + 4 * (mini.ss // 4 - 1), u32(ENDOFCHAIN)),
                                (mini.entry_offset(n.index) + 120, u32(8192))), 8))

    past = Cfb([stream(name, payload('lying', 5000)), stream('Other', payload('other', 100))])
    n = past.find(name)
    count = (len(n.data) + past.ss - 1) // past.ss
    total = len(past.bytes) // past.ss - 1
    last = past.ss // 4 * past.n_fat - 1
    edits = [(past.fat_entry_offset(n.start + count - 1), u32(total))]
    edits += [(past.fat_entry_offset(s), u32(s + 1 if s < last else ENDOFCHAIN)) for s in range(total, last + 1)]
    size = (count + last + 1 - total) * past.ss
    assert size > len(past.bytes)
    edits.append((past.entry_offset(n.index) + 120, u32(size)))
    out.append(('past-end', patched(past.bytes, *edits), 8))
    return out


def write(outdir, name, data):
    with open(os.path.join(outdir, name), 'wb') as f:
        f.write(data)


def main_fixtures(outdir):
    main, v4, difat, lookup, trimmed = fixtures()
    manifest = {'fixtures': [], 'malformed': []}
    for name, cfb in [('main.cfb', main), ('v4.cfb', v4), ('difat.cfb', difat),
                      ('lookup.cfb', lookup), ('trimmed.cfb', trimmed)]:
        write(outdir, name, cfb.bytes)
        manifest['fixtures'].append({'file': name, 'listing': cfb.listing, 'crc_listing': cfb.crc_listing})
    assert difat.n_fat == 240 and difat.n_difat == 2

    # A version-3 size field with a non-zero high half: the half is ignored.
    word = main.find('WordDocument')
    high = patched(main.bytes, (main.entry_offset(word.index) + 124, u32(0x12345678)))
    write(outdir, 'v3high.cfb', high)
    manifest['fixtures'].append({'file': 'v3high.cfb', 'listing': main.listing, 'crc_listing': main.crc_listing})

    b = main.bytes
    alpha, data, inner = main.find('Alpha'), main.find('Data'), main.find('Inner')
    small = main.find('Small')
    n_entries = len(main.dir_sectors) * main.ss // 128
    top = main.root.child
    top_node = main.entries[top]
    bad = [
        ('short75', b[:75], 4),
        ('signature', patched(b, (0, b'\xD1')), 3),
        ('byteorder', patched(b, (28, b'\xFF\xFE')), 3),
        ('sectorshift8', patched(b, (30, struct.pack('<H', 8))), 3),
        ('minishift7', patched(b, (32, struct.pack('<H', 7))), 3),
        ('fatcount', patched(b, (44, u32(0x20000001))), 8),
        ('fatcount_beyond_file', patched(b, (44, u32(5000))), 8),
        ('dirstart', patched(b, (48, u32(0x90000000))), 8),
        ('dir_fat_selfloop', patched(b, (main.fat_entry_offset(main.dir_sectors[-1]), u32(main.dir_sectors[-1]))), 8),
        ('fat_past_last_used', patched(b, (main.fat_entry_offset(data.start), u32(0x00FFFFFF))), 8),
        ('child_self', patched(b, (main.entry_offset(alpha.index) + 76, u32(alpha.index))), 16),
        ('sibling_cycle', patched(b, (main.entry_offset(top_node.left) + 72, u32(top))), 16),
        ('link_equals_count', patched(b, (main.entry_offset(inner.index) + 68, u32(n_entries))), 16),
        ('link_below_minus1', patched(b, (main.entry_offset(data.index) + 72, u32(-5))), 16),
        ('chain_short', patched(b, (main.entry_offset(data.index) + 120, u32(len(data.data) + 512))), 8),
        ('mini_sector_outside', patched(b, (main.entry_offset(small.index) + 116, u32(0x1000))), 8),
        ('ministream_short', patched(b, (main.entry_offset(0) + 120, u32(64))), 8),
        ('root_is_stream', patched(b, (main.entry_offset(0) + 66, b'\x02')), 9),
        ('minifat_named_none', patched(b, (60, u32(ENDOFCHAIN))), 8),
        ('truncated_data', b[:(main.find('Edge4096').start + 2) * 512], 4),
        ('difat_loop', patched(difat.bytes, ((difat.difat_sectors[0] + 1) * 512 + 508, u32(difat.difat_sectors[0])),
                               (72, u32(2))), 8),
        ('difat_count_zero', patched(difat.bytes, (72, u32(0))), 8),
    ]
    bad += [('lying_' + kind.replace('-', '_'), data, code) for kind, data, code in lying('Data')]
    for name, data, code in bad:
        write(outdir, name + '.cfb', data)
        manifest['malformed'].append({'file': name + '.cfb', 'code': code})
    manifest['xfat'] = difat.difat_sectors
    # One record per line: "fixture FILE", then "L LINE" (cfb-list output) and
    # "C LINE" (the same with CRC-32 in place of SHA-256), then "end";
    # "malformed FILE CODE"; "xfat N...".
    with open(os.path.join(outdir, 'manifest.txt'), 'w', encoding='utf-8') as f:
        for fx in manifest['fixtures']:
            f.write('fixture %s\n' % fx['file'])
            f.write(''.join('L %s\n' % line for line in fx['listing']))
            f.write(''.join('C %s\n' % line for line in fx['crc_listing']))
            f.write('end\n')
        for m in manifest['malformed']:
            f.write('malformed %s %d\n' % (m['file'], m['code']))
        f.write('xfat %s\n' % ' '.join(str(s) for s in manifest['xfat']))


def main_big(outdir):
    data = payload('big-difat', 8 * 1024 * 1024)
    cfb = Cfb([stream('Payload', data)])
    assert cfb.n_fat > 109 and cfb.n_difat >= 1
    write(outdir, 'big.cfb', cfb.bytes)
    with open(os.path.join(outdir, 'big.sha256'), 'w') as f:
        f.write(hashlib.sha256(data).hexdigest() + '\n')


def main_seeds(outdir):
    main, v4, difat, lookup, trimmed = fixtures()
    small_v4 = Cfb([stream('A', payload('a', 100)), storage('S', stream('B', payload('b', 5000)))], version=4)
    for name, cfb in [('v3', main), ('v4', small_v4), ('lookup', lookup), ('trimmed', trimmed)]:
        write(outdir, name, cfb.bytes)


if __name__ == '__main__':
    if len(sys.argv) == 3 and sys.argv[1] == '--big':
        main_big(sys.argv[2])
    elif len(sys.argv) == 3 and sys.argv[1] == '--seeds':
        main_seeds(sys.argv[2])
    elif len(sys.argv) == 4 and sys.argv[1] == '--lying':
        for kind, data, _ in lying(sys.argv[3]):
            write(sys.argv[2], 'lying-%s.cfb' % kind, data)
    elif len(sys.argv) == 2:
        main_fixtures(sys.argv[1])
    else:
        sys.exit(__doc__)
