#!/usr/bin/python3
"""Writes a slide part holding one table of 300 rows and 100 columns, every
cell with a text run and cell properties (about 15 MB), for the dml-parse
benchmark.

usage: make_table_slide.py OUT.xml
"""
import sys

HEAD = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
        '<p:sld xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
        'xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main" '
        'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><p:cSld><p:spTree>'
        '<p:nvGrpSpPr><p:cNvPr id="1" name=""/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/>'
        '<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="2" name="Table 1"/><p:cNvGraphicFramePr>'
        '<a:graphicFrameLocks noGrp="1"/></p:cNvGraphicFramePr><p:nvPr/></p:nvGraphicFramePr>'
        '<p:xfrm><a:off x="0" y="0"/><a:ext cx="9144000" cy="6858000"/></p:xfrm><a:graphic>'
        '<a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/table"><a:tbl>'
        '<a:tblPr firstRow="1" bandRow="1"><a:tableStyleId>{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}'
        '</a:tableStyleId></a:tblPr>')
CELL = ('<a:tc><a:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r><a:rPr lang="en-US" sz="1200" dirty="0">'
        '<a:solidFill><a:schemeClr val="tx1"><a:lumMod val="75000"/></a:schemeClr></a:solidFill>'
        '<a:latin typeface="Calibri"/></a:rPr><a:t>Row %d, column %d</a:t></a:r></a:p></a:txBody>'
        '<a:tcPr marL="91440" marR="91440" marT="45720" marB="45720" anchor="ctr"><a:lnL w="12700">'
        '<a:solidFill><a:schemeClr val="accent1"/></a:solidFill></a:lnL></a:tcPr></a:tc>')
TAIL = '</a:tbl></a:graphicData></a:graphic></p:graphicFrame></p:spTree></p:cSld></p:sld>\n'


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    rows, columns = 300, 100
    with open(argv[1], "w", encoding="utf-8") as out:
        out.write(HEAD)
        out.write("<a:tblGrid>" + '<a:gridCol w="91440"/>' * columns + "</a:tblGrid>")
        for r in range(rows):
            out.write('<a:tr h="370840">')
            out.write("".join(CELL % (r + 1, c + 1) for c in range(columns)))
            out.write("</a:tr>")
        out.write(TAIL)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
