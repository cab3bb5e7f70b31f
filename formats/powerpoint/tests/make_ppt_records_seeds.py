#!/usr/bin/python3
"""Writes the fuzz seeds of the ppt_records and ppt_rewrite targets: the
"PowerPoint Document" streams of the LibreOffice .ppt fixtures (and of
macstyles.ppt, rare.ppt, anchors.ppt and macrest.ppt, four of them with
records added or changed), and a stream
of one mail envelope record (make_mail_envelope.py's), into
fuzz/seeds/ppt_records/ and fuzz/seeds/ppt_rewrite/.

Usage: /usr/bin/python3 formats/powerpoint/tests/make_ppt_records_seeds.py"""
import os
import struct
import sys

import olefile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..")
SOURCES = ["formats/powerpoint/tests/data/records.ppt", "formats/officeart/tests/data/groups.ppt",
           "formats/powerpoint/tests/data/factory.ppt", "formats/powerpoint/tests/data/animations.ppt",
           "formats/powerpoint/tests/data/text.ppt", "engines/presentation/ppt/tests/data/macstyles.ppt",
           "engines/presentation/ppt/tests/data/rare.ppt", "engines/presentation/ppt/tests/data/anchors.ppt",
           "engines/presentation/ppt/tests/data/macrest.ppt"]
sys.path.insert(0, os.path.join(ROOT, "formats", "word", "tests"))
from make_mail_envelope import envelope  # noqa: E402

for target in ("ppt_records", "ppt_rewrite"):
    out = os.path.join(ROOT, "fuzz", "seeds", target)
    os.makedirs(out, exist_ok=True)
    for source in SOURCES:
        with olefile.OleFileIO(os.path.join(ROOT, source)) as ole:
            data = ole.openstream("PowerPoint Document").read()
        with open(os.path.join(out, os.path.basename(source) + ".stream"), "wb") as f:
            f.write(data)
    body = envelope()
    with open(os.path.join(out, "envelope.stream"), "wb") as f:
        f.write(struct.pack("<HHI", 0, 0x1785, len(body)) + body)
