#!/usr/bin/python3
"""Makes tests/data/outline.ppt from the committed tests/data/outline.fodp
with LibreOffice (the project's runner, tools/testsupport/zvtools.py), in a
profile that keeps the page preview out of the summary information:

    /usr/bin/python3 engines/presentation/renderer/tests/make_outline_ppt.py [NAME ...]

NAME (default outline) names tests/data/NAME.fodp; bullets, shapes, textframes, render, autogrow and tablefills are
the other fixtures made this way.

outline.fodp: four slides with title and outline placeholders (outline
levels 1 to 5, one title alone, one body alone) on a master whose title and
outline styles differ in size, weight, posture and alignment per level."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402

DATA = os.path.join(HERE, "data")

for name in sys.argv[1:] or ["outline"]:
    zvtools.convert(os.path.join(DATA, name + ".fodp"), "ppt", DATA, registry=zvtools.NO_THUMBNAIL)
