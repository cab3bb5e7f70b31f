#!/usr/bin/env python3
"""Writes the seeds of the fuzz target restore_info: keyed archives ("ZVKA"
version 1, no objects) whose root is a warden's restore dictionary, good
ones and ones with wrong types and names that would leave their folder."""
import os
import struct
import sys


def text(t):
    units = t.encode('utf-16-le')
    return struct.pack('<I', len(units) // 2) + units


def value(v):
    if isinstance(v, bool):
        return b'\x02' if v else b'\x01'
    if isinstance(v, int):
        return b'\x03' + struct.pack('<q', v)
    if isinstance(v, float):
        return b'\x04' + struct.pack('<d', v)
    if isinstance(v, str):
        return b'\x05' + text(v)
    if isinstance(v, bytes):
        return b'\x06' + struct.pack('<I', len(v)) + v
    if isinstance(v, list):
        return b'\x09' + struct.pack('<I', len(v)) + b''.join(value(x) for x in v)
    if isinstance(v, dict):
        return b'\x0a' + struct.pack('<I', len(v)) + b''.join(text(k) + value(x) for k, x in v.items())
    raise TypeError(v)


def archive(root):
    return b'ZVKA' + struct.pack('<II', 1, 0) + value({'root': root})


NEW = 'kDocWardenRestore_IsNewDocumentWarden'
REPO = 'DocWardenRestoreKey_RepositoryID'
URI = 'DocWardenRestore_RepositoryItemURI'
UTI = 'DocWardenRestore_NewDocumentUTI'
SAVE = 'DocWardenRestore_SaveFileName'
CACHE = 'DocWardenRestore_CacheFileName'
STAMP = 'DocWardenRestore_LocalFileStamp'
GOOD_STAMP = {'Device': 64769, 'Inode': -81985529216486896, 'Size': 5632, 'ModifiedSeconds': 1798761600,
              'ModifiedNanoseconds': 123456789}

SEEDS = {
    'local': {NEW: False, REPO: 'local', URI: '/Kept.xls', SAVE: 'Kept.ab12CD.xls'},
    'new-document': {NEW: True, REPO: 'local', URI: '/', UTI: 'com.microsoft.excel.xls', SAVE: 'Untitled.xls'},
    'remote-cached': {NEW: False, REPO: 'dav', URI: '/Budget.xls', SAVE: 'Budget.xls', CACHE: 'Budget.x1Y2z3.xls'},
    'gone-item': {NEW: False, REPO: 'local', URI: '/Missing.xls', SAVE: 'Kept.xls'},
    'wrong-types': {NEW: 'yes', REPO: 7, URI: ['/'], SAVE: b'name', CACHE: 1.5},
    'bad-names': {NEW: False, REPO: 'local', URI: '/../etc/passwd', SAVE: '../x', CACHE: 'a/b'},
    'empty-names': {NEW: False, REPO: 'local', URI: '', SAVE: '', CACHE: '..'},
    'no-extension': {NEW: False, REPO: 'local', URI: '/Kept.xls', SAVE: 'Notes'},
    'not-a-dictionary': ['local', '/Kept.xls'],
    'stamped': {NEW: False, REPO: 'local', URI: '/Kept.xls', SAVE: 'Kept.ab12CD.xls', STAMP: GOOD_STAMP},
    'bad-stamps': {NEW: False, REPO: 'local', URI: '/Kept.xls', SAVE: 'Kept.xls',
                   STAMP: dict(GOOD_STAMP, Size=-1, Inode='12', ModifiedNanoseconds=[1])},
}

if __name__ == '__main__':
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), 'seeds', 'restore_info')
    os.makedirs(out, exist_ok=True)
    for name, root in SEEDS.items():
        with open(os.path.join(out, name + '.zva'), 'wb') as f:
            f.write(archive(root))
