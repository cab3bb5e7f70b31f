#!/usr/bin/python3
"""What a workbook's records say of themselves beyond their values:
python3 stored_flags.py FILE. "xf I STYLE PARTS" per XF record (PARTS the six
flags of the parts it sets itself, number format to protection, as 0/1),
per sheet "colinfo SHEET FIRST LAST WIDTH XF OPTIONS" per COLINFO and
"defaultrow SHEET FLAGS HEIGHT" (DEFAULTROWHEIGHT), and "cellxf SHEET R C XF"
for the cells of the first row."""
import struct
import sys

import olefile


def main():
    data = olefile.OleFileIO(sys.argv[1]).openstream('Workbook').read()
    pos, sheet, xf = 0, -1, 0
    while pos + 4 <= len(data):
        rid, length = struct.unpack_from('<HH', data, pos)
        body = data[pos + 4:pos + 4 + length]
        pos += 4 + length
        if rid == 0x0809 and struct.unpack_from('<H', body, 2)[0] == 0x0010:
            sheet += 1
        elif rid == 0x00E0 and len(body) >= 20:
            style = (struct.unpack_from('<H', body, 4)[0] >> 2) & 1
            parts = ''.join(str((body[9] >> b) & 1) for b in range(2, 8))
            print('xf', xf, style, parts)
            xf += 1
        elif rid == 0x007D and len(body) >= 10:
            print('colinfo', sheet, *struct.unpack_from('<HHHHH', body))
        elif rid == 0x0225 and len(body) >= 4:
            print('defaultrow', sheet, *struct.unpack_from('<HH', body))
        elif rid in (0x00FD, 0x0203, 0x027E, 0x0201, 0x0006) and len(body) >= 6:
            r, c, x = struct.unpack_from('<HHH', body)
            if r == 0:
                print('cellxf', sheet, r, c, x)


main()
