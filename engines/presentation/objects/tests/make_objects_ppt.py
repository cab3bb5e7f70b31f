#!/usr/bin/python3
"""Makes tests/data/NAME.ppt from the committed tests/data/NAME.fodp with
LibreOffice (the project's runner, tools/testsupport/zvtools.py), in a
profile that keeps the page preview out of the summary information:

    /usr/bin/python3 engines/presentation/objects/tests/make_objects_ppt.py [NAME ...]

NAME: geometry (shapes turned and mirrored) or objects (comments and a table)."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402

DATA = os.path.join(HERE, "data")

for name in sys.argv[1:] or ["geometry", "objects"]:
    zvtools.convert(os.path.join(DATA, name + ".fodp"), "ppt", DATA, registry=zvtools.NO_THUMBNAIL)
