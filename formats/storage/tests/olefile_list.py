#!/usr/bin/python3
"""Lists a compound file with python3-olefile in the format of `zelvane
cfb-list` (one line per storage and stream, any order), as an independent
check of the reader: olefile_list.py FILE"""
import hashlib
import sys

import olefile


def escape(name):
    return ''.join('\\x%02X' % ord(c) if ord(c) < 0x20 or c in '\\/' else c for c in name)


ole = olefile.OleFileIO(sys.argv[1])
for entry in ole.listdir(streams=True, storages=True):
    path = '/'.join(escape(n) for n in entry)
    if ole.get_type(entry) == olefile.STGTY_STORAGE:
        print('storage\t0\t-\t%s' % path)
    else:
        data = ole.openstream(entry).read()
        print('stream\t%d\t%s\t%s' % (ole.get_size(entry), hashlib.sha256(data).hexdigest(), path))
