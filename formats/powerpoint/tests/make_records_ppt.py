#!/usr/bin/python3
"""Makes tests/data/records.ppt from the committed tests/data/records.fodp with
LibreOffice, in a private profile that keeps the page preview out of the
summary information (so the file stays small):

    /usr/bin/python3 formats/powerpoint/tests/make_records_ppt.py

which runs soffice --headless --convert-to ppt --outdir DATA records.fodp."""
import os
import subprocess
import tempfile

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data")
PROFILE = """<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" \
xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Common/Save/Document"><prop oor:name="GenerateThumbnail" oor:op="fuse">\
<value>false</value></prop></item>
</oor:items>
"""

with tempfile.TemporaryDirectory() as profile:
    os.makedirs(os.path.join(profile, "user"))
    with open(os.path.join(profile, "user", "registrymodifications.xcu"), "w") as f:
        f.write(PROFILE)
    subprocess.run(["soffice", "-env:UserInstallation=file://" + profile, "--headless", "--convert-to", "ppt",
                    "--outdir", DATA, os.path.join(DATA, "records.fodp")],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
