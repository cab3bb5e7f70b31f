#!/usr/bin/python3
"""Makes tests/data/NAME.ppt from the committed tests/data/NAME.fodp with
LibreOffice (the project's runner, tools/testsupport/zvtools.py), in a
profile that keeps the page preview out of the summary information (so the
file stays small):

    /usr/bin/python3 formats/powerpoint/tests/make_records_ppt.py [NAME ...]

NAME defaults to records; factory and hyperlinks are the other fixtures made
this way."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data")
PROFILE = """<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" \
xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Common/Save/Document"><prop oor:name="GenerateThumbnail" oor:op="fuse">\
<value>false</value></prop></item>
</oor:items>
"""

for name in sys.argv[1:] or ["records"]:
    zvtools.convert(os.path.join(DATA, name + ".fodp"), "ppt", DATA, registry=PROFILE)
