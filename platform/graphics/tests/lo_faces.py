#!/usr/bin/python3
"""Prints the face LibreOffice sets each family in:

    lo_faces.py WORKDIR FAMILIES

FAMILIES is a text file naming one family a line.
One flat text document per family holds one line of text in that family;
LibreOffice exports them to PDF (through the project's one runner, on a
profile of its own, so that the office reads the fontconfig configuration
FONTCONFIG_FILE names, as the caller does), and pdffonts names the faces
embedded. Prints one line per family: the family, a tab, the PostScript name
of the face (without the subset's tag), or "-" when the PDF holds none.
"""
import os
import re
import subprocess
import sys
from xml.sax.saxutils import quoteattr

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402

DOCUMENT = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:font-face-decls>
  <style:font-face style:name="F" svg:font-family=%s xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"/>
 </office:font-face-decls>
 <office:automatic-styles>
  <style:style style:name="P1" style:family="paragraph">
   <style:text-properties style:font-name="F" fo:font-size="12pt" fo:language="en" fo:country="US"/>
  </style:style>
 </office:automatic-styles>
 <office:body><office:text><text:p text:style-name="P1">Hamburgefonstiv 0123</text:p></office:text></office:body>
</office:document>
"""


def main():
    work = os.path.abspath(sys.argv[1])
    with open(sys.argv[2], encoding="utf-8") as f:
        families = [line.rstrip("\n") for line in f if line.strip()]
    zvtools.require_tool("soffice")
    zvtools.require_tool("pdffonts")
    src = os.path.join(work, "src")
    os.makedirs(src, exist_ok=True)
    paths = []
    for i, family in enumerate(families):
        paths.append(os.path.join(src, "family%02d.fodt" % i))
        with open(paths[-1], "w", encoding="utf-8") as f:
            f.write(DOCUMENT % quoteattr(family))
    # Settings of its own give the conversion an office of its own, started
    # with this environment.
    pdfs = zvtools.convert_all(paths, "pdf", os.path.join(work, "pdf"), registry=zvtools.NO_THUMBNAIL)
    for family, pdf in zip(families, pdfs):
        out = subprocess.run(["pdffonts", pdf], check=True, capture_output=True, text=True).stdout
        faces = [re.sub(r"^[A-Z]{6}\+", "", line.split()[0]) for line in out.splitlines()[2:] if line.strip()]
        print("%s\t%s" % (family, faces[0] if faces else "-"))


if __name__ == "__main__":
    zvtools.run_main(main)
