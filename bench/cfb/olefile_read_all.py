#!/usr/bin/python3
"""The peer of the compound-file benchmark: python3-olefile opening a file and
reading every stream whole. olefile_read_all.py FILE"""
import sys

import olefile

ole = olefile.OleFileIO(sys.argv[1])
total = 0
for entry in ole.listdir(streams=True, storages=False):
    total += len(ole.openstream(entry).read())
ole.close()
print(total)
