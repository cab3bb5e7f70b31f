#!/usr/bin/python3
"""Writes the fuzz seeds of the ppt_reader target: whole .ppt files, the
reader fixtures of tests/data/reader (made by make_ppt_reader_files.py)
and the "Current User", "PowerPoint Document" and "Pictures" streams of the
other .ppt fixtures put together again without their large summary streams,
into fuzz/seeds/ppt_reader/.

Usage: /usr/bin/python3 formats/powerpoint/tests/make_ppt_reader_seeds.py"""
import os
import shutil

from pptfiles import read_streams, write_cfb

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..", "..")
SOURCES = ["formats/powerpoint/tests/data/factory.ppt", "formats/powerpoint/tests/data/text.ppt",
           "formats/powerpoint/tests/data/animations.ppt", "formats/officeart/tests/data/groups.ppt"]
READER = os.path.join(HERE, "data", "reader")

out = os.path.join(ROOT, "fuzz", "seeds", "ppt_reader")
os.makedirs(out, exist_ok=True)
for name in sorted(os.listdir(READER)):
    shutil.copyfile(os.path.join(READER, name), os.path.join(out, name))
for source in SOURCES:
    write_cfb(os.path.join(out, os.path.basename(source)), read_streams(os.path.join(ROOT, source)))
