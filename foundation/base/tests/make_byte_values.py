#!/usr/bin/python3
"""Writes data/byte_values.txt: little-endian encodings made by Python's struct
module, one value a line, for the byte-order readers and writers to match.

Each line is: struct format, the packed bytes in hex, the value (a decimal
integer, float.hex() of a float, or 'nan' for NaN bit patterns given as raw
bits so that their payloads survive)."""
import os
import struct
import sys

ints = {
    '<h': [-32768, -32767, -1, 0, 1, 0x1234, -0x1235, 32767],
    '<H': [0, 1, 0x00FF, 0x3456, 0x8000, 0xFFFF],
    '<i': [-2**31, -2**31 + 1, -1, 0, 1, 0x12345678, -0x12345679, 2**31 - 1],
    '<I': [0, 1, 0x80000000, 0xDEADBEEF, 2**32 - 1],
    '<q': [-2**63, -1, 0, 1, 0x0123456789ABCDEF, -0x0123456789ABCDF0, 2**63 - 1],
}

f32 = lambda x: struct.unpack('<f', struct.pack('<f', x))[0]
floats = {
    '<f': [0.0, -0.0, 1.0, -2.5, f32(0.1), f32(-1e-3), 2.0**-126, -2.0**-126,
           2.0**-149, -2.0**-149, (1 - 2.0**-23) * 2.0**-126, f32(3.4028234663852886e38),
           -f32(3.4028234663852886e38), float('inf'), float('-inf')],
    '<d': [0.0, -0.0, 1.0, 2.5, 0.1, -1e308, sys.float_info.max, -sys.float_info.max,
           sys.float_info.min, 5e-324, -5e-324, (1 - 2.0**-52) * 2.0**-1022,
           float('inf'), float('-inf')],
}

# NaNs: quiet and signalling, both signs, with and without payloads.
nan_bits = {
    '<f': ('<I', [0x7FC00000, 0xFFC00000, 0x7F800001, 0xFFA00005, 0x7FC12345, 0x7FFFFFFF]),
    '<d': ('<Q', [0x7FF8000000000000, 0xFFF8000000000000, 0x7FF0000000000001,
                  0xFFF4000000000ABC, 0x7FFFFFFFFFFFFFFF]),
}

lines = []
for fmt, values in ints.items():
    for v in values:
        lines.append('%s %s %d' % (fmt, struct.pack(fmt, v).hex(), v))
for fmt, values in floats.items():
    for v in values:
        packed = struct.pack(fmt, v)
        assert struct.unpack(fmt, packed)[0] == v or v != v
        lines.append('%s %s %s' % (fmt, packed.hex(), v.hex()))
for fmt, (raw, patterns) in nan_bits.items():
    for bits in patterns:
        packed = struct.pack(raw, bits)
        value = struct.unpack(fmt, packed)[0]
        assert value != value
        lines.append('%s %s nan' % (fmt, packed.hex()))

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'data', 'byte_values.txt')
with open(out, 'w') as f:
    f.write('# Made by make_byte_values.py: format, little-endian bytes, value.\n')
    f.write('\n'.join(lines) + '\n')
