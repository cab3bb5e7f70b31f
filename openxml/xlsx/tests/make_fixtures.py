#!/usr/bin/python3
"""Makes the package fixtures of the .xlsx filter tests under data/.

Written here with zipfile (the parts as text, so each case is exactly what
it tests):
  three.xlsx      worksheets "One", "Two", "Three" with a dialog sheet
                  between the first two, a calculation chain, a drawing
                  related from "Two", the active sheet 2, file sharing and
                  defined names
  macro.xlsm      one worksheet and a macro project (vbaProject.bin)
  template.xltx   a template's workbook content type, sheets "T1", "T2"
  styles.xlsx     a styles part with the cases of the styles reader: number
                  formats (one id the workbook has, one new), fonts (equal
                  twins, sizes 10.5 and 11.07, every flag), pattern and
                  gradient fills with colours of every kind, borders, cell
                  formats with alignment, protection and a fontId past the
                  end, a palette
  ignorable.xlsx  a workbook part as current writers make it: mc:Ignorable
                  naming x15 and xr, an mc:AlternateContent block (x15ac),
                  an xr element and a later version's element after sheets
  malformed-*.xlsx  no workbook part; a ".." sheet target; a truncated
                  member; a sheet relationship to itself; not a zip
By openpyxl (its targets are absolute, "/xl/worksheets/sheet1.xml"):
  openpyxl.xlsx   "Data", "Hidden" (hidden), a chart sheet "Chart" (a bar
                  chart), "Last";
                  the 1904 date system and a defined name
  styles-openpyxl.xlsx  one cell per cell format the styles part can hold
                  (number formats, fonts of every flag and colour kind,
                  pattern and gradient fills, every border style,
                  alignments, protection), a named style, a custom palette
  cells-openpyxl.xlsx  cells of every type in the 1904 date system (dates,
                  an error value, formulas without cached values, rich
                  text), merged, hidden and sized rows and columns, a frozen
                  pane, validations, conditional formats, hyperlinks and a
                  defined name
Written with zipfile too (shared_parts):
  samepart.xlsx   sheets "A" and "B" whose relationships name one part
                  (cell A1 1)
  partfolder.xlsx sheet "A" in part xl/worksheets/s.xml and sheet "B" in
                  xl/worksheets/s.xml/b.xml, a part inside the first one's
                  name (no save can write both)
Written with zipfile too:
  formulas.xlsx   a shared formula with followers, an array formula, a
                  data table and inline strings (plain and rich), which
                  neither LibreOffice nor openpyxl writes
  names-cases.xlsx  defined names the engine cannot hold beside ones it
                  can (a #REF! definition, an external reference, an
                  unknown _xlnm. name, a local name of a dialog sheet and
                  of a sheet past the list, a second name of one text and
                  sheet, a name using a name left out), formulas using
                  both kinds with stale cached values, names used before
                  they are defined
By openpyxl, with no cached values (only a recalculation gives them):
  names-openpyxl.xlsx  sheets "Data" and "Other Sheet": workbook names of a
                  range ("Sales"), a constant ("Rate"), a function
                  ("Total") and a name using a name ("Doubled"); a local
                  "Bonus" on each sheet; a hidden name ("Secret"); print
                  areas and titles (rows, and rows with columns); formulas
                  using each of them
By LibreOffice (from lo-source.fods, through the project's runner):
  lo.xlsx, lo.xltx  "Alpha", "Beta" (hidden), "Gamma", a named range
By LibreOffice from cells-lo.fods (written by hand):
  cells-lo.xlsx, .xlsm, .xltx, .xls  the same workbook in four kinds:
                  numbers, texts, rich text, booleans, dates, formulas of
                  every result type, an array formula, merged cells, hidden
                  and sized rows and columns, a named range, a hyperlink,
                  and a sheet with cells at row 70000 and column IW
By LibreOffice from arrays-lo.fods (written by hand):
  arrays-lo.xlsx, .xls  sheet "Arrays": array formulas of one cell (C1),
                  of a column (D1:D3), of a block (E1:F2, TRANSPOSE) and
                  of texts (H1:H2) beside a formula filled down G1:G4 (a
                  shared formula); sheet "Other": array formulas reading
                  "Arrays" (A1:A2 and the one cell B1)
By LibreOffice from arrays-if-lo.fods (written by hand):
  arrays-if-lo.xlsx, .xls  sheet "Ifs": numbers in A1:A4, an array formula of IF
                  over them (B1:B4) and a SUM of such an IF in one cell (C1)
By LibreOffice from strict-lo.fods (written by hand), then by script:
  strict-lo.xlsx  sheets "First" (texts, a bold red cell, a number, a
                  formula reading "Second" in a fixed two-place format, a
                  wide column), "Second" (a number, a boolean) and "Third"
  strict.xlsx     strict-lo.xlsx made an ISO/IEC 29500 strict package: the
                  namespaces, relationship types and the workbook's
                  conformance are strict ones (STRICT_NAMES), everything
                  else as LibreOffice wrote it
  unknown-names.xlsx  strict-lo.xlsx with its relationship types in a
                  namespace of neither form (no sheet can be found)
By LibreOffice from names-lo.fods (written by hand):
  names-lo.xlsx, .xls  sheets "First" and "Second Sheet" with a workbook
                  range ("Rates"), a workbook constant ("Tax"), a range of
                  the second sheet ("Local"), a print area and title rows on
                  the first sheet and title columns on the second
By LibreOffice from pictures-lo.fods (objects-lo.fods with a picture and a
shape added by hand):
  pictures-lo.xls  sheet "Data" with four rows of cells, a PNG picture of two
                  colours over C2:E4 or so, a rectangle and a bar chart
By LibreOffice from shapes-lo.fods (written by hand):
  shapes-lo.xls, .xlsx  sheet "Data" with a red rectangle holding text, a
                  blue ellipse without outline, a green line and a text box
                  of two lines, each placed on the page
By LibreOffice from presets-lo.fods (shapes-lo.fods with other shapes put
in by hand):
  presets-lo.xls, .xlsx  sheet "Data" with a right arrow holding text (its
                  head and shaft adjusted), a star, a flowchart decision, a
                  heart, an adjusted rounded rectangle and a can
  shapes-styled.xlsx  shapes-lo.xlsx given a theme, its rectangle filled and
                  outlined by its style's references to the theme's first
                  and second accents, its ellipse turned a quarter
By LibreOffice from objects-lo.fods (written by hand), then completed:
  objects-lo.xlsx  sheet "Data" with four rows of cells and a bar chart over
                  them (LibreOffice's drawing and chart parts), and an
                  embedded object. LibreOffice 7.4 writes no embedded object
                  into a package, so the script adds one as Excel writes
                  it: an oleObject (the markup-compatibility form with its
                  anchor, and the plain fallback) related to an embedded
                  workbook (LibreOffice's own package of the same sheet),
                  the VML shape it names with its preview picture
Encrypted (Standard Encryption, AES-128, by the steps of
formats/storage/tests/make_encrypted_packages.py; python3-cryptography and
gsf of libgsf-bin):
  encrypted-default.xlsx  lo.xlsx with the password the format fixes
  encrypted.xlsx          lo.xlsx with the password "Zelvane-XLSX"

Run by hand with Debian's python: /usr/bin/python3 make_fixtures.py
(python3-openpyxl; LibreOffice for the conversions of .fods sources); --only F,G runs just
those makers (e.g. --only formulas,cells_by_openpyxl,cells_by_libreoffice). The outputs are committed.
"""
import os
import shutil
import sys
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "data")
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools", "testsupport"))

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG = "http://schemas.openxmlformats.org/package/2006/relationships"
CT = "application/vnd.openxmlformats-officedocument.spreadsheetml."
HEAD = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'


def content_types(overrides):
    body = ''.join('<Override PartName="%s" ContentType="%s"/>' % o for o in overrides)
    return (HEAD + '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
            '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
            '<Default Extension="xml" ContentType="application/xml"/>'
            '<Default Extension="bin" ContentType="application/vnd.ms-office.vbaProject"/>' + body + '</Types>')


def rels(entries):
    body = ''.join('<Relationship Id="%s" Type="%s" Target="%s"/>' % e for e in entries)
    return HEAD + '<Relationships xmlns="%s">%s</Relationships>' % (PKG, body)


def sheet(text=""):
    return HEAD + '<worksheet xmlns="%s" xmlns:r="%s">%s<sheetData/>%s</worksheet>' % (MAIN, REL, "", text)


def package_rels(target="xl/workbook.xml"):
    return rels([("rId1", REL + "/officeDocument", target)])


def write(name, members):
    path = os.path.join(DATA, name)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for member, text in members:
            info = zipfile.ZipInfo(member, date_time=(2024, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, text)
    return path


def xor_verifier(password):
    """The write-reservation verifier of a password (the XOR obfuscation's
    password verifier, method 1 of MS-OFFCRYPTO)."""
    data = [c & 0xFF or c >> 8 for c in (ord(ch) for ch in password[:15])]
    v = 0
    for c in reversed(data):
        v = ((v >> 14) & 1) | ((v << 1) & 0x7FFF)
        v ^= c
    v = ((v >> 14) & 1) | ((v << 1) & 0x7FFF)
    return v ^ len(data) ^ 0xCE4B


def three():
    wb = (HEAD + '<workbook xmlns="%s" xmlns:r="%s">' % (MAIN, REL) +
          '<fileVersion appName="xl" lastEdited="7" lowestEdited="7" rupBuild="27425"/>' +
          '<fileSharing readOnlyRecommended="1" userName="Ann" reservationPassword="%04X"/>' % xor_verifier("Zelvane") +
          '<workbookPr defaultThemeVersion="124226"/>'
          '<bookViews><workbookView xWindow="120" yWindow="45" windowWidth="19035" windowHeight="8445" activeTab="2"/>'
          '</bookViews><sheets><sheet name="One" sheetId="1" r:id="rId1"/>'
          '<sheet name="Dialog" sheetId="5" r:id="rId9"/>'
          '<sheet name="Two" sheetId="2" r:id="rId2"/><sheet name="Three" sheetId="3" state="hidden" r:id="rId3"/>'
          '</sheets><definedNames><definedName name="Total">One!$A$1:$B$2</definedName>'
          '<definedName name="_xlnm.Print_Area" localSheetId="2">Two!$A$1:$C$3</definedName></definedNames>'
          '<calcPr calcId="145621"/></workbook>')
    return write("three.xlsx", [
        ("[Content_Types].xml", content_types([
            ("/xl/workbook.xml", CT + "sheet.main+xml"),
            ("/xl/worksheets/sheet1.xml", CT + "worksheet+xml"),
            ("/xl/worksheets/sheet2.xml", CT + "worksheet+xml"),
            ("/xl/worksheets/sheet3.xml", CT + "worksheet+xml"),
            ("/xl/dialogsheets/sheet1.xml", CT + "dialogsheet+xml"),
            ("/xl/calcChain.xml", CT + "calcChain+xml"),
            ("/xl/drawings/drawing1.xml", "application/vnd.openxmlformats-officedocument.drawing+xml"),
            ("/xl/styles.xml", CT + "styles+xml")])),
        ("_rels/.rels", package_rels()),
        ("xl/workbook.xml", wb),
        ("xl/_rels/workbook.xml.rels", rels([
            ("rId1", REL + "/worksheet", "worksheets/sheet1.xml"),
            ("rId2", REL + "/worksheet", "worksheets/sheet2.xml"),
            ("rId3", REL + "/worksheet", "worksheets/sheet3.xml"),
            ("rId9", REL + "/dialogsheet", "dialogsheets/sheet1.xml"),
            ("rId4", REL + "/styles", "styles.xml"),
            ("rId5", REL + "/calcChain", "calcChain.xml")])),
        ("xl/worksheets/sheet1.xml", sheet()),
        ("xl/worksheets/sheet2.xml", sheet('<drawing r:id="rId1"/>')),
        ("xl/worksheets/sheet3.xml", sheet()),
        ("xl/worksheets/_rels/sheet2.xml.rels", rels([("rId1", REL + "/drawing", "../drawings/drawing1.xml")])),
        ("xl/dialogsheets/sheet1.xml", HEAD + '<dialogsheet xmlns="%s"/>' % MAIN),
        ("xl/drawings/drawing1.xml", HEAD + '<xdr:wsDr xmlns:xdr="http://schemas.openxmlformats.org/'
                                            'drawingml/2006/spreadsheetDrawing"/>'),
        ("xl/calcChain.xml", HEAD + '<calcChain xmlns="%s"><c r="A1" i="1"/></calcChain>' % MAIN),
        ("xl/styles.xml", HEAD + '<styleSheet xmlns="%s"><fonts count="1"><font><sz val="11"/>'
                                 '<name val="Calibri"/></font></fonts><fills count="1"><fill>'
                                 '<patternFill patternType="none"/></fill></fills><borders count="1"><border/>'
                                 '</borders><cellXfs count="1"><xf/></cellXfs></styleSheet>' % MAIN),
    ])


def simple(name, workbook_type, names, extra=(), extra_rels=(), extra_types=(), target="xl/workbook.xml"):
    sheets = ''.join('<sheet name="%s" sheetId="%d" r:id="rId%d"/>' % (n, i + 1, i + 1) for i, n in enumerate(names))
    wb = HEAD + '<workbook xmlns="%s" xmlns:r="%s"><sheets>%s</sheets></workbook>' % (MAIN, REL, sheets)
    members = [
        ("[Content_Types].xml", content_types([("/xl/workbook.xml", workbook_type)] +
                                              [("/xl/worksheets/sheet%d.xml" % (i + 1), CT + "worksheet+xml")
                                               for i in range(len(names))] + list(extra_types))),
        ("_rels/.rels", package_rels(target)),
        ("xl/workbook.xml", wb),
        ("xl/_rels/workbook.xml.rels", rels([("rId%d" % (i + 1), REL + "/worksheet", "worksheets/sheet%d.xml" % (i + 1))
                                             for i in range(len(names))] + list(extra_rels))),
    ] + [("xl/worksheets/sheet%d.xml" % (i + 1), sheet()) for i in range(len(names))] + list(extra)
    return members


STYLES = (
    '<numFmts count="2"><numFmt numFmtId="14" formatCode="yyyy"/><numFmt numFmtId="164" formatCode="0.000%"/>'
    '</numFmts>'
    '<fonts count="5">'
    '<font><sz val="11"/><color theme="1"/><name val="Calibri"/><family val="2"/><scheme val="minor"/></font>'
    '<font><sz val="11"/><color theme="1"/><name val="Calibri"/><family val="2"/><scheme val="minor"/></font>'
    '<font><b val="0"/><sz val="10.5"/><color rgb="FFFF0000"/><name val="Arial"/></font>'
    '<font><b/><i/><strike/><outline/><shadow/><u val="double"/><vertAlign val="superscript"/><sz val="11.07"/>'
    '<color auto="1"/><name val="Arial"/><charset val="161"/></font>'
    '<font><u/><vertAlign val="subscript"/><color indexed="10"/><name val="Times New Roman"/></font>'
    '</fonts>'
    '<fills count="4"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill>'
    '<fill><patternFill patternType="solid"><fgColor theme="4" tint="-0.25"/><bgColor indexed="64"/></patternFill>'
    '</fill><fill><gradientFill degree="90"><stop position="0"><color rgb="FF0000FF"/></stop>'
    '<stop position="1"><color rgb="FFFFFFFF"/></stop></gradientFill></fill></fills>'
    '<borders count="2"><border><left/><right/><top/><bottom/><diagonal/></border>'
    '<border diagonalUp="1" diagonalDown="1"><left style="thin"><color rgb="FF00FF00"/></left>'
    '<right style="mediumDashDotDot"/><top style="double"><color tint="0.5"/></top>'
    '<bottom style="hair"><color indexed="12" tint="0.5"/></bottom><diagonal style="slantDashDot"/></border></borders>'
    '<cellXfs count="6"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/>'
    '<xf numFmtId="164" fontId="1" fillId="0" borderId="0"/>'
    '<xf numFmtId="14" fontId="2" fillId="2" borderId="1" applyAlignment="1"><alignment horizontal="justify" '
    'vertical="top" wrapText="1" indent="2" textRotation="90"/><protection locked="0" hidden="1"/></xf>'
    '<xf numFmtId="999" fontId="4000000000" fillId="3" borderId="0"/>'
    '<xf numFmtId="0" fontId="3" fillId="1" borderId="0"><alignment horizontal="fill" vertical="bottom"/></xf>'
    '<xf numFmtId="0" fontId="4" fillId="0" borderId="0"/></cellXfs>'
    '<dxfs count="1"><dxf><font><b/></font></dxf></dxfs>'
    '<colors><indexedColors><rgbColor rgb="FF010203"/><rgbColor rgb="FF040506"/></indexedColors></colors>')


def ignorable():
    """A workbook root with elements the schema does not know, as current
    writers put them there, and the list of namespaces they belong to."""
    x15ac = "http://schemas.microsoft.com/office/spreadsheetml/2010/11/ac"
    xr = "http://schemas.microsoft.com/office/spreadsheetml/2014/revision"
    x15 = "http://schemas.microsoft.com/office/spreadsheetml/2010/11/main"
    mc = "http://schemas.openxmlformats.org/markup-compatibility/2006"
    wb = (HEAD + '<workbook xmlns="%s" xmlns:r="%s" xmlns:mc="%s" mc:Ignorable="x15 xr xr6" xmlns:x15="%s" '
          'xmlns:xr="%s" xmlns:xr6="http://schemas.microsoft.com/office/spreadsheetml/2016/revision6">'
          % (MAIN, REL, mc, x15, xr) +
          '<fileVersion appName="xl" lastEdited="7" lowestEdited="7" rupBuild="27425"/>'
          '<workbookPr defaultThemeVersion="166925"/>'
          '<mc:AlternateContent><mc:Choice Requires="x15"><x15ac:absPath xmlns:x15ac="%s" url="C:\\Books\\"/>'
          '</mc:Choice></mc:AlternateContent>' % x15ac +
          '<xr:revisionPtr revIDLastSave="0" documentId="8_{1}"/>'
          '<sheets><sheet name="Only" sheetId="1" r:id="rId1"/></sheets>'
          '<x15:later flag="1"/><calcPr calcId="191029"/></workbook>')
    members = simple("ignorable.xlsx", CT + "sheet.main+xml", ["Only"])
    return write("ignorable.xlsx", [(n, wb if n == "xl/workbook.xml" else t) for n, t in members])


def handmade():
    three()
    ignorable()
    formulas()
    write("styles.xlsx", simple("styles.xlsx", CT + "sheet.main+xml", ["S"],
                                extra=[("xl/styles.xml", HEAD + '<styleSheet xmlns="%s">%s</styleSheet>' % (MAIN, STYLES))],
                                extra_types=[("/xl/styles.xml", CT + "styles+xml")]))
    write("macro.xlsm", simple("macro.xlsm", "application/vnd.ms-excel.sheet.macroEnabled.main+xml", ["Code"],
                               extra=[("xl/vbaProject.bin", "not really a macro project")],
                               extra_rels=[("rId7", "http://schemas.microsoft.com/office/2006/relationships/vbaProject",
                                            "vbaProject.bin")],
                               extra_types=[("/xl/vbaProject.bin", "application/vnd.ms-office.vbaProject")]))
    write("template.xltx", simple("template.xltx", CT + "template.main+xml", ["T1", "T2"]))
    # Malformed packages.
    members = simple("", CT + "sheet.main+xml", ["A"])
    write("malformed-noworkbook.xlsx", [m for m in members if m[0] != "[Content_Types].xml"] +
          [("[Content_Types].xml", content_types([]))])
    members = simple("", CT + "sheet.main+xml", ["A"])
    members[3] = ("xl/_rels/workbook.xml.rels", rels([("rId1", REL + "/worksheet", "../../../etc/passwd")]))
    write("malformed-dotdot.xlsx", members)
    members = simple("", CT + "sheet.main+xml", ["A"])
    members.append(("xl/worksheets/_rels/sheet1.xml.rels", rels([("rId1", REL + "/worksheet", "sheet1.xml")])))
    write("malformed-loop.xlsx", members)
    path = write("malformed-truncated.xlsx", simple("", CT + "sheet.main+xml", ["A", "B"]))
    with open(path, "rb") as f:
        data = f.read()
    with open(path, "wb") as f:
        f.write(data[:len(data) * 2 // 3])
    with open(os.path.join(DATA, "malformed-notzip.xlsx"), "wb") as f:
        f.write(b"PK\x03\x04 this is not a zip archive at all")


def formulas():
    """Cells only a hand-written part holds: a shared formula with its
    followers, an array formula over two cells, a one-variable data table
    (formula F2, inputs E3:E4 for A1, results F3:F4) and inline strings, plain and rich; every formula with its cached
    value."""
    cells = (
        '<sheetData>'
        '<row r="1"><c r="A1"><v>1</v></c><c r="B1"><f t="shared" ref="B1:B3" si="0">A1*2</f><v>2</v></c>'
        '<c r="C1"><f t="array" ref="C1:C2">A1:A2*10</f><v>10</v></c>'
        '<c r="D1"><f>A1+100</f><v>101</v></c>'
        '<c r="G1" t="inlineStr"><is><t>inline</t></is></c></row>'
        '<row r="2"><c r="A2"><v>2</v></c><c r="B2"><f t="shared" si="0"/><v>4</v></c><c r="C2"><v>20</v></c>'
        '<c r="F2"><f>A1+100</f><v>101</v></c>'
        '<c r="G2" t="inlineStr"><is><r><rPr><b/><sz val="11"/><rFont val="Arial"/></rPr><t>rich</t></r>'
        '<r><t xml:space="preserve"> inline</t></r></is></c></row>'
        '<row r="3"><c r="A3"><v>3</v></c><c r="B3"><f t="shared" si="0"/><v>6</v></c><c r="E3"><v>5</v></c>'
        '<c r="F3"><f t="dataTable" ref="F3:F4" dt2D="0" dtr="0" r1="A1"/><v>105</v></c></row>'
        '<row r="4"><c r="E4"><v>7</v></c><c r="F4"><v>107</v></c></row>'
        '</sheetData>')
    members = simple("", CT + "sheet.main+xml", ["Formulas"])
    members = [(n, HEAD + '<worksheet xmlns="%s" xmlns:r="%s">%s</worksheet>' % (MAIN, REL, cells)
                if n == "xl/worksheets/sheet1.xml" else t) for n, t in members]
    return write("formulas.xlsx", members)


def cells_by_openpyxl():
    """Cells of every type in the 1904 date system, with the sheet settings
    a round trip must keep: merged ranges, hidden and sized rows and
    columns, a frozen pane, validations, conditional formats, hyperlinks and
    defined names."""
    import datetime
    import openpyxl
    from openpyxl.formatting.rule import CellIsRule, FormulaRule
    from openpyxl.styles import Font, PatternFill
    from openpyxl.worksheet.datavalidation import DataValidation
    wb = openpyxl.Workbook()
    wb.epoch = openpyxl.utils.datetime.CALENDAR_MAC_1904
    ws = wb.active
    ws.title = "Cells"
    ws.append([1, 2.5, -1e-7, 1.2345678901, 12345678])
    ws.append(["text", "a < b & c", " padded ", "line\nbreak", "\u00e9t\u00e9 \U0001d11e"])
    ws.append([True, False, "=A1+B1", "=SUM(A1:E1)", '=CONCATENATE("x",A2)'])
    ws["A4"] = datetime.datetime(2024, 2, 29)
    ws["A4"].number_format = "yyyy-mm-dd"
    ws["B4"] = datetime.datetime(1904, 1, 2, 12, 0)
    ws["B4"].number_format = "yyyy-mm-dd hh:mm"
    ws["C4"] = "#N/A"
    ws["C4"].data_type = "e"
    ws["D4"] = 0.125
    ws["D4"].number_format = "0.0%"
    ws["E4"] = 3.14159
    ws["E4"].number_format = "0.000"
    ws["A5"] = "bold"
    ws["A5"].font = Font(bold=True)
    ws["B5"] = "filled"
    ws["B5"].fill = PatternFill("solid", fgColor="FFFFFF00")
    ws["C5"] = "merged"
    ws.merge_cells("C5:D6")
    ws["A7"] = "hidden row"
    ws.row_dimensions[7].hidden = True
    ws.row_dimensions[2].height = 30
    ws.column_dimensions["B"].width = 20
    ws.column_dimensions["F"].hidden = True
    ws["F1"] = "hidden column"
    ws.freeze_panes = "B2"
    dv = DataValidation(type="whole", operator="between", formula1="1", formula2="10", showErrorMessage=True,
                        error="1 to 10", prompt="a number")
    ws.add_data_validation(dv)
    dv.add("A10:A12")
    ws.conditional_formatting.add("A1:E1", CellIsRule(operator="greaterThan", formula=["1"],
                                                      fill=PatternFill("solid", bgColor="FFFFC7CE")))
    ws.conditional_formatting.add("A2:E2", FormulaRule(formula=['LEN(A2)>4'], font=Font(italic=True)))
    ws["A8"] = "link"
    ws["A8"].hyperlink = "https://example.org/page"
    ws["B8"] = "inside"
    ws["B8"].hyperlink = "#Other!A1"
    other = wb.create_sheet("Other")
    other["A1"] = "=Cells!A1*3"
    other["A2"] = "=Answer+1"
    wb.defined_names.append(openpyxl.workbook.defined_name.DefinedName("Answer", attr_text="Cells!$A$1"))
    wb.save(os.path.join(DATA, "cells-openpyxl.xlsx"))


def names_by_openpyxl():
    import openpyxl
    from openpyxl.workbook.defined_name import DefinedName
    wb = openpyxl.Workbook()
    data = wb.active
    data.title = "Data"
    for row in (("Item", "Amount", "Bonus", "Secret"), ("a", 10, 5, 7), ("b", 20), ("c", 30), ("d", 40)):
        data.append(row)
    for address, formula in (("F2", "=SUM(Sales)"), ("F3", "=Rate*B2"), ("F4", "=Total"), ("F5", "=Doubled"),
                             ("F6", "=Bonus*2"), ("F7", "=Secret+1"), ("F8", "=AVERAGE(Sales)*Rate"),
                             ("F9", "=Total-SUM(B2:B5)")):
        data[address] = formula
    other = wb.create_sheet("Other Sheet")
    other["A1"] = 3
    other["B1"] = "=Bonus+1"
    other["B2"] = "=SUM(Sales)+Bonus"
    for name in (DefinedName("Sales", attr_text="Data!$B$2:$B$5"),
                 DefinedName("Rate", attr_text="0.25"),
                 DefinedName("Total", attr_text="SUM(Data!$B$2:$B$5)"),
                 DefinedName("Doubled", attr_text="Total*2"),
                 DefinedName("Bonus", localSheetId=0, attr_text="Data!$C$2"),
                 DefinedName("Bonus", localSheetId=1, attr_text="'Other Sheet'!$A$1"),
                 DefinedName("Secret", hidden=True, attr_text="Data!$D$2")):
        wb.defined_names.append(name)
    data.print_area = "A1:F9"
    data.print_title_rows = "$1:$1"
    other.print_title_rows = "$1:$2"
    other.print_title_cols = "$A:$A"
    wb.save(os.path.join(DATA, "names-openpyxl.xlsx"))


def names_cases():
    defined = ''.join('<definedName %s>%s</definedName>' % n for n in (
        ('name="Late"', 'Early+1'),
        ('name="Early"', 'Cases!$A$1'),
        ('name="Broken"', '#REF!'),
        ('name="UsesBroken"', 'Broken*2'),
        ('name="Outside"', '[1]Sheet1!$A$1'),
        ('name="_xlnm.Unknown_Builtin"', 'Cases!$A$1'),
        ('name="OnDialog" localSheetId="1"', 'Cases!$A$1'),
        ('name="PastTheList" localSheetId="7"', 'Cases!$A$1'),
        ('name="Twice"', 'Cases!$A$1'),
        ('name="TWICE"', 'Cases!$A$2'),
        ('name="Twice" localSheetId="2"', 'Cases!$A$2'),
        ('name="_xlnm.Print_Area" localSheetId="2"', 'More!$A$1:$B$2'),
        ('name="_xlnm._FilterDatabase" localSheetId="0" hidden="1"', 'Cases!$A$1:$A$2')))
    wb = (HEAD + '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="Cases" sheetId="1" r:id="rId1"/>'
          '<sheet name="Dialog" sheetId="2" r:id="rId9"/><sheet name="More" sheetId="3" r:id="rId2"/></sheets>'
          '<definedNames>%s</definedNames></workbook>' % (MAIN, REL, defined))
    # Cached values that a recalculation changes where a name is loaded,
    # and keeps where the formula is kept as text.
    cases = ('<sheetData><row r="1"><c r="A1"><v>4</v></c><c r="B1"><f>Late*10</f><v>1</v></c>'
             '<c r="C1"><f>UsesBroken+1</f><v>2</v></c><c r="D1"><f>Outside</f><v>3</v></c>'
             '<c r="E1"><f>Twice+TWICE</f><v>5</v></c></row>'
             '<row r="2"><c r="A2"><v>6</v></c></row></sheetData>')
    more = '<sheetData><row r="1"><c r="A1"><f>Twice</f><v>0</v></c></row></sheetData>'
    members = [
        ("[Content_Types].xml", content_types([
            ("/xl/workbook.xml", CT + "sheet.main+xml"),
            ("/xl/worksheets/sheet1.xml", CT + "worksheet+xml"),
            ("/xl/worksheets/sheet2.xml", CT + "worksheet+xml"),
            ("/xl/dialogsheets/sheet1.xml", CT + "dialogsheet+xml")])),
        ("_rels/.rels", package_rels()),
        ("xl/workbook.xml", wb),
        ("xl/_rels/workbook.xml.rels", rels([
            ("rId1", REL + "/worksheet", "worksheets/sheet1.xml"),
            ("rId2", REL + "/worksheet", "worksheets/sheet2.xml"),
            ("rId9", REL + "/dialogsheet", "dialogsheets/sheet1.xml")])),
        ("xl/worksheets/sheet1.xml", HEAD + '<worksheet xmlns="%s" xmlns:r="%s">%s</worksheet>' % (MAIN, REL, cases)),
        ("xl/worksheets/sheet2.xml", HEAD + '<worksheet xmlns="%s" xmlns:r="%s">%s</worksheet>' % (MAIN, REL, more)),
        ("xl/dialogsheets/sheet1.xml", HEAD + '<dialogsheet xmlns="%s"/>' % MAIN),
    ]
    return write("names-cases.xlsx", members)


def by_openpyxl():
    import openpyxl
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Data"
    ws["A1"] = 1
    hidden = wb.create_sheet("Hidden")
    hidden.sheet_state = "hidden"
    # A chart sheet needs a chart: openpyxl cannot read one without.
    from openpyxl.chart import BarChart, Reference
    chart = BarChart()
    chart.add_data(Reference(ws, min_col=1, min_row=1, max_row=1))
    wb.create_chartsheet("Chart").add_chart(chart)
    wb.create_sheet("Last")
    wb.epoch = openpyxl.utils.datetime.CALENDAR_MAC_1904
    wb.defined_names.append(openpyxl.workbook.defined_name.DefinedName("Answer", attr_text="Data!$A$1"))
    wb.active = 3
    wb.save(os.path.join(DATA, "openpyxl.xlsx"))


def styles_by_openpyxl():
    """A workbook of the cell formats the styles part can hold, one per cell:
    number formats, fonts of every flag and colour kind, pattern and gradient
    fills, every border style, alignments, protection, a named style and a
    custom palette."""
    import openpyxl
    from openpyxl.styles import (Alignment, Border, Color, Font, GradientFill, NamedStyle, PatternFill,
                                 Protection, Side)
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Styles"
    cells = []
    for code in ("0.000", "#,##0.00 \"kr\"", "yyyy-mm-dd hh:mm", "0.0%", "@"):
        cells.append({"number_format": code})
    for font in (Font(name="Arial", size=14, bold=True), Font(name="Times New Roman", italic=True, strike=True),
                 Font(name="Calibri", underline="double", vertAlign="superscript"),
                 Font(name="Calibri", underline="singleAccounting", vertAlign="subscript"),
                 Font(name="Calibri", underline="doubleAccounting", outline=True, shadow=True),
                 Font(name="Calibri", color=Color(theme=4, tint=-0.25)), Font(name="Calibri", color=Color(indexed=10)),
                 Font(name="Calibri", color="FF00AA33", charset=161, family=2)):
        cells.append({"font": font})
    for fill in (PatternFill("solid", fgColor="FFFFFF00"), PatternFill("gray125"),
                 PatternFill("darkGrid", fgColor=Color(theme=5, tint=0.4), bgColor=Color(indexed=22)),
                 PatternFill("lightTrellis", fgColor=Color(indexed=12)),
                 GradientFill(degree=45, stop=("FF0000FF", "FFFFFFFF"))):
        cells.append({"fill": fill})
    for style in ("thin", "medium", "dashed", "dotted", "thick", "double", "hair", "mediumDashed", "dashDot",
                  "mediumDashDot", "dashDotDot", "mediumDashDotDot", "slantDashDot"):
        cells.append({"border": Border(left=Side(style, color="FF112233"), top=Side(style, color=Color(theme=1)))})
    cells.append({"border": Border(diagonal=Side("thin"), diagonalUp=True, diagonalDown=True)})
    for h in ("left", "center", "right", "fill", "justify", "centerContinuous", "distributed"):
        cells.append({"alignment": Alignment(horizontal=h, vertical="top")})
    cells.append({"alignment": Alignment(vertical="center", textRotation=45, wrapText=True, indent=3)})
    cells.append({"alignment": Alignment(vertical="justify", shrinkToFit=True, readingOrder=2)})
    cells.append({"protection": Protection(locked=False, hidden=True)})
    heading = NamedStyle(name="Heading Mine", font=Font(name="Arial", bold=True, size=16),
                         fill=PatternFill("solid", fgColor="FFDDEEFF"))
    wb.add_named_style(heading)
    for i, style in enumerate(cells):
        cell = ws.cell(row=i + 1, column=1, value=i)
        for name, value in style.items():
            setattr(cell, name, value)
    ws.cell(row=len(cells) + 1, column=1, value="named").style = "Heading Mine"
    # A palette of its own: the first two entries changed.
    from openpyxl.styles.colors import COLOR_INDEX
    wb._colors = ["00102030", "00405060"] + list(COLOR_INDEX[2:64])
    wb.save(os.path.join(DATA, "styles-openpyxl.xlsx"))


def convert_with_libreoffice(source, stem, kinds):
    """LibreOffice's conversions (through the project's runner) of
    data/SOURCE into data/STEM.EXT, for each (EXT, filter) of kinds."""
    import zvtools
    work = tempfile.mkdtemp(prefix="zvtest-xlsx-")
    try:
        for ext, filt in kinds:
            out = zvtools.convert(os.path.join(DATA, source), filt, work)
            shutil.copyfile(out, os.path.join(DATA, stem + "." + ext))
    finally:
        shutil.rmtree(work, ignore_errors=True)


def by_libreoffice():
    convert_with_libreoffice("lo-source.fods", "lo", (("xlsx", "xlsx:Calc MS Excel 2007 XML"),
                                                      ("xltx", "xltx:Calc MS Excel 2007 XML Template")))


def encrypt(source, name, password):
    import hashlib
    import random
    import struct
    import subprocess
    from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes
    rng = random.Random(name)

    def aes(key, data):
        e = Cipher(algorithms.AES(key), modes.ECB()).encryptor()
        return e.update(data) + e.finalize()

    def pad(data):
        return data + b"\0" * (-len(data) % 16)

    salt = bytes(rng.randrange(256) for _ in range(16))
    h = hashlib.sha1(salt + password.encode("utf-16-le")).digest()
    for i in range(50000):
        h = hashlib.sha1(struct.pack("<I", i) + h).digest()
    h = hashlib.sha1(h + struct.pack("<I", 0)).digest()
    x1 = hashlib.sha1(bytes(a ^ 0x36 for a in h) + b"\x36" * 44).digest()
    key = x1[:16]
    csp = "Microsoft Enhanced RSA and AES Cryptographic Provider\0".encode("utf-16-le")
    header = struct.pack("<8I", 0x24, 0, 0x660E, 0x8004, 128, 0x18, 0, 0) + csp
    verifier = bytes(rng.randrange(256) for _ in range(16))
    info = struct.pack("<HHII", 4, 2, 0x24, len(header)) + header
    info += struct.pack("<I", 16) + salt + aes(key, verifier) + struct.pack("<I", 20)
    info += aes(key, pad(hashlib.sha1(verifier).digest()))
    with open(os.path.join(DATA, source), "rb") as f:
        data = f.read()
    package = struct.pack("<Q", len(data)) + aes(key, pad(data))
    with tempfile.TemporaryDirectory() as d:
        for stream, content in (("EncryptionInfo", info), ("EncryptedPackage", package)):
            with open(os.path.join(d, stream), "wb") as f:
                f.write(content)
        subprocess.run(["gsf", "createole", os.path.join(DATA, name), os.path.join(d, "EncryptionInfo"),
                        os.path.join(d, "EncryptedPackage")], check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)


def cells_by_libreoffice():
    convert_with_libreoffice("cells-lo.fods", "cells-lo", (
        ("xlsx", "xlsx:Calc MS Excel 2007 XML"), ("xlsm", "xlsm:Calc MS Excel 2007 VBA XML"),
        ("xltx", "xltx:Calc MS Excel 2007 XML Template"), ("xls", "xls:MS Excel 97")))


def pictures_by_libreoffice():
    convert_with_libreoffice("pictures-lo.fods", "pictures-lo", (("xls", "xls:MS Excel 97"),))


def shapes_by_libreoffice():
    convert_with_libreoffice("shapes-lo.fods", "shapes-lo", (("xls", "xls:MS Excel 97"),
                                                             ("xlsx", "xlsx:Calc MS Excel 2007 XML")))
    shapes_styled()


def presets_by_libreoffice():
    convert_with_libreoffice("presets-lo.fods", "presets-lo", (("xls", "xls:MS Excel 97"),
                                                               ("xlsx", "xlsx:Calc MS Excel 2007 XML")))


SHAPES_THEME = ('<a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" name="T">'
                '<a:themeElements><a:clrScheme name="T">'
                '<a:dk1><a:srgbClr val="000000"/></a:dk1><a:lt1><a:srgbClr val="FFFFFF"/></a:lt1>'
                '<a:dk2><a:srgbClr val="44546A"/></a:dk2><a:lt2><a:srgbClr val="E7E6E6"/></a:lt2>'
                '<a:accent1><a:srgbClr val="4472C4"/></a:accent1><a:accent2><a:srgbClr val="ED7D31"/></a:accent2>'
                '<a:accent3><a:srgbClr val="A5A5A5"/></a:accent3><a:accent4><a:srgbClr val="FFC000"/></a:accent4>'
                '<a:accent5><a:srgbClr val="5B9BD5"/></a:accent5><a:accent6><a:srgbClr val="70AD47"/></a:accent6>'
                '<a:hlink><a:srgbClr val="0563C1"/></a:hlink><a:folHlink><a:srgbClr val="954F72"/></a:folHlink>'
                '</a:clrScheme><a:fontScheme name="T"><a:majorFont><a:latin typeface="Calibri"/><a:ea typeface=""/>'
                '<a:cs typeface=""/></a:majorFont><a:minorFont><a:latin typeface="Calibri"/><a:ea typeface=""/>'
                '<a:cs typeface=""/></a:minorFont></a:fontScheme><a:fmtScheme name="T"><a:fillStyleLst>'
                '<a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:solidFill><a:schemeClr val="phClr"/></a:solidFill>'
                '<a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:fillStyleLst><a:lnStyleLst>'
                '<a:ln w="6350"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:ln>'
                '<a:ln w="12700"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:ln>'
                '<a:ln w="19050"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:ln></a:lnStyleLst>'
                '<a:effectStyleLst><a:effectStyle><a:effectLst/></a:effectStyle><a:effectStyle><a:effectLst/>'
                '</a:effectStyle><a:effectStyle><a:effectLst/></a:effectStyle></a:effectStyleLst><a:bgFillStyleLst>'
                '<a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:solidFill><a:schemeClr val="phClr"/></a:solidFill>'
                '<a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:bgFillStyleLst></a:fmtScheme>'
                '</a:themeElements></a:theme>')


def shapes_styled():
    """shapes-styled.xlsx: shapes-lo.xlsx with a theme, its rectangle drawn
    by its style's references to the theme's accents (as Excel writes a new
    shape) and its ellipse turned a quarter."""
    import re
    src = zipfile.ZipFile(os.path.join(DATA, "shapes-lo.xlsx"))
    members = [(n, src.read(n)) for n in src.namelist()]
    out = []
    for name, data in members:
        if name == "xl/drawings/drawing1.xml":
            text = data.decode("utf-8")
            box = text.index('name="Box"')
            start, end = text.index("<a:solidFill>", box), text.index("</xdr:spPr>", box)
            text = (text[:start] + text[end:end + len("</xdr:spPr>")] +
                    '<xdr:style><a:lnRef idx="2"><a:schemeClr val="accent2"/></a:lnRef>'
                    '<a:fillRef idx="1"><a:schemeClr val="accent1"/></a:fillRef>'
                    '<a:effectRef idx="0"><a:schemeClr val="accent1"/></a:effectRef>'
                    '<a:fontRef idx="minor"><a:schemeClr val="lt1"/></a:fontRef></xdr:style>' +
                    text[end + len("</xdr:spPr>"):])
            rnd = text.index('name="Round"')
            at = text.index("<a:xfrm", rnd)
            text = text[:at] + '<a:xfrm rot="5400000"' + text[at + len("<a:xfrm"):]
            data = text.encode("utf-8")
        elif name == "xl/_rels/workbook.xml.rels":
            data = data.replace(b"</Relationships>", ('<Relationship Id="rIdTheme" Type="%s/theme" '
                                                      'Target="theme/theme1.xml"/></Relationships>' % REL).encode())
        elif name == "[Content_Types].xml":
            data = data.replace(b"</Types>", b'<Override PartName="/xl/theme/theme1.xml" ContentType='
                                b'"application/vnd.openxmlformats-officedocument.theme+xml"/></Types>')
        out.append((name, data))
    out.append(("xl/theme/theme1.xml", (HEAD + SHAPES_THEME).encode("utf-8")))
    write("shapes-styled.xlsx", out)


def arrays_by_libreoffice():
    convert_with_libreoffice("arrays-lo.fods", "arrays-lo", (("xlsx", "xlsx:Calc MS Excel 2007 XML"),
                                                             ("xls", "xls:MS Excel 97")))
    convert_with_libreoffice("arrays-if-lo.fods", "arrays-if-lo", (("xlsx", "xlsx:Calc MS Excel 2007 XML"),
                                                                   ("xls", "xls:MS Excel 97")))


# The transitional names and their strict forms (ECMA-376 Part 1, strict
# conformance); the package's own namespaces (relationships, content types,
# core properties) are the same in both.
STRICT_NAMES = [
    ("http://schemas.openxmlformats.org/spreadsheetml/2006/main", "http://purl.oclc.org/ooxml/spreadsheetml/main"),
    ("http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties",
     "http://purl.oclc.org/ooxml/officeDocument/relationships/extendedProperties"),
    ("http://schemas.openxmlformats.org/officeDocument/2006/relationships",
     "http://purl.oclc.org/ooxml/officeDocument/relationships"),
    ("http://schemas.openxmlformats.org/officeDocument/2006/extended-properties",
     "http://purl.oclc.org/ooxml/officeDocument/extendedProperties"),
    ("http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes",
     "http://purl.oclc.org/ooxml/officeDocument/docPropsVTypes"),
    ("http://schemas.openxmlformats.org/drawingml/2006/main", "http://purl.oclc.org/ooxml/drawingml/main"),
    ("http://schemas.openxmlformats.org/drawingml/2006/chart", "http://purl.oclc.org/ooxml/drawingml/chart"),
    ("http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing",
     "http://purl.oclc.org/ooxml/drawingml/spreadsheetDrawing"),
]


def strict_package(source, name, names=None):
    """data/NAME: the package data/SOURCE with the strict names of
    STRICT_NAMES (or the pairs of names) in its XML members and the
    workbook's conformance strict."""
    with zipfile.ZipFile(os.path.join(DATA, source)) as src, \
            zipfile.ZipFile(os.path.join(DATA, name), "w", zipfile.ZIP_DEFLATED) as out:
        for info in src.infolist():
            data = src.read(info.filename)
            if info.filename.endswith((".xml", ".rels")):
                text = data.decode("utf-8")
                for transitional, strict in names or STRICT_NAMES:
                    text = text.replace(transitional, strict)
                if info.filename == "xl/workbook.xml":
                    text = text.replace("<workbook ", '<workbook conformance="strict" ', 1)
                data = text.encode("utf-8")
            out.writestr(zipfile.ZipInfo(info.filename, info.date_time), data, zipfile.ZIP_DEFLATED)


def strict_by_libreoffice():
    convert_with_libreoffice("strict-lo.fods", "strict-lo", (("xlsx", "xlsx:Calc MS Excel 2007 XML"),))
    strict_package("strict-lo.xlsx", "strict.xlsx")
    strict_package("strict-lo.xlsx", "unknown-names.xlsx",
                   [("http://schemas.openxmlformats.org/officeDocument/2006/relationships/",
                     "http://example.org/unknown/relationships/")])


def names_by_libreoffice():
    convert_with_libreoffice("names-lo.fods", "names-lo", (("xlsx", "xlsx:Calc MS Excel 2007 XML"),
                                                           ("xls", "xls:MS Excel 97")))


OLE_OBJECT = (
    '<oleObjects><mc:AlternateContent xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006">'
    '<mc:Choice Requires="x14"><oleObject progId="Excel.Sheet.12" shapeId="1025" r:id="rIdOle">'
    '<objectPr defaultSize="0" autoPict="0" r:id="rIdPreview"><anchor moveWithCells="1">'
    '<from><xdr:col>0</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>16</xdr:row><xdr:rowOff>0</xdr:rowOff></from>'
    '<to><xdr:col>2</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>20</xdr:row><xdr:rowOff>0</xdr:rowOff></to>'
    '</anchor></objectPr></oleObject></mc:Choice>'
    '<mc:Fallback><oleObject progId="Excel.Sheet.12" shapeId="1025" r:id="rIdOle"/></mc:Fallback>'
    '</mc:AlternateContent></oleObjects>')
OLE_VML = """<xml xmlns:v="urn:schemas-microsoft-com:vml" xmlns:o="urn:schemas-microsoft-com:office:office" \
xmlns:x="urn:schemas-microsoft-com:office:excel">
 <o:shapelayout v:ext="edit"><o:idmap v:ext="edit" data="1"/></o:shapelayout>
 <v:shapetype id="_x0000_t75" coordsize="21600,21600" o:spt="75" o:preferrelative="t" \
path="m@4@5l@4@11@9@11@9@5xe" filled="f" stroked="f">
  <v:stroke joinstyle="miter"/>
  <v:path o:extrusionok="f" gradientshapeok="t" o:connecttype="rect"/>
  <o:lock v:ext="edit" aspectratio="t"/>
 </v:shapetype>
 <v:shape id="_x0000_s1025" type="#_x0000_t75" \
style="position:absolute;margin-left:0;margin-top:0;width:120pt;height:60pt;z-index:1">
  <v:imagedata o:relid="rId1" o:title=""/>
  <x:ClientData ObjectType="Pict">
   <x:SizeWithCells/>
   <x:Anchor>0, 0, 16, 0, 2, 0, 20, 0</x:Anchor>
   <x:CF>Pict</x:CF>
   <x:AutoPict/>
  </x:ClientData>
 </v:shape>
</xml>
"""


def png(width, height, rgb):
    """A plain PNG of one colour."""
    import struct
    import zlib

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    rows = b"".join(b"\0" + bytes(rgb) * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def shared_parts():
    def book(name, targets):
        sheets = ''.join('<sheet name="%s" sheetId="%d" r:id="rId%d"/>' % (n, i + 1, i + 1)
                         for i, n in enumerate(("A", "B")))
        wb = HEAD + '<workbook xmlns="%s" xmlns:r="%s"><sheets>%s</sheets></workbook>' % (MAIN, REL, sheets)
        one = HEAD + ('<worksheet xmlns="%s"><sheetData><row r="1"><c r="A1"><v>1</v></c></row></sheetData>'
                      '</worksheet>' % MAIN)
        parts = sorted(set(targets))
        return write(name, [
            ("[Content_Types].xml", content_types([("/xl/workbook.xml", CT + "sheet.main+xml")] +
                                                  [("/xl/" + t, CT + "worksheet+xml") for t in parts])),
            ("_rels/.rels", package_rels()),
            ("xl/workbook.xml", wb),
            ("xl/_rels/workbook.xml.rels", rels([("rId%d" % (i + 1), REL + "/worksheet", t)
                                                 for i, t in enumerate(targets)])),
        ] + [("xl/" + t, one) for t in parts])
    book("samepart.xlsx", ["worksheets/sheet1.xml", "worksheets/sheet1.xml"])
    book("partfolder.xlsx", ["worksheets/s.xml", "worksheets/s.xml/b.xml"])


def objects_by_libreoffice():
    import zvtools
    work = tempfile.mkdtemp(prefix="zvtest-xlsx-")
    try:
        made = zvtools.convert(os.path.join(DATA, "objects-lo.fods"), "xlsx:Calc MS Excel 2007 XML", work)
        with open(made, "rb") as f:
            embedded = f.read()
        sheet, sheet_rels = "xl/worksheets/sheet1.xml", "xl/worksheets/_rels/sheet1.xml.rels"
        with zipfile.ZipFile(made) as package, \
                zipfile.ZipFile(os.path.join(DATA, "objects-lo.xlsx"), "w", zipfile.ZIP_DEFLATED) as out:
            for info in package.infolist():
                data = package.read(info.filename).decode("utf-8") if info.filename.endswith(
                    (".xml", ".rels")) else package.read(info.filename)
                if info.filename == sheet:
                    # After the drawing, in schema order.
                    if data.count("</worksheet>") != 1 or "<drawing " not in data:
                        sys.exit("LibreOffice wrote no drawing into " + sheet)
                    data = data.replace("</worksheet>", '<legacyDrawing r:id="rIdVml"/>' + OLE_OBJECT + "</worksheet>")
                elif info.filename == sheet_rels:
                    data = data.replace("</Relationships>", "".join(
                        '<Relationship Id="%s" Type="%s/%s" Target="%s"/>' % (i, REL, t, target) for i, t, target in (
                            ("rIdVml", "vmlDrawing", "../drawings/vmlDrawing1.vml"),
                            ("rIdOle", "package", "../embeddings/Microsoft_Excel_Worksheet1.xlsx"),
                            ("rIdPreview", "image", "../media/image1.png"))) + "</Relationships>")
                elif info.filename == "[Content_Types].xml":
                    data = data.replace("<Default ", "".join(
                        '<Default Extension="%s" ContentType="%s"/>' % d for d in (
                            ("vml", "application/vnd.openxmlformats-officedocument.vmlDrawing"),
                            ("xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"),
                            ("png", "image/png"))) + "<Default ", 1)
                out.writestr(info, data)
            out.writestr("xl/drawings/vmlDrawing1.vml", OLE_VML)
            out.writestr("xl/drawings/_rels/vmlDrawing1.vml.rels", rels([("rId1", REL + "/image", "../media/image1.png")]))
            out.writestr("xl/media/image1.png", png(16, 8, (200, 40, 40)))
            out.writestr("xl/embeddings/Microsoft_Excel_Worksheet1.xlsx", embedded)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    os.makedirs(DATA, exist_ok=True)
    if "--only" in sys.argv:
        # --only F,G: just these makers (the other outputs stay as committed).
        for name in sys.argv[sys.argv.index("--only") + 1].split(","):
            globals()[name]()
        sys.exit(0)
    handmade()
    shared_parts()
    names_cases()
    by_openpyxl()
    names_by_openpyxl()
    styles_by_openpyxl()
    cells_by_openpyxl()
    if "--no-office" not in sys.argv:
        by_libreoffice()
        cells_by_libreoffice()
        names_by_libreoffice()
        arrays_by_libreoffice()
        pictures_by_libreoffice()
        shapes_by_libreoffice()
        presets_by_libreoffice()
        strict_by_libreoffice()
        objects_by_libreoffice()
    encrypt("lo.xlsx", "encrypted-default.xlsx", "VelvetSweatshop")
    encrypt("lo.xlsx", "encrypted.xlsx", "Zelvane-XLSX")
