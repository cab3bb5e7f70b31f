#!/usr/bin/python3
"""Writes the zip packages of the attribute-reader tests into OUTDIR.

attrs.zip: small XML members, each showing one rule of the reader (see the
test). big.zip: one member of 100 MiB that compresses to almost nothing, to
show that the reader does not need a buffer of the member's size.
Run with Debian's /usr/bin/python3: make_attribute_zips.py OUTDIR
"""
import os
import sys
import zipfile

out = sys.argv[1]
os.makedirs(out, exist_ok=True)

W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'
members = {
    # The first element of the name lacks the attribute; the second has it.
    "word/settings.xml": f'<w:settings {W}><w:zoom w:percent="100"/>'
                         f'<w:documentProtection w:edit="none"/>'
                         f'<w:documentProtection w:edit="readOnly" w:hash="9oN7nWkCAyEZib1RomSJTjmPpCY="/>'
                         f'<w:documentProtection w:hash="third"/></w:settings>',
    # The same element under another prefix bound to the same namespace.
    "word/prefixed.xml": '<x:settings xmlns:x="http://schemas.openxmlformats.org/wordprocessingml/2006/main">'
                         '<x:documentProtection x:hash="other"/></x:settings>',
    # Values of 8 units (the tests' capacity), 9 units and non-ASCII text.
    "sizes.xml": '<r><exact v="12345678"/><longer v="123456789"/><empty v=""/>'
                 '<text v="\u00e9\u4e2d\U0001F600"/></r>',
    "empty.xml": "",
    "broken.xml": '<r><a v="1"/>',
}
with zipfile.ZipFile(os.path.join(out, "attrs.zip"), "w", zipfile.ZIP_DEFLATED) as z:
    for name, text in members.items():
        z.writestr(name, text.encode("utf-8"))

with zipfile.ZipFile(os.path.join(out, "big.zip"), "w", zipfile.ZIP_DEFLATED) as z:
    with z.open("big.xml", "w", force_zip64=True) as f:
        f.write(b"<r>")
        line = b"<p>" + b"x" * 1000 + b"</p>\n"
        for _ in range((100 << 20) // len(line)):
            f.write(line)
        f.write(b'<found v="deep"/></r>')
