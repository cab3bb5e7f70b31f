#!/usr/bin/python3
"""Prints, one a line in hex, the password verifier of every PASSWORD record
(id 0x0013) in the "Workbook" stream of an unencrypted .xls: a plain walk of
BIFF8 records (16-bit id, 16-bit length, body). Uses Debian's python3-olefile.
"""
import struct
import sys

import olefile

data = olefile.OleFileIO(sys.argv[1]).openstream("Workbook").read()
pos = 0
while pos + 4 <= len(data):
    rid, length = struct.unpack_from("<HH", data, pos)
    if rid == 0x0013 and length == 2:
        print("%04x" % struct.unpack_from("<H", data, pos + 4)[0])
    pos += 4 + length
