#!/usr/bin/python3
"""Writes the fuzz seeds of the ppt_records target: the "PowerPoint Document"
streams of the LibreOffice .ppt fixtures, into fuzz/seeds/ppt_records/.

Usage: /usr/bin/python3 formats/powerpoint/tests/make_ppt_records_seeds.py"""
import os

import olefile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..")
SOURCES = ["formats/powerpoint/tests/data/records.ppt", "formats/officeart/tests/data/groups.ppt",
           "formats/powerpoint/tests/data/factory.ppt", "formats/powerpoint/tests/data/animations.ppt",
           "formats/powerpoint/tests/data/text.ppt"]
out = os.path.join(ROOT, "fuzz", "seeds", "ppt_records")
os.makedirs(out, exist_ok=True)
for source in SOURCES:
    with olefile.OleFileIO(os.path.join(ROOT, source)) as ole:
        data = ole.openstream("PowerPoint Document").read()
    with open(os.path.join(out, os.path.basename(source) + ".stream"), "wb") as f:
        f.write(data)
