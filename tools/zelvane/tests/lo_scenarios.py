#!/usr/bin/python3
"""The what-if scenarios of a workbook, made and read through LibreOffice.

  lo_scenarios.py make OUT.xlsx
      writes a workbook of one sheet "S" with two scenarios on its cells:
      "Hi" (locked, with a comment and a user) giving A2 the value 10 and
      B3 the text "x&y", and "Lo" (without a user) giving A2 the value 0
      and B3 nothing; B2 is the manager's result cell.
  lo_scenarios.py list FODS
      lists what LibreOffice shows of the scenarios in its flat ODF (.fods)
      conversion of a workbook, one line per scenario in sheet order:
        scenario NAME ranges=RANGES protected=BOOL comment=TEXT CELL=VALUE...
      the values being those of the scenario's cells in its own sheet.
"""
import sys
import xml.etree.ElementTree as ET
import zipfile

NS = {
    "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
}

S = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
REL = "http://schemas.openxmlformats.org/package/2006/relationships"


def make(out):
    head = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
    parts = {
        "[Content_Types].xml":
            '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
            '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
            '<Default Extension="xml" ContentType="application/xml"/>'
            '<Override PartName="/xl/workbook.xml" '
            'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
            '<Override PartName="/xl/worksheets/sheet1.xml" '
            'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/></Types>',
        "_rels/.rels":
            '<Relationships xmlns="%s"><Relationship Id="rId1" Type="%s/officeDocument" '
            'Target="xl/workbook.xml"/></Relationships>' % (REL, R),
        "xl/workbook.xml":
            '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets>'
            '</workbook>' % (S, R),
        "xl/_rels/workbook.xml.rels":
            '<Relationships xmlns="%s"><Relationship Id="rId1" Type="%s/worksheet" '
            'Target="worksheets/sheet1.xml"/></Relationships>' % (REL, R),
        "xl/worksheets/sheet1.xml":
            '<worksheet xmlns="%s"><sheetData>'
            '<row r="1"><c r="A1" t="inlineStr"><is><t>in</t></is></c></row>'
            '<row r="2"><c r="A2"><v>5</v></c><c r="B2"><f>A2*2</f><v>10</v></c></row>'
            '<row r="3"><c r="B3" t="inlineStr"><is><t>t</t></is></c></row></sheetData>'
            '<scenarios current="0" show="0" sqref="B2">'
            '<scenario name="Hi" locked="1" count="2" user="Ana" comment="best &amp; &lt;all&gt;">'
            '<inputCells r="A2" val="10"/><inputCells r="B3" val="x&amp;y"/></scenario>'
            '<scenario name="Lo" count="2"><inputCells r="A2" val="0"/><inputCells r="B3" val=""/></scenario>'
            '</scenarios></worksheet>' % S,
    }
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in parts.items():
            z.writestr(name, head + text)


def cells(table):
    """The non-empty cells of a table by their name ("A2"), as text."""
    out = {}
    row = 0
    for r in table.iter("{%s}table-row" % NS["table"]):
        repeat = int(r.get("{%s}number-rows-repeated" % NS["table"], "1"))
        column = 0
        for c in r:
            if not c.tag.endswith("table-cell"):
                continue
            across = int(c.get("{%s}number-columns-repeated" % NS["table"], "1"))
            text = "".join("".join(p.itertext()) for p in c.findall("text:p", NS))
            if text and repeat == 1:
                for k in range(across):
                    n = column + k
                    name = ""
                    n += 1
                    while n:
                        n, m = divmod(n - 1, 26)
                        name = chr(65 + m) + name
                    out["%s%d" % (name, row + 1)] = text
            column += across
        row += repeat
    return out


def list_scenarios(path):
    root = ET.parse(path).getroot()
    for table in root.iter("{%s}table" % NS["table"]):
        scenario = table.find("table:scenario", NS)
        if scenario is None:
            continue
        attr = lambda n, d="": scenario.get("{%s}%s" % (NS["table"], n), d)
        values = cells(table)
        line = "scenario %s ranges=%s protected=%s comment=%s" % (
            table.get("{%s}name" % NS["table"]), attr("scenario-ranges"), attr("protected", "false"),
            attr("comment"))
        for name in sorted(values):
            line += " %s=%s" % (name, values[name])
        print(line)


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "make":
        make(sys.argv[2])
    elif len(sys.argv) == 3 and sys.argv[1] == "list":
        list_scenarios(sys.argv[2])
    else:
        sys.exit(__doc__)
