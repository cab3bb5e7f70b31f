#!/usr/bin/python3
"""Makes data/runs.ppt from the committed data/runs.fodp (written by hand:
two text boxes whose runs are bold, italic, 28 pt, red, and all four at
once) with LibreOffice, through the project's runner
tools/testsupport/zvtools.py, without a page preview:

    /usr/bin/python3 engines/presentation/text/tests/make_runs_ppt.py"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402

DATA = os.path.join(HERE, "data")
zvtools.convert(os.path.join(DATA, "runs.fodp"), "ppt", DATA, registry=zvtools.NO_THUMBNAIL)
