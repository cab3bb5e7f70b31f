#!/usr/bin/python3
# Writes the 256 entries of the system default palette as RRGGBB lines,
# built from the published rule rather than from our code.
first = "000000 800000 008000 808000 000080 800080 008080 C0C0C0 C0DCC0 A6CAF0 " \
        "FFFBF7 A5A2A5 848284 FF0000 00FF00 FFFF00 0000FF FF00FF 00FFFF FFFFFF".split()
cycle = "000000 840000 008200 848200 000084 840084 008284 C6C3C6 C6DFC6 A5CBF7 " \
        "FFFBF7 A5A2A5 848284 FF0000 00FF00 FFFF00 0000FF FF00FF 00FFFF FFFFFF".split()
last = "FFF6F0 A0A0A4 808080 FF0000 00FF00 FFFF00 0000FF FF00FF 00FFFF FFFFFF".split()
entries = first + [cycle[(i - 20) % 20] for i in range(20, 246)] + last
assert len(entries) == 256
print("\n".join(entries))
