#!/usr/bin/python3
"""Makes links.xlsx under data/: a workbook whose formulas read two other
workbooks through external link parts, as Excel writes them (written with
zipfile, the parts as text):
  sheet "Main": B1 1; A1 =[1]Data!A1+B1 (8), A2 =[1]Data!B1 ("word"),
                A3 =SUM([1]Data!A2:C2)*B1 (9, the boolean left out),
                A4 ='[1]Other Sheet'!A1 (5), A5 =[1]Data!D9+B1 (1, a cell
                the cache lacks), A6 =[2]Data!A1*2 (6), A7 =[1]Data!C1 (#N/A),
                A8 =[1]!Rate*2 (0, stale: 14 once recalculated),
                A9 =SUM([1]!Block) (0, stale: 9)
  externalLink1: "other.xlsx" beside the file, sheets "Data" and
                "Other Sheet" with their cached cells (a number, a text, an
                error; a number, a boolean, a number; one number), and its
                defined names Rate (Data!$A$1), Block (Data!$A$2:$C$2),
                Local ('Other Sheet'!$A$1, of that sheet) and Odd (#REF!)
  externalLink2: "file:///C:/Books/two.xlsx", sheet "Data", A1 3
And links-broken.xlsx: three external references, the first to a part the
package lacks, the second to a part that is not well-formed, the third to
"ok.xlsx" (sheet "Data", A1 4); sheet "Main": A1 =[1]Data!A1 (1),
A2 =[2]Data!A1 (2), A3 =[3]Data!A1+1 (0, stale: 5 once recalculated), A4 =[4]Data!A1 (9, no such link),
A5 =[3]Nope!A1 (3, no such sheet)
And links-span.xlsx: formulas over a span of another workbook's sheets
("Data", "Mid" and "Last" of "other.xlsx", each caching A1 and B2): sheet
"Main": A1 =SUM('[1]Data:Last'!A1) (6), A2 =SUM([1]Data:Mid!A1:B2) (33),
A3 =COUNT('[1]Mid:Last'!B2) (2)
Run by hand with Debian's python: /usr/bin/python3 make_external_links.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_fixtures import CT, HEAD, MAIN, REL, content_types, package_rels, rels, write  # noqa: E402

LINK_TYPE = "application/vnd.openxmlformats-officedocument.spreadsheetml.externalLink+xml"


def external_link(sheets, data, defined=()):
    names = ''.join('<sheetName val="%s"/>' % n for n in sheets)
    if defined:
        names += '</sheetNames><definedNames>%s</definedNames><sheetNames>' % ''.join(
            '<definedName name="%s" refersTo="%s"%s/>' % (n, r, '' if s is None else ' sheetId="%d"' % s)
            for n, r, s in defined)
    body = ''
    for sheet_id, rows in data:
        body += '<sheetData sheetId="%d">' % sheet_id
        for r, cells in rows:
            body += '<row r="%d">' % r + ''.join(cells) + '</row>'
        body += '</sheetData>'
    return (HEAD + '<externalLink xmlns="%s" xmlns:r="%s"><externalBook r:id="rId1"><sheetNames>%s</sheetNames>'
            '<sheetDataSet>%s</sheetDataSet></externalBook></externalLink>' % (
                MAIN, REL, names, body)).replace('<sheetNames></sheetNames>', '')


def link_rels(target):
    return (HEAD + '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            '<Relationship Id="rId1" Type="%s/externalLinkPath" Target="%s" TargetMode="External"/>'
            '</Relationships>' % (REL, target))


def links():
    wb = (HEAD + '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="Main" sheetId="1" r:id="rId1"/></sheets>'
          '<externalReferences><externalReference r:id="rId3"/><externalReference r:id="rId4"/>'
          '</externalReferences><calcPr calcId="191029"/></workbook>' % (MAIN, REL))
    cells = [
        ('A1', '[1]Data!A1+B1', '<v>8</v>', ''), ('A2', '[1]Data!B1', '<v>word</v>', ' t="str"'),
        ('A3', 'SUM([1]Data!A2:C2)*B1', '<v>9</v>', ''), ('A4', "'[1]Other Sheet'!A1", '<v>5</v>', ''),
        ('A5', '[1]Data!D9+B1', '<v>1</v>', ''), ('A6', '[2]Data!A1*2', '<v>6</v>', ''),
        ('A7', '[1]Data!C1', '<v>#N/A</v>', ' t="e"'), ('A8', '[1]!Rate*2', '<v>0</v>', ''),
        ('A9', 'SUM([1]!Block)', '<v>0</v>', '')]
    rows = ''
    for i, (ref, f, v, t) in enumerate(cells):
        extra = '<c r="B1"><v>1</v></c>' if ref == 'A1' else ''
        rows += '<row r="%d"><c r="%s"%s><f>%s</f>%s</c>%s</row>' % (
            i + 1, ref, t, f.replace("'", "&apos;"), v, extra)
    sheet = HEAD + '<worksheet xmlns="%s" xmlns:r="%s"><sheetData>%s</sheetData></worksheet>' % (MAIN, REL, rows)
    one = external_link(["Data", "Other Sheet"], [
        (0, [(1, ['<cell r="A1"><v>7</v></cell>', '<cell r="B1" t="str"><v>word</v></cell>',
                  '<cell r="C1" t="e"><v>#N/A</v></cell>']),
             (2, ['<cell r="A2"><v>2</v></cell>', '<cell r="B2" t="b"><v>1</v></cell>',
                  '<cell r="C2"><v>7</v></cell>'])]),
        (1, [(1, ['<cell r="A1"><v>5</v></cell>'])])],
        [("Rate", "=Data!$A$1", None), ("Block", "=Data!$A$2:$C$2", None), ("Local", "='Other Sheet'!$A$1", 1),
         ("Odd", "=#REF!", None)])
    two = external_link(["Data"], [(0, [(1, ['<cell r="A1"><v>3</v></cell>'])])])
    return write("links.xlsx", [
        ("[Content_Types].xml", content_types([
            ("/xl/workbook.xml", CT + "sheet.main+xml"),
            ("/xl/worksheets/sheet1.xml", CT + "worksheet+xml"),
            ("/xl/externalLinks/externalLink1.xml", LINK_TYPE),
            ("/xl/externalLinks/externalLink2.xml", LINK_TYPE)])),
        ("_rels/.rels", package_rels()),
        ("xl/workbook.xml", wb),
        ("xl/_rels/workbook.xml.rels", rels([
            ("rId1", REL + "/worksheet", "worksheets/sheet1.xml"),
            ("rId3", REL + "/externalLink", "externalLinks/externalLink1.xml"),
            ("rId4", REL + "/externalLink", "externalLinks/externalLink2.xml")])),
        ("xl/worksheets/sheet1.xml", sheet),
        ("xl/externalLinks/externalLink1.xml", one),
        ("xl/externalLinks/_rels/externalLink1.xml.rels", link_rels("other.xlsx")),
        ("xl/externalLinks/externalLink2.xml", two),
        ("xl/externalLinks/_rels/externalLink2.xml.rels", link_rels("file:///C:/Books/two.xlsx")),
    ])


def broken():
    wb = (HEAD + '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="Main" sheetId="1" r:id="rId1"/></sheets>'
          '<externalReferences><externalReference r:id="rId3"/><externalReference r:id="rId4"/>'
          '<externalReference r:id="rId5"/></externalReferences></workbook>' % (MAIN, REL))
    cells = [('A1', '[1]Data!A1', 1), ('A2', '[2]Data!A1', 2), ('A3', '[3]Data!A1+1', 0), ('A4', '[4]Data!A1', 9),
             ('A5', '[3]Nope!A1', 3)]
    rows = ''.join('<row r="%d"><c r="%s"><f>%s</f><v>%d</v></c></row>' % (i + 1, ref, f, v)
                   for i, (ref, f, v) in enumerate(cells))
    sheet = HEAD + '<worksheet xmlns="%s" xmlns:r="%s"><sheetData>%s</sheetData></worksheet>' % (MAIN, REL, rows)
    ok = external_link(["Data"], [(0, [(1, ['<cell r="A1"><v>4</v></cell>'])])])
    return write("links-broken.xlsx", [
        ("[Content_Types].xml", content_types([
            ("/xl/workbook.xml", CT + "sheet.main+xml"),
            ("/xl/worksheets/sheet1.xml", CT + "worksheet+xml"),
            ("/xl/externalLinks/externalLink2.xml", LINK_TYPE),
            ("/xl/externalLinks/externalLink3.xml", LINK_TYPE)])),
        ("_rels/.rels", package_rels()),
        ("xl/workbook.xml", wb),
        ("xl/_rels/workbook.xml.rels", rels([
            ("rId1", REL + "/worksheet", "worksheets/sheet1.xml"),
            ("rId3", REL + "/externalLink", "externalLinks/externalLink1.xml"),
            ("rId4", REL + "/externalLink", "externalLinks/externalLink2.xml"),
            ("rId5", REL + "/externalLink", "externalLinks/externalLink3.xml")])),
        ("xl/worksheets/sheet1.xml", sheet),
        ("xl/externalLinks/externalLink2.xml", HEAD + '<externalLink xmlns="%s"><externalBook' % MAIN),
        ("xl/externalLinks/externalLink3.xml", ok),
        ("xl/externalLinks/_rels/externalLink3.xml.rels", link_rels("ok.xlsx")),
    ])


def span():
    wb = (HEAD + '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="Main" sheetId="1" r:id="rId1"/></sheets>'
          '<externalReferences><externalReference r:id="rId3"/></externalReferences></workbook>' % (MAIN, REL))
    cells = [('A1', "SUM('[1]Data:Last'!A1)", 6), ('A2', 'SUM([1]Data:Mid!A1:B2)', 33),
             ('A3', "COUNT('[1]Mid:Last'!B2)", 2)]
    rows = ''.join('<row r="%d"><c r="%s"><f>%s</f><v>%d</v></c></row>' % (i + 1, ref, f.replace("'", "&apos;"), v)
                   for i, (ref, f, v) in enumerate(cells))
    sheet = HEAD + '<worksheet xmlns="%s" xmlns:r="%s"><sheetData>%s</sheetData></worksheet>' % (MAIN, REL, rows)
    one = external_link(["Data", "Mid", "Last"], [
        (k, [(1, ['<cell r="A1"><v>%d</v></cell>' % (k + 1)]), (2, ['<cell r="B2"><v>%d</v></cell>' % (10 * (k + 1))])])
        for k in range(3)])
    return write("links-span.xlsx", [
        ("[Content_Types].xml", content_types([
            ("/xl/workbook.xml", CT + "sheet.main+xml"),
            ("/xl/worksheets/sheet1.xml", CT + "worksheet+xml"),
            ("/xl/externalLinks/externalLink1.xml", LINK_TYPE)])),
        ("_rels/.rels", package_rels()),
        ("xl/workbook.xml", wb),
        ("xl/_rels/workbook.xml.rels", rels([
            ("rId1", REL + "/worksheet", "worksheets/sheet1.xml"),
            ("rId3", REL + "/externalLink", "externalLinks/externalLink1.xml")])),
        ("xl/worksheets/sheet1.xml", sheet),
        ("xl/externalLinks/externalLink1.xml", one),
        ("xl/externalLinks/_rels/externalLink1.xml.rels", link_rels("other.xlsx")),
    ])


if __name__ == "__main__":
    print(links())
    print(broken())
    print(span())
