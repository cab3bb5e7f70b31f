#!/usr/bin/python3
"""Prints, in hexadecimal, the 144-byte default mail envelope record packed
with struct from its field table, for comparison with the record writer.

    make_envelope_record.py HEADERVALUE
"""
import struct
import sys

NO_DATE = 1525252320
LIST = bytes([0x23, 0x01, 0xCA, 0xDC, 0x01, 0, 0, 0, 0, 0, 0, 0])


def record(header_value):
    out = b''
    out += b'\x1a\xf0' + struct.pack('<IHII', 6, 0, 0xC0, 0x46000000)  # 0: class id
    out += struct.pack('<IIII', 8, header_value, 2, NO_DATE)            # 16 .. 28
    out += struct.pack('<H', 9) + 'Follow up'.encode('utf-16-le')       # 32, 34
    out += struct.pack('<HIHH', 0, 0, 0, 0)                             # 52 .. 60
    out += struct.pack('<II', NO_DATE, NO_DATE)                         # 62, 66
    out += struct.pack('<IIII', 0, 0, 0, 0)                             # 70
    out += struct.pack('<HIHHH', 0, 0, 1, 0, 0)                         # 86 .. 96
    out += b'\x00\x00' + LIST * 3 + bytes(8)                            # 98
    assert len(out) == 144, len(out)
    return out


if __name__ == '__main__':
    print(record(int(sys.argv[1], 0)).hex())
