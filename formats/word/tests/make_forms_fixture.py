#!/usr/bin/python3
"""Writes forms.fodt: a text form field, a check box and a drop-down, three
hyperlinks (to a web address, to a file and to a bookmark), a footnote, an
endnote and two comments by two authors. Converts it to forms.doc with
LibreOffice (through the project's one runner):

    make_forms_fixture.py [OUTDIR]     (default: the data folder beside this script)

LibreOffice writes each form field and hyperlink with a data character whose
location points into "Data".
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import zvtools  # noqa: E402

FODT = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:xlink="http://www.w3.org/1999/xlink"
 xmlns:dc="http://purl.org/dc/elements/1.1/"
 xmlns:meta="urn:oasis:names:tc:opendocument:xmlns:meta:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:field="urn:openoffice:names:experimental:ooo-ms-interop:xmlns:field:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
<office:body><office:text>
<text:p>Name: <field:fieldmark-start text:name="Text1" field:type="vnd.oasis.opendocument.field.FORMTEXT"/>Anna<field:fieldmark-end/> done.</text:p>
<text:p>Agree: <field:fieldmark text:name="Check1" field:type="vnd.oasis.opendocument.field.FORMCHECKBOX"><field:param field:name="Checkbox_Checked" field:value="true"/></field:fieldmark> yes.</text:p>
<text:p>Pick: <field:fieldmark text:name="Drop1" field:type="vnd.oasis.opendocument.field.FORMDROPDOWN"><field:param field:name="Dropdown_ListEntry" field:value="Red"/><field:param field:name="Dropdown_ListEntry" field:value="Green"/><field:param field:name="Dropdown_Selected" field:value="1"/></field:fieldmark> colour.</text:p>
<text:p>Web <text:a xlink:type="simple" xlink:href="https://example.com/zelvane">example link</text:a> here.</text:p>
<text:p>File <text:a xlink:type="simple" xlink:href="../other/target.doc">file link</text:a> here.</text:p>
<text:p>Jump <text:a xlink:type="simple" xlink:href="#Mark1">to the mark</text:a> here.</text:p>
<text:p><text:bookmark text:name="Mark1"/>Marked paragraph with a footnote<text:note text:id="ftn1" text:note-class="footnote"><text:note-citation>1</text:note-citation><text:note-body><text:p>Footnote body</text:p></text:note-body></text:note> and an endnote<text:note text:id="edn1" text:note-class="endnote"><text:note-citation>i</text:note-citation><text:note-body><text:p>Endnote body</text:p></text:note-body></text:note>.</text:p>
<text:p>First comment<office:annotation><dc:creator>Ada Lovelace</dc:creator><meta:creator-initials>AL</meta:creator-initials><dc:date>2024-03-04T05:06:00</dc:date><text:p>Comment one</text:p></office:annotation> and second<office:annotation><dc:creator>Blaise Pascal</dc:creator><meta:creator-initials>BP</meta:creator-initials><dc:date>2025-11-12T13:14:00</dc:date><text:p>Comment two</text:p></office:annotation> end.</text:p>
</office:text></office:body>
</office:document>
"""


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "data")
    os.makedirs(out, exist_ok=True)
    path = os.path.join(out, "forms.fodt")
    with open(path, "w", encoding="utf-8") as f:
        f.write(FODT)
    print(zvtools.convert(path, "doc", out))


if __name__ == "__main__":
    main()
