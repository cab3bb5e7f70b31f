#!/usr/bin/python3
"""Checks compound files written by our writer with independent readers:
python3-olefile (defects from "incorrect" upwards raise), a struct check of
the header and DIFAT, and `gsf list` / `gsf cat` when gsf is installed.

    check_written_cfb.py MANIFEST

MANIFEST lists, for each file (path relative to the manifest's folder):
    file NAME [big] [sector4096]
    root CLSID
    storage PATH CLSID
    stream PATH SIZE CRC32 CLSID
    end
CLSID is the olefile form (upper-case, dashed) or - for none. Prints one
line per problem and exits 1 when there is any.
"""
import os
import shutil
import struct
import subprocess
import sys
import zlib

import olefile

problems = []


def problem(name, text):
    problems.append('%s: %s' % (name, text))


def read_manifest(path):
    files = []
    with open(path, encoding='utf-8') as f:
        for line in f:
            parts = line.rstrip('\n').split(' ')
            if parts[0] == 'file':
                cur = {'name': parts[1], 'flags': set(parts[2:]), 'root': '', 'entries': {}}
                files.append(cur)
            elif parts[0] == 'root':
                cur['root'] = '' if parts[1] == '-' else parts[1]
            elif parts[0] == 'storage':
                cur['entries'][parts[1]] = ('storage', 0, None, '' if parts[2] == '-' else parts[2])
            elif parts[0] == 'stream':
                cur['entries'][parts[1]] = ('stream', int(parts[2]), int(parts[3], 16),
                                            '' if parts[4] == '-' else parts[4])
    return files


def check_header(name, data, flags):
    (minor, major, order, shift, mini_shift, _res, n_dir, n_fat, _first_dir, _sig, cutoff,
     _first_minifat, _n_minifat, first_difat, n_difat) = struct.unpack('<HHHHH6sIIIIIIIII', data[24:76])
    big_sectors = 'sector4096' in flags
    want = (0x3E, 4 if big_sectors else 3, 0xFFFE, 12 if big_sectors else 9, 6, 4096)
    got = (minor, major, order, shift, mini_shift, cutoff)
    if got != want:
        problem(name, 'header fields %r, expected %r' % (got, want))
    if big_sectors:
        if n_dir == 0:
            problem(name, 'directory sector count 0 with 4096-byte sectors')
        if any(data[512:4096]):
            problem(name, 'bytes 512 to 4095 of the header sector are not zero')
    elif n_dir != 0:
        problem(name, 'directory sector count %d with 512-byte sectors' % n_dir)
    size = 1 << shift
    if n_difat:
        # Follow the DIFAT to its last sector; it must end with END_OF_CHAIN.
        sect = first_difat
        for _ in range(n_difat - 1):
            sect = struct.unpack('<I', data[(sect + 1) * size + size - 4:(sect + 2) * size])[0]
        last = data[(sect + 1) * size:(sect + 2) * size]
        if last[-4:] != b'\xfe\xff\xff\xff':
            problem(name, 'last DIFAT sector ends %s' % last[-4:].hex())
    elif 'big' in flags:
        problem(name, 'no DIFAT sector')
    if n_fat > 109 and not n_difat:
        problem(name, '%d FAT sectors without DIFAT' % n_fat)


def check_olefile(name, path, expected):
    ole = olefile.OleFileIO(path, raise_defects=olefile.DEFECT_INCORRECT)
    seen = {}
    for entry in ole.listdir(streams=True, storages=True):
        seen['/'.join(entry)] = entry
    if set(seen) != set(expected['entries']):
        problem(name, 'olefile lists %s, expected %s' % (sorted(seen), sorted(expected['entries'])))
    if ole.root.clsid != expected['root']:
        problem(name, 'root class %r, expected %r' % (ole.root.clsid, expected['root']))
    for path_text, (kind, size, crc, clsid) in expected['entries'].items():
        entry = seen.get(path_text)
        if entry is None:
            continue
        if ole.getclsid(entry) != clsid:
            problem(name, '%s: class %r, expected %r' % (path_text, ole.getclsid(entry), clsid))
        if kind == 'storage':
            if ole.get_type(entry) != olefile.STGTY_STORAGE:
                problem(name, '%s is not a storage' % path_text)
            continue
        data = ole.openstream(entry).read()
        if ole.get_size(entry) != size or len(data) != size or zlib.crc32(data) != crc:
            problem(name, '%s: size %d/%d crc %08x, expected %d %08x' %
                    (path_text, ole.get_size(entry), len(data), zlib.crc32(data), size, crc))
        direntry = ole.direntries[ole._find(entry)]
        if direntry.is_minifat != (0 < size < 4096):
            problem(name, '%s: mini stream %r for size %d' % (path_text, direntry.is_minifat, size))
    if 'big' in expected['flags'] and ole.num_difat_sectors < 1:
        problem(name, 'olefile reports no DIFAT sector')
    ole.close()


def check_gsf(name, path, expected):
    listing = subprocess.run(['gsf', 'list', path], capture_output=True, text=True)
    if listing.returncode != 0:
        problem(name, 'gsf list failed: %s' % listing.stderr.strip())
        return
    sizes = {}
    for line in listing.stdout.splitlines()[1:]:
        fields = line.split(None, 2)
        if len(fields) == 3 and fields[2] != '*root*':
            sizes[fields[2]] = (fields[0], int(fields[1]))
    want = {p: ('d' if k == 'storage' else 'f', s) for p, (k, s, _c, _i) in expected['entries'].items()}
    if sizes != want:
        problem(name, 'gsf list gives %r, expected %r' % (sizes, want))
    for path_text, (kind, size, crc, _clsid) in expected['entries'].items():
        if kind != 'stream':
            continue
        cat = subprocess.run(['gsf', 'cat', path, path_text], capture_output=True)
        if cat.returncode != 0 or zlib.crc32(cat.stdout) != crc or len(cat.stdout) != size:
            problem(name, 'gsf cat %s differs' % path_text)


def main():
    manifest = sys.argv[1]
    folder = os.path.dirname(os.path.abspath(manifest))
    have_gsf = shutil.which('gsf') is not None
    for expected in read_manifest(manifest):
        path = os.path.join(folder, expected['name'])
        with open(path, 'rb') as f:
            data = f.read()
        check_header(expected['name'], data, expected['flags'])
        try:
            check_olefile(expected['name'], path, expected)
        except Exception as e:  # a defect raised by olefile
            problem(expected['name'], 'olefile: %s' % e)
        if have_gsf:
            check_gsf(expected['name'], path, expected)
    for p in problems:
        print(p)
    sys.exit(1 if problems else 0)


if __name__ == '__main__':
    main()
