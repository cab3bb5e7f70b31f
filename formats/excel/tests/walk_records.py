#!/usr/bin/python3
"""Lists the records of a workbook stream as offset, id and length, tab-separated:
python3 walk_records.py FILE [STREAM]. Stops at the end of the stream or where only zero bytes
are left; a record of type 0 before that is listed like any other."""
import struct
import sys

import olefile

ole = olefile.OleFileIO(sys.argv[1])
name = sys.argv[2] if len(sys.argv) > 2 else ('Workbook' if ole.exists('Workbook') else 'Book')
data = ole.openstream(name).read()
pos = 0
while pos + 4 <= len(data):
    rtype, length = struct.unpack_from('<HH', data, pos)
    if rtype == 0 and not any(data[pos:]):
        break
    print('%d\t0x%04X\t%d' % (pos, rtype, length))
    pos += 4 + length
